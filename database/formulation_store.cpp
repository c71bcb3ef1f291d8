// The table work of the recipe formulator (see formulation_store.h).
#include "database/formulation_store.h"

#include "brewing/color.h"
#include "brewing/figure_methods.h"
#include "brewing/formulation_memo.h"
#include "brewing/gravity.h"
#include "brewing/units.h"
#include "database/lists.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Clips by bytes and never pads, so shorter text comes back unchanged.
std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

}  // namespace

std::vector<StyleEntry> ReferenceStyles() {
  std::vector<StyleEntry> styles = ListStyles();
  // Must follow the listing, so the recipe area ends up selected whatever area the read left
  // behind.
  Select(kRecipeArea);
  return styles;
}

std::vector<std::string> ReferenceHopLines() {
  std::vector<std::string> lines;
  for (const HopEntry& hop : ListReferenceHops()) {
    // The name keeps its padding and 6.2 becomes " 6.2", so the columns line up.
    lines.push_back(hop.name + "\t" + StrReal(hop.alpha, 4, 1));
  }
  return lines;
}

RecipeData FormulationRecipe(const Formulation& f) {
  RecipeData r;
  r.id = f.recipe_id;
  r.type = "F";
  // Trimming comes after the cut because a cut in mid-phrase can leave a blank at the end.
  r.name = TrimRight(Cut(f.name, 50));
  r.category = TrimRight(StyleNameOf(f));
  r.volume = ValReal(f.volume);
  r.unit = TrimRight(Cut(f.unit, 7));
  r.age_weeks = kFormulationAgeWeeks;
  r.method = TrimRight(Cut(f.method, 15));
  // Read back from the figure's text: "1.050" gives 1.050 here and 1.0125 as final gravity; empty
  // text gives 0 for both.
  r.sg = ValReal(f.figures.orig_grav);
  // Without a gravity there is nothing to estimate: 0 stands for "not known" in the table.
  r.fg = r.sg > 0 ? EstimatedFinalGravity(r.sg) : 0;
  r.efficiency = ValInt(f.efficiency);
  r.lines = FormulationMemoLines(FormulationMemo{f.malts.lines, f.hops.lines, f.notes});
  return r;
}

Formulation FormulationOf(const RecipeData& r) {
  Formulation f;
  f.recipe_id = r.id;
  f.name = TrimRight(r.name);
  f.style_line = TrimRight(r.category);
  f.method = TrimRight(r.method);
  f.volume = StrReal(r.volume, 4, 1);
  f.unit = TrimRight(r.unit);
  f.efficiency = StrReal(r.efficiency, 3, 0);
  FormulationMemo memo = ReadFormulationMemo(r.lines);
  f.malts.lines = std::move(memo.malt_lines);
  f.hops.lines = std::move(memo.hop_lines);
  // -1 marks an empty list with no selection; otherwise the first line is selected.
  f.malts.selected = f.malts.lines.empty() ? -1 : 0;
  f.hops.selected = f.hops.lines.empty() ? -1 : 0;
  f.notes = std::move(memo.notes);
  // FormulationRecipe takes its gravity from these figures, so they need recalculating before a
  // save, or both gravities are written as 0.
  f.figures = {};
  return f;
}

StoreOutcome StoreFormulation(RecipeData* recipe) {
  recipe->type = "F";
  // StoreRecipe adds a new category and method to the pick lists of the recipe window; a
  // formulation's style and method come from the reference lists and stay out of them.
  const bool had_category = CategoryList().Contains(TrimRight(recipe->category.substr(0, 25)));
  // Both lookups must precede StoreRecipe; afterwards a name it just added looks the same as one
  // already there.
  const bool had_method = MethodList().Contains(TrimRight(recipe->method.substr(0, 15)));
  StoreOutcome outcome = StoreRecipe(recipe);
  if (outcome.status == StoreOutcome::Status::kStored) {
    // The names are taken from the current recipe record, so nothing may move off it between the
    // store and these removals.
    if (!had_category) CategoryList().Remove(TrimRight(Recipe().CAT_RCP));
    if (!had_method) MethodList().Remove(TrimRight(Recipe().TXT_METHOD));
  }
  return outcome;
}

StyleComparison CompareWithStyle(const Formulation& f, const std::optional<StyleEntry>& style) {
  StyleComparison c;
  c.style_name = StyleNameOf(f);
  // The formulator's figures are read at the capacities of the comparison's texts.
  c.og[1] = TrimLeft(Cut(f.figures.orig_grav, 5));
  const double og = ValReal(c.og[1]);
  // With 1.050 the estimated final gravity is 1.0125 and the text "4.8"; without a gravity the
  // cell stays empty.
  if (og > 0) c.alcohol[1] = TrimLeft(StrReal(AlcoholPercent(og, EstimatedFinalGravity(og)), 4, 1));
  c.ibus[1] = TrimLeft(Cut(f.figures.hop_ibus, 5));
  c.color[1] = TrimLeft(Cut(f.figures.color, 5));
  c.ibu_label = IbuLabel(c.ibu_label, f.methods.ibu);
  c.color_label = PrintedColorLabel(f.methods);
  if (style) {
    // Five characters with three decimals fill the width exactly ("1.044"), so no trim is needed
    // here.
    c.og[0] = StrReal(style->min_gravity, 5, 3);
    c.og[2] = StrReal(style->max_gravity, 5, 3);
    c.alcohol[0] = TrimLeft(StrReal(style->min_alcohol, 4, 1));
    c.alcohol[2] = TrimLeft(StrReal(style->max_alcohol, 4, 1));
    c.ibus[0] = TrimLeft(StrInt(style->min_ibu, 5));
    c.ibus[2] = TrimLeft(StrInt(style->max_ibu, 5));
    // Only the style's limits are converted: SRM 11 shows as "21.7" in EBC, while the
    // formulation's own colour is copied as it stands.
    c.color[0] = TrimLeft(StrReal(SrmOnScale(style->min_srm, f.methods.scale), 5, 1));
    c.color[2] = TrimLeft(StrReal(SrmOnScale(style->max_srm, f.methods.scale), 5, 1));
  }
  return c;
}

}  // namespace diduv
