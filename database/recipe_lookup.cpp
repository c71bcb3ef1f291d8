// Finding recipes by a selection list line (see recipe_lookup.h).
#include "database/recipe_lookup.h"

#include "database/lists.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr std::string_view kTemplatePrefix = "Template";

}  // namespace

std::string RecipeNameOfLine(std::string_view line) {
  line = line.substr(0, kRecipeLineLength);
  const size_t tab = line.rfind('\t');
  if (tab != std::string_view::npos) line.remove_prefix(tab + 1);
  return TrimRight(line);
}

bool FindRecipeByName(std::string_view name, FoundRecipe* found) {
  Select(kRecipeArea);
  GoTop();
  SET_ORDER_TO(kRecipeNameIndex.order);
  bool hit = false;
  if (!name.empty()) {
    // The whole key, padded as the key maker pads the name: a bare prefix would take "Amber" to
    // "Amber Ale" once "Amber" itself is gone.
    FIND(PadRight(name.substr(0, kRecipeNameIndex.key_length), kRecipeNameIndex.key_length));
    hit = Found() && Recipe().ID_RCP != 0;
  }
  if (hit) {
    found->id = Recipe().ID_RCP;
    found->formulated = std::string_view(Recipe().CDE_TYPE) == "F";
    found->line = RecipeLine();
  }
  SET_ORDER_TO(kRecipeIdIndex.order);
  return hit;
}

std::vector<std::string> TemplateLines() {
  SortedTextList templates;
  Select(kRecipeArea);
  GoTop();
  SET_ORDER_TO(kRecipeNameIndex.order);
  FIND(kTemplatePrefix);
  if (Found()) {
    Set_While_To([] {
      return std::string_view(Recipe().NAM_RCP).substr(0, kTemplatePrefix.size()) ==
             kTemplatePrefix;
    });
    while (!dEOF() && ErrorCode() == 0) {
      if (Recipe().ID_RCP != 0) templates.Add(RecipeLine());
      SKIP(1);
    }
    Set_While_To(nullptr);
  }
  SET_ORDER_TO(kRecipeIdIndex.order);
  GoTop();
  return templates.items();
}

}  // namespace diduv
