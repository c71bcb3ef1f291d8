// The recipe selection dialog ("Recipe Selection") and the three main-window
// commands that use it: Get Recipe opens the recipe picked (in a recipe window, or in the
// formulator for a formulated one), Get Template starts a new recipe from a template, Delete
// deletes the recipe picked with everything brewed from it. While a filter is in force the
// dialog's "UnFilter" button drops it. Recipes open through the shell's child request only.
#pragma once

#include <string>
#include <vector>

namespace diduv {

class ShellServices;

// How the recipe selection ended, with the line picked on OK.
struct RecipeChoice {
  enum Result { kOk = 1, kCancel = 2, kUnFilter = 103 };
  int result = kCancel;
  std::string line;  // the line as the list holds it (code page 437)
};

// Shows the recipe selection with lines (code page 437, columns separated by TAB and aligned at
// 100, 125 and 165 dialog units), the first line selected, "UnFilter" enabled only while a filter
// is in force. OK on an empty list counts as Cancel. Runs through the modal seam.
RecipeChoice ChooseRecipeLine(ShellServices& shell, const std::vector<std::string>& lines);

// Get Recipe: builds RecipeList when it is empty and lets the brewer pick a
// recipe to open. "No matching recipes found." (and the filter reset) when the list is empty;
// "Error - <name>not found" when the picked name is no longer in the table, and nothing opens.
void GetRecipe(ShellServices& shell);

// Get Template: lets the brewer pick one of the recipes whose names begin with
// "Template" and opens a new recipe window from it. "No templates found." when there is none.
void GetTemplate(ShellServices& shell);

// Delete from the main window: lets the brewer pick a recipe and, after "Delete
// <name>?", deletes it with its log entries, their hop additions and tastings; its line leaves
// RecipeList. Windows that show it stay open.
void DeleteRecipeFromList(ShellServices& shell);

// Get Recipe on RecipeList as it stands, without building it: what the Filter command runs once
// its run has made the list (an empty list says "No matching recipes found.").
void ChooseAndOpenRecipe(ShellServices& shell);

}  // namespace diduv
