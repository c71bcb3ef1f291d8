// The malt and style list lines column by column, with the boundaries of their widths and a
// country whose decimal separator is a comma.
#include "brewing/list_lines.h"

#include <gtest/gtest.h>

#include "storage/country.h"

namespace diduv {
namespace {

// The expected lines are written out as literals, so a shift of one blank in a column fails a
// case. Country 49 changes only the decimal separator: 1,037 and 1,6 keep the width of five.
TEST(ListLinesTest, MaltLineHasTheNameAtFullWidthThenGravityColourAndMash) {
  struct Case {
    const char* name;
    // Held as std::string because two cases build their name at run time: 10 characters plus 15
    // blanks fill the field exactly, 26 characters go one over.
    std::string malt;
    double gravity;
    // 500.04 is rounded to 500.0, which takes all five characters and leaves no leading blank.
    double lovibond;
    bool mash;
    int country;
    std::string want;
  } const kCases[] = {
      {"mashed grain", "Pale Malt", 1.036, 2, true, 1,
       "Pale Malt                \t1.036\t  2.0\tY"},
      {"sugar is not mashed", "Corn Sugar", 1.046, 0, false, 1,
       "Corn Sugar               \t1.046\t  0.0\tN"},
      {"name held with its trailing blanks stays 25 wide",
       std::string("Crystal 60") + std::string(15, ' '), 1.034, 60, true, 1,
       "Crystal 60               \t1.034\t 60.0\tY"},
      {"name of 26 characters is cut to the field", std::string(26, 'M'), 1.0, 0, true, 1,
       std::string(25, 'M') + "\t1.000\t  0.0\tY"},
      {"colour that fills its width", "Black Patent", 1.025, 500.04, true, 1,
       "Black Patent             \t1.025\t500.0\tY"},
      {"comma country", "Pilsner", 1.037, 1.6, true, 49,
       "Pilsner                  \t1,037\t  1,6\tY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // The country is shared state that the number formatting reads, so it is set before the line
    // is built.
    SetCountryCode(c.country);
    EXPECT_EQ(MaltListLine(c.malt, c.gravity, c.lovibond, c.mash), c.want);
  }
  // Without this the comma of the last case would carry over into later tests of the same process.
  SetCountryCode(1);
}

TEST(ListLinesTest, StyleLineWritesEachRangeAtItsWidths) {
  struct Case {
    const char* name;
    // The {} case takes the zero initialisers of StyleRanges and gives "  0-0": the minimum keeps
    // its two blanks, the maximum loses them.
    StyleRanges ranges;
    int country;
    // Starts after the first TAB; the comparison puts "Pale Ale", 17 blanks and the TAB in front.
    std::string want_after_name;
  } const kCases[] = {
      {"two-digit IBU range: blank, 20, hyphen, 30",
       {1.044, 1.056, 4.5, 5.5, 20, 30, 4, 11},
       1,
       "1.044-1.056\t 4.5- 5.5\t 20-30\t  4.0- 11.0"},
      {"one-digit minimum, three-digit maximum",
       {1.070, 1.100, 7, 12.5, 5, 100, 8, 500},
       1,
       "1.070-1.100\t 7.0-12.5\t  5-100\t  8.0-500.0"},
      {"empty record", {}, 1, "0.000-0.000\t 0.0- 0.0\t  0-0\t  0.0-  0.0"},
      {"comma country",
       {1.044, 1.056, 4.5, 5.5, 20, 30, 4, 11},
       49,
       "1,044-1,056\t 4,5- 5,5\t 20-30\t  4,0- 11,0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetCountryCode(c.country);
    EXPECT_EQ(StyleListLine("Pale Ale", c.ranges),
              "Pale Ale                 \t" + c.want_after_name);
  }
  SetCountryCode(1);
}

}  // namespace
}  // namespace diduv
