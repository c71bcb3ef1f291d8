// The hop IBU calculator ("Hop IBU Calculator"): up to six hop additions of a batch, each a
// quantity in ounces or grams, a hop name (from the reference hops or typed), its alpha acid and
// boil minutes; their bitterness added up. Choosing a name from the list fills an empty alpha acid
// field from that hop's reference alpha when the field receives the focus.
#pragma once

#include <string>
#include <vector>

#include "brewing/bitterness.h"
#include "database/lists.h"
#include "database/log_store.h"

class QWidget;

namespace diduv {

class ShellServices;

// What OK in the calculator gives the log entry.
struct IbuCalculation {
  std::string ibu_text;                // StrReal(sum, 5, 1) cut to 5: the IBU field's new text
  std::vector<std::string> new_names;  // names of counted rows not yet in hop_names
};

// The bitterness of rows by method for a batch of batch_volume US gallons at the gravity read
// from gravity_text (1.042 when it reads 0). Only rows with a quantity and an alpha acid above 0
// count, and only their names are offered to the hop name list hop_names.
IbuCalculation CalculateIbu(const HopRows& rows, double batch_volume,
                            const std::string& gravity_text, const IbuPreferences& preferences,
                            IbuMethod method, const SortedTextList& hop_names);

// The batch volume the bitterness is calculated for, in US gallons: the recipe's quantity by its
// unit ("imp gal" x 1.2009, "liters" x 0.2642), or 5.0 when the recipe is gone.
double BatchVolume(const RecipeBatch& batch);

// The IBU text of a new entry's rows prefilled from a formulated recipe, StrReal(sum, 5, 1):
// each non-empty row adds HopIbu of the batch volume (US gallons), its quantity in ounces
// (x 0.0353 unless the unit is "oz"), its alpha and minutes, at the recipe's gravity, by method.
// Rows with a zero quantity or alpha count, adding 0.
std::string PrefilledIbu(const HopRows& rows, double volume, double gravity,
                         const IbuPreferences& preferences, IbuMethod method);

// Shows the calculator with *rows under its help context (the previous context restored after it).
// On OK *rows take the dialog's texts and the result is true; on Cancel *rows stay as they were.
bool RunHopIbuCalculator(ShellServices& shell, QWidget* parent, HopRows* rows);

}  // namespace diduv
