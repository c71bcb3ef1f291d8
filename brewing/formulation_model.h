// The formulator as plain data: its fields as texts, its malt and hop lists with their selected
// lines, the figures and the notes, and every change the window makes to them (picking,
// unpicking, the "+" and "-" steps, the details of a line) and the text a save to file writes.
// The window reads its controls into a Formulation, calls one of these and shows the result, so
// all of the formulator's rules are tested without a widget. The record a save writes, the
// reopening of a stored recipe and the style comparison, which read the tables' types, are
// database/formulation_store.h's.
//
// State and invariants of a LineList:
//  1. selected is -1 (no line) or the index of a line of lines.
//  2. Lines are at most 80 characters; malt lines quantity TAB unit TAB name, hop lines quantity
//     TAB unit TAB name TAB alpha "%" TAB minutes " min" (brewing/formulation.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "brewing/formulation.h"

namespace diduv {

// The most lines one pick adds and the "+"/"-" step. The lines are written by
// brewing/formulation_memo.h.
inline constexpr size_t kMaxPickedLines = 20;
inline constexpr double kQuantityStep = 0.25;
// The most characters the notes take in the notes dialog.
inline constexpr int kFormulatorNotesCapacity = 32760;
// The aging time every formulated recipe is stored with, in weeks.
inline constexpr int32_t kFormulationAgeWeeks = 2;

struct LineList {
  std::vector<std::string> lines;
  int selected = -1;

  bool operator==(const LineList&) const = default;
};

// Everything the formulator window shows, as texts.
struct Formulation {
  int32_t recipe_id = 0;  // 0 until the first save
  std::string name;
  std::string style_line;  // the selected line of the style list (a StyleListLine)
  std::string method;
  std::string volume = "5";
  std::string unit = "gallons";
  std::string efficiency = "75";
  LineList malts;
  LineList hops;
  FormulatorFigures figures;
  std::optional<std::string> notes;  // CR LF between lines; absent until first used
  // The methods the figures were recalculated by last, which their labels name wherever they
  // are shown or printed (figure_methods.h).
  FigureMethods methods;
};

// The texts the recalculation reads.
FormulationInputs InputsOf(const Formulation& formulation);

// Adds the picked malt selection lines (MaltListLines, in list order; at most the first 20
// count). A malt whose trimmed name (the text before the first TAB) occurs anywhere in a line of
// the list is skipped as a duplicate; the others become StrReal(1, 6, 2) TAB "lb." TAB name
// ("  1.00", written in the country's form so that ValReal reads one pound back), inserted in
// order above the selected line, or appended when no line or the last line is selected. The
// first line is selected afterwards (none when the list is empty).
void PickMalts(const std::vector<std::string>& picked, LineList* malts);

// Adds the picked hop selection lines (NAM_HOP TAB alpha; at most 20) as StrReal(1, 5, 2) TAB "oz."
// TAB name TAB alpha "%" TAB minutes " min", placed as PickMalts places malts; hops are never
// duplicates. The default boil times: 60 minutes for the first; 30 for the second when more than
// two were picked, else 10; 10 for the third; 0 from the fourth on. Selects the first line.
void PickHops(const std::vector<std::string>& picked, LineList* hops);

// The default boil time of the k-th (from 1) of count picked hops.
int DefaultBoilMinutes(size_t k, size_t count);

// Removes the selected line; the line that took its place (or the new last line) is selected.
// Nothing happens when no line is selected.
void UnpickLine(LineList* list);

enum class Ingredient { kMalt, kHop };

// Adds step to the quantity of the selected line. A result above 0 is written back as
// StrReal(result, 6, 2) for a malt, StrReal(result, 5, 2) for a hop, the rest of the line
// unchanged; a result of 0 or less leaves the line as it is. The selection stays.
void StepQuantity(Ingredient kind, double step, LineList* list);

// The fields of a malt line, as the malt usage dialog shows them.
struct MaltDetails {
  std::string quantity;
  std::string unit;
  std::string name;
};
MaltDetails MaltDetailsOf(const std::string& line);
// StrReal(ValReal(quantity), 6, 2) TAB unit TAB name, cut to 80.
std::string MaltLineOf(const MaltDetails& details);

// The fields of a hop line, as the hop details dialog shows them: alpha without its "%" and
// minutes without " min", leading blanks removed.
struct HopDetails {
  std::string amount;
  std::string unit;
  std::string name;
  std::string alpha;
  std::string minutes;
};
HopDetails HopDetailsOf(const std::string& line);
// StrReal(ValReal(amount), 5, 2) TAB unit TAB name TAB StrReal(ValReal(alpha), 4, 1) "%" TAB
// StrInt(ValInt(minutes), 2) " min", cut to 80.
std::string HopLineOf(const HopDetails& details);

// The index of the first line that begins with prefix, letter case ignored; -1 when none does.
int FirstLineBeginningWith(const std::vector<std::string>& lines, const std::string& prefix);

// The text file Save to File writes, one entry a line: the centred name, the statistics, the
// malt and hop lists and the notes. The colour and bitterness lines name the formulation's methods
// when they are not the defaults ("Color (Morey SRM): 18.6", "Hop IBUs (Tinseth): 23.4").
std::vector<std::string> FormulationFileLines(const Formulation& formulation);

// The style name of a formulation: the first column of its style line, at most 25 characters.
std::string StyleNameOf(const Formulation& formulation);

}  // namespace diduv
