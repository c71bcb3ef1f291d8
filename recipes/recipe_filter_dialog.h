// The Filter command with its dialog, "DIDUV Filter": the brewer sets the criteria
// (shown again from the filter in force), the recipes are run through them while the main
// window's status window shows "Filtering Recipes" and the recipe at hand, and the narrowed list
// is offered as Get Recipe offers it. Cancel in the status window stops the run and drops the
// filter.
#pragma once

#include "database/recipe_filter.h"

namespace diduv {

class ShellServices;

// Shows the filter dialog with *filter and, on OK (every number field agreeing), puts the criteria
// into *filter and returns true; Cancel returns false with *filter unchanged. The combo boxes
// list CategoryList and MethodList. Runs through the modal seam.
bool EditRecipeFilter(ShellServices& shell, RecipeFilter* filter);

// The Filter command: the filter's help context while it runs, the dialog, the run with its status
// window, then the selection of Get Recipe.
void FilterRecipes(ShellServices& shell);

}  // namespace diduv
