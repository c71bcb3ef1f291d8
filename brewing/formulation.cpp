// Recalculation of the formulator's figures from its malt and hop lines.
#include "brewing/formulation.h"

#include "brewing/color.h"
#include "brewing/units.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The malt table's names, and so the keys of its index, hold 25 characters.
constexpr size_t kMaltKeyLength = 25;
// The boil time of a hop line whose minutes field cannot be split.
constexpr double kDefaultHopMinutes = 60.0;

// A malt quantity in pounds by the unit written on its line.
double ToPounds(double quantity, const std::string& unit) {
  if (unit == "kg.") return quantity * kKgToLb;
  if (unit == "g.") return quantity * kGramsToLb;
  if (unit == "oz.") return quantity / kOuncesPerLb;
  return quantity;
}

bool IsMetricUnit(const std::string& unit) { return unit == "kg." || unit == "g."; }

}  // namespace

std::string MaltLineKey(const std::string& malt_line) {
  return UpperText(TabField(malt_line, 3).substr(0, kMaltKeyLength));
}

double FormulationVolume(const FormulationInputs& inputs) {
  return VolumeToUsGallons(ValReal(inputs.volume_text), inputs.volume_unit);
}

MaltTotals SumMalts(const std::vector<std::string>& malt_lines, double volume, double efficiency,
                    const MaltLookup& lookup) {
  MaltTotals totals;
  for (const std::string& line : malt_lines) {
    const std::string unit = TabField(line, 2);
    const double pounds = ToPounds(ValReal(TabField(line, 1)), unit);
    totals.metric = IsMetricUnit(unit);  // the last line decides how the total is shown
    totals.weight_lb += pounds;
    const std::optional<MaltInfo> malt = lookup ? lookup(MaltLineKey(line)) : std::nullopt;
    if (!malt) continue;  // gone from the malt table: its weight counts, nothing else
    // Color in malt color units (degrees Lovibond x pounds per US gallon).
    totals.color += malt->lovibond * pounds / volume;
    // Gravity points per pound per gallon; a mashed grain yields only the efficiency's share.
    const double share = malt->mashed ? efficiency / 100.0 : 1.0;
    totals.gravity += (malt->gravity - 1.0) * pounds / volume * share;
  }
  return totals;
}

double SumHopIbu(const std::vector<std::string>& hop_lines, double volume, double gravity,
                 const IbuPreferences& preferences, IbuMethod method) {
  double sum = 0.0;
  for (const std::string& line : hop_lines) {
    double amount = ValReal(TabField(line, 1));
    if (TabField(line, 2) == "g.") amount *= kGramsToOz;
    std::string alpha_text = TabField(line, 4);
    if (!alpha_text.empty()) alpha_text.pop_back();  // the "%"
    // " 5 min": the minutes are right-aligned in two places, so a short boil starts with a blank.
    const std::string minutes_text = TrimLeft(TabField(line, 5));
    const size_t blank = minutes_text.find(' ');
    const double minutes =
        blank == std::string::npos ? kDefaultHopMinutes : ValReal(minutes_text.substr(0, blank));
    sum += HopIbu(volume, amount, ValReal(alpha_text), minutes, gravity, preferences, method);
  }
  return sum;
}

void RecalculateMalts(const FormulationInputs& inputs, const MaltLookup& lookup,
                      const IbuPreferences& preferences, const FigureMethods& methods,
                      FormulatorFigures* figures) {
  const double volume = FormulationVolume(inputs);
  // Color and gravity are per gallon; without a volume there is nothing sound to show.
  if (!(volume > 0)) return;
  const MaltTotals totals =
      SumMalts(inputs.malt_lines, volume, ValReal(inputs.efficiency_text), lookup);
  if (totals.metric) {
    figures->total_malt = StrReal(totals.weight_lb / kKgToLb, 5, 2) + " kgs.";
  } else {
    figures->total_malt = StrReal(totals.weight_lb, 5, 2) + " lbs.";
  }
  figures->orig_grav = StrReal(totals.gravity, 5, 3);
  if (totals.color != 0) figures->color = StrReal(ShownColor(totals.color, methods), 5, 1);
  RecalculateHops(inputs, preferences, methods, figures);
}

void RecalculateHops(const FormulationInputs& inputs, const IbuPreferences& preferences,
                     const FigureMethods& methods, FormulatorFigures* figures) {
  const double volume = FormulationVolume(inputs);
  if (!(volume > 0)) return;
  double gravity = ValReal(figures->orig_grav);
  if (gravity == 0) gravity = kDefaultIbuGravity;
  const double sum = SumHopIbu(inputs.hop_lines, volume, gravity, preferences, methods.ibu);
  if (sum > 0) figures->hop_ibus = StrReal(sum, 4, 1);
}

}  // namespace diduv
