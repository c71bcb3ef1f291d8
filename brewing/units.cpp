// Unit conversions, alcohol content and estimated final gravity.
#include "brewing/units.h"

#include <cmath>

#include "storage/text.h"

namespace diduv {

double VolumeToUsGallons(double quantity, std::string_view unit) {
  const std::string trimmed = TrimRight(unit);
  if (trimmed == kUnitImpGal) return quantity * kImpGalToUsGal;
  if (trimmed == kUnitLiters) return quantity * kLitersToUsGal;
  return quantity;
}

double AlcoholPercent(double starting_gravity, double ending_gravity) {
  return RoundHalfAway((starting_gravity - ending_gravity) * 1290.0, 0) / 10.0;
}

double EstimatedFinalGravity(double original_gravity) {
  return 1.0 + (original_gravity - 1.0) * 0.25;
}

}  // namespace diduv
