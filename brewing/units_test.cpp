/*
 * Checks the volume conversion by unit text, the estimated final gravity and, from storage/text.h,
 * RoundHalfAway on halves, huge and infinite values.
 */
#include "brewing/units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "storage/text.h"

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
    // A product such as 5 x 1.2009 need not equal the literal 6.0045 to the last bit, hence the
    // tolerance.
    EXPECT_NEAR(VolumeToUsGallons(c.quantity, c.unit), c.want, 1e-12);
  }
}

TEST(UnitsTest, EstimatedFinalGravityKeepsAQuarterOfTheGravity) {
  EXPECT_DOUBLE_EQ(EstimatedFinalGravity(1.060), 1.015);
  EXPECT_DOUBLE_EQ(EstimatedFinalGravity(1.0), 1.0);
  // Zero is not a special case: 1 + (0 - 1) x 0.25 = 0.75.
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
