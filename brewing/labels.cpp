// The proposed number of bottle labels.
#include "brewing/labels.h"

#include <limits>

#include "brewing/units.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr double kOuncesPerUsGallon = 128.0;
constexpr double kBottleOunces = 12.0;
constexpr double kLossGallons = 0.5;  // left behind in the fermenter

}  // namespace

int32_t ProposedLabelCount(double quantity, std::string_view unit) {
  const double gallons = VolumeToUsGallons(quantity, unit);
  const double bottles =
      RoundHalfAway((gallons - kLossGallons) * kOuncesPerUsGallon / kBottleOunces, 0);
  // Anything outside 32 bits (a corrupt volume) would be undefined to convert.
  if (!(bottles >= std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
  if (bottles > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(bottles);
}

}  // namespace diduv
