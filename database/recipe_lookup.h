// Finding the recipe a line of the selection list names, and the list of template recipes: what
// Get Recipe, Get Template and Delete look up in the recipe table after the brewer has picked a
// line. A line's recipe name is the text after its last TAB, and it is found through the name
// index RCPNAM, whose keys hold the first 25 characters of the name: of two recipes whose names
// agree in those, the first in RCPNAM order is the one found.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace diduv {

// The recipe name of a selection list line: the line cut to 76 characters, then the text after
// its last TAB (the whole line when it has none), without trailing blanks.
std::string RecipeNameOfLine(std::string_view line);

struct FoundRecipe {
  int32_t id = 0;           // ID_RCP
  bool formulated = false;  // CDE_TYPE "F": opens in the formulator
  std::string line;         // its line in RecipeList (as the sort order builds it)
};

// Finds the recipe called name through RCPNAM: the first whose name equals name in its first 25
// characters (the placeholder and records marked deleted are never found). False, with *found unchanged, when none is. Leaves work area 1 current with RCPID
// controlling.
bool FindRecipeByName(std::string_view name, FoundRecipe* found);

// The lines of every recipe whose name begins with "Template" (letter case counts, so
// "template ale" is not one), sorted as RecipeList is and without duplicates. Leaves work
// area 1 current with RCPID controlling, on its first record.
std::vector<std::string> TemplateLines();

}  // namespace diduv
