// The table work of the recipe formulator (see formulation_store.h).
#include "database/formulation_store.h"

#include "database/lists.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/text.h"

namespace diduv {

std::vector<StyleEntry> ReferenceStyles() {
  std::vector<StyleEntry> styles = ListStyles();
  Select(kRecipeArea);
  return styles;
}

std::vector<std::string> ReferenceHopLines() {
  std::vector<std::string> lines;
  for (const HopEntry& hop : ListReferenceHops()) {
    lines.push_back(hop.name + "\t" + StrReal(hop.alpha, 4, 1));
  }
  return lines;
}

StoreOutcome StoreFormulation(RecipeData* recipe) {
  recipe->type = "F";
  // StoreRecipe adds a new category and method to the pick lists of the recipe window; a
  // formulation's style and method come from the reference lists and stay out of them.
  const bool had_category = CategoryList().Contains(TrimRight(recipe->category.substr(0, 25)));
  const bool had_method = MethodList().Contains(TrimRight(recipe->method.substr(0, 15)));
  StoreOutcome outcome = StoreRecipe(recipe);
  if (outcome.status == StoreOutcome::Status::kStored) {
    if (!had_category) CategoryList().Remove(TrimRight(Recipe().CAT_RCP));
    if (!had_method) MethodList().Remove(TrimRight(Recipe().TXT_METHOD));
  }
  return outcome;
}

}  // namespace diduv
