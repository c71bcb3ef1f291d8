// The table work of the recipe formulator: the reference lists the formulator picks from (malts,
// reference hops, styles), the lookups its figures and its style comparison need, the update of a
// reference hop's alpha acid, and storing a formulated recipe. Its memo is written and read by
// database/formulation_memo.h.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "database/formulation_memo.h"
#include "database/recipe_store.h"
#include "database/records.h"

namespace diduv {

// Every malt of the malt table whose trimmed name is not empty, in the order of its name index.
// Selects work area 5 with MALTID controlling.
std::vector<MaltRecord> ReferenceMalts();

// Every reference hop (ID_LOG 0) whose trimmed name is not empty, as the hop selection shows it:
// NAM_HOP TAB StrReal(QTY_AAU, 4, 1), in the order of the HOPNAM index (names descending). Selects work area 3 with HOPNAM controlling.
std::vector<std::string> ReferenceHopLines();

// Every style whose trimmed name is not empty, in the order of its name index. Leaves work area 1
// selected, as the windows expect.
std::vector<StyleRecord> ReferenceStyles();

// The malt whose index key (UpperText of the name at 25 characters) begins with key, or nothing.
// Selects work area 5 with MALTID controlling.
std::optional<MaltRecord> FindReferenceMalt(const std::string& key);

// The style named name (blanks at its end and letter case aside), or nothing when the table no
// longer holds it: never another style whose name merely begins the same. Selects work area 6.
std::optional<StyleRecord> FindStyle(const std::string& name);

// Sets the alpha acid of the reference hop named name (trailing blanks aside, letter case as
// written) to alpha and writes it. False, with nothing written, when there is no such reference
// hop. Selects work area 3 with HOPNAM controlling.
bool SetReferenceHopAlpha(const std::string& name, double alpha);

// Stores a formulated recipe through StoreRecipe (type "F"); unlike the recipe window it adds no
// names to CategoryList or MethodList. Returns what StoreRecipe returns.
StoreOutcome StoreFormulation(RecipeData* recipe);

}  // namespace diduv
