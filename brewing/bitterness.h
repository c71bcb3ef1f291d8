// Hop bitterness in International Bitterness Units (IBU): the utilization table by boil time, the
// bitterness of one hop addition corrected for the gravity of the boil, and the IBU preferences
// (the boil volume) that correction reads. Used by the hop IBU calculator of a log entry and by
// the formulator's hop list. Besides the program's own utilization table the bitterness can be
// worked out by Tinseth's or Rager's published formulas (figure_methods.h), on the same batch
// volume and the same gravity of the boil.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "brewing/figure_methods.h"

namespace diduv {

// The IBU preferences kept in the settings file: how much wort is in the kettle during the boil.
struct IbuPreferences {
  int boil_volume = 5;          // `BoilVolume`, 0 to 999
  char boil_volume_unit = 'g';  // `BoilVolumeUnit`: 'g' US gallons, 'l' liters
};

// The fraction of the hops' alpha acid that ends up in the beer after boiling them for the given
// minutes. A step table with the lower bound of each step included: 0 below 11 minutes, 0.02 from
// 11, 0.05 from 16, 0.08 from 21, 0.11 from 25, 0.14 from 31, 0.16 from 36, 0.18 from 41, 0.19
// from 46, 0.20 from 51, 0.21 from 61, 0.22 from 71 and 0.23 from 81 minutes on.
double HopUtilization(double minutes);

// Tinseth's utilization (Glenn Tinseth, "Glenn's Hop Utilization Numbers", 1997), the fraction of
// the alpha acid added that ends up in the beer as iso-alpha acid, from the boil time in minutes
// and the gravity of the boil (the average gravity of the wort while the hops boil):
//   bigness factor     1.65 x 0.000125^(boil gravity - 1)   (less utilization in thicker wort)
//   boil-time factor   (1 - e^(-0.04 x minutes)) / 4.15     (4.15 sets the most utilization)
//   utilization        bigness factor x boil-time factor
// Tinseth's own table gives 0.231 for 60 minutes at 1.050 and 0.276 at 1.030. Minutes below 0
// count as 0.
double TinsethUtilization(double minutes, double boil_gravity);

// Rager's utilization (Jackie Rager, "Calculating Hop Bitterness in Beer", Zymurgy hops special
// issue, 1990, in the curve fitted to his table that the Hops FAQ gives) as a fraction:
//   utilization % = 18.11 + 13.86 x tanh((minutes - 31.32) / 18.27)
// 30.8 % at 60 minutes; the curve stays above 5 % even at 0 minutes, as Rager's table does.
// Minutes below 0 count as 0.
double RagerUtilization(double minutes);

// The gravity of the wort during the boil: 1 + (gravity - 1) x volume / boil volume, the batch's
// extract concentrated into the boil volume of the preferences (liters x 0.2642 to US gallons). A
// boil volume of 0 (or less) is taken to be the batch volume: the whole batch is boiled.
double BoilGravity(double volume, double gravity, const IbuPreferences& preferences);

// The bitterness in IBU of one hop addition:
//   volume     batch volume in US gallons (0 is taken as 5.0)
//   amount     hops in ounces
//   alpha      alpha acid in percent (5.0 for 5 %)
//   minutes    boil time
//   gravity    specific gravity of the batch (1.050)
// With BG = BoilGravity(volume, gravity, preferences) and, above 1.050, the gravity adjustment
// GA = (BG - 1.050) / 0.2 (0 otherwise), the result by method is:
//   table     HopUtilization(minutes) x amount x alpha x 74.9 / (volume x (1 + GA))
//   Rager     RagerUtilization(minutes) x amount x alpha x 74.9 / (volume x (1 + GA))
//   Tinseth   TinsethUtilization(minutes, BG) x amount x alpha x 74.9 / volume
// 74.9 turns ounces per US gallon with alpha in percent into milligrams of alpha acid per liter
// (7490 mg/l per oz/gal: 28.35 g x 1000 / 3.785 l, divided by 100 for the percent); Tinseth's
// utilization takes the gravity into account itself. Rager printed 7462 for the same factor;
// every method here uses the program's 74.9, so the methods differ only in their utilization.
double HopIbu(double volume, double amount, double alpha, double minutes, double gravity,
              const IbuPreferences& preferences, IbuMethod method);

// One row of the hop IBU calculator of a log entry, with the texts of its fields.
struct IbuCalculatorRow {
  std::string quantity;  // at most 6 characters; a row counts only when this is not empty
  std::string unit;      // "oz" or "g"
  std::string alpha;     // alpha acid in percent
  std::string minutes;   // boil minutes
};

struct IbuCalculatorResult {
  double total = 0;                  // sum of the rows' bitterness
  std::vector<size_t> counted_rows;  // rows with a quantity and alpha above 0 (their hop names
                                     // belong in the hop name list)
};

// Adds up the bitterness of the calculator's rows for a batch of batch_volume US gallons (the
// recipe's volume converted, or 5.0 when the recipe is gone). A row counts when its quantity is
// not empty and both its amount and its alpha acid read above 0. Amounts in a unit other than
// "oz" are grams (x 0.0353 to ounces). The gravity is ValReal(gravity_text), or 1.042 when that
// reads 0 (an empty starting gravity). Each row's bitterness is HopIbu by method.
IbuCalculatorResult IbuCalculatorTotal(const std::vector<IbuCalculatorRow>& rows,
                                       double batch_volume, const std::string& gravity_text,
                                       const IbuPreferences& preferences, IbuMethod method);

// The gravity assumed for bitterness when none is known yet.
inline constexpr double kDefaultIbuGravity = 1.042;

}  // namespace diduv
