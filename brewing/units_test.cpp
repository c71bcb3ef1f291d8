#include "brewing/units.h"
#include "storage/text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace diduv {
namespace {

TEST(UnitsTest, VolumeToUsGallonsByUnit) {
  struct Case {
    const char* name;
    double quantity;
    const char* unit;
    double want;
  } const kCases[] = {
      {"gallons unchanged", 5, "gallons", 5},
      {"imp gal", 5, "imp gal", 6.0045},
      {"liters", 20, "liters", 5.284},
      {"liters padded as in the table", 20, "liters ", 5.284},
      {"unknown unit unchanged", 5, "quarts", 5},
      {"empty unit unchanged", 5, "", 5},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(VolumeToUsGallons(c.quantity, c.unit), c.want, 1e-12);
  }
}

TEST(UnitsTest, AlcoholPercentRoundsHalvesAwayFromZero) {
  struct Case {
    const char* name;
    double sg;
    double fg;
    double want;
  } const kCases[] = {
      {"worked example", 1.050, 1.010, 5.2},
      {"label example", 1.050, 1.012, 4.9},
      // 0.050 x 1290 = 64.5 exactly on paper, 64.4999... in binary.
      {"half in decimal rounds up", 1.060, 1.010, 6.5},
      {"negative half rounds away from zero", 1.010, 1.060, -6.5},
      {"no drop", 1.040, 1.040, 0.0},
      {"four-decimal final gravity", 1.050, EstimatedFinalGravity(1.050), 4.8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(AlcoholPercent(c.sg, c.fg), c.want);
  }
}

// Every pair of three-decimal gravities rounds as exact decimal arithmetic does.
TEST(UnitsTest, AlcoholPercentMatchesDecimalArithmeticForEveryGravityPair) {
  for (int sg = 1000; sg <= 1150; ++sg) {
    for (int fg = 990; fg <= sg; ++fg) {
      const int drop = sg - fg;                       // thousandths of gravity
      const int tenths = (1290 * drop + 500) / 1000;  // halves away from zero, drop >= 0
      const double got = AlcoholPercent(sg / 1000.0, fg / 1000.0);
      ASSERT_DOUBLE_EQ(got, tenths / 10.0) << "sg " << sg << " fg " << fg;
    }
  }
}

TEST(UnitsTest, EstimatedFinalGravityKeepsAQuarterOfTheGravity) {
  EXPECT_DOUBLE_EQ(EstimatedFinalGravity(1.060), 1.015);
  EXPECT_DOUBLE_EQ(EstimatedFinalGravity(1.0), 1.0);
  EXPECT_DOUBLE_EQ(EstimatedFinalGravity(0.0), 0.75);
}

TEST(UnitsTest, RoundHalfAwayLeavesLargeAndNonFiniteValuesAlone) {
  EXPECT_EQ(RoundHalfAway(2.5, 0), 3.0);
  EXPECT_EQ(RoundHalfAway(-2.5, 0), -3.0);
  EXPECT_EQ(RoundHalfAway(1e300, 0), 1e300);
  EXPECT_TRUE(std::isinf(RoundHalfAway(INFINITY, 0)));
}

}  // namespace
}  // namespace diduv
