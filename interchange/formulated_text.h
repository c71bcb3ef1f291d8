// The text of a formulated recipe as the formulator writes and reads it in TXT_RCP: the marker
// "//MALT" and the malt lines, the marker "//HOPS" and the hop lines, and, when there are notes,
// the marker "//NOTES" and the notes' lines.
//
//   malt line  StrReal(quantity, 6, 2) TAB unit TAB malt name at 25 characters
//              "  4.50\tkg.\tPale Ale Malt            "          unit: "lb." "kg." "oz." "g."
//   hop line   StrReal(quantity, 5, 2) TAB unit TAB hop name at 15 characters TAB
//              StrReal(alpha, 4, 1) "%" TAB StrInt(minutes, 2) " min"
//              "28.00\tg.\tCascade        \t 5.5%\t60 min"               unit: "oz." "g."
//
// Numbers follow the country's decimal separator, as the formulator's own lines do. Lines are cut
// to 80 characters.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace diduv {

inline constexpr size_t kFormulatedLineLength = 80;

std::string FormulatedMaltLine(double quantity, std::string_view unit, std::string_view name);
std::string FormulatedHopLine(double quantity, std::string_view unit, std::string_view name,
                              double alpha, int minutes);

struct FormulatedText {
  std::vector<std::string> malt_lines;
  std::vector<std::string> hop_lines;
  bool has_notes = false;  // the "//NOTES" section is written, even when it holds no line
  std::vector<std::string> notes;
};

// The memo lines: "//MALT", the malt lines, "//HOPS", the hop lines, then "//NOTES" and the notes
// when has_notes.
std::vector<std::string> FormulatedMemo(const FormulatedText& text);

// Reads memo lines back: lines before the first marker are malt lines; a line beginning with "//"
// switches the section when, without its trailing blanks, it is exactly "//MALT", "//HOPS" or
// "//NOTES", and is passed over otherwise; every other line belongs to the current section.
FormulatedText ReadFormulatedMemo(const std::vector<std::string>& lines);

}  // namespace diduv
