#include "brewing/bitterness.h"

#include <gtest/gtest.h>

#include <cmath>

#include "brewing/units.h"

namespace diduv {
namespace {

constexpr IbuMethod kTable = IbuMethod::kTable;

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
  const IbuPreferences kNineteenLiters{19, 'l'};  // 5.0198 gallons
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
    EXPECT_NEAR(HopIbu(c.volume, c.amount, c.alpha, c.minutes, c.gravity, c.preferences, kTable),
                c.want, 1e-9);
  }
}

TEST(HopIbuTest, ThreeGallonBoilGravityDividesByBatchTimesOnePlusAdjustment) {
  // 1 + 0.05 x 5 / 3 = 1.08333, GA = 0.16667, so the result is divided by 5 x 1.16667.
  const double got = HopIbu(5, 1, 5.0, 60, 1.050, IbuPreferences{3, 'g'}, kTable);
  EXPECT_NEAR(got, 0.20 * 1 * 5.0 * 74.9 / (5 * 1.1666666667), 1e-6);
}

// Tinseth's published utilization table (1997, "Glenn's Hop Utilization Numbers"), three decimals,
// by boil minutes and the gravity of the boil.
TEST(TinsethUtilizationTest, MatchesHisPublishedTable) {
  struct Case {
    double minutes, boil_gravity, want;
  } const kCases[] = {
      {0, 1.050, 0.000},  {5, 1.030, 0.055},  {15, 1.050, 0.114},  {15, 1.080, 0.087},
      {30, 1.050, 0.177}, {45, 1.070, 0.177}, {60, 1.030, 0.276},  {60, 1.050, 0.231},
      {60, 1.090, 0.161}, {90, 1.050, 0.247}, {120, 1.120, 0.134}, {-10, 1.050, 0.000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.minutes << " min at " << c.boil_gravity);
    EXPECT_NEAR(TinsethUtilization(c.minutes, c.boil_gravity), c.want, 0.0005);
  }
}

// Rager's curve in percent against his utilization table (Zymurgy 1990): the curve is a fit, so
// within a percent point of the table's steps in the middle of each step.
TEST(RagerUtilizationTest, FollowsHisTable) {
  struct Case {
    double minutes, table_percent;
  } const kCases[] = {
      {0, 5.0},   {8, 6.0},   {13, 8.0},  {18, 10.1}, {23, 12.1}, {28, 15.3},
      {33, 18.8}, {38, 22.8}, {43, 26.9}, {48, 28.1}, {60, 30.0}, {-5, 5.0},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.minutes);
    EXPECT_NEAR(RagerUtilization(c.minutes) * 100, c.table_percent, 1.0);
  }
  // The curve itself at its middle and at an hour.
  EXPECT_NEAR(RagerUtilization(31.32), 0.1811, 1e-12);
  EXPECT_NEAR(RagerUtilization(60), 0.3082, 0.0001);
}

// One ounce of 5 % hops, 60 minutes, in 5 gallons: alpha acid 74.9 mg/l, so the bitterness is
// 74.9 x the utilization. The gravity of the boil is the program's own (the batch's extract in the
// boil volume of the preferences) for every method; Rager divides by 1 + GA above 1.050, Tinseth
// has the gravity in his bigness factor.
TEST(HopIbuTest, EachMethodOnTheSameBoilGravity) {
  const IbuPreferences kFiveGallons;
  const IbuPreferences kThreeGallons{3, 'g'};
  const double kTinseth60At1050 = 1.65 * std::pow(0.000125, 0.05) * (1 - std::exp(-2.4)) / 4.15;
  struct Case {
    const char* name;
    IbuMethod method;
    double minutes, gravity;
    IbuPreferences preferences;
    double want;
  } const kCases[] = {
      {"table", IbuMethod::kTable, 60, 1.050, kFiveGallons, 14.98},
      {"Tinseth at 1.050", IbuMethod::kTinseth, 60, 1.050, kFiveGallons, 74.9 * kTinseth60At1050},
      {"Tinseth, 5 minutes count", IbuMethod::kTinseth, 5, 1.050, kFiveGallons,
       74.9 * 1.65 * std::pow(0.000125, 0.05) * (1 - std::exp(-0.2)) / 4.15},
      {"Tinseth on the 3-gallon boil's gravity", IbuMethod::kTinseth, 60, 1.030, kThreeGallons,
       74.9 * TinsethUtilization(60, 1.050)},
      {"Rager at 1.050 has no adjustment", IbuMethod::kRager, 60, 1.050, kFiveGallons,
       74.9 * RagerUtilization(60)},
      {"Rager above 1.050 divides by 1 + GA", IbuMethod::kRager, 60, 1.070, kFiveGallons,
       74.9 * RagerUtilization(60) / 1.1},
      {"Rager on the 3-gallon boil's gravity", IbuMethod::kRager, 60, 1.042, kThreeGallons,
       74.9 * RagerUtilization(60) / 1.1},
      {"Rager at 0 minutes still adds", IbuMethod::kRager, 0, 1.050, kFiveGallons,
       74.9 * RagerUtilization(0)},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(HopIbu(5, 1, 5.0, c.minutes, c.gravity, c.preferences, c.method), c.want, 1e-9);
  }
  EXPECT_NEAR(kTinseth60At1050, 0.2307, 0.0001);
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
  const IbuCalculatorResult got = IbuCalculatorTotal(rows, 5.0, "1.050", prefs, kTable);
  EXPECT_NEAR(got.total, 14.98 + 14.98 * 28.35 * 0.0353, 1e-9);
  EXPECT_EQ(got.counted_rows, (std::vector<size_t>{0, 1, 5}));
}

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
    EXPECT_NEAR(IbuCalculatorTotal(one_ounce, c.volume, c.gravity, c.preferences, kTable).total,
                c.want, 1e-9);
  }
}

}  // namespace
}  // namespace diduv
