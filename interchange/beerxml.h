// BeerXML 1.0, the recipe file most brewing programs read and write: a RECIPES element holding
// RECIPE records, each with its STYLE, EQUIPMENT, FERMENTABLES, HOPS, MISCS, YEASTS, WATERS and
// MASH, amounts in kilograms and liters, times in minutes, temperatures in degrees Celsius,
// colours of fermentables in degrees Lovibond and of styles in SRM, the yield of a fermentable in
// percent of its weight.
//
// One field table per record (beerxml_fields.h) says which element holds which member, whether
// the element is required and what values it may take; the reader and the writer both walk it,
// so an element is read as it is written.
//
// Reading is lenient, since files come from many programs: element names in any letter case,
// unknown elements ignored, a missing VERSION or RECIPES wrapper, numbers with a decimal comma or
// a unit after them ("20 L", "5,5 %"), a UTF-8 byte-order mark or a Latin-1 file, the values of
// choices (a hop's USE, a yeast's FORM, ...) in any letter case. Hostile input is refused before
// it can take much memory: a file above kMaxBeerXmlBytes or with more than kMaxBeerXmlTags tags
// (each tag costs a parsed node), entities declared in a DOCTYPE (the stuff of entity bombs; they
// are never expanded), elements nested deeper than kMaxBeerXmlDepth. Numbers that are not finite
// count as missing.
//
// Writing is strict, so that the strictest reader takes the file (one refused record refuses the
// whole file there): every element BeerXML 1.0 requires, VERSION 1 on every record, an EQUIPMENT
// record in every recipe, numbers in plain decimal form with "." as point and within the range
// the standard's readers check (a gravity 0.9 to 2.0, a colour 0 to 300 SRM, a percentage 0 to
// 100, a temperature 0 to 150 C, amounts and times not negative), choices spelled as the standard
// spells them, names never blank, UTF-8.
//
// Texts in these records are UTF-8. Amounts missing from a file are NaN (kMissing).
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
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
  std::optional<bool> add_after_boil;
  std::string origin;
  std::string supplier;
  // What the yield is worked from (percent): the extract of a coarse grind below that of the fine
  // one, and the moisture of the grain.
  double coarse_fine_diff = kMissing;
  double moisture = kMissing;
  double diastatic_power = kMissing;  // degrees Lintner
  double protein = kMissing;          // percent
  double max_in_batch = kMissing;     // percent of the grist
  std::optional<bool> recommend_mash;
  // Whether the recipe mashes it (an extension most programs write): a grain not mashed is
  // steeped, and gives less of its extract.
  std::optional<bool> is_mashed;
  // The amount as the brewer saw it ("1.00 lb"), when the file gives it.
  std::string display_amount;
};

struct BeerXmlHop {
  std::string name;
  double alpha_percent = kMissing;
  double amount_kg = kMissing;
  std::string use;  // "Boil", "Dry Hop", "Mash", "First Wort", "Aroma"
  double time_minutes = kMissing;
  std::string form;      // "Pellet", "Plug", "Leaf"
  std::string hop_type;  // "Bittering", "Aroma", "Both"
  std::string origin;
  // Percentages of the hop's beta acids, its stability index and its oils.
  double beta = kMissing, hsi = kMissing;
  double humulene = kMissing, caryophyllene = kMissing, cohumulone = kMissing, myrcene = kMissing;
  std::string display_amount;
};

struct BeerXmlStyle {
  std::string name;
  std::string category;
  std::string category_number;  // "19"
  std::string style_letter;     // "C"
  std::string guide;            // the guidelines the style comes from
  std::string type;             // "Lager", "Ale", "Mead", "Wheat", "Mixed", "Cider"
  double og_min = kMissing, og_max = kMissing;
  double fg_min = kMissing, fg_max = kMissing;
  double ibu_min = kMissing, ibu_max = kMissing;
  double color_min = kMissing, color_max = kMissing;  // SRM
  double abv_min = kMissing, abv_max = kMissing;      // percent
};

// The brewhouse a recipe is made on. Written from the recipe's own batch and boil.
struct BeerXmlEquipment {
  std::string name;
  double boil_liters = kMissing;
  double batch_liters = kMissing;
  double boil_minutes = kMissing;
};

struct BeerXmlYeast {
  std::string name;
  std::string type;          // "Ale", "Lager", "Wheat", "Wine", "Champagne"
  std::string form;          // "Liquid", "Dry", "Slant", "Culture"
  double amount = kMissing;  // liters, or kilograms when amount_is_weight
  std::optional<bool> amount_is_weight;
  std::string laboratory;
  std::string product_id;
  double min_temperature_c = kMissing;
  double max_temperature_c = kMissing;
  std::string flocculation;  // "Low", "Medium", "High", "Very High"
  double attenuation_percent = kMissing;
};

struct BeerXmlMisc {
  std::string name;
  std::string type;  // "Spice", "Fining", "Water Agent", "Herb", "Flavor", "Other"
  std::string use;   // "Boil", "Mash", "Primary", "Secondary", "Bottling"
  double time_minutes = kMissing;
  double amount = kMissing;  // liters, or kilograms when amount_is_weight
  std::optional<bool> amount_is_weight;
};

struct BeerXmlMashStep {
  std::string name;
  std::string type;  // "Infusion", "Temperature", "Decoction"
  double infuse_liters = kMissing;
  double temperature_c = kMissing;
  double time_minutes = kMissing;
};

struct BeerXmlMash {
  std::string name;
  double grain_temperature_c = kMissing;
  std::vector<BeerXmlMashStep> steps;
};

// How a recipe ferments, ages and is carbonated after the boil (days, degrees Celsius, volumes
// of carbon dioxide).
struct BeerXmlFermentation {
  double stages = kMissing;  // 1 to 3
  double primary_days = kMissing, primary_c = kMissing;
  double secondary_days = kMissing, secondary_c = kMissing;
  double tertiary_days = kMissing, tertiary_c = kMissing;
  double age_c = kMissing;  // of the ageing after bottling (the recipe's AGE)
  double carbonation_volumes = kMissing;
  std::optional<bool> forced_carbonation;  // in a keg rather than primed in the bottle
  std::string priming_sugar;
  double carbonation_c = kMissing;
  double priming_sugar_equivalent = kMissing;  // the sugar's strength beside corn sugar's
  double keg_priming_factor = kMissing;
};

struct BeerXmlRecipe {
  std::string name;
  std::string type;  // "Extract", "Partial Mash", "All Grain"
  BeerXmlStyle style;
  BeerXmlEquipment equipment;
  std::string brewer;
  std::string assistant_brewer;
  std::string date;  // as the file writes it
  BeerXmlFermentation fermentation;
  double batch_liters = kMissing;
  double boil_liters = kMissing;
  double boil_minutes = kMissing;
  double efficiency_percent = kMissing;
  std::vector<BeerXmlHop> hops;
  std::vector<BeerXmlFermentable> fermentables;
  std::vector<BeerXmlMisc> miscs;
  std::vector<BeerXmlYeast> yeasts;
  std::optional<BeerXmlMash> mash;
  std::string notes;
  std::string taste_notes;
  double og = kMissing;
  double fg = kMissing;
  double age_days = kMissing;  // ageing after bottling
  // The figures the writing program computed (display fields of the standard's extensions).
  std::string est_og;              // "1.052"
  std::string est_fg;              // "1.013"
  std::string est_color;           // "7.5 SRM"
  std::string ibu;                 // "35.2"
  std::string ibu_method;          // "Tinseth", "Rager", "Garetz"
  std::string est_abv;             // "5.1 %"
  std::string display_batch_size;  // "5.0 gal", when the file gives it
};

struct BeerXmlReadResult {
  bool ok = false;
  // When not ok: why, in plain words for the user.
  std::string message;
  std::vector<BeerXmlRecipe> recipes;
};

// Whether bytes look like a BeerXML file with recipes, without reading it: after an optional
// byte-order mark and blanks they begin with "<", and a RECIPE element (any letter case) begins
// within their first 64 KiB. Cheap; for telling a BeerXML file from other files by its content.
bool LooksLikeBeerXml(std::string_view bytes);

// Reads the bytes of a BeerXML file. Not ok, with a message and no recipes, when the bytes are
// not XML, break one of the limits above or hold no RECIPE element. Every RECIPE element counts,
// with or without a RECIPES element around it, but not one inside another RECIPE.
BeerXmlReadResult ReadBeerXml(std::string_view bytes);

// The lenient number of a text: blanks around it, "." or "," as decimal point (with both, the last
// one is the point and the others group thousands), an exponent, and anything after the number
// (a unit) ignored. NaN when the text holds no number or one that is not finite.
double ReadBeerXmlNumber(std::string_view text);

// A BeerXML 1.0 document of the recipes, UTF-8 with its declaration, as strict as the header
// says. A missing figure of a required element is written as the element's fallback (a gravity as
// 1.000, a temperature as 20 C, an amount or time as 0), a missing optional one is left out; a
// figure beyond the element's range is written at the end of the range, a choice the standard
// does not know as its first value (a hop's USE as "Boil"), a blank name as "(Untitled)".
std::string WriteBeerXml(const std::vector<BeerXmlRecipe>& recipes);

}  // namespace diduv
