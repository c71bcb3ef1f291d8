// The table work of the recipe formulator: the hop selection's lines, the record a formulation is
// stored as and the formulation a stored recipe opens as, storing it, and the style comparison
// beside a stored style. Its memo is written and read by brewing/formulation_memo.h; the malts,
// hops and styles it picks from and looks up are those of database/reference_store.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "brewing/formulation_memo.h"
#include "brewing/formulation_model.h"
#include "database/recipe_store.h"
#include "database/reference_store.h"

namespace diduv {

// Every style (ListStyles) for the formulator's style list. Leaves work area 1 selected, as the
// windows expect.
std::vector<StyleEntry> ReferenceStyles();

// Every reference hop (ListReferenceHops) as the hop selection shows it: the name as held TAB
// StrReal(alpha, 4, 1), in the order of the HOPNAM index (names descending).
std::vector<std::string> ReferenceHopLines();

// The record a save writes: type "F", the name, the style's name (its line's first column) as
// the category, the volume, unit, method, aging time 2 weeks, the "Orig Grav" figure as starting
// gravity with EstimatedFinalGravity of it as ending gravity (0 while there is no gravity), the
// efficiency, and the memo of the lists and notes.
RecipeData FormulationRecipe(const Formulation& formulation);

// A stored formulated recipe as the window opens it: name, volume StrReal(QTY_RCP, 4, 1),
// efficiency StrReal(QTY_EFF, 3, 0), the lists and notes read from the memo; style_line, unit and
// method hold the stored category, unit and method, which the window matches against its lists.
// Figures are empty until recalculated.
Formulation FormulationOf(const RecipeData& recipe);

// Stores a formulated recipe through StoreRecipe (type "F"); unlike the recipe window it adds no
// names to CategoryList or MethodList. Returns what StoreRecipe returns.
StoreOutcome StoreFormulation(RecipeData* recipe);

// The twelve figures of the style comparison and the labels of its bitterness and colour rows,
// which name the formulation's methods ("IBUs (Tinseth)", "Color (Morey SRM)"). Empty style
// columns when the style is unknown. The style's colours, kept in SRM, are shown on the
// formulation's colour scale.
struct StyleComparison {
  std::string style_name;
  // [0] minimum, [1] yours, [2] maximum
  std::string og[3];
  std::string alcohol[3];
  std::string ibus[3];
  std::string color[3];
  std::string ibu_label = "IBUs";
  std::string color_label = "Color (srm)";
};
StyleComparison CompareWithStyle(const Formulation& formulation,
                                 const std::optional<StyleEntry>& style);

}  // namespace diduv
