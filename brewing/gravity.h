// The gravity figures every layer formats: alcohol by volume from two gravities. The recipe
// filter compares it, the formulator shows it, the reports print it; one formula keeps the figure
// the same wherever it appears.
#pragma once

namespace diduv {

// Alcohol by volume in percent with one decimal: Round((sg - fg) x 1290) / 10, where Round goes to
// the nearest whole number with halves away from zero. 1290 is the usual rule of thumb of 129
// (percent per unit of gravity drop) scaled by ten so the rounding keeps one decimal. The
// difference is rounded on its decimal digits (RoundHalfAway), so gravities typed with three
// decimals round as they read on paper: 1.050 and 1.010 give 5.2, 1.060 and 1.010 give 6.5.
double AlcoholPercent(double starting_gravity, double ending_gravity);

}  // namespace diduv
