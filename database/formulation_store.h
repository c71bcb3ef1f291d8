// The table work of the recipe formulator: the hop selection's lines and storing a formulated
// recipe. Its memo is written and read by database/formulation_memo.h; the malts, hops and styles
// it picks from and looks up are those of database/reference_store.h.
#pragma once

#include <string>
#include <vector>

#include "database/formulation_memo.h"
#include "database/recipe_store.h"
#include "database/reference_store.h"

namespace diduv {

// Every style (ListStyles) for the formulator's style list. Leaves work area 1 selected, as the
// windows expect.
std::vector<StyleEntry> ReferenceStyles();

// Every reference hop (ListReferenceHops) as the hop selection shows it: the name as held TAB
// StrReal(alpha, 4, 1), in the order of the HOPNAM index (names descending).
std::vector<std::string> ReferenceHopLines();

// Stores a formulated recipe through StoreRecipe (type "F"); unlike the recipe window it adds no
// names to CategoryList or MethodList. Returns what StoreRecipe returns.
StoreOutcome StoreFormulation(RecipeData* recipe);

}  // namespace diduv
