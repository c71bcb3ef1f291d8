// The recipe filter: the criteria a brewer narrows the recipe selection list with (category,
// brewing method, logged recipes only, ranges of starting and ending gravity and of alcohol, and
// words of the recipe text), the record test that applies them to the recipe buffer, and the run
// that builds RecipeList through it while the caller shows its progress and may cancel.
//
// State kept here, beside the list's own (lists.h):
//   1. While FilterActive() is true, the criteria of the run that made RecipeList are remembered
//      (ActiveRecipeFilter) and the record test stays installed, so a rebuild of the list (after
//      a save that found it empty) gives the same narrowed list.
//   2. ResetRecipeFilter empties RecipeList and forgets both, so the next user of the list builds
//      it from every recipe again.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace diduv {

// The criteria. Texts are code page 437 bytes as the user typed them; an empty text sets no
// bound. Numbers are read with ValReal, so they are kept in the form the number fields leave
// them in.
struct RecipeFilter {
  std::string category;      // CAT_RCP must equal it (trailing blanks ignored, letter case counts)
  std::string method;        // TXT_METHOD likewise
  bool logged_only = false;  // only recipes with at least one log entry
  std::string sg_min, sg_max;  // AVG_SG within [min, max]; an empty or 0 maximum: no upper bound
  std::string fg_min, fg_max;  // AVG_FG likewise
  // Alcohol by volume within [min, max]; when either is set, a recipe without both gravities
  // never passes.
  std::string alcohol_min, alcohol_max;
  // Words to look for in the recipe text, one per line (CR LF or LF between them); a recipe
  // passes when its text holds any of them, in any letter case.
  std::string search_text;

  bool operator==(const RecipeFilter&) const = default;
};

// The most characters of search text the filter dialog takes.
inline constexpr size_t kSearchTextCapacity = 16255;

// The search words of a search text: every line that is not empty, upper-cased as UpperText does
// (ASCII and the accented letters of code page 437), kept whole however long it is; a word equal
// to an earlier one is dropped. In the order of the text.
std::vector<std::string> SearchWords(std::string_view search_text);

// The record test of a filter run: the criteria of a filter read once (the bounds as numbers,
// the texts trimmed, the search words made with the country in force), then applied to one
// recipe after another.
class RecipeTest {
 public:
  explicit RecipeTest(const RecipeFilter& filter);

  // Whether the recipe in the recipe buffer meets the filter, checked in this order: not the
  // placeholder, logged (a FIND in RCPLID), category, method, starting gravity, ending gravity,
  // alcohol, then the search words in its text (MemoHoldsAnyWord of storage/memo.h; a text that
  // cannot be read fails, the engine has reported why).
  // REQUIRES: work area 1 current, the recipe table open; the log table open in area 2 when the
  // filter asks for logged recipes only. Leaves work area 1 current; may change area 2's
  // controlling index.
  bool Passes() const;

 private:
  bool logged_only_;
  std::string category_, method_;             // without trailing blanks
  double sg_min_, sg_max_, fg_min_, fg_max_;  // rounded to three decimals
  double alcohol_min_, alcohol_max_;          // to one
  bool search_;                               // the search text is not empty
  std::vector<std::string> words_;            // its SearchWords
};

// Told the trimmed name of every recipe the run looks at, before it is tested; returns false to
// cancel the run (the caller's Cancel button).
using FilterProgress = std::function<bool(const std::string& recipe_name)>;

// Builds RecipeList from the recipes that meet filter (BuildRecipeList with the record test
// installed), asking progress (may be null) at each recipe. True when the run went through:
// FilterActive() is true and ActiveRecipeFilter() is filter, also when no recipe passed
// (RecipeList is then empty). False when progress cancelled: the filter is reset
// (ResetRecipeFilter), RecipeList is empty. Leaves work area 1 current.
bool RunRecipeFilter(const RecipeFilter& filter, const FilterProgress& progress);

// The criteria in force while FilterActive(), else null.
const RecipeFilter* ActiveRecipeFilter();

// Empties RecipeList and forgets the filter: FilterActive() becomes false.
void ResetRecipeFilter();

}  // namespace diduv
