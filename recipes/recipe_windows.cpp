// The recipes folder's registration with the frame (see recipe_windows.h).
#include "recipes/recipe_windows.h"

#include "database/recipe_store.h"
#include "recipes/beerxml_commands.h"
#include "recipes/exchange_commands.h"
#include "recipes/formulator_window.h"
#include "recipes/recipe_filter_dialog.h"
#include "recipes/recipe_selection.h"
#include "recipes/recipe_window.h"
#include "shell/command_ids.h"
#include "shell/services.h"

namespace diduv {

namespace {

// Nothing is opened here: the code fills the frame's registry with child makers keyed by kind,
// menu commands and help texts. A command that opens a window goes through Open, which sends a
// request naming a kind, and the maker registered under that kind builds the window. The other
// served commands run a function of their own through ServeWith. Commands and makers meet only in
// the kind constants, so a kind used by a command or by the viewer needs its maker here.
constexpr char kExport[] = "&Options/E&xport";

// A server that opens a new child of kind.
CommandServer Open(ChildKind kind) {
  // Only the kind is filled in, so recipe_id keeps its default. The kind is captured by value
  // because the returned server outlives this call.
  return [kind](ShellServices& shell, int) { shell.RequestChild({kind}); };
}

}  // namespace

void RegisterRecipeWindows(WindowRegistry& registry) {
  registry.AddChildMaker(kRecipeWindowKind, [](ShellServices& shell, const ChildRequest& r) {
    return RecipeWindow::Open(shell, RecipeWindow::kOpenRecipe, r.recipe_id);
  });
  registry.AddChildMaker(kRecipeFromFileKind, [](ShellServices& shell, const ChildRequest&) {
    // The request's recipe_id is ignored, since the contents come from the file the user picks.
    return RecipeWindow::Open(shell, RecipeWindow::kOpenTextFile, 0);
  });
  registry.AddChildMaker(kTemplateCopyKind, [](ShellServices& shell, const ChildRequest& r) {
    return RecipeWindow::Open(shell, RecipeWindow::kOpenTemplate, r.recipe_id);
  });
  registry.AddChildMaker(kFormulatorKind, [](ShellServices& shell, const ChildRequest& r) {
    return FormulatorWindow::Open(shell, r.recipe_id);
  });
  // The return type is spelled out because the branches return nullptr and window pointers, from
  // which a lambda can't deduce one type.
  registry.AddChildMaker(kStoredRecipeKind,
                         [](ShellServices& shell, const ChildRequest& r) -> QWidget* {
                           RecipeData recipe;
                           // The recipe is loaded only to learn its type; the window is then given
                           // the id, not this copy. A failed load yields null instead of a window.
                           if (!LoadRecipe(r.recipe_id, &recipe)) return nullptr;
                           // Type "F" goes to the formulator; every other value, an empty type
                           // included, goes to a recipe window.
                           if (recipe.type == "F")
                             return FormulatorWindow::Open(shell, r.recipe_id);
                           return RecipeWindow::Open(shell, RecipeWindow::kOpenRecipe, r.recipe_id);
                         });
  // The viewer uses the kind that chooses by type; with kRecipeWindowKind a formulated recipe
  // would open in a recipe window.
  registry.SetRecipeViewer(kStoredRecipeKind);

  // The shortcut is written twice, in the label after the tab and in Key, so a change to one needs
  // the same change to the other.
  registry.AddCommand(Command(kCmNewRecipe, kFileMenu, 10, "&New Recipe\tAlt-N")
                          .Key("Alt+N")
                          .Serve(Open(kRecipeWindowKind)));
  registry.AddCommand(Command(kCmFormulateRecipe, kFileMenu, 20, "Formulate Recipe...")
                          .Serve(Open(kFormulatorKind)));
  // A function serves this instead of Open because a recipe has to be selected before there is an
  // id to request.
  registry.AddCommand(Command(kCmGetRecipe, kFileMenu, 30, "&Get Recipe...\tF3")
                          .Key("F3")
                          .Serve(ServeWith(GetRecipe)));
  registry.AddCommand(Command(kCmGetTemplate, kFileMenu, 40, "Get &Template...\tAlt-T")
                          .Key("Alt+T")
                          .Serve(ServeWith(GetTemplate)));
  registry.AddCommand(
      Command(kCmOpenFile, kFileMenu, 50, "&Open File...").Serve(Open(kRecipeFromFileKind)));
  // A recipe, formulator or log window deletes its own record; without one Delete picks a
  // recipe to delete.
  registry.AddCommand(
      Command(kCmDelete, kFileMenu, 80, "&Delete...").Serve(ServeWith(DeleteRecipeFromList)));

  registry.AddCommand(Command(kCmFilterRecipes, kSearchMenu, 10, "Filter &ZIVU Recipes")
                          .Serve(ServeWith(FilterRecipes)));
  // The recipe window's text search.
  registry.AddCommand(Command(kCmFind, kSearchMenu, 20, "&Find...").NeedsChild());
  registry.AddCommand(
      Command(kCmFindNext, kSearchMenu, 30, "Find &Next\bF4").Key("F4").NeedsChild());
  registry.AddCommand(Command(kCmReplace, kSearchMenu, 40, "&Replace...").NeedsChild());

  // The three export rows share one path constant, which keeps them together in the same submenu.
  registry.AddCommand(
      Command(kCmExportZxf, kExport, 40, "To &ZXF file...").Serve(ServeWith(ExportRecipesToZxf)));
  registry.AddCommand(Command(kCmExportText, kExport, 41, "To &text file...")
                          .Serve(ServeWith(ExportRecipesToText)));
  registry.AddCommand(Command(kCmExportBeerXml, kExport, 42, "To &BeerXML file...")
                          .Serve(ServeWith(ExportRecipesToBeerXml)));
  registry.AddCommand(Command(kCmImportZxf, kOptionsMenu, 50, "&Import ZXF file...")
                          .Serve(ServeWith(ImportZxfRecipes)));
  registry.AddCommand(Command(kCmImportBeerXml, kOptionsMenu, 51, "Import &BeerXML file...")
                          .Serve(ServeWith(ImportBeerXmlRecipes)));

  registry.AddHelpContext(kHelpRecipeWindow, "the recipe window");
  registry.AddHelpContext(kHelpOpenFile, "the recipe window's Open File");
  registry.AddHelpContext(kHelpGetRecipe, "Get Recipe");
  registry.AddHelpContext(kHelpGetTemplate, "Get Template");
  registry.AddHelpContext(kHelpFilter, "the recipe filter");
  registry.AddHelpContext(kHelpFormulator, "the recipe formulator");
}

}  // namespace diduv
