// The recipe filter (see recipe_filter.h).
#include "database/recipe_filter.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "database/lists.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/gravity.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The criteria of the run in force; meaningful only while FilterActive().
RecipeFilter& ActiveValue() {
  static RecipeFilter filter;
  return filter;
}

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
  const TextSearch upper_case({});
  std::vector<std::string> words;
  size_t start = 0;
  while (start <= search_text.size()) {
    size_t end = search_text.find('\n', start);
    if (end == std::string_view::npos) end = search_text.size();
    std::string_view line = search_text.substr(start, end - start);
    // CR LF and CR alone end a line as LF does.
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    size_t cr;
    while ((cr = line.find('\r')) != std::string_view::npos) {
      if (cr > 0) {
        std::string word = upper_case.Upper(line.substr(0, cr));
        if (std::find(words.begin(), words.end(), word) == words.end())
          words.push_back(std::move(word));
      }
      line.remove_prefix(cr + 1);
    }
    if (!line.empty()) {
      std::string word = upper_case.Upper(line);
      if (std::find(words.begin(), words.end(), word) == words.end())
        words.push_back(std::move(word));
    }
    start = end + 1;
  }
  return words;
}

TextSearch::TextSearch(std::vector<std::string> upper_words) : words_(std::move(upper_words)) {
  // UpperText's mapping, letter by letter, for the country in force now; one letter (the German
  // sharp s) may become two.
  for (int c = 0; c < 256; ++c) {
    const std::string upper = UpperText(std::string(1, static_cast<char>(c)));
    if (upper.size() == 1) {
      upper_[static_cast<size_t>(c)] = upper[0];
    } else {
      upper_[static_cast<size_t>(c)] = static_cast<char>(c);
      expanding_ = static_cast<unsigned char>(c);
      expansion_ = upper;
    }
  }
}

void TextSearch::UpperInto(std::string_view text, std::string* out) const {
  out->resize(text.size());
  size_t n = 0;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (expanding_ != 0 && c == expanding_) {
      out->resize(out->size() + expansion_.size() - 1);
      for (char e : expansion_) (*out)[n++] = e;
    } else {
      (*out)[n++] = upper_[c];
    }
  }
}

std::string TextSearch::Upper(std::string_view text) const {
  std::string out;
  UpperInto(text, &out);
  return out;
}

bool TextSearch::MatchesLine(std::string_view line) const {
  UpperInto(line, &line_);
  const std::string_view upper(line_);
  for (const std::string& word : words_) {
    if (upper.find(word) != std::string_view::npos) return true;
  }
  return false;
}

// The one place the filter reads recipe texts: a faster memo search of the storage layer can
// take over here without the filter changing.
bool MemoHoldsAnyWord(MemoBlock& field, const TextSearch& search) {
  if (search.empty() || field == 0) return false;
  MemoStream text;
  AssignMemo(text, field);
  if (!text.Reset()) return false;
  bool found = false;
  for (const std::string& line : text.lines()) {
    if (search.MatchesLine(line)) {
      found = true;
      break;
    }
  }
  text.Close();
  return found;
}

bool RecipePassesFilter(const RecipeFilter& filter, const TextSearch& search) {
  RecipeRecord& recipe = Recipe();
  if (recipe.ID_RCP == 0) return false;
  if (filter.logged_only && !HasLogEntry(recipe.ID_RCP)) return false;
  const std::string category = TrimRight(filter.category);
  if (!category.empty() && category != TrimTrailing(recipe.CAT_RCP)) return false;
  const std::string method = TrimRight(filter.method);
  if (!method.empty() && method != TrimTrailing(recipe.TXT_METHOD)) return false;
  const double sg = Gravity(recipe.AVG_SG);
  const double fg = Gravity(recipe.AVG_FG);
  if (!Within(sg, Gravity(filter.sg_min), Gravity(filter.sg_max))) return false;
  if (!Within(fg, Gravity(filter.fg_min), Gravity(filter.fg_max))) return false;
  const double alcohol_min = Alcohol(filter.alcohol_min);
  const double alcohol_max = Alcohol(filter.alcohol_max);
  if (alcohol_min > 0 || alcohol_max > 0) {
    if (sg == 0 || fg == 0) return false;
    if (!Within(AlcoholPercent(sg, fg), alcohol_min, alcohol_max)) return false;
  }
  if (!filter.search_text.empty() && !MemoHoldsAnyWord(recipe.TXT_RCP, search)) return false;
  return true;
}

bool RunRecipeFilter(const RecipeFilter& filter, const FilterProgress& progress) {
  auto criteria = std::make_shared<const RecipeFilter>(filter);
  auto search = std::make_shared<const TextSearch>(SearchWords(filter.search_text));
  bool cancelled = false;
  Select(kRecipeArea);
  SetRecipeFilter([criteria, search, &progress, &cancelled] {
    // Once cancelled, the next record ends the SKIP at once: a filter that rejected it would
    // make the engine read on through the whole table looking for one that passes.
    if (cancelled) return true;
    const bool go_on = !progress || progress(TrimTrailing(Recipe().NAM_RCP));
    const bool passes = RecipePassesFilter(*criteria, *search);
    if (!go_on) {
      cancelled = true;
      SetContinueFlag(false);  // BuildRecipeList stops after this record
    }
    return passes;
  });
  RecipeList().Clear();
  BuildRecipeList();
  if (cancelled) {
    ResetRecipeFilter();
    return false;
  }
  // The test stays in force without the progress, which belongs to this run only.
  ActiveValue() = filter;
  SetRecipeFilter(
      [criteria, search] { return RecipePassesFilter(*criteria, *search); });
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
