// Unit conversions and estimated final gravity.
#include "brewing/units.h"

#include "storage/text.h"

namespace diduv {

double VolumeToUsGallons(double quantity, std::string_view unit) {
  // Apart from trailing blanks the match is exact: "Liters" with a capital would pass through as
  // gallons.
  const std::string trimmed = TrimRight(unit);
  if (trimmed == kUnitImpGal) return quantity * kImpGalToUsGal;
  if (trimmed == kUnitLiters) return quantity * kLitersToUsGal;
  return quantity;
}

double EstimatedFinalGravity(double original_gravity) {
  // Only the part above 1 shrinks: 1.060 gives 1.015.
  return 1.0 + (original_gravity - 1.0) * 0.25;
}

}  // namespace diduv
