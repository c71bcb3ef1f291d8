// Writing BeerXML 1.0 documents (see beerxml.h) by the field tables of beerxml_fields.h: VERSION 1
// on every record, then its fields, then the records inside it. Texts lose the control
// characters XML 1.0 cannot hold (all below a blank but TAB, CR and LF).
#include <algorithm>
#include <pugixml.hpp>
#include <sstream>
#include <variant>

#include "interchange/beerxml.h"
#include "interchange/beerxml_fields.h"
#include "storage/text.h"

namespace diduv {

namespace {

// x with at most decimals places, trailing zeros dropped but one decimal kept ("60.0", "0.0283"),
// a whole number with none ("2") when decimals is 0; a missing figure as 0.
std::string Num(double x, int decimals = 4) {
  std::string s = FixedPoint(Given(x) ? x : 0.0, decimals);
  if (decimals == 0) return s == "-0" ? "0" : s;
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
void AddVersion(pugi::xml_node parent) { Add(parent, "VERSION", "1"); }

bool Blank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Writes the elements of record's field table into node: required ones always, optional ones
// when the record has a value.
template <class Record>
void WriteFields(pugi::xml_node node, const beerxml::Fields<Record>& fields, const Record& record) {
  for (const beerxml::Field<Record>& field : fields) {
    if (auto* member = std::get_if<std::string Record::*>(&field.member)) {
      const std::string& text = record.*(*member);
      if (!field.choices.empty()) {
        const std::optional<std::string_view> choice = beerxml::ChoiceOf(text, field.choices);
        if (choice) {
          Add(node, field.element, *choice);
        } else if (field.required) {
          Add(node, field.element, field.choices.front());
        }
      } else if (!Blank(text)) {
        Add(node, field.element, text);
      } else if (field.required) {
        Add(node, field.element, field.fallback);
      }
    } else if (auto* number = std::get_if<double Record::*>(&field.member)) {
      const double x = record.*(*number);
      const beerxml::Range& range = field.range;
      if (Given(x)) {
        Add(node, field.element, Num(std::clamp(x, range.low, range.high), range.decimals));
      } else if (field.required) {
        Add(node, field.element, Num(range.fallback, range.decimals));
      }
    } else if (auto* flag = std::get_if<std::optional<bool> Record::*>(&field.member)) {
      const std::optional<bool>& value = record.*(*flag);
      if (value) Add(node, field.element, *value ? "TRUE" : "FALSE");
    }
  }
}

// A record element called name with its VERSION and fields.
template <class Record>
pugi::xml_node WriteRecord(pugi::xml_node parent, const char* name,
                           const beerxml::Fields<Record>& fields, const Record& record) {
  pugi::xml_node node = parent.append_child(name);
  AddVersion(node);
  WriteFields(node, fields, record);
  return node;
}

void WriteRecipe(pugi::xml_node recipes, const BeerXmlRecipe& recipe) {
  pugi::xml_node r = WriteRecord(recipes, "RECIPE", beerxml::RecipeFields(), recipe);
  WriteFields(r, beerxml::FermentationFields(), recipe.fermentation);
  WriteRecord(r, "STYLE", beerxml::StyleFields(), recipe.style);
  WriteRecord(r, "EQUIPMENT", beerxml::EquipmentFields(), recipe.equipment);
  pugi::xml_node hops = r.append_child("HOPS");
  for (const BeerXmlHop& h : recipe.hops) WriteRecord(hops, "HOP", beerxml::HopFields(), h);
  pugi::xml_node fermentables = r.append_child("FERMENTABLES");
  for (const BeerXmlFermentable& f : recipe.fermentables) {
    WriteRecord(fermentables, "FERMENTABLE", beerxml::FermentableFields(), f);
  }
  pugi::xml_node miscs = r.append_child("MISCS");
  for (const BeerXmlMisc& m : recipe.miscs) WriteRecord(miscs, "MISC", beerxml::MiscFields(), m);
  pugi::xml_node yeasts = r.append_child("YEASTS");
  for (const BeerXmlYeast& y : recipe.yeasts) {
    WriteRecord(yeasts, "YEAST", beerxml::YeastFields(), y);
  }
  r.append_child("WATERS");
  const BeerXmlMash mash = recipe.mash.value_or(BeerXmlMash{});
  pugi::xml_node m = WriteRecord(r, "MASH", beerxml::MashFields(), mash);
  pugi::xml_node steps = m.append_child("MASH_STEPS");
  for (const BeerXmlMashStep& s : mash.steps) {
    WriteRecord(steps, "MASH_STEP", beerxml::MashStepFields(), s);
  }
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
