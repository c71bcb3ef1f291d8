// Finding stored recipes again by what the exchange files and the recipe list carry: the name key
// of RCPNAM (the first 25 characters of the name, blank-padded, case as written) and the recipe
// line of RecipeList. The exchange import skips a recipe whose name key is already stored; the
// exchange export writes the recipes behind each line of RecipeList.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/recipe_store.h"

namespace diduv {

// The RCPNAM key a recipe called name gets: its first 25 characters, padded with blanks.
std::string NameKeyOf(std::string_view name);

// Whether a stored recipe (not the placeholder, not marked deleted) has the same name key as
// name. Selects work area 1 with RCPNAM controlling and moves the record pointer.
bool RecipeNameKeyStored(std::string_view name);

// The stored recipes (with their texts) whose recipe line (RecipeLine, by the current sort order)
// is line, in RCPNAM order: usually one, several when recipes share name (and category), none
// when the line names no stored recipe. Selects work area 1 with RCPNAM controlling and moves the
// record pointer.
std::vector<RecipeData> RecipesOfLine(std::string_view line);

}  // namespace diduv
