// The main window's recipe commands (see recipes_commands.h).
#include "app/recipes_commands.h"

#include "app/main_window.h"
#include "database/lists.h"
#include "database/recipe_filter.h"
#include "recipes/recipe_filter_dialog.h"
#include "recipes/recipe_selection.h"
#include "shell/command_ids.h"

namespace diduv {

// Adapts the selection, filter and sort functions to the command table's signature; the sort
// server alone needs the command number.
void ServeGetRecipe(ZivuMainWindow& window, int) { GetRecipe(window); }

void ServeGetTemplate(ZivuMainWindow& window, int) { GetTemplate(window); }

void ServeDeleteRecipe(ZivuMainWindow& window, int) { DeleteRecipeFromList(window); }

void ServeFilterRecipes(ZivuMainWindow& window, int) { FilterRecipes(window); }

void ServeSortOrder(ZivuMainWindow& window, int command) {
  // Any command other than kCmSortByCategory sorts by name, so a further sort order needs its own
  // case here.
  window.sortOrder(command == kCmSortByCategory ? 'C' : 'N');
  if (FilterActive()) ResetRecipeFilter();
}

}  // namespace diduv
