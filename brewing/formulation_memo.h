// The memo of a formulated recipe (TXT_RCP), written and read in one place for the formulator,
// the BeerXML import and export, and the brewing log's hop prefill. One memo line per item:
//   //MALT
//   <every malt line>        quantity TAB unit TAB malt name
//   //HOPS
//   <every hop line>         quantity TAB unit TAB hop name TAB alpha "%" TAB minutes " min"
//   //NOTES                  only when the formulation has notes
//   <the notes as lines>
// Reading: lines before the first marker are malt lines. A line beginning with "//" switches the
// section when, without its trailing blanks, it is exactly one of the three markers (letter case
// as written); any other line beginning with "//" is ignored.
//
//   malt line  StrReal(quantity, 6, 2) TAB unit TAB malt name padded to 25 characters
//              "  4.50\tkg.\tPale Ale Malt            "          unit: "lb." "kg." "oz." "g."
//   hop line   StrReal(quantity, 5, 2) TAB unit TAB hop name padded to 15 characters TAB
//              StrReal(alpha, 4, 1) "%" TAB StrInt(minutes, 2) " min"
//              "28.00\tg.\tCascade        \t 5.5%\t60 min"               unit: "oz." "g."
// Numbers follow the country's decimal separator, so that ValReal reads them back. Lines are cut
// to 80 characters.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diduv {

inline constexpr char kMaltMarker[] = "//MALT";
inline constexpr char kHopsMarker[] = "//HOPS";
inline constexpr char kNotesMarker[] = "//NOTES";

inline constexpr size_t kFormulatedLineLength = 80;
inline constexpr int kFormulatedMaltNameWidth = 25;
inline constexpr int kFormulatedHopNameWidth = 15;

// A malt line and a hop line. A name shorter than its width is padded with blanks, as the tables
// hold it; a longer one is kept (the line is cut at 80).
std::string FormulatedMaltLine(double quantity, std::string_view unit, std::string_view name);
std::string FormulatedHopLine(double quantity, std::string_view unit, std::string_view name,
                              double alpha, int minutes);

// The lists and notes a formulated recipe keeps in its memo.
struct FormulationMemo {
  std::vector<std::string> malt_lines;
  std::vector<std::string> hop_lines;
  std::optional<std::string> notes;  // lines joined by CR LF; absent until notes were written

  bool operator==(const FormulationMemo&) const = default;
};

// The notes as lines: split at each CR LF; the text after the last line break is the last line
// when it is not empty.
std::vector<std::string> NotesLines(const std::string& notes);

// The memo lines of memo, markers included. A notes line that begins with "//" would be read back
// as a marker or dropped; it is written with a blank in front, so it comes back as text.
std::vector<std::string> FormulationMemoLines(const FormulationMemo& memo);

// The lists and notes of memo lines (each notes line followed by CR LF).
FormulationMemo ReadFormulationMemo(const std::vector<std::string>& lines);

}  // namespace diduv
