// The memo text of a formulated recipe (see formulated_text.h).
#include "interchange/formulated_text.h"

#include "storage/text.h"

namespace diduv {

namespace {

std::string Cut(std::string line) {
  // The limit counts bytes, tabs included, and a shorter line passes unchanged. The cut comes
  // last, so a unit or number wider than expected costs the end of the line, not its start.
  if (line.size() > kFormulatedLineLength) line.resize(kFormulatedLineLength);
  return line;
}

std::string Column(std::string_view name, int width) {
  // The name is cut before it is padded, so a long one cannot push the later columns along. The
  // width must not be negative: the cast would make it huge and nothing would be cut.
  return PadRight(name.substr(0, static_cast<size_t>(width)), width);
}

constexpr std::string_view kMalt = "//MALT";
constexpr std::string_view kHops = "//HOPS";
constexpr std::string_view kNotes = "//NOTES";

}  // namespace

std::string FormulatedMaltLine(double quantity, std::string_view unit, std::string_view name) {
  return Cut(StrReal(quantity, 6, 2) + '\t' + std::string(unit) + '\t' + Column(name, 25));
}

std::string FormulatedHopLine(double quantity, std::string_view unit, std::string_view name,
                              double alpha, int minutes) {
  // With the unit "g." this makes 37 bytes: 5 + 1 + 2 + 1 + 15 + 1 + 4 + 2 + 2 + 4.
  return Cut(StrReal(quantity, 5, 2) + '\t' + std::string(unit) + '\t' + Column(name, 15) + '\t' +
             StrReal(alpha, 4, 1) + "%\t" + StrInt(minutes, 2) + " min");
}

std::vector<std::string> FormulatedMemo(const FormulatedText& text) {
  std::vector<std::string> lines;
  lines.emplace_back(kMalt);
  lines.insert(lines.end(), text.malt_lines.begin(), text.malt_lines.end());
  lines.emplace_back(kHops);
  lines.insert(lines.end(), text.hop_lines.begin(), text.hop_lines.end());
  // The flag decides, not the vector: notes held while has_notes is false are left out.
  if (text.has_notes) {
    lines.emplace_back(kNotes);
    lines.insert(lines.end(), text.notes.begin(), text.notes.end());
  }
  return lines;
}

FormulatedText ReadFormulatedMemo(const std::vector<std::string>& lines) {
  FormulatedText text;
  // Points into text, so a marker met twice appends to its section instead of starting it afresh.
  std::vector<std::string>* section = &text.malt_lines;
  for (const std::string& line : lines) {
    if (line.rfind("//", 0) == 0) {
      // Only the copy used for comparing is trimmed; lines stored below keep their trailing
      // blanks.
      const std::string marker = TrimRight(line);
      if (marker == kMalt) {
        section = &text.malt_lines;
      } else if (marker == kHops) {
        section = &text.hop_lines;
      } else if (marker == kNotes) {
        section = &text.notes;
        // Set at the marker, so a notes section without lines survives being read and written
        // again.
        text.has_notes = true;
      }
      continue;
    }
    section->push_back(line);
  }
  return text;
}

}  // namespace diduv
