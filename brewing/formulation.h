// The formulator's figures: total malt weight, original gravity, color and hop bitterness,
// recalculated from the malt and hop lists of a formulation whenever either list, the batch volume,
// its unit or the efficiency changes. The window hands over the texts of its fields and lists and
// shows the figure texts it gets back; the malt table is reached through a lookup the caller
// provides, so these calculations know nothing of tables.
//
// A malt line is  quantity TAB unit TAB malt name        ("  1.00\tlb.\tPale Malt ...")
// A hop line is   quantity TAB unit TAB hop name TAB alpha "%" TAB minutes " min"
//                                                        (" 1.00\toz.\tCascade ...\t 5.5%\t60 min")
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brewing/bitterness.h"
#include "brewing/figure_methods.h"

namespace diduv {

// What the malt table says of one malt or sugar.
struct MaltInfo {
  double gravity = 1.0;   // QTY_OG: gravity of one pound in one US gallon at full extraction
  double lovibond = 0.0;  // QTY_LOV: color in degrees Lovibond
  bool mashed = false;    // SWT_MASH: a grain that is mashed (its extract depends on efficiency)
};

// Looks a malt up by its key, UpperText of the malt line's name cut to 25 characters (the key of
// the malt table's index). Returns nothing when the table does not hold it.
using MaltLookup = std::function<std::optional<MaltInfo>(const std::string& key)>;

// The key a malt line's malt is looked up by: UpperText of its name (field 3) cut to 25.
std::string MaltLineKey(const std::string& malt_line);

// The texts of the formulator's fields and lists that the figures depend on.
struct FormulationInputs {
  std::string volume_text;      // batch volume, "5"
  std::string volume_unit;      // "gallons", "imp gal" or "liters"
  std::string efficiency_text;  // extract efficiency in percent, "75"
  std::vector<std::string> malt_lines;
  std::vector<std::string> hop_lines;
};

// The four figure texts the formulator shows. Each recalculation replaces some of them and
// leaves the others as they were.
struct FormulatorFigures {
  std::string total_malt;  // "Total Malt": " 1.00 lbs." or " 0.45 kgs."
  std::string color;       // "Color", by the colour method and scale: "  0.4"
  std::string orig_grav;   // "Orig Grav": "1.005"
  std::string hop_ibus;    // "Hop IBUs", by the bitterness method: "15.0"
};

// The sums over a malt list.
struct MaltTotals {
  double weight_lb = 0.0;  // every line's quantity in pounds
  bool metric = false;     // the last line is in "kg." or "g."
  double gravity = 1.0;    // original gravity
  double color = 0.0;      // the colour sum in MCU, Lovibond x pounds / gallons (color.h)
};

// The batch volume of the inputs in US gallons: ValReal(volume_text) converted by its unit.
double FormulationVolume(const FormulationInputs& inputs);

// Sums a malt list for a batch of volume US gallons at efficiency percent.
// Per line: quantity Q in pounds ("kg." x 2.2, "g." x 0.00220625, "oz." / 16, otherwise pounds);
// color += Lovibond x Q / volume; gravity += (malt gravity - 1) x Q / volume x F with F =
// efficiency / 100 for a mashed grain and 1 for extracts and sugars, which give their full
// extract. A malt the lookup does not find adds its weight and nothing else.
// REQUIRES: volume > 0.
MaltTotals SumMalts(const std::vector<std::string>& malt_lines, double volume, double efficiency,
                    const MaltLookup& lookup);

// Sums the bitterness of a hop list for a batch of volume US gallons at the given gravity, each
// line's HopIbu by method. Per line: amount in ounces (x 0.0353 when the unit is "g."); alpha from
// field 4 without its "%"; minutes from field 5, its leading blanks removed, up to its first
// blank ("5" of " 5 min"), or 60 when it holds no blank after its number.
double SumHopIbu(const std::vector<std::string>& hop_lines, double volume, double gravity,
                 const IbuPreferences& preferences, IbuMethod method);

// Recalculates the malts and then the hops, updating the figures:
//   total_malt   StrReal(W / 2.2, 5, 2) + " kgs." when the last malt line is metric, else
//                StrReal(W, 5, 2) + " lbs."
//   orig_grav    StrReal(G, 5, 3)
//   color        StrReal(ShownColor(C, methods), 5, 1), only when C is not 0
// When the volume is empty, 0 or negative nothing is changed: the figures stay as they were.
void RecalculateMalts(const FormulationInputs& inputs, const MaltLookup& lookup,
                      const IbuPreferences& preferences, const FigureMethods& methods,
                      FormulatorFigures* figures);

// Recalculates the hops at the gravity of the figures' orig_grav text (1.042 when it reads 0) by
// the bitterness method of methods and sets hop_ibus to StrReal(sum, 4, 1) when the sum is above
// 0; otherwise, and when the volume is empty, 0 or negative, hop_ibus stays as it was.
void RecalculateHops(const FormulationInputs& inputs, const IbuPreferences& preferences,
                     const FigureMethods& methods, FormulatorFigures* figures);

}  // namespace diduv
