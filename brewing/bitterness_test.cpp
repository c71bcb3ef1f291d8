/*
 * Checks the hop bitterness arithmetic from the step table up to the calculator's total. Boil
 * minutes select a utilization fraction, which feeds the bitterness of one addition; the
 * calculator then parses text rows and sums those results. Expected values are written out as
 * formulas or literals, so changing a table step or a constant in the implementation shows up
 * here.
 */
#include "brewing/bitterness.h"

#include <gtest/gtest.h>

#include "brewing/units.h"

namespace diduv {
namespace {

// Each step is sampled at its bound and just below it: 24.99 minutes still gives 0.08, while 25
// gives 0.11. Negative times and times below 11 fall through the whole table to 0.
TEST(HopUtilizationTest, StepsIncludeTheirLowerBound) {
  struct Case {
    double minutes;
    double want;
  } const kCases[] = {
      {-5, 0},       {0, 0},        {10, 0},       {10.99, 0},    {11, 0.02},    {15.99, 0.02},
      {16, 0.05},    {20.99, 0.05}, {21, 0.08},    {24, 0.08},    {24.99, 0.08}, {25, 0.11},
      {30.99, 0.11}, {31, 0.14},    {35.99, 0.14}, {36, 0.16},    {40.99, 0.16}, {41, 0.18},
      {45.99, 0.18}, {46, 0.19},    {50.99, 0.19}, {51, 0.20},    {60, 0.20},    {60.99, 0.20},
      {61, 0.21},    {70.99, 0.21}, {71, 0.22},    {80.99, 0.22}, {81, 0.23},    {240, 0.23},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.minutes);
    // Exact equality holds because the function returns a table literal with no arithmetic on it.
    EXPECT_EQ(HopUtilization(c.minutes), c.want);
  }
}

TEST(HopIbuTest, FormulaWithBoilGravityCorrection) {
  const IbuPreferences kDefault;                  // 5 gallons
  // A boil volume slightly above the 5-gallon batch puts the boil gravity at about 1.0498, just
  // under the 1.050 threshold, so no adjustment applies.
  const IbuPreferences kNineteenLiters{19, 'l'};  // 5.0198 gallons
  // Zero makes the boil volume equal the batch volume, so gravity 1.070 stays 1.070 and GA = 0.02
  // / 0.2 = 0.1, the same divisor of 1.1 as with the default 5 gallons.
  const IbuPreferences kNoBoilVolume{0, 'g'};
  struct Case {
    const char* name;
    double volume, amount, alpha, minutes, gravity;
    IbuPreferences preferences;
    double want;
  } const kCases[] = {
      {"worked example", 5, 1, 5.0, 60, 1.050, kDefault, 14.98},
      {"volume 0 is 5 gallons", 0, 1, 5.0, 60, 1.050, kDefault, 14.98},
      {"10 minutes give nothing", 5, 1, 5.0, 10, 1.050, kDefault, 0},
      {"11 minutes", 5, 1, 5.0, 11, 1.050, kDefault, 1.498},
      {"24 minutes use 0.08", 5, 1, 5.0, 24, 1.050, kDefault, 0.08 * 5.0 * 74.9 / 5},
      {"25 minutes use 0.11", 5, 1, 5.0, 25, 1.050, kDefault, 0.11 * 5.0 * 74.9 / 5},
      {"boil in liters", 5, 1, 5.0, 60, 1.050, kNineteenLiters, 14.98},
      {"gravity above 1.050 adjusts", 5, 1, 5.0, 60, 1.070, kDefault, 14.98 / 1.1},
      {"20-liter batch", 20 * kLitersToUsGal, 1, 5.0, 60, 1.040, kDefault,
       0.20 * 5.0 * 74.9 / 5.284},
      {"boil volume 0 boils the whole batch", 5, 1, 5.0, 60, 1.070, kNoBoilVolume, 14.98 / 1.1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(HopIbu(c.volume, c.amount, c.alpha, c.minutes, c.gravity, c.preferences), c.want,
                1e-9);
  }
}

TEST(HopIbuTest, ThreeGallonBoilGravityDividesByBatchTimesOnePlusAdjustment) {
  // 1 + 0.05 x 5 / 3 = 1.08333, GA = 0.16667, so the result is divided by 5 x 1.16667.
  const double got = HopIbu(5, 1, 5.0, 60, 1.050, IbuPreferences{3, 'g'});
  EXPECT_NEAR(got, 0.20 * 1 * 5.0 * 74.9 / (5 * 1.1666666667), 1e-6);
}

TEST(IbuCalculatorTest, RowsCountOnlyWithQuantityAndAlpha) {
  const IbuPreferences prefs;
  const std::vector<IbuCalculatorRow> rows = {
      {"1.00", "oz", "5.0", "60"},  // 14.98
      {"28.35", "g", "5.0", "60"},  // 28.35 x 0.0353 oz
      {"1.00", "oz", "0", "60"},    // alpha 0: nothing
      {"0", "oz", "5.0", "60"},     // quantity 0: nothing
      {"", "oz", "5.0", "60"},      // no quantity: not a row
      {"1.00", "oz", "5.0", "10"},  // counts, but 10 minutes add 0
  };
  const IbuCalculatorResult got = IbuCalculatorTotal(rows, 5.0, "1.050", prefs);
  EXPECT_NEAR(got.total, 14.98 + 14.98 * 28.35 * 0.0353, 1e-9);
  // Indexes refer to the input rows, skipped ones included, so the last row is reported as 5
  // although it adds nothing to the total.
  EXPECT_EQ(got.counted_rows, (std::vector<size_t>{0, 1, 5}));
}

// With 3 gallons boiled, an empty gravity gives BG = 1 + 0.042 x 5 / 3 = 1.07 and a divisor of
// 1.1. The imperial batch is 6.0045 US gallons; boiling 10 dilutes it to about 1.024, so no
// adjustment applies.
TEST(IbuCalculatorTest, GravityAndVolume) {
  const std::vector<IbuCalculatorRow> one_ounce = {{"1.00", "oz", "5.0", "60"}};
  struct Case {
    const char* name;
    double volume;
    const char* gravity;
    IbuPreferences preferences;
    double want;
  } const kCases[] = {
      {"empty gravity is 1.042", 5, "", IbuPreferences{3, 'g'},
       14.98 / (1 + (0.042 * 5 / 3 - 0.05) / 0.2)},
      {"gravity text read", 5, "1.050", IbuPreferences{3, 'g'},
       14.98 / (1 + (0.05 * 5 / 3 - 0.05) / 0.2)},
      {"imperial 5 gallons", 5 * kImpGalToUsGal, "1.040", IbuPreferences{10, 'g'},
       0.20 * 5.0 * 74.9 / 6.0045},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(IbuCalculatorTotal(one_ounce, c.volume, c.gravity, c.preferences).total, c.want,
                1e-9);
  }
}

}  // namespace
}  // namespace diduv
