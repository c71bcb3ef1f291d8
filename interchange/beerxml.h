// BeerXML 1.0, the recipe file most brewing programs read and write: a RECIPES element holding
// RECIPE records, each with its STYLE, FERMENTABLES, HOPS, MISCS, YEASTS, WATERS and MASH, amounts
// in kilograms and liters, times in minutes, colours of fermentables in degrees Lovibond and of
// styles in SRM, the yield of a fermentable in percent of its weight.
//
// Reading is lenient, since files come from many programs: element names in any letter case,
// unknown elements ignored, a missing VERSION or RECIPES wrapper, numbers with a decimal comma or
// a unit after them ("20 L", "5,5 %"), a UTF-8 byte-order mark or a Latin-1 file. Hostile input is
// refused before it can take much memory: a file above kMaxBeerXmlBytes or with more than
// kMaxBeerXmlTags tags (each tag costs a parsed node), entities declared in a DOCTYPE (the stuff
// of entity bombs; they are never expanded), elements nested deeper than kMaxBeerXmlDepth.
// Numbers that are not finite count as missing.
//
// Writing is exact: every element BeerXML 1.0 requires, VERSION 1 on every record, numbers with
// "." as decimal point, UTF-8.
//
// Texts in these records are UTF-8. Amounts missing from a file are NaN (kMissing).
#pragma once

#include <cstddef>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace diduv {

inline constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();
inline constexpr size_t kMaxBeerXmlBytes = 32u << 20;
inline constexpr size_t kMaxBeerXmlTags = 1u << 20;
inline constexpr int kMaxBeerXmlDepth = 64;

// True when a figure was in the file.
bool Given(double value);

struct BeerXmlFermentable {
  std::string name;
  std::string type;  // "Grain", "Sugar", "Extract", "Dry Extract", "Adjunct"
  double amount_kg = kMissing;
  double yield_percent = kMissing;  // of the fermentable's weight, dry basis
  double color_lovibond = kMissing;
  // The amount as the brewer saw it ("1.00 lb"), when the file gives it.
  std::string display_amount;
};

struct BeerXmlHop {
  std::string name;
  double alpha_percent = kMissing;
  double amount_kg = kMissing;
  std::string use;  // "Boil", "Dry Hop", "Mash", "First Wort", "Aroma"
  double time_minutes = kMissing;
  std::string form;  // "Pellet", "Plug", "Leaf"
  std::string display_amount;
};

struct BeerXmlStyle {
  std::string name;
  std::string category;
  std::string type = "Ale";  // "Lager", "Ale", "Mead", "Wheat", "Mixed", "Cider"
  std::string guide;         // the guidelines the style comes from
  double og_min = kMissing, og_max = kMissing;
  double fg_min = kMissing, fg_max = kMissing;
  double ibu_min = kMissing, ibu_max = kMissing;
  double color_min = kMissing, color_max = kMissing;  // SRM
  double abv_min = kMissing, abv_max = kMissing;      // percent
};

struct BeerXmlYeast {
  std::string name;
  std::string type;  // "Ale", "Lager", ...
  std::string form;  // "Liquid", "Dry", ...
  std::string laboratory;
  std::string product_id;
  double amount = kMissing;  // liters, or kilograms when amount_is_weight
  bool amount_is_weight = false;
};

struct BeerXmlMisc {
  std::string name;
  std::string type;
  std::string use;
  double time_minutes = kMissing;
  double amount = kMissing;  // liters, or kilograms when amount_is_weight
  bool amount_is_weight = false;
};

struct BeerXmlMashStep {
  std::string name;
  std::string type;  // "Infusion", "Temperature", "Decoction"
  double temperature_c = kMissing;
  double time_minutes = kMissing;
};

struct BeerXmlRecipe {
  std::string name;
  std::string type;  // "Extract", "Partial Mash", "All Grain"
  BeerXmlStyle style;
  std::string brewer;
  double batch_liters = kMissing;
  double boil_liters = kMissing;
  double boil_minutes = kMissing;
  double efficiency_percent = kMissing;
  double og = kMissing;
  double fg = kMissing;
  double age_days = kMissing;  // ageing after bottling
  std::string notes;
  std::string taste_notes;
  std::string display_batch_size;  // "5.0 gal", when the file gives it
  std::vector<BeerXmlFermentable> fermentables;
  std::vector<BeerXmlHop> hops;
  std::vector<BeerXmlYeast> yeasts;
  std::vector<BeerXmlMisc> miscs;
  std::string mash_name;
  std::vector<BeerXmlMashStep> mash_steps;
};

struct BeerXmlReadResult {
  bool ok = false;
  // When not ok: why, in plain words for the user.
  std::string message;
  std::vector<BeerXmlRecipe> recipes;
};

// Reads the bytes of a BeerXML file. Not ok, with a message and no recipes, when the bytes are
// not XML, break one of the limits above or hold no RECIPE element. Every RECIPE element counts,
// with or without a RECIPES element around it, but not one inside another RECIPE.
BeerXmlReadResult ReadBeerXml(std::string_view bytes);

// The lenient number of a text: blanks around it, "." or "," as decimal point (with both, the last
// one is the point and the others group thousands), an exponent, and anything after the number
// (a unit) ignored. NaN when the text holds no number or one that is not finite.
double ReadBeerXmlNumber(std::string_view text);

// A BeerXML 1.0 document of the recipes, UTF-8 with its declaration. Missing figures are written
// as 0 where the element is required and left out where it is optional.
std::string WriteBeerXml(const std::vector<BeerXmlRecipe>& recipes);

}  // namespace diduv
