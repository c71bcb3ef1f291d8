#include "brewing/gravity.h"

#include <gtest/gtest.h>

namespace diduv {
namespace {

TEST(GravityTest, AlcoholPercentRoundsHalvesAwayFromZero) {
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
      // The formulator's estimated final gravity of 1.050: 1 + 0.050 x 0.25.
      {"four-decimal final gravity", 1.050, 1.0125, 4.8},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(AlcoholPercent(c.sg, c.fg), c.want);
  }
}

// Every pair of three-decimal gravities rounds as exact decimal arithmetic does.
TEST(GravityTest, AlcoholPercentMatchesDecimalArithmeticForEveryGravityPair) {
  for (int sg = 1000; sg <= 1150; ++sg) {
    for (int fg = 990; fg <= sg; ++fg) {
      const int drop = sg - fg;                       // thousandths of gravity
      const int tenths = (1290 * drop + 500) / 1000;  // halves away from zero, drop >= 0
      const double got = AlcoholPercent(sg / 1000.0, fg / 1000.0);
      ASSERT_DOUBLE_EQ(got, tenths / 10.0) << "sg " << sg << " fg " << fg;
    }
  }
}

}  // namespace
}  // namespace diduv
