// The list lines of the malt and style reference lists, as the maintenance dialogs and the
// formulator's pick lists show them: TAB-separated columns, the name first at the full width of
// its table field so that the lines sort by name and the text before the first TAB is the name
// to look up again.
//
//   malt   name(25) TAB gravity(5.3) TAB Lovibond(5.1) TAB "Y"/"N"
//          "Pale Malt                \t1.036\t  2.0\tY"
//   style  name(25) TAB gravity range TAB alcohol range TAB IBU range TAB colour range
//          "Pale Ale                 \t1.044-1.056\t 4.5- 5.5\t 20-40\t  4.0- 11.0"
//
// Numbers are written with StrReal and StrInt, so the decimal separator is the country's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace diduv {

// The width of the name column: NAM_MALT and NAM_STYLE are 25 characters wide.
inline constexpr int kListNameWidth = 25;

// name padded with blanks to 25 characters (a longer one cut to 25) + TAB + StrReal(gravity, 5, 3)
// + TAB + StrReal(lovibond, 5, 1) + TAB + "Y" when mashed, "N" otherwise.
std::string MaltListLine(std::string_view name, double gravity, double lovibond, bool mash);

// The ranges of a beer style: original gravity, alcohol by volume in percent, bitterness in IBU
// and colour in SRM.
struct StyleRanges {
  double min_gravity = 0;
  double max_gravity = 0;
  double min_alcohol = 0;
  double max_alcohol = 0;
  int32_t min_ibu = 0;
  int32_t max_ibu = 0;
  double min_srm = 0;
  double max_srm = 0;
};

// name at 25 characters as above + TAB + StrReal(min, 5, 3) "-" StrReal(max, 5, 3) + TAB +
// StrReal(min, 4, 1) "-" StrReal(max, 4, 1) + TAB + StrInt(min, 3) "-" TrimLeft(StrInt(max, 3)) +
// TAB + StrReal(min, 5, 1) "-" StrReal(max, 5, 1). The IBU range 20 to 30 reads " 20-30": the
// minimum takes three characters, the maximum loses its leading blanks.
std::string StyleListLine(std::string_view name, const StyleRanges& ranges);

}  // namespace diduv
