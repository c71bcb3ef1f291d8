// The table work of the recipe formulator (see formulation_store.h).
#include "database/formulation_store.h"

#include "database/lists.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Reads the formulator's reference tables, stores formulated recipes and converts their lists and
// notes to and from memo lines. The table functions share the engine's selected work area,
// controlling order and current record: they select area and order first, then search or walk, and
// calls such as Malt() read the row that is current at that moment. The selection stays changed
// afterwards, so a caller that needs another area must select it again. StoreFormulation leaves
// the write to StoreRecipe and then corrects the pick lists.
constexpr char kLineBreak[] = "\r\n";

bool BeginsWithSlashes(const std::string& line) { return line.rfind("//", 0) == 0; }

}  // namespace

std::vector<std::string> NotesLines(const std::string& notes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = notes.find(kLineBreak); at != std::string::npos;
       at = notes.find(kLineBreak, start)) {
    lines.push_back(notes.substr(start, at - start));
    start = at + 2;
  }
  if (start < notes.size()) lines.push_back(notes.substr(start));
  return lines;
}

std::vector<std::string> FormulationMemoLines(const FormulationMemo& memo) {
  std::vector<std::string> lines;
  // The malt and hop markers are written even for empty lists; only the notes section can be
  // missing.
  lines.push_back(kMaltMarker);
  lines.insert(lines.end(), memo.malt_lines.begin(), memo.malt_lines.end());
  lines.push_back(kHopsMarker);
  lines.insert(lines.end(), memo.hop_lines.begin(), memo.hop_lines.end());
  if (memo.notes) {
    lines.push_back(kNotesMarker);
    for (std::string& line : NotesLines(*memo.notes)) {
      // The lines belong to the temporary vector NotesLines returned, so moving them out leaves
      // the notes in memo untouched.
      lines.push_back(BeginsWithSlashes(line) ? " " + line : std::move(line));
    }
  }
  return lines;
}

FormulationMemo ReadFormulationMemo(const std::vector<std::string>& lines) {
  enum class Section { kMalts, kHops, kNotes };
  FormulationMemo memo;
  Section section = Section::kMalts;
  for (const std::string& line : lines) {
    if (BeginsWithSlashes(line)) {
      const std::string marker = TrimRight(line);
      if (marker == kMaltMarker) {
        section = Section::kMalts;
      } else if (marker == kHopsMarker) {
        section = Section::kHops;
      } else if (marker == kNotesMarker) {
        section = Section::kNotes;
        // The guard matters when the notes section comes back a second time: a bare emplace would
        // throw away the lines already collected.
        if (!memo.notes) memo.notes.emplace();
      }
      // Marker lines and unknown slash lines both skip the switch, so neither lands in a list.
      continue;
    }
    switch (section) {
      case Section::kMalts:
        memo.malt_lines.push_back(line);
        break;
      case Section::kHops:
        memo.hop_lines.push_back(line);
        break;
      case Section::kNotes:
        *memo.notes += line;
        *memo.notes += kLineBreak;
        break;
    }
  }
  return memo;
}

std::vector<MaltRecord> ReferenceMalts() {
  std::vector<MaltRecord> malts;
  Select(kMaltArea);
  SET_ORDER_TO(1);
  GoTop();
  while (!dEOF()) {
    // The vector holds a copy of the row, so the entry stays as it is when SKIP moves on.
    if (!TrimRight(Malt().NAM_MALT).empty()) malts.push_back(Malt());
    SKIP(1);
  }
  return malts;
}

std::vector<std::string> ReferenceHopLines() {
  std::vector<std::string> lines;
  Select(kHopArea);
  SET_ORDER_TO(2);
  // The index key starts with the log number in five characters, so "    0" meets the first
  // reference hop. The reference hops stand together in this order, and the first row with another
  // ID_LOG ends the walk.
  FIND(StrInt(0, 5));
  if (!Found()) return lines;
  while (!dEOF() && HopAddition().ID_LOG == 0) {
    if (!TrimRight(HopAddition().NAM_HOP).empty()) {
      lines.push_back(HopAddition().NAM_HOP.str() + "\t" + StrReal(HopAddition().QTY_AAU, 4, 1));
    }
    SKIP(1);
  }
  return lines;
}

std::vector<StyleRecord> ReferenceStyles() {
  std::vector<StyleRecord> styles;
  Select(kStyleArea);
  SET_ORDER_TO(1);
  GoTop();
  while (!dEOF()) {
    if (!TrimRight(Style().NAM_STYLE).empty()) styles.push_back(Style());
    SKIP(1);
  }
  Select(kRecipeArea);
  return styles;
}

std::optional<MaltRecord> FindReferenceMalt(const std::string& key) {
  Select(kMaltArea);
  SET_ORDER_TO(1);
  FIND(key);
  if (!Found() || dEOF()) return std::nullopt;
  return Malt();
}

std::optional<StyleRecord> FindStyle(const std::string& name) {
  // The stored name is trimmed and upper-cased in the same way after FIND; both sides must keep
  // the same form. A blank name is turned away before the search.
  const std::string key = UpperText(TrimRight(name));
  if (key.empty()) return std::nullopt;
  Select(kStyleArea);
  SET_ORDER_TO(1);
  FIND(key);
  // FIND matches a key that merely begins with the name; only the style of that very name counts.
  if (!Found() || dEOF() || UpperText(TrimRight(Style().NAM_STYLE)) != key) return std::nullopt;
  return Style();
}

bool SetReferenceHopAlpha(const std::string& name, double alpha) {
  const std::string trimmed = TrimRight(name);
  if (trimmed.empty()) return false;
  Select(kHopArea);
  SET_ORDER_TO(2);
  // The whole key: in the descending HOPNAM a shorter key would first meet a longer name that
  // merely begins with it ("Cascade Gold" before "Cascade").
  FIND(StrInt(0, 5) + PadRight(trimmed.substr(0, 15), 15));
  // The search key holds at most 15 characters, so the full trimmed name is compared again: a
  // longer name that agrees only in those 15 changes nothing.
  if (!Found() || dEOF() || HopAddition().ID_LOG != 0 ||
      TrimRight(HopAddition().NAM_HOP) != trimmed) {
    return false;
  }
  HopAddition().QTY_AAU = alpha;
  Replace();
  // False here means that the hop was found but an error is set after the write.
  return ErrorCode() == 0;
}

StoreOutcome StoreFormulation(RecipeData* recipe) {
  recipe->type = "F";
  // StoreRecipe adds a new category and method to the pick lists of the recipe window; a
  // formulation's style and method come from the reference lists and stay out of them.
  const bool had_category = CategoryList().Contains(TrimRight(recipe->category.substr(0, 25)));
  const bool had_method = MethodList().Contains(TrimRight(recipe->method.substr(0, 15)));
  // The two lookups above must come before this call, because afterwards the names are in the
  // lists either way.
  StoreOutcome outcome = StoreRecipe(recipe);
  if (outcome.status == StoreOutcome::Status::kStored) {
    // Only names that were new are taken out, so entries that came from other recipes stay. They
    // are read from the current recipe record, so nothing may move that record between the store
    // and this point.
    if (!had_category) CategoryList().Remove(TrimRight(Recipe().CAT_RCP));
    if (!had_method) MethodList().Remove(TrimRight(Recipe().TXT_METHOD));
  }
  return outcome;
}

}  // namespace diduv
