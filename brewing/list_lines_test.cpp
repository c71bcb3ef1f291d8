#include "brewing/list_lines.h"

#include <gtest/gtest.h>

#include "storage/country.h"

namespace diduv {
namespace {

class ListLinesTest : public ::testing::Test {
 protected:
  ~ListLinesTest() override { SetCountryCode(1); }
};

MaltRecord MaltOf(const std::string& name, double og, double lovibond, bool mash) {
  MaltRecord m;
  m.NAM_MALT = name;
  m.QTY_OG = og;
  m.QTY_LOV = lovibond;
  m.SWT_MASH = mash;
  return m;
}

StyleRecord StyleOf(const std::string& name, double min_og, double max_og, double min_alc,
                    double max_alc, int32_t min_ibu, int32_t max_ibu, double min_srm,
                    double max_srm) {
  StyleRecord s;
  s.NAM_STYLE = name;
  s.MIN_GRAV = min_og;
  s.MAX_GRAV = max_og;
  s.MIN_ALC = min_alc;
  s.MAX_ALC = max_alc;
  s.MIN_IBU = min_ibu;
  s.MAX_IBU = max_ibu;
  s.MIN_SRM = min_srm;
  s.MAX_SRM = max_srm;
  return s;
}

TEST_F(ListLinesTest, MaltLinesPadTheNameAndWriteFixedColumns) {
  struct Case {
    const char* name;
    int country;
    MaltRecord malt;
    std::string want;
  } const kCases[] = {
      {"mashed grain", 1, MaltOf("Pale 2-Row", 1.037, 1.8, true),
       "Pale 2-Row               \t1.037\t  1.8\tY"},
      {"sugar, not mashed", 1, MaltOf("Corn Sugar", 1.046, 0, false),
       "Corn Sugar               \t1.046\t  0.0\tN"},
      {"name of full width", 1, MaltOf("Chocolate Malt, English 1", 1.034, 350, true),
       "Chocolate Malt, English 1\t1.034\t350.0\tY"},
      {"buffer padded by the table", 1, MaltOf("Munich                   ", 1.035, 10, true),
       "Munich                   \t1.035\t 10.0\tY"},
      {"comma country", 49, MaltOf("Pale 2-Row", 1.037, 1.8, true),
       "Pale 2-Row               \t1,037\t  1,8\tY"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetCountryCode(c.country);
    EXPECT_EQ(MaltListLine(c.malt), c.want);
  }
}

TEST_F(ListLinesTest, StyleLinesWriteTheFourRanges) {
  struct Case {
    const char* name;
    int country;
    StyleRecord style;
    std::string want;
  } const kCases[] = {
      {"ale", 1, StyleOf("English Pale Ale", 1.044, 1.056, 4.5, 5.5, 20, 40, 5.0, 14.0),
       "English Pale Ale         \t1.044-1.056\t 4.5- 5.5\t 20-40\t  5.0- 14.0"},
      // The upper IBU bound loses its leading blanks, the lower keeps three columns.
      {"one-digit and three-digit IBU", 1,
       StyleOf("Light Lager", 1.024, 1.040, 3.5, 4.4, 8, 100, 2.0, 4.0),
       "Light Lager              \t1.024-1.040\t 3.5- 4.4\t  8-100\t  2.0-  4.0"},
      {"comma country", 33, StyleOf("Stout", 1.038, 1.048, 3.8, 5.0, 30, 45, 35, 200),
       "Stout                    \t1,038-1,048\t 3,8- 5,0\t 30-45\t 35,0-200,0"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    SetCountryCode(c.country);
    EXPECT_EQ(StyleListLine(c.style), c.want);
  }
}

}  // namespace
}  // namespace diduv
