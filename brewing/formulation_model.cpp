// The formulator as plain data (see formulation_model.h).
#include "brewing/formulation_model.h"

#include <algorithm>

#include "brewing/figure_methods.h"
#include "brewing/formulation_memo.h"
#include "brewing/units.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr size_t kStyleNameLength = 25;

std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// Where a pick inserts its first line: above the selected line, or at the end when no line or the
// last line is selected.
size_t InsertPosition(const LineList& list) {
  // Signed on purpose: for an empty list last is -1, where an unsigned size would wrap around.
  // With three lines, selected 1 gives position 1, and selected 2, the last, gives 3, the end.
  const int last = static_cast<int>(list.lines.size()) - 1;
  if (list.selected < 0 || list.selected >= last) return list.lines.size();
  return static_cast<size_t>(list.selected);
}

void SelectFirst(LineList* list) { list->selected = list->lines.empty() ? -1 : 0; }

std::string BeforeFirstTab(const std::string& line) { return line.substr(0, line.find('\t')); }

// The first blank-separated word of text, leading blanks removed: "60" of "60 min".
std::string FirstWord(const std::string& text) {
  const std::string rest = TrimLeft(text);
  return rest.substr(0, rest.find(' '));
}

}  // namespace

FormulationInputs InputsOf(const Formulation& f) {
  return FormulationInputs{f.volume, f.unit, f.efficiency, f.malts.lines, f.hops.lines};
}

// Each name is checked against the list as it grows, so a malt picked twice in one go is added
// once. Skipped malts still use up places among the 20 that count.
void PickMalts(const std::vector<std::string>& picked, LineList* malts) {
  size_t at = InsertPosition(*malts);
  const size_t count = std::min(picked.size(), kMaxPickedLines);
  for (size_t i = 0; i < count; ++i) {
    const std::string name = BeforeFirstTab(picked[i]);
    // The match uses the name without its padding, so that a short name is also found inside a
    // longer one; the new line is written from the name as picked.
    const std::string trimmed = TrimRight(name);
    // A malt is there already when its name is found in any line, even inside a longer name.
    const bool duplicate = std::any_of(
        malts->lines.begin(), malts->lines.end(),
        [&](const std::string& line) { return line.find(trimmed) != std::string::npos; });
    if (duplicate) continue;
    malts->lines.insert(malts->lines.begin() + static_cast<std::ptrdiff_t>(at),
                        FormulatedMaltLine(1.0, "lb.", name));
    // Moves on only after an insertion, so the new lines stay together in pick order above the
    // line that was selected.
    ++at;
  }
  SelectFirst(malts);
}

// The count matters for the second hop alone: two picks give 60 and 10 minutes, three give 60, 30
// and 10.
int DefaultBoilMinutes(size_t k, size_t count) {
  if (k == 1) return 60;  // bittering
  if (k == 2) return count > 2 ? 30 : 10;
  if (k == 3) return 10;  // flavour
  return 0;               // aroma, at the end of the boil
}

void PickHops(const std::vector<std::string>& picked, LineList* hops) {
  size_t at = InsertPosition(*hops);
  const size_t count = std::min(picked.size(), kMaxPickedLines);
  for (size_t i = 0; i < count; ++i) {
    const std::string name = TabField(picked[i], 1);
    const std::string alpha = TabField(picked[i], 2);
    // No hop is skipped, so i + 1 is the hop's place among the new lines. The count handed on is
    // the one already limited to 20.
    hops->lines.insert(
        hops->lines.begin() + static_cast<std::ptrdiff_t>(at),
        FormulatedHopLine(1.0, "oz.", name, ValReal(alpha), DefaultBoilMinutes(i + 1, count)));
    ++at;
  }
  SelectFirst(hops);
}

void UnpickLine(LineList* list) {
  if (list->selected < 0 || list->selected >= static_cast<int>(list->lines.size())) return;
  list->lines.erase(list->lines.begin() + list->selected);
  // Removing index 2 of three lines leaves two and selects 1; removing the only line gives min(0,
  // -1) = -1, which is no selection.
  list->selected = std::min(list->selected, static_cast<int>(list->lines.size()) - 1);
}

void StepQuantity(Ingredient kind, double step, LineList* list) {
  if (list->selected < 0 || list->selected >= static_cast<int>(list->lines.size())) return;
  std::string& line = list->lines[static_cast<size_t>(list->selected)];
  const size_t tab = line.find('\t');
  const double quantity = ValReal(line.substr(0, tab)) + step;
  // Never down to nothing: a quantity of 0 or less leaves the line as it was.
  if (!(quantity > 0)) return;
  const int width = kind == Ingredient::kMalt ? 6 : 5;
  // A line without a TAB is read as a quantity alone. The test is needed because substr throws
  // when it starts at npos.
  const std::string rest = tab == std::string::npos ? std::string() : line.substr(tab);
  // A quantity can outgrow its width, as when 99.90 steps to 100.15, and push the rest of the line
  // along; the cut keeps the line within its 80 characters.
  line = Cut(StrReal(quantity, width, 2) + rest, kFormulatedLineLength);
}

MaltDetails MaltDetailsOf(const std::string& line) {
  return MaltDetails{TabField(line, 1), TabField(line, 2), TabField(line, 3)};
}

std::string MaltLineOf(const MaltDetails& d) {
  return FormulatedMaltLine(ValReal(d.quantity), d.unit, d.name);
}

HopDetails HopDetailsOf(const std::string& line) {
  HopDetails d{TabField(line, 1), TabField(line, 2), TabField(line, 3), TabField(line, 4),
               TabField(line, 5)};
  // The last character goes, whatever it is. The check comes first because pop_back on an empty
  // string is undefined.
  if (!d.alpha.empty()) d.alpha.pop_back();  // the "%"
  d.alpha = TrimLeft(d.alpha);
  d.minutes = FirstWord(d.minutes);
  return d;
}

// Amount, alpha and minutes pass through numbers, so what was typed comes out in the fixed widths:
// "12" becomes "12.0%". An empty alpha is written as 0.0%.
std::string HopLineOf(const HopDetails& d) {
  return FormulatedHopLine(ValReal(d.amount), d.unit, d.name, ValReal(d.alpha), ValInt(d.minutes));
}

std::string StyleNameOf(const Formulation& f) {
  return Cut(TabField(f.style_line, 1), kStyleNameLength);
}

int FirstLineBeginningWith(const std::vector<std::string>& lines, const std::string& prefix) {
  const std::string wanted = UpperText(prefix);
  for (size_t i = 0; i < lines.size(); ++i) {
    // Searching backwards from position 0 can match only at the start of the line. An empty prefix
    // therefore matches the first line, if there is one.
    if (UpperText(lines[i]).rfind(wanted, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

// A field without text leaves out its whole line, label included, while the blank lines and the
// two list headings are written in any case. The figures are copied as the texts shown, with their
// own leading blanks, and are not calculated again here.
std::vector<std::string> FormulationFileLines(const Formulation& f) {
  std::vector<std::string> out;
  const std::string name = TrimRight(f.name);
  if (!name.empty()) out.push_back(CenterText(name, 80));
  out.emplace_back();
  const std::string style = TabField(f.style_line, 1);
  if (!style.empty()) out.push_back("Style      : " + style);
  if (!f.method.empty()) out.push_back("Method     : " + f.method);
  if (!f.volume.empty()) out.push_back("Recipe makes " + f.volume + " " + f.unit);
  if (!f.figures.total_malt.empty()) out.push_back("Total Grain: " + f.figures.total_malt);
  if (!f.figures.color.empty()) {
    out.push_back(FigureLineLabel(PrintedColorLabel(f.methods), 11, ":") + f.figures.color);
  }
  if (!f.figures.orig_grav.empty()) out.push_back("Orig Grav  :  " + f.figures.orig_grav);
  if (!f.efficiency.empty()) out.push_back("Efficiency :" + f.efficiency + "%");
  if (!f.figures.hop_ibus.empty()) {
    out.push_back(FigureLineLabel(IbuLabel("Hop IBUs", f.methods.ibu), 11, ": ") +
                  f.figures.hop_ibus);
  }
  out.emplace_back();
  out.emplace_back("Malts/Sugars:");
  out.insert(out.end(), f.malts.lines.begin(), f.malts.lines.end());
  out.emplace_back();
  out.emplace_back("Hops:");
  out.insert(out.end(), f.hops.lines.begin(), f.hops.lines.end());
  // Notes that were used but are empty still write their heading; absent notes write nothing.
  if (f.notes) {
    out.emplace_back();
    out.emplace_back("Notes:");
    for (std::string& line : NotesLines(*f.notes)) out.push_back(std::move(line));
  }
  return out;
}

}  // namespace diduv
