// Unit conversions and the estimated final gravity of a formulated recipe (the alcohol content of
// a batch from its two gravities is AlcoholPercent in brewing/gravity.h). These conversion factors
// are the only ones the program uses, so a figure computed in one window matches the same figure
// printed by a report.
#pragma once

#include <string_view>

namespace diduv {

// Volume: US gallons are the program's working unit.
inline constexpr double kImpGalToUsGal = 1.2009;  // 1 imperial gallon = 1.2009 US gallons
inline constexpr double kLitersToUsGal = 0.2642;  // 1 liter = 0.2642 US gallons
// Weight: pounds are the working unit for malts, ounces for hops.
inline constexpr double kKgToLb = 2.2;            // 1 kg = 2.2 lb (and lb -> kg divides by it)
inline constexpr double kGramsToLb = 0.00220625;  // 1 g = 0.00220625 lb
inline constexpr double kOuncesPerLb = 16.0;      // oz -> lb divides by 16
inline constexpr double kGramsToOz = 0.0353;      // hops: 1 g = 0.0353 oz

// The volume unit names as the recipe table and the dialogs write them.
inline constexpr std::string_view kUnitGallons = "gallons";
inline constexpr std::string_view kUnitImpGal = "imp gal";
inline constexpr std::string_view kUnitLiters = "liters";

// Converts a batch volume to US gallons by its unit text: "imp gal" x 1.2009, "liters" x 0.2642,
// anything else (including "gallons" and an empty unit) unchanged. Trailing blanks of the unit
// are ignored, so the padded seven-character UOM_RCP field ("liters ") reads the same as the
// dialog's "liters".
double VolumeToUsGallons(double quantity, std::string_view unit);

// The final gravity a formulated recipe is expected to reach: 1 + (og - 1) x 0.25, that is an
// apparent attenuation of 75 %, the figure assumed for an ordinary ale yeast.
double EstimatedFinalGravity(double original_gravity);

}  // namespace diduv
