// The memo of a formulated recipe (see formulation_memo.h).
#include "brewing/formulation_memo.h"

#include "storage/text.h"

namespace diduv {

namespace {

constexpr char kLineBreak[] = "\r\n";

// With position 0, rfind can match only at the start, so the rest of the line is not searched.
bool BeginsWithSlashes(const std::string& line) { return line.rfind("//", 0) == 0; }

std::string Cut(std::string line) {
  if (line.size() > kFormulatedLineLength) line.resize(kFormulatedLineLength);
  return line;
}

// The name at least width characters wide.
std::string Column(std::string_view name, int width) {
  std::string column(name);
  // The test is needed because resize would cut a longer name down to width.
  if (column.size() < static_cast<size_t>(width)) column.resize(static_cast<size_t>(width), ' ');
  return column;
}

}  // namespace

std::string FormulatedMaltLine(double quantity, std::string_view unit, std::string_view name) {
  return Cut(StrReal(quantity, 6, 2) + '\t' + std::string(unit) + '\t' +
             Column(name, kFormulatedMaltNameWidth));
}

std::string FormulatedHopLine(double quantity, std::string_view unit, std::string_view name,
                              double alpha, int minutes) {
  return Cut(StrReal(quantity, 5, 2) + '\t' + std::string(unit) + '\t' +
             Column(name, kFormulatedHopNameWidth) + '\t' + StrReal(alpha, 4, 1) + "%\t" +
             StrInt(minutes, 2) + " min");
}

std::vector<std::string> NotesLines(const std::string& notes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at = notes.find(kLineBreak); at != std::string::npos;
       at = notes.find(kLineBreak, start)) {
    lines.push_back(notes.substr(start, at - start));
    start = at + 2;
  }
  // A break at the very end leaves start equal to the size, so no empty line is added: "a" CR LF
  // gives one line, while "a" CR LF CR LF "b" gives three, the middle one empty.
  if (start < notes.size()) lines.push_back(notes.substr(start));
  return lines;
}

std::vector<std::string> FormulationMemoLines(const FormulationMemo& memo) {
  std::vector<std::string> lines;
  lines.push_back(kMaltMarker);
  lines.insert(lines.end(), memo.malt_lines.begin(), memo.malt_lines.end());
  lines.push_back(kHopsMarker);
  lines.insert(lines.end(), memo.hop_lines.begin(), memo.hop_lines.end());
  // Tests for presence, not content: notes that exist but hold no text still get their marker, and
  // so read back as present and empty.
  if (memo.notes) {
    lines.push_back(kNotesMarker);
    for (std::string& line : NotesLines(*memo.notes)) {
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
        // Creates the notes at the first marker even if no line follows, which the dereference in
        // the notes case relies on. A repeated marker keeps what was already read, and later lines
        // are appended to it.
        if (!memo.notes) memo.notes.emplace();
      }
      // Reached for unknown "//" lines too; section keeps its value, so the lines after one still
      // go to the current section.
      continue;
    }
    switch (section) {
      case Section::kMalts:
        memo.malt_lines.push_back(line);
        break;
      case Section::kHops:
        memo.hop_lines.push_back(line);
        break;
      // The last line gets its break as well, so notes written as "a" come back as "a" CR LF.
      case Section::kNotes:
        *memo.notes += line;
        *memo.notes += kLineBreak;
        break;
    }
  }
  return memo;
}

}  // namespace diduv
