// Loading and storing one recipe (see recipe_store.h).
#include "database/recipe_store.h"

#include <algorithm>
#include <cmath>

#include "database/lists.h"
#include "database/log_records_internal.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

void FillBuffer(const RecipeData& r) {
  RecipeRecord& b = Recipe();
  b.CDE_TYPE = r.type;
  b.NAM_RCP = r.name;
  b.CAT_RCP = r.category;
  b.QTY_RCP = r.volume;
  b.UOM_RCP = r.unit;
  b.TME_AGE_WK = r.age_weeks;
  b.TXT_METHOD = r.method;
  b.AVG_SG = r.sg;
  b.AVG_FG = r.fg;
  b.QTY_EFF = r.efficiency;
}

}  // namespace

std::vector<std::string> ReadMemoLines(MemoBlock& field) {
  std::vector<std::string> lines;
  MemoStream stream;
  AssignMemo(stream, field);
  stream.ReadAll(&lines);
  return lines;
}

bool LoadRecipe(int32_t id, RecipeData* recipe) {
  if (!FindRecipeById(id)) return false;
  LoadCurrentRecipe(recipe);
  return true;
}

namespace {

// Every member but the text, over the strings recipe holds: a walk loading one recipe after
// another into the same RecipeData allocates little.
void LoadCurrentFields(RecipeData* recipe) {
  const RecipeRecord& b = Recipe();
  recipe->id = b.ID_RCP;
  recipe->type.assign(TrimmedRight(b.CDE_TYPE));
  recipe->name.assign(TrimmedRight(b.NAM_RCP));
  recipe->category.assign(TrimmedRight(b.CAT_RCP));
  recipe->volume = b.QTY_RCP;
  recipe->unit.assign(TrimmedRight(b.UOM_RCP));
  recipe->age_weeks = b.TME_AGE_WK;
  recipe->method.assign(TrimmedRight(b.TXT_METHOD));
  recipe->sg = b.AVG_SG;
  recipe->fg = b.AVG_FG;
  recipe->efficiency = b.QTY_EFF;
}

}  // namespace

void LoadCurrentRecipe(RecipeData* recipe) {
  LoadCurrentFields(recipe);
  MemoStream stream;
  AssignMemo(stream, Recipe().TXT_RCP);
  stream.ReadAll(&recipe->lines);
}

void LoadCurrentRecipeWithTextBody(RecipeData* recipe, std::string* text) {
  LoadCurrentFields(recipe);
  recipe->lines.clear();
  ReadMemoLinesBody(Recipe().TXT_RCP, text);
}

bool RecipeExists(int32_t id) { return FindRecipeById(id); }

std::vector<std::string> MemoLinesOf(const std::vector<std::string>& text, size_t width) {
  const size_t limit = std::max<size_t>(width, 1);
  std::vector<std::string> lines;
  lines.reserve(text.size());
  for (const std::string& line : text) {
    std::string_view rest = line;
    while (rest.size() > limit) {
      // The last blank within the limit ends the first part; without one the line breaks at the
      // limit.
      size_t cut = rest.substr(0, limit).find_last_of(' ');
      cut = (cut == std::string_view::npos || cut == 0) ? limit : cut + 1;
      lines.emplace_back(rest.substr(0, cut));
      rest.remove_prefix(cut);
    }
    lines.emplace_back(rest);
  }
  return lines;
}

std::string NumberThatDoesNotFit(const RecipeData& r) {
  // The numeric fields of ZYMSRCP: width and decimals as the table's header gives them.
  struct Field {
    const char* what;
    double value;
    int width;
    int decimals;
  };
  const Field fields[] = {
      {"batch quantity", r.volume, 4, 1},
      {"aging time in weeks", 1.0 * r.age_weeks, 2, 0},
      {"starting gravity", r.sg, 5, 3},
      {"ending gravity", r.fg, 5, 3},
      {"mash efficiency", 1.0 * r.efficiency, 3, 0},
  };
  for (const Field& f : fields) {
    // A number well inside the field's whole digits fits whatever its rounding (the common case,
    // told without formatting it): below 10^n - 1, or above -(10^(n-1) - 1) with its sign.
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5};
    const int whole_digits = f.width - (f.decimals > 0 ? f.decimals + 1 : 0);
    const double bound = kPowersOfTen[whole_digits] - 1;
    const double negative_bound = kPowersOfTen[std::max(whole_digits - 1, 0)] - 1;
    if (f.value >= 0 ? f.value < bound : -f.value < negative_bound) continue;
    // What the table would write: the number with the field's decimals, "*" when it is longer
    // than the field.
    const std::string shown = FixedPoint(f.value, f.decimals);
    if (std::isfinite(f.value) && shown.size() <= static_cast<size_t>(f.width)) continue;
    std::string room = std::to_string(f.width) + " characters";
    if (f.decimals > 0) {
      room += " with " + std::to_string(f.decimals) + (f.decimals == 1 ? " decimal" : " decimals");
    }
    return "the " + std::string(f.what) + " " + shown + " does not fit the recipe table (" + room +
           ")";
  }
  return "";
}

namespace {

// Writes lines as the memo of the recipe buffer's TXT_RCP. False when the memo could not be
// written (the engine has reported why).
bool WriteRecipeText(const std::vector<std::string>& lines) {
  MemoStream text;
  AssignMemo(text, Recipe().TXT_RCP);
  text.Rewrite();
  text.WriteLines(lines);
  return text.Close() == 0;
}

}  // namespace

bool AppendRecipeRecord(int32_t id, const RecipeData& recipe,
                        const std::vector<std::string>& lines) {
  Select(kRecipeArea);
  ClearRecord();
  Recipe().ID_RCP = id;
  FillBuffer(recipe);
  ClearError();
  if (!WriteRecipeText(lines)) return false;
  Append();
  return ErrorCode() == 0;
}

StoreOutcome StoreRecipe(RecipeData* recipe, const StoreOptions& options) {
  StoreOutcome outcome;
  // The text as it is when no line needs breaking, as nearly every text.
  const bool fits = std::none_of(recipe->lines.begin(), recipe->lines.end(), [](const auto& line) {
    return line.size() > kRecipeTextLineLength;
  });
  std::vector<std::string> broken;
  if (!fits) broken = MemoLinesOf(recipe->lines);
  const std::vector<std::string>& lines = fits ? recipe->lines : broken;
  if (lines.size() > static_cast<size_t>(kMemoMaxLines)) {
    outcome.status = StoreOutcome::Status::kTooManyLines;
    // A text of few lines that are very long is told so: its lines are stored in parts.
    const std::string parts = fits ? ""
                                   : ", which take " + std::to_string(lines.size()) +
                                         " lines of at most " +
                                         std::to_string(kRecipeTextLineLength) + " characters";
    outcome.message = "The text has " + std::to_string(recipe->lines.size()) + " lines" + parts +
                      "; a recipe holds at most " + std::to_string(kMemoMaxLines) +
                      " lines. Nothing was saved.";
    return outcome;
  }
  if (std::string number = NumberThatDoesNotFit(*recipe); !number.empty()) {
    number[0] = 'T';  // the start of a sentence
    outcome.status = StoreOutcome::Status::kDoesNotFit;
    outcome.message = number + ". Nothing was saved.";
    return outcome;
  }
  const bool lists = options.keep_lists_in_step;
  if (lists && RecipeList().empty()) BuildRecipeList();

  const bool stored = recipe->id != 0 && FindRecipeById(recipe->id);
  int32_t id = recipe->id;
  // The line of the recipe as it was before this save; it leaves the list once the save is done.
  std::string old_line;
  if (stored) {
    old_line = RecipeLine();
  } else {
    const bool hinted = options.next_id > 0 && options.next_id <= kMaxRecordId;
    id = hinted ? options.next_id : NewRecipeId(&outcome.message);
    if (id == 0) {
      outcome.status = StoreOutcome::Status::kNoIds;
      return outcome;
    }
    outcome.stored_as_new = recipe->id != 0;
  }

  bool written;
  if (stored) {
    FillBuffer(*recipe);
    ClearError();
    written = !options.write_text || WriteRecipeText(lines);
    if (written) {
      Replace();
      written = ErrorCode() == 0;
    }
  } else {
    written = AppendRecipeRecord(id, *recipe, lines);
  }
  if (!written) {
    outcome.status = StoreOutcome::Status::kFailed;
    outcome.message = ErrorText();
    return outcome;
  }

  if (lists) {
    if (stored) RecipeList().Remove(old_line);
    if (!recipe->category.empty()) CategoryList().Add(TrimRight(Recipe().CAT_RCP));
    if (!recipe->method.empty()) MethodList().Add(TrimRight(Recipe().TXT_METHOD));
    RecipeList().Add(RecipeLine());
  }
  recipe->id = id;
  outcome.status = StoreOutcome::Status::kStored;
  outcome.id = id;
  return outcome;
}

bool DeleteStoredRecipe(int32_t id) {
  if (!FindRecipeById(id)) return false;
  RecipeList().Remove(RecipeLine());
  DeleteRecipe(id);
  return true;
}

}  // namespace diduv
