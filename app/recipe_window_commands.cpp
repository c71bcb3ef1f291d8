// Get Recipe by its ID (see recipe_window_commands.h).
#include "app/recipe_window_commands.h"

#include <QInputDialog>

#include "app/main_window.h"
#include "database/recipe_store.h"
#include "database/tables.h"
#include "shell/seams.h"
#include "storage/msgbox.h"

namespace diduv {

// Asks for a number, loads the recipe with that ID and has the main window open it in the window
// that suits its type.
void GetRecipeById(ZivuMainWindow& window, int) {
  ScopedHelpContext help(window, kHelpGetRecipe);
  QInputDialog dialog(&window);
  dialog.setWindowTitle(QStringLiteral("Get Recipe"));
  dialog.setLabelText(QStringLiteral("Recipe ID:"));
  dialog.setInputMode(QInputDialog::IntInput);
  // Keeps 0 and negative numbers out, so the ID needs no check afterwards.
  dialog.setIntRange(1, kMaxRecordId);
  dialog.setIntValue(1);
  dialog.setToolTip(QStringLiteral("The ID of the stored recipe to open"));
  if (RunModal(dialog) != QDialog::Accepted) return;
  const int32_t id = dialog.intValue();
  RecipeData recipe;
  // Loaded only to learn that it exists and its type; the new window gets just the ID.
  if (!LoadRecipe(id, &recipe)) {
    MsgBox("There is no recipe with the ID " + std::to_string(id) + ".", "Get Recipe",
           kMbOk | kMbIconInformation);
    return;
  }
  window.RequestChild(recipe.type == "F" ? kChildFormulator : kChildRecipe, id, 0);
}

}  // namespace diduv
