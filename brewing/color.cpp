// Beer colour from the colour sum (see color.h).
#include "brewing/color.h"

#include <cmath>

namespace diduv {

namespace {

// Morey's fitted constants.
constexpr double kMoreyFactor = 1.4922;
constexpr double kMoreyExponent = 0.6859;
// Daniels' line and the sum from which it holds.
constexpr double kDanielsSlope = 0.2;
constexpr double kDanielsOffset = 8.4;
constexpr double kDanielsFromMcu = 11.0;

}  // namespace

double MoreySrm(double mcu) {
  if (!(mcu > 0)) return 0.0;
  return kMoreyFactor * std::pow(mcu, kMoreyExponent);
}

double DanielsSrm(double mcu) {
  if (mcu > kDanielsFromMcu) return kDanielsSlope * mcu + kDanielsOffset;
  return mcu;
}

double ColorSrm(double mcu, ColorMethod method) {
  switch (method) {
    case ColorMethod::kMorey:
      return MoreySrm(mcu);
    case ColorMethod::kDaniels:
      return DanielsSrm(mcu);
    case ColorMethod::kSum:
      break;
  }
  return mcu;
}

double SrmOnScale(double srm, ColorScale scale) {
  return scale == ColorScale::kEbc ? srm * kEbcPerSrm : srm;
}

double ShownColor(double mcu, const FigureMethods& methods) {
  return SrmOnScale(ColorSrm(mcu, methods.color), methods.scale);
}

}  // namespace diduv
