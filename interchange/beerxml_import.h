// BeerXML import and export on the brewing database. Import: every RECIPE of a file becomes a
// formulated recipe (CDE_TYPE "F") whose text the formulator reads: its fermentables as malt
// lines, its boil hops as hop lines, and its notes, taste notes, yeasts, miscs, dry and mash hops
// and mash steps as readable note lines; fermentables and hops missing from the reference lists
// are added to them first, so the formulator's figures work at once. A recipe whose name key is
// already in the recipe table is skipped, as the ZXF import does. Export: the recipes of
// RecipeList, a formulated one with its malts and hops, a free-text one with its whole text as
// notes.
//
// Texts of the tables are code page 437, those of the files UTF-8; the messages and name lists of
// the reports are code page 437.
//
// REQUIRES (every operation): the database is open (OpenDatabase).
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "database/recipe_store.h"
#include "interchange/beerxml.h"

namespace diduv {

struct BeerXmlImportReport {
  // False when the file could not be read or is no BeerXML file; nothing was imported then.
  bool ok = false;
  std::string message;
  std::vector<std::string> imported;     // recipe names
  std::vector<std::string> skipped;      // "name: why"
  std::vector<std::string> added_malts;  // names added to the malt list
  std::vector<std::string> added_hops;   // names added to the hop list (and HopNameList)
};

// Imports the recipes of a file's bytes (see beerxml.h for what is read). The engine's automatic
// commits are off for the run and on again at its end.
BeerXmlImportReport ImportBeerXml(std::string_view bytes);
// Reads the file at path (through the engine's file system) and imports it.
BeerXmlImportReport ImportBeerXmlFile(const std::string& path);

// The report for the user, one line each: how many recipes were imported, the skipped ones with
// their reason, the malts and hops added. Code page 437.
std::vector<std::string> ImportSummary(const BeerXmlImportReport& report);

// What the export makes of one stored recipe (an empty recipe when no recipe has the ID), or of
// a recipe already loaded.
BeerXmlRecipe BeerXmlOfRecipe(int32_t id);
BeerXmlRecipe BeerXmlOfRecipe(const RecipeData& data);

struct BeerXmlExportReport {
  bool ok = false;
  std::string message;  // when not ok: why, for the user
  int count = 0;        // recipes written
};

// Writes the recipes of RecipeList (built first when empty), in list order, every stored recipe
// behind each line (recipes sharing a name are each written), to a BeerXML file at path: a new file
// beside it that replaces path once complete, so a failed write leaves what was there.
BeerXmlExportReport ExportBeerXml(const std::string& path);

// The command line's "import FILE.xml" and "export --beerxml FILE.xml": the report on out (UTF-8)
// and 0, or the reason on err and 1.
int RunBeerXmlImport(const std::string& path, std::ostream& out, std::ostream& err);
int RunBeerXmlExport(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace diduv
