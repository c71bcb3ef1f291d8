// The child makers of the program's windows (see windows.h).
#include "app/windows.h"

#include "app/main_window.h"
#include "log/log_window.h"
#include "recipes/formulator_window.h"
#include "recipes/recipe_window.h"

namespace diduv {

// Maps each child mode to a function that builds its window from the shell and two numbers. The
// casts give every maker the same return type, QWidget*, although the classes differ.
void RegisterWindows(ZivuMainWindow& window) {
  // Each window adds its maker: window.SetChildMaker(kChild..., [](ShellServices& shell,
  // int32_t parameter1, int32_t parameter2) -> QWidget* { ... });
  window.SetChildMaker(kChildRecipe, [](ShellServices& shell, int32_t recipe, int32_t) {
    return static_cast<QWidget*>(RecipeWindow::Open(shell, RecipeWindow::kOpenRecipe, recipe));
  });
  window.SetChildMaker(kChildRecipeFromFile, [](ShellServices& shell, int32_t, int32_t) {
    // Both numbers are ignored, since the text comes from a file and there is no stored recipe to
    // name.
    return static_cast<QWidget*>(RecipeWindow::Open(shell, RecipeWindow::kOpenTextFile, 0));
  });
  window.SetChildMaker(kChildTemplate, [](ShellServices& shell, int32_t recipe, int32_t) {
    return static_cast<QWidget*>(RecipeWindow::Open(shell, RecipeWindow::kOpenTemplate, recipe));
  });
  window.SetChildMaker(kChildFormulator, [](ShellServices& shell, int32_t recipe, int32_t) {
    return static_cast<QWidget*>(FormulatorWindow::Open(shell, recipe));
  });
  window.SetChildMaker(kChildLog, [](ShellServices& shell, int32_t recipe, int32_t log) {
    // The constructor takes the log before the recipe, the reverse of the maker's parameters: 7
    // and 3 arrive as log 3 of recipe 7.
    return static_cast<QWidget*>(new LogWindow(shell, log, recipe));
  });
}

}  // namespace diduv
