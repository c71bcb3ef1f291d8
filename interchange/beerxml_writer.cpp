// Writing BeerXML 1.0 documents (see beerxml.h): every element the standard requires, in its
// order, VERSION 1 on every record, numbers in plain decimal form with "." as point, UTF-8. Texts
// lose the control characters XML 1.0 cannot hold (all below a blank but TAB, CR and LF).
#include <pugixml.hpp>
#include <sstream>

#include "interchange/beerxml.h"
#include "storage/text.h"

namespace diduv {

namespace {

// x with at most decimals places, trailing zeros dropped but one decimal kept ("60.0", "0.0283");
// a missing figure as 0.
std::string Num(double x, int decimals = 4) {
  std::string s = FixedPoint(Given(x) ? x : 0.0, decimals);
  const size_t point = s.find('.');
  if (point == std::string::npos) return s + ".0";
  while (s.size() > point + 2 && s.back() == '0') s.pop_back();
  return s == "-0.0" ? "0.0" : s;
}

std::string Clean(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') out += c;
  }
  return out;
}

void Add(pugi::xml_node parent, const char* name, std::string_view text) {
  parent.append_child(name).text().set(Clean(text).c_str());
}
void AddNumber(pugi::xml_node parent, const char* name, double x, int decimals = 4) {
  Add(parent, name, Num(x, decimals));
}
void AddOptional(pugi::xml_node parent, const char* name, double x, int decimals = 4) {
  if (Given(x)) AddNumber(parent, name, x, decimals);
}
void AddOptional(pugi::xml_node parent, const char* name, std::string_view text) {
  if (!text.empty()) Add(parent, name, text);
}
void AddVersion(pugi::xml_node parent) { Add(parent, "VERSION", "1"); }

void WriteStyle(pugi::xml_node r, const BeerXmlStyle& s) {
  pugi::xml_node n = r.append_child("STYLE");
  Add(n, "NAME", s.name);
  Add(n, "CATEGORY", s.category.empty() ? s.name : s.category);
  AddVersion(n);
  Add(n, "CATEGORY_NUMBER", "");
  Add(n, "STYLE_LETTER", "");
  Add(n, "STYLE_GUIDE", s.guide);
  Add(n, "TYPE", s.type.empty() ? "Ale" : s.type);
  AddNumber(n, "OG_MIN", s.og_min);
  AddNumber(n, "OG_MAX", s.og_max);
  AddNumber(n, "FG_MIN", s.fg_min);
  AddNumber(n, "FG_MAX", s.fg_max);
  AddNumber(n, "IBU_MIN", s.ibu_min);
  AddNumber(n, "IBU_MAX", s.ibu_max);
  AddNumber(n, "COLOR_MIN", s.color_min);
  AddNumber(n, "COLOR_MAX", s.color_max);
  AddOptional(n, "ABV_MIN", s.abv_min);
  AddOptional(n, "ABV_MAX", s.abv_max);
}

void WriteRecipe(pugi::xml_node recipes, const BeerXmlRecipe& recipe) {
  pugi::xml_node r = recipes.append_child("RECIPE");
  Add(r, "NAME", recipe.name);
  AddVersion(r);
  Add(r, "TYPE", recipe.type.empty() ? "All Grain" : recipe.type);
  WriteStyle(r, recipe.style);
  Add(r, "BREWER", recipe.brewer);
  AddNumber(r, "BATCH_SIZE", recipe.batch_liters);
  AddNumber(r, "BOIL_SIZE", Given(recipe.boil_liters) ? recipe.boil_liters : recipe.batch_liters);
  AddNumber(r, "BOIL_TIME", Given(recipe.boil_minutes) ? recipe.boil_minutes : 60.0);
  AddNumber(r, "EFFICIENCY", recipe.efficiency_percent);

  pugi::xml_node hops = r.append_child("HOPS");
  for (const BeerXmlHop& h : recipe.hops) {
    pugi::xml_node n = hops.append_child("HOP");
    Add(n, "NAME", h.name);
    AddVersion(n);
    AddNumber(n, "ALPHA", h.alpha_percent);
    AddNumber(n, "AMOUNT", h.amount_kg, 6);
    Add(n, "USE", h.use.empty() ? "Boil" : h.use);
    AddNumber(n, "TIME", h.time_minutes);
    AddOptional(n, "FORM", h.form);
    AddOptional(n, "DISPLAY_AMOUNT", h.display_amount);
  }
  pugi::xml_node fermentables = r.append_child("FERMENTABLES");
  for (const BeerXmlFermentable& f : recipe.fermentables) {
    pugi::xml_node n = fermentables.append_child("FERMENTABLE");
    Add(n, "NAME", f.name);
    AddVersion(n);
    Add(n, "TYPE", f.type.empty() ? "Grain" : f.type);
    AddNumber(n, "AMOUNT", f.amount_kg, 6);
    AddNumber(n, "YIELD", f.yield_percent);
    AddNumber(n, "COLOR", f.color_lovibond);
    AddOptional(n, "DISPLAY_AMOUNT", f.display_amount);
  }
  pugi::xml_node miscs = r.append_child("MISCS");
  for (const BeerXmlMisc& m : recipe.miscs) {
    pugi::xml_node n = miscs.append_child("MISC");
    Add(n, "NAME", m.name);
    AddVersion(n);
    Add(n, "TYPE", m.type.empty() ? "Other" : m.type);
    Add(n, "USE", m.use.empty() ? "Boil" : m.use);
    AddNumber(n, "TIME", m.time_minutes);
    AddNumber(n, "AMOUNT", m.amount, 6);
    Add(n, "AMOUNT_IS_WEIGHT", m.amount_is_weight ? "TRUE" : "FALSE");
  }
  pugi::xml_node yeasts = r.append_child("YEASTS");
  for (const BeerXmlYeast& y : recipe.yeasts) {
    pugi::xml_node n = yeasts.append_child("YEAST");
    Add(n, "NAME", y.name);
    AddVersion(n);
    Add(n, "TYPE", y.type.empty() ? "Ale" : y.type);
    Add(n, "FORM", y.form.empty() ? "Liquid" : y.form);
    AddNumber(n, "AMOUNT", y.amount, 6);
    Add(n, "AMOUNT_IS_WEIGHT", y.amount_is_weight ? "TRUE" : "FALSE");
    AddOptional(n, "LABORATORY", y.laboratory);
    AddOptional(n, "PRODUCT_ID", y.product_id);
  }
  r.append_child("WATERS");
  pugi::xml_node mash = r.append_child("MASH");
  Add(mash, "NAME", recipe.mash_name.empty() ? "Mash" : recipe.mash_name);
  AddVersion(mash);
  // The temperature of the grain before mashing in: room temperature when nothing is known.
  AddNumber(mash, "GRAIN_TEMP", 20.0);
  pugi::xml_node steps = mash.append_child("MASH_STEPS");
  for (const BeerXmlMashStep& s : recipe.mash_steps) {
    pugi::xml_node n = steps.append_child("MASH_STEP");
    Add(n, "NAME", s.name);
    AddVersion(n);
    Add(n, "TYPE", s.type.empty() ? "Infusion" : s.type);
    AddNumber(n, "STEP_TIME", s.time_minutes);
    AddNumber(n, "STEP_TEMP", s.temperature_c);
  }
  AddOptional(r, "NOTES", recipe.notes);
  AddOptional(r, "TASTE_NOTES", recipe.taste_notes);
  AddOptional(r, "OG", recipe.og);
  AddOptional(r, "FG", recipe.fg);
  AddOptional(r, "AGE", recipe.age_days);
  AddOptional(r, "DISPLAY_BATCH_SIZE", recipe.display_batch_size);
}

}  // namespace

std::string WriteBeerXml(const std::vector<BeerXmlRecipe>& recipes) {
  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "UTF-8";
  pugi::xml_node root = doc.append_child("RECIPES");
  for (const BeerXmlRecipe& recipe : recipes) WriteRecipe(root, recipe);
  std::ostringstream out;
  doc.save(out, "  ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

}  // namespace diduv
