#include "brewing/color.h"

#include <gtest/gtest.h>

namespace diduv {
namespace {

// Colour sums of beers the brewers compare (MCU) and what each method shows for them. Morey's
// figures are those his curve gives (and Brewtarget shows): the barley wine of 39.6 MCU at 18.6
// SRM, the oatmeal stout of 118 MCU at 39.3, inside its style's 40.
TEST(ShownColorTest, EveryMethodAndScale) {
  const FigureMethods kSum;
  const FigureMethods kMorey{IbuMethod::kTable, ColorMethod::kMorey, ColorScale::kSrm};
  const FigureMethods kDaniels{IbuMethod::kTable, ColorMethod::kDaniels, ColorScale::kSrm};
  const FigureMethods kSumEbc{IbuMethod::kTable, ColorMethod::kSum, ColorScale::kEbc};
  const FigureMethods kMoreyEbc{IbuMethod::kTable, ColorMethod::kMorey, ColorScale::kEbc};
  struct Case {
    const char* name;
    double mcu;
    FigureMethods methods;
    double want;
    double tolerance;
  } const kCases[] = {
      {"the sum as it is", 118, kSum, 118, 0},
      {"Morey, barley wine", 39.6, kMorey, 18.6, 0.05},
      {"Morey, oatmeal stout", 118, kMorey, 39.35, 0.005},
      {"Morey, pale ale", 5, kMorey, 4.5, 0.05},
      {"Morey at 1 MCU is his factor", 1, kMorey, 1.4922, 1e-12},
      {"Morey of nothing is nothing", 0, kMorey, 0, 0},
      {"Morey of a negative sum is nothing", -3, kMorey, 0, 0},
      {"Daniels at 11 is the sum", 11, kDaniels, 11, 1e-12},
      {"Daniels just above 11", 11.5, kDaniels, 0.2 * 11.5 + 8.4, 1e-12},
      {"Daniels, oatmeal stout", 118, kDaniels, 32.0, 1e-12},
      {"Daniels of a pale sum", 4, kDaniels, 4, 0},
      {"EBC of the sum", 10, kSumEbc, 19.7, 1e-12},
      {"EBC of Morey", 39.6, kMoreyEbc, 18.6 * 1.97, 0.1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(ShownColor(c.mcu, c.methods), c.want, c.tolerance);
  }
}

}  // namespace
}  // namespace diduv
