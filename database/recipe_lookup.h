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

// Finds the stored recipes of recipe lines asked for one after another, as the export walks
// RecipeList. Each search walks RCPNAM from the line's name key; when a line's key is that of the
// record the previous walk stopped on (the next key in name order), that record is taken as it
// is, so a list sorted by name reads every record once.
class RecipeLineWalk {
 public:
  // The stored recipes (with their texts) whose recipe line (RecipeLine, by the current sort
  // order) is line, in RCPNAM order: usually one, several when recipes share name (and
  // category), none when the line names no stored recipe. Selects work area 1 with RCPNAM
  // controlling and moves the record pointer.
  std::vector<RecipeData> RecipesOf(std::string_view line);

 private:
  // The record the last walk stopped on, the first after its key's run; 0 for none.
  int32_t stopped_at_ = 0;
};

}  // namespace diduv
