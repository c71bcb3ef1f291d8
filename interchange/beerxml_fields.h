// The field tables of BeerXML records: for each record of beerxml.h, which element holds which
// member, whether BeerXML 1.0 requires the element, and the values it may take. The reader fills
// a record by walking its table and the writer writes one by walking the same table, so every
// element is read as it is written. Records inside records (a recipe's STYLE, its lists of HOP
// and FERMENTABLE records, its MASH with the MASH_STEP records) are walked by the reader and the
// writer themselves, each with its own table.
#pragma once

#include <array>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "interchange/beerxml.h"

namespace diduv::beerxml {

// What a number may be when written: its decimals (trailing zeros dropped, one kept; none for a
// whole number, decimals 0), the range
// the strict readers check, and what a required element holds when the figure is missing.
struct Range {
  int decimals;
  double low;
  double high;
  double fallback;
};

inline constexpr double kNoLimit = std::numeric_limits<double>::infinity();
inline constexpr Range kGravity{4, 0.9, 2.0, 1.0};
inline constexpr Range kPercent{3, 0, 100, 0};
inline constexpr Range kLiters{6, 0, kNoLimit, 0};
inline constexpr Range kKilograms{8, 0, kNoLimit, 0};
inline constexpr Range kMinutes{3, 0, kNoLimit, 0};
inline constexpr Range kDays{3, 0, kNoLimit, 0};
inline constexpr Range kCelsius{2, 0, 150, 20};
inline constexpr Range kIbu{1, 0, 5000, 0};
inline constexpr Range kSrm{1, 0, 300, 0};
inline constexpr Range kLovibond{2, 0, kNoLimit, 0};

// The values of the choices, spelled as the standard spells them; the first is what a required
// element holds when the record's value is none of them.
inline constexpr std::array<std::string_view, 3> kRecipeTypes = {"All Grain", "Partial Mash",
                                                                 "Extract"};
inline constexpr std::array<std::string_view, 6> kStyleTypes = {"Ale",   "Lager", "Mead",
                                                                "Wheat", "Mixed", "Cider"};
inline constexpr std::array<std::string_view, 5> kHopUses = {"Boil", "Dry Hop", "Mash",
                                                             "First Wort", "Aroma"};
inline constexpr std::array<std::string_view, 3> kHopForms = {"Pellet", "Plug", "Leaf"};
inline constexpr std::array<std::string_view, 5> kFermentableTypes = {"Grain", "Sugar", "Extract",
                                                                      "Dry Extract", "Adjunct"};
inline constexpr std::array<std::string_view, 6> kMiscTypes = {"Other",       "Spice", "Fining",
                                                               "Water Agent", "Herb",  "Flavor"};
inline constexpr std::array<std::string_view, 5> kMiscUses = {"Boil", "Mash", "Primary",
                                                              "Secondary", "Bottling"};
inline constexpr std::array<std::string_view, 5> kYeastTypes = {"Ale", "Lager", "Wheat", "Wine",
                                                                "Champagne"};
inline constexpr std::array<std::string_view, 4> kYeastForms = {"Liquid", "Dry", "Slant",
                                                                "Culture"};
inline constexpr std::array<std::string_view, 3> kMashStepTypes = {"Infusion", "Temperature",
                                                                   "Decoction"};
inline constexpr std::array<std::string_view, 3> kHopTypes = {"Bittering", "Aroma", "Both"};
inline constexpr std::array<std::string_view, 4> kFlocculations = {"Low", "Medium", "High",
                                                                   "Very High"};
inline constexpr Range kDecimal{4, 0, kNoLimit, 0};
inline constexpr Range kStages{0, 1, 3, 1};
inline constexpr std::array<std::string_view, 3> kIbuMethods = {"Tinseth", "Rager", "Garetz"};

template <class Record>
using Member = std::variant<std::string Record::*, double Record::*, std::optional<bool> Record::*>;

template <class Record>
struct Field {
  const char* element;
  Member<Record> member;
  // Written always (a missing value as the fallback); otherwise only when the record has one.
  bool required = false;
  Range range = kLiters;  // numbers
  // A text that must be one of these values (compared without letter case); empty for free text.
  std::span<const std::string_view> choices = {};
  // What a required text that is blank holds ("" for most; a NAME never stays blank).
  const char* fallback = "";
};

template <class Record>
using Fields = std::vector<Field<Record>>;

// The canonical spelling of value among choices (letter case and blanks around it ignored), or
// nullopt.
std::optional<std::string_view> ChoiceOf(std::string_view value,
                                         std::span<const std::string_view> choices);

inline const Fields<BeerXmlRecipe>& RecipeFields() {
  using R = BeerXmlRecipe;
  static const Fields<R> fields = {
      {"NAME", &R::name, true, {}, {}, "(Untitled)"},
      {"TYPE", &R::type, true, {}, kRecipeTypes},
      {"BREWER", &R::brewer, true},
      {"ASST_BREWER", &R::assistant_brewer},
      {"DATE", &R::date},
      {"BATCH_SIZE", &R::batch_liters, true, kLiters},
      {"BOIL_SIZE", &R::boil_liters, true, kLiters},
      {"BOIL_TIME", &R::boil_minutes, true, kMinutes},
      {"EFFICIENCY", &R::efficiency_percent, true, kPercent},
      {"NOTES", &R::notes},
      {"TASTE_NOTES", &R::taste_notes},
      {"OG", &R::og, false, kGravity},
      {"FG", &R::fg, false, kGravity},
      {"AGE", &R::age_days, false, kDays},
      {"EST_OG", &R::est_og},
      {"EST_FG", &R::est_fg},
      {"EST_COLOR", &R::est_color},
      {"IBU", &R::ibu},
      {"IBU_METHOD", &R::ibu_method, false, {}, kIbuMethods},
      {"EST_ABV", &R::est_abv},
      {"DISPLAY_BATCH_SIZE", &R::display_batch_size},
  };
  return fields;
}

// Elements of the RECIPE record itself, kept in a record of their own.
inline const Fields<BeerXmlFermentation>& FermentationFields() {
  using F = BeerXmlFermentation;
  static const Fields<F> fields = {
      {"FERMENTATION_STAGES", &F::stages, false, kStages},
      {"PRIMARY_AGE", &F::primary_days, false, kDays},
      {"PRIMARY_TEMP", &F::primary_c, false, kCelsius},
      {"SECONDARY_AGE", &F::secondary_days, false, kDays},
      {"SECONDARY_TEMP", &F::secondary_c, false, kCelsius},
      {"TERTIARY_AGE", &F::tertiary_days, false, kDays},
      {"TERTIARY_TEMP", &F::tertiary_c, false, kCelsius},
      {"AGE_TEMP", &F::age_c, false, kCelsius},
      {"CARBONATION", &F::carbonation_volumes, false, kDecimal},
      {"FORCED_CARBONATION", &F::forced_carbonation},
      {"PRIMING_SUGAR_NAME", &F::priming_sugar},
      {"CARBONATION_TEMP", &F::carbonation_c, false, kCelsius},
      {"PRIMING_SUGAR_EQUIV", &F::priming_sugar_equivalent, false, kDecimal},
      {"KEG_PRIMING_FACTOR", &F::keg_priming_factor, false, kDecimal},
  };
  return fields;
}

inline const Fields<BeerXmlStyle>& StyleFields() {
  using S = BeerXmlStyle;
  static const Fields<S> fields = {
      {"NAME", &S::name, true, {}, {}, "(Untitled)"},
      {"CATEGORY", &S::category, true},
      {"CATEGORY_NUMBER", &S::category_number, true},
      {"STYLE_LETTER", &S::style_letter, true},
      {"STYLE_GUIDE", &S::guide, true},
      {"TYPE", &S::type, true, {}, kStyleTypes},
      {"OG_MIN", &S::og_min, true, kGravity},
      {"OG_MAX", &S::og_max, true, kGravity},
      {"FG_MIN", &S::fg_min, true, kGravity},
      {"FG_MAX", &S::fg_max, true, kGravity},
      {"IBU_MIN", &S::ibu_min, true, kIbu},
      {"IBU_MAX", &S::ibu_max, true, kIbu},
      {"COLOR_MIN", &S::color_min, true, kSrm},
      {"COLOR_MAX", &S::color_max, true, kSrm},
      {"ABV_MIN", &S::abv_min, false, kPercent},
      {"ABV_MAX", &S::abv_max, false, kPercent},
  };
  return fields;
}

inline const Fields<BeerXmlEquipment>& EquipmentFields() {
  using E = BeerXmlEquipment;
  static const Fields<E> fields = {
      {"NAME", &E::name, true, {}, {}, "(Untitled)"},
      {"BOIL_SIZE", &E::boil_liters, true, kLiters},
      {"BATCH_SIZE", &E::batch_liters, true, kLiters},
      {"BOIL_TIME", &E::boil_minutes, false, kMinutes},
  };
  return fields;
}

inline const Fields<BeerXmlHop>& HopFields() {
  using H = BeerXmlHop;
  static const Fields<H> fields = {
      {"NAME", &H::name, true, {}, {}, "(Untitled)"},
      {"ALPHA", &H::alpha_percent, true, kPercent},
      {"AMOUNT", &H::amount_kg, true, kKilograms},
      {"USE", &H::use, true, {}, kHopUses},
      {"TIME", &H::time_minutes, true, kMinutes},
      {"TYPE", &H::hop_type, false, {}, kHopTypes},
      {"FORM", &H::form, false, {}, kHopForms},
      {"BETA", &H::beta, false, kPercent},
      {"HSI", &H::hsi, false, kPercent},
      {"ORIGIN", &H::origin},
      {"HUMULENE", &H::humulene, false, kPercent},
      {"CARYOPHYLLENE", &H::caryophyllene, false, kPercent},
      {"COHUMULONE", &H::cohumulone, false, kPercent},
      {"MYRCENE", &H::myrcene, false, kPercent},
      {"DISPLAY_AMOUNT", &H::display_amount},
  };
  return fields;
}

inline const Fields<BeerXmlFermentable>& FermentableFields() {
  using F = BeerXmlFermentable;
  static const Fields<F> fields = {
      {"NAME", &F::name, true, {}, {}, "(Untitled)"},
      {"TYPE", &F::type, true, {}, kFermentableTypes},
      {"AMOUNT", &F::amount_kg, true, kKilograms},
      {"YIELD", &F::yield_percent, true, kPercent},
      {"COLOR", &F::color_lovibond, true, kLovibond},
      {"ADD_AFTER_BOIL", &F::add_after_boil},
      {"ORIGIN", &F::origin},
      {"SUPPLIER", &F::supplier},
      {"COARSE_FINE_DIFF", &F::coarse_fine_diff, false, kPercent},
      {"MOISTURE", &F::moisture, false, kPercent},
      {"DIASTATIC_POWER", &F::diastatic_power, false, kDecimal},
      {"PROTEIN", &F::protein, false, kPercent},
      {"MAX_IN_BATCH", &F::max_in_batch, false, kPercent},
      {"RECOMMEND_MASH", &F::recommend_mash},
      {"IS_MASHED", &F::is_mashed},
      {"DISPLAY_AMOUNT", &F::display_amount},
  };
  return fields;
}

inline const Fields<BeerXmlMisc>& MiscFields() {
  using M = BeerXmlMisc;
  static const Fields<M> fields = {
      {"NAME", &M::name, true, {}, {}, "(Untitled)"}, {"TYPE", &M::type, true, {}, kMiscTypes},
      {"USE", &M::use, true, {}, kMiscUses},          {"TIME", &M::time_minutes, true, kMinutes},
      {"AMOUNT", &M::amount, true, kKilograms},       {"AMOUNT_IS_WEIGHT", &M::amount_is_weight},
  };
  return fields;
}

inline const Fields<BeerXmlYeast>& YeastFields() {
  using Y = BeerXmlYeast;
  static const Fields<Y> fields = {
      {"NAME", &Y::name, true, {}, {}, "(Untitled)"},
      {"TYPE", &Y::type, true, {}, kYeastTypes},
      {"FORM", &Y::form, true, {}, kYeastForms},
      {"AMOUNT", &Y::amount, true, kKilograms},
      {"AMOUNT_IS_WEIGHT", &Y::amount_is_weight},
      {"LABORATORY", &Y::laboratory},
      {"PRODUCT_ID", &Y::product_id},
      {"MIN_TEMPERATURE", &Y::min_temperature_c, false, kCelsius},
      {"MAX_TEMPERATURE", &Y::max_temperature_c, false, kCelsius},
      {"FLOCCULATION", &Y::flocculation, false, {}, kFlocculations},
      {"ATTENUATION", &Y::attenuation_percent, false, kPercent},
  };
  return fields;
}

inline const Fields<BeerXmlMash>& MashFields() {
  using M = BeerXmlMash;
  static const Fields<M> fields = {
      {"NAME", &M::name, true, {}, {}, "Mash"},
      {"GRAIN_TEMP", &M::grain_temperature_c, true, kCelsius},
  };
  return fields;
}

inline const Fields<BeerXmlMashStep>& MashStepFields() {
  using S = BeerXmlMashStep;
  static const Fields<S> fields = {
      {"NAME", &S::name, true, {}, {}, "Step"},
      {"TYPE", &S::type, true, {}, kMashStepTypes},
      {"INFUSE_AMOUNT", &S::infuse_liters, false, kLiters},
      {"STEP_TEMP", &S::temperature_c, true, kCelsius},
      {"STEP_TIME", &S::time_minutes, true, kMinutes},
  };
  return fields;
}

}  // namespace diduv::beerxml
