// What a BeerXML recipe holds that the six tables cannot, kept in the recipe's own notes as lines a
// person can read, so that a recipe brought in from another program goes out again whole: the
// import writes these lines at the top of a formulated recipe's notes, the export reads them back
// into its records and leaves the other lines as the notes. Copies of the program that know
// nothing of BeerXML show them as notes.
//
// One line per item, its parts separated by " | ", the first part after the label the item's
// name; every other part is labelled by a word before it or a unit after it, so parts may be
// missing and their order does not matter:
//
//   Name: <the file's whole name, when NAM_RCP cut it> | stored as <the name made unique>
//   Brewer: <brewer> | assistant <assistant brewer>
//   Date: <the date the file gives, as it writes it>
//   Boil: 25.5515 l | 60 min
//   Efficiency: 72.5%                 (only when the recipe table cannot hold it: 72.5, 0, 105)
//   Age: 10 days                                   (only when it is no whole number of weeks)
//   Fermentation: stages 2 | primary 14 days | primary 19 C | secondary 7 days |
//          secondary 18 C | tertiary 0 days | tertiary 20 C | ageing 12 C
//   Carbonation: 2.4 vol | forced | 4 C | priming Corn Sugar | equivalent 1 | keg factor 0.5
//   Style: American Barleywine | category Strong Ale | number 19 | letter C | guide BJCP |
//          type Ale | OG 1.08-1.12 | FG 1.016-1.03 | IBU 50-120 | colour 10-19 SRM | ABV 8-12%
//   Fermentable: Briess - 2 Row Brewers Malt | Grain | yield 80.5% | colour 2 L | mashed |
//          mash recommended | moisture 4% | coarse-fine 1% | protein 12% |
//          diastatic power 140 L | at most 100% | origin US | supplier Briess
//   Hop: Amarillo | Aroma | Pellet | alpha 9.5% | 0 min | type Both | beta 6.5% | HSI 0% |
//          humulene 10% | caryophyllene 3% | cohumulone 22.5% | myrcene 69% | origin US
//                                                  (a hop of the hop lines: no amount)
//   Hop: Cascade | Dry Hop | Leaf | alpha 5.5% | 28.35 g | 4320 min   (one that is not)
//   Yeast: WLP001 - California Ale Yeast | Ale | Liquid | 35 ml | lab White Labs |
//          product 001 | attenuation 75% | flocculation Medium | 20-23 C
//   Misc: Irish Moss | Fining | Boil | 5 g | 15 min
//   Mash: Single Infusion | grain 20 C
//   Mash step: Conversion | Infusion | 66.5 C | 60 min | infuse 14.2 l
//
// (Each is one line.) Lines are code page 437 like the rest of the memo and shorter than a memo
// line: names are cut to 80 characters, and a "|" in a name becomes "/". A Fermentable, Hop, Misc
// or Mash step line without any part after its name is a note a person wrote, and stays one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "interchange/beerxml.h"

namespace diduv {

struct BeerXmlExtras {
  std::string whole_name;   // UTF-8, as every text of the records
  std::string stored_name;  // the name the import gave the recipe, when it had to make it unique
  std::string brewer;
  std::string assistant_brewer;
  std::string date;
  BeerXmlFermentation fermentation;
  double boil_liters = kMissing;
  double boil_minutes = kMissing;
  double efficiency_percent = kMissing;
  double age_days = kMissing;
  std::optional<BeerXmlStyle> style;
  // What the malt lines cannot say of each fermentable: all but its amount.
  std::vector<BeerXmlFermentable> fermentables;
  // Hops of the hop lines without an amount (their use, form and exact time), the others (dry
  // and mash hops) with it.
  std::vector<BeerXmlHop> hops;
  std::vector<BeerXmlYeast> yeasts;
  std::vector<BeerXmlMisc> miscs;
  std::optional<BeerXmlMash> mash;
};

// The lines of extras, in the order of the header above; none for empty extras.
std::vector<std::string> BeerXmlExtrasLines(const BeerXmlExtras& extras);

// The extras the lines hold, in their order; every line that is none of them goes to *others,
// in order.
BeerXmlExtras ReadBeerXmlExtras(const std::vector<std::string>& lines,
                                std::vector<std::string>* others);

// A number for these lines and the summary: at most decimals places, trailing zeros dropped,
// "." as point whatever the country ("25.552", "60", "0.5").
std::string ShortFigure(double x, int decimals);

}  // namespace diduv
