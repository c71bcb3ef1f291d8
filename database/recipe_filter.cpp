// The recipe filter (see recipe_filter.h).
#include "database/recipe_filter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "brewing/gravity.h"
#include "database/lists.h"
#include "database/records.h"
#include "database/session.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The criteria of the run in force; meaningful only while FilterActive().
RecipeFilter& ActiveValue() { return CurrentSession().active_recipe_filter; }

// Gravities are stored with three decimals and alcohol is shown with one: compared on those
// digits, a bound typed as 1.040 meets a stored 1.040 whatever binary noise either carries.
double Gravity(double value) { return RoundHalfAway(value, 3); }
double Gravity(const std::string& text) { return Gravity(ValReal(text)); }
double Alcohol(const std::string& text) { return RoundHalfAway(ValReal(text), 1); }

// False when value lies outside [min, max]; a maximum of 0 or less sets no upper bound.
bool Within(double value, double min, double max) {
  if (min > value) return false;
  if (max > 0 && max < value) return false;
  return true;
}

// Within for a stored gravity, compared on its three decimals. Rounding keeps the sign, so
// without bounds (no minimum above 0, no maximum) a gravity of 0 or more passes unrounded.
bool GravityWithin(double stored, double min, double max) {
  if (min <= 0 && max <= 0 && stored >= 0) return true;
  return Within(Gravity(stored), min, max);
}

// UpperText of text however long it is. UpperText cuts its result at 255 characters, so the text
// goes through it in pieces short enough to come back whole even when every letter is a sharp s
// (two letters in country 49); the mapping is letter by letter, so the pieces join up.
std::string UpperWhole(std::string_view text) {
  constexpr size_t kPiece = kMaxText / 2;
  std::string upper;
  upper.reserve(text.size());
  for (size_t at = 0; at < text.size(); at += kPiece) upper += UpperText(text.substr(at, kPiece));
  return upper;
}

// Every recipe field RecipeTest::Passes and the run's progress read: the only ones converted
// while the filter builds the list.
std::vector<std::string> FieldsRead() {
  return {"ID_RCP", "NAM_RCP", "CAT_RCP", "TXT_METHOD", "AVG_SG", "AVG_FG", "TXT_RCP"};
}

bool HasLogEntry(int32_t recipe) {
  Select(kLogArea);
  SET_ORDER_TO(kLogRecipeIndex.order);
  FIND(StrInt(recipe, 5));
  const bool found = Found();
  Select(kRecipeArea);
  return found;
}

}  // namespace

std::vector<std::string> SearchWords(std::string_view search_text) {
  std::vector<std::string> words;
  auto add = [&words](std::string_view line) {
    if (line.empty()) return;
    std::string word = UpperWhole(line);
    if (std::find(words.begin(), words.end(), word) == words.end())
      words.push_back(std::move(word));
  };
  size_t start = 0;
  while (start <= search_text.size()) {
    size_t end = search_text.find('\n', start);
    if (end == std::string_view::npos) end = search_text.size();
    std::string_view line = search_text.substr(start, end - start);
    // CR LF and CR alone end a line as LF does.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t cr;
    while ((cr = line.find('\r')) != std::string_view::npos) {
      add(line.substr(0, cr));
      line.remove_prefix(cr + 1);
    }
    add(line);
    start = end + 1;
  }
  return words;
}

RecipeTest::RecipeTest(const RecipeFilter& filter)
    : logged_only_(filter.logged_only),
      category_(TrimRight(filter.category)),
      method_(TrimRight(filter.method)),
      sg_min_(Gravity(filter.sg_min)),
      sg_max_(Gravity(filter.sg_max)),
      fg_min_(Gravity(filter.fg_min)),
      fg_max_(Gravity(filter.fg_max)),
      alcohol_min_(Alcohol(filter.alcohol_min)),
      alcohol_max_(Alcohol(filter.alcohol_max)),
      search_(!filter.search_text.empty()),
      words_(SearchWords(filter.search_text)) {}

bool RecipeTest::Passes() const {
  RecipeRecord& recipe = Recipe();
  if (recipe.ID_RCP == 0) return false;
  if (logged_only_ && !HasLogEntry(recipe.ID_RCP)) return false;
  if (!category_.empty() && category_ != TrimTrailing(recipe.CAT_RCP)) return false;
  if (!method_.empty() && method_ != TrimTrailing(recipe.TXT_METHOD)) return false;
  if (!GravityWithin(recipe.AVG_SG, sg_min_, sg_max_)) return false;
  if (!GravityWithin(recipe.AVG_FG, fg_min_, fg_max_)) return false;
  if (alcohol_min_ > 0 || alcohol_max_ > 0) {
    const double sg = Gravity(recipe.AVG_SG);
    const double fg = Gravity(recipe.AVG_FG);
    if (sg == 0 || fg == 0) return false;
    if (!Within(AlcoholPercent(sg, fg), alcohol_min_, alcohol_max_)) return false;
  }
  if (search_ && !MemoHoldsAnyWord(recipe.TXT_RCP, words_)) return false;
  return true;
}

bool RunRecipeFilter(const RecipeFilter& filter, const FilterProgress& progress) {
  auto test = std::make_shared<const RecipeTest>(filter);
  bool cancelled = false;
  Select(kRecipeArea);
  auto test_with_progress = [test, &progress, &cancelled] {
    // Once cancelled, the next record ends the SKIP at once: a filter that rejected it would
    // make the engine read on through the whole table looking for one that passes.
    if (cancelled) return true;
    const bool go_on = !progress || progress(TrimTrailing(Recipe().NAM_RCP));
    const bool passes = test->Passes();
    if (!go_on) {
      cancelled = true;
      SetContinueFlag(false);  // BuildRecipeList stops after this record
    }
    return passes;
  };
  SetRecipeFilter(test_with_progress, FieldsRead());
  RecipeList().Clear();
  BuildRecipeList();
  if (cancelled) {
    ResetRecipeFilter();
    return false;
  }
  // The test stays in force without the progress, which belongs to this run only.
  ActiveValue() = filter;
  SetRecipeFilter([test] { return test->Passes(); }, FieldsRead());
  Select(kRecipeArea);
  return true;
}

const RecipeFilter* ActiveRecipeFilter() { return FilterActive() ? &ActiveValue() : nullptr; }

void ResetRecipeFilter() {
  RecipeList().Clear();
  SetRecipeFilter(nullptr);
  ActiveValue() = RecipeFilter();
}

}  // namespace diduv
