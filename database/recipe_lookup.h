// Finding stored recipes again by what the lists and the exchange files carry: the name of a
// selection list line, the name key of RCPNAM (the first 25 characters of the name,
// blank-padded, case as written), the templates, and the recipes behind the lines of RecipeList.
// The selection dialogs open and delete recipes by their line; the exchange import skips a
// recipe whose name key is already stored; the exchange export writes the recipes behind each
// line of RecipeList.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/recipe_store.h"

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
// characters (the placeholder and records marked deleted are never found). False, with *found
// unchanged, when none is. Leaves work area 1 current with RCPID controlling.
bool FindRecipeByName(std::string_view name, FoundRecipe* found);

// The lines of every recipe whose name begins with "Template" (letter case counts, so
// "template ale" is not one), sorted as RecipeList is and without duplicates. Leaves work
// area 1 current with RCPID controlling, on its first record.
std::vector<std::string> TemplateLines();

// The RCPNAM key a recipe called name gets: its first 25 characters, padded with blanks.
std::string NameKeyOf(std::string_view name);

// Whether a stored recipe (not the placeholder, not marked deleted) has the same name key as
// name. Selects work area 1 with RCPNAM controlling and moves the record pointer.
bool RecipeNameKeyStored(std::string_view name);

// The names (without trailing blanks) of the stored recipes whose name key is that of name, in
// RCPNAM order; none when the key is free. Selects work area 1 with RCPNAM controlling and moves
// the record pointer.
std::vector<std::string> StoredNamesOfKey(std::string_view name);

// A name for a new recipe called name whose name key no stored recipe has: name itself when its
// key is free, else name with " (2)", " (3)", ... up to " (99)" put into its first 25 characters,
// in front of the word that reaches past them (so "Bt: Extra Special Bitter - All Grain" becomes
// "Bt: Extra Special (2) Bitter - All Grain"), the rest of the name kept behind it and the whole
// cut to the 50 characters of NAM_RCP. Empty when every one of them is taken. Selects work area 1
// with RCPNAM controlling and moves the record pointer.
std::string UniqueRecipeName(std::string_view name);

// Finds the stored recipes of recipe lines asked for one after another, as the export walks
// RecipeList. Each search walks RCPNAM from the line's name key; when a line's key is that of the
// record the previous walk stopped on (the next key in name order), that record is taken as it
// is, so a list sorted by name reads every record once.
class RecipeLineWalk {
 public:
  // With text_bodies, each recipe's text comes as texts() gives it instead of in its lines.
  explicit RecipeLineWalk(bool text_bodies = false) : text_bodies_(text_bodies) {}

  // The stored recipes (with their texts) whose recipe line (RecipeLine, by the current sort
  // order) is line, in RCPNAM order: usually one, several when recipes share name (and
  // category), none when the line names no stored recipe. Selects work area 1 with RCPNAM
  // controlling and moves the record pointer. The list is the walk's own, good until the next
  // call, which loads into the same strings.
  const std::vector<RecipeData>& RecipesOf(std::string_view line);
  // With text_bodies, the texts of the recipes RecipesOf gave last, in its order, each as
  // LoadCurrentRecipeWithTextBody gives it (their lines are left empty then).
  const std::vector<std::string>& texts() const { return texts_; }

 private:
  bool text_bodies_;
  std::vector<RecipeData> recipes_;
  std::vector<std::string> texts_;
  std::string key_;  // the name key of the line asked for
  // The record the last walk stopped on, the first after its key's run; 0 for none.
  int32_t stopped_at_ = 0;
};

}  // namespace diduv
