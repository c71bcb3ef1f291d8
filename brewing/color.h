// Beer colour from the colour sum of a malt list. The sum, malt colour units (MCU), is degrees
// Lovibond x pounds / US gallons of batch over every malt (brewing/formulation.h SumMalts). The
// program has always shown that sum as SRM; it matches a measured SRM only for pale beers and reads
// far too dark above about 10. The curves below turn the sum into an SRM estimate that agrees with
// measured beers and with the colours the style guides give; EBC is the European scale.
#pragma once

#include "brewing/figure_methods.h"

namespace diduv {

// EBC per SRM: the usual conversion of the two scales (EBC = SRM x 1.97).
inline constexpr double kEbcPerSrm = 1.97;

// Morey's curve (Dan Morey, "Approximating beer color", 2000, fitted to measured beers):
//   SRM = 1.4922 x MCU^0.6859
// 0 for a sum of 0 or less.
double MoreySrm(double mcu);

// Daniels' line (Ray Daniels, "Designing Great Beers", 1996): for a sum above 11 MCU
//   SRM = 0.2 x MCU + 8.4
// and the sum itself up to 11, where a pale beer's sum is its colour. (The line meets the sum at
// 10.5 MCU, so just above 11 the figure is 0.4 below the sum's: Daniels' rule as published.)
double DanielsSrm(double mcu);

// The colour in SRM that method makes of the sum mcu.
double ColorSrm(double mcu, ColorMethod method);

// A colour in SRM on scale: srm itself, or srm x kEbcPerSrm in EBC.
double SrmOnScale(double srm, ColorScale scale);

// The colour the program shows for the sum mcu: SrmOnScale(ColorSrm(mcu, method), scale).
double ShownColor(double mcu, const FigureMethods& methods);

}  // namespace diduv
