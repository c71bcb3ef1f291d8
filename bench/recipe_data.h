// Recipes made up for the benchmarks, and the plan of every workload at one table size. Each recipe
// is a pure function of its ID (a small seeded generator, no global state), so both sides of a
// comparison, and every run, see the same names, categories and recipe texts, and a recipe can be
// made again cheaply when a workload needs its name. The recipes look like a brewer's: names of
// 10 to 50 characters built from brewing words, a category from the style list, gravities in the
// usual range and a recipe text of 5 to 60 lines (ingredients, mash, boil and fermentation notes).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/recipe_store.h"

namespace diduv::bench {

// One row of the recipe table, with its text as lines: the program's recipe (the type "T" or
// "F", names of 10 to 50 characters without trailing blanks, categories of at most 25, methods of
// at most 15, the unit "gallons", gravities with three decimals, 5 to 60 text lines of at most 70
// characters).
struct RecipeData : ::diduv::RecipeData {
  // The text as a memo file holds it: every line followed by CR LF.
  std::string Text() const;
};

// The recipe with this ID. ID 0 is the placeholder record: every field blank, no text.
RecipeData MakeRecipe(int32_t id);

// Another name for the recipe with this ID (what a Replace writes); differs from MakeRecipe's.
std::string RenamedName(int32_t id);

// The word the memo scan looks for, in upper case, and whether a recipe's text holds it in any
// letter case (what both sides must find).
inline constexpr const char* kScanWord = "HALLERTAU";
bool TextHoldsWord(const RecipeData& recipe, const std::string& upper_word);

// A table of `size` records holds the placeholder and the recipes 1 .. size - 1.
struct Plan {
  int32_t size = 0;
  // The durable single appends add the last kDurableAppends recipes to a table that holds the
  // others, so the table ends at `size` records and IDs stay within their five digits.
  static constexpr int32_t kDurableAppends = 200;
  int32_t durable_first_id() const { return size - kDurableAppends; }

  std::vector<int32_t> find_ids;           // present IDs in random order
  std::vector<std::string> find_prefixes;  // prefixes of present names, random order
  std::vector<int32_t> replace_ids;        // 10 % of the recipes, random order
  std::vector<int32_t> delete_ids;         // another 10 %, random order
};

// The plan for a table of `size` records: min(size - 1, 10 000) FIND keys of each kind.
Plan MakePlan(int32_t size);

}  // namespace diduv::bench
