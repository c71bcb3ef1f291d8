// Hop utilization, the bitterness of a hop addition and the total of the hop IBU calculator.
#include "brewing/bitterness.h"

#include <algorithm>
#include <cmath>

#include "brewing/units.h"
#include "storage/text.h"

namespace diduv {

namespace {

struct UtilizationStep {
  double from_minutes;  // the step starts here, this bound included
  double fraction;
};

// Utilization by boil time. The steps follow the usual published utilization curve for whole
// hops; note that the fourth step starts at 25 minutes, not 26.
constexpr UtilizationStep kUtilizationSteps[] = {
    {81, 0.23}, {71, 0.22}, {61, 0.21}, {51, 0.20}, {46, 0.19}, {41, 0.18},
    {36, 0.16}, {31, 0.14}, {25, 0.11}, {21, 0.08}, {16, 0.05}, {11, 0.02},
};

// Gravity above which the boil extracts less bitterness, and the width of one unit of the
// adjustment (Rager's gravity correction).
constexpr double kGravityAdjustmentStart = 1.050;
constexpr double kGravityAdjustmentWidth = 0.2;
// Milligrams per liter of one ounce per US gallon (7490), divided by 100 for alpha in percent.
constexpr double kIbuFactor = 74.9;
// The batch volume assumed when a recipe gives none, in US gallons.
constexpr double kDefaultBatchVolume = 5.0;
// The starting-gravity field of a log entry holds at most this many characters.
constexpr size_t kGravityTextCapacity = 7;

// Tinseth's constants: the bigness factor's scale and base, the boil-time factor's rate per
// minute and the divisor that sets the most utilization.
constexpr double kTinsethBignessScale = 1.65;
constexpr double kTinsethBignessBase = 0.000125;
constexpr double kTinsethRatePerMinute = 0.04;
constexpr double kTinsethTimeDivisor = 4.15;
// Rager's curve in percent: its middle, its half-height, the minute of its middle and its width.
constexpr double kRagerMiddlePercent = 18.11;
constexpr double kRagerHalfHeightPercent = 13.86;
constexpr double kRagerMiddleMinutes = 31.32;
constexpr double kRagerWidthMinutes = 18.27;

double GravityAdjustment(double boil_gravity) {
  return boil_gravity > kGravityAdjustmentStart
             ? (boil_gravity - kGravityAdjustmentStart) / kGravityAdjustmentWidth
             : 0.0;
}

}  // namespace

double HopUtilization(double minutes) {
  for (const UtilizationStep& step : kUtilizationSteps) {
    if (minutes >= step.from_minutes) return step.fraction;
  }
  return 0.0;
}

double TinsethUtilization(double minutes, double boil_gravity) {
  const double bigness = kTinsethBignessScale * std::pow(kTinsethBignessBase, boil_gravity - 1.0);
  const double boil_time =
      (1.0 - std::exp(-kTinsethRatePerMinute * std::max(minutes, 0.0))) / kTinsethTimeDivisor;
  return bigness * boil_time;
}

double RagerUtilization(double minutes) {
  const double percent =
      kRagerMiddlePercent +
      kRagerHalfHeightPercent *
          std::tanh((std::max(minutes, 0.0) - kRagerMiddleMinutes) / kRagerWidthMinutes);
  return percent / 100.0;
}

double BoilGravity(double volume, double gravity, const IbuPreferences& preferences) {
  double boil_volume = preferences.boil_volume;
  if (preferences.boil_volume_unit == 'l') boil_volume *= kLitersToUsGal;
  // A boil volume of 0 would divide by zero; the whole batch is taken to be boiled instead.
  if (boil_volume <= 0) boil_volume = volume;
  return 1.0 + (gravity - 1.0) * volume / boil_volume;
}

double HopIbu(double volume, double amount, double alpha, double minutes, double gravity,
              const IbuPreferences& preferences, IbuMethod method) {
  if (volume == 0) volume = kDefaultBatchVolume;
  const double boil_gravity = BoilGravity(volume, gravity, preferences);
  switch (method) {
    case IbuMethod::kTinseth:
      return TinsethUtilization(minutes, boil_gravity) * amount * alpha * kIbuFactor / volume;
    case IbuMethod::kRager:
      return RagerUtilization(minutes) * amount * alpha * kIbuFactor /
             (volume * (1.0 + GravityAdjustment(boil_gravity)));
    case IbuMethod::kTable:
      break;
  }
  // The program's own figure, in the order of operations it has always been worked out in.
  return HopUtilization(minutes) * amount * alpha * kIbuFactor /
         (volume * (1.0 + GravityAdjustment(boil_gravity)));
}

IbuCalculatorResult IbuCalculatorTotal(const std::vector<IbuCalculatorRow>& rows,
                                       double batch_volume, const std::string& gravity_text,
                                       const IbuPreferences& preferences, IbuMethod method) {
  IbuCalculatorResult result;
  for (size_t i = 0; i < rows.size(); ++i) {
    const IbuCalculatorRow& row = rows[i];
    if (row.quantity.empty()) continue;
    double amount = ValReal(row.quantity);
    if (row.unit != "oz") amount *= kGramsToOz;
    const double alpha = ValReal(row.alpha);
    const double minutes = ValInt(row.minutes);
    if (alpha > 0 && amount > 0) {
      double gravity = ValReal(gravity_text.substr(0, kGravityTextCapacity));
      if (gravity == 0) gravity = kDefaultIbuGravity;
      result.total += HopIbu(batch_volume, amount, alpha, minutes, gravity, preferences, method);
      result.counted_rows.push_back(i);
    }
  }
  return result;
}

}  // namespace diduv
