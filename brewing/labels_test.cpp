/*
 * Pins the proposed label count for ordinary batches, for unit texts and for the limits of the
 * result.
 */
#include "brewing/labels.h"

#include <gtest/gtest.h>

namespace diduv {
namespace {

// 19 liters are 5.0198 gallons; less 0.5 and times 128 / 12 that is 48.2, so 48. A quarter gallon
// gives -2.67, which rounds to -3 and is not raised to 0.
TEST(LabelsTest, ProposedCountIsTwelveOunceBottlesLessHalfAGallon) {
  struct Case {
    const char* name;
    double quantity;
    const char* unit;
    int32_t want;
  } const kCases[] = {
      {"5 US gallons", 5, "gallons", 48},
      {"5 imperial gallons are 6.0045 US gallons", 5, "imp gal", 59},
      {"19 liters, padded unit of the table", 19, "liters ", 48},
      {"unknown unit taken as gallons", 5, "barrels", 48},
      {"half a gallon fills nothing", 0.5, "gallons", 0},
      {"exact half rounds up", 4.953125, "gallons", 48},  // 47.5 bottles
      {"small batch goes negative", 0.25, "gallons", -3},
      {"large batch beyond the field's 99", 10, "gallons", 101},
      {"corrupt volume held to 32 bits", 1e300, "gallons", 2147483647},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ProposedLabelCount(c.quantity, c.unit), c.want);
  }
}

}  // namespace
}  // namespace diduv
