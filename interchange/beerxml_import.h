// BeerXML import and export on the brewing database. Import: every RECIPE of a file becomes a
// formulated recipe (CDE_TYPE "F") whose text the formulator reads, and whatever the tables
// cannot hold travels in its notes in a fixed form (beerxml_notes.h), which the export reads back
// into its records: a recipe that comes from another program and goes back to it loses nothing.
// Export: the recipes of RecipeList, a formulated one with its malts and hops, a free-text one
// with its whole text as notes.
//
// Quantities cross the file's border with the exact factors of the units (a pound is 0.45359237
// kg, an ounce 28.349523125 g, a US gallon 3.785411784 l, an imperial gallon 4.54609 l), so that
// "12 lb" comes back as 12 lb; the formulator's own figures keep the program's conversions.
//
// Texts of the tables are code page 437, those of the files UTF-8; the messages and name lists of
// the reports are code page 437.
//
// REQUIRES (every operation): the database is open (OpenDatabase).
#pragma once

#include <cstdint>
#include <iosfwd>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "brewing/bitterness.h"
#include "brewing/figure_methods.h"
#include "brewing/formulation.h"
#include "brewing/formulation_memo.h"
#include "database/recipe_store.h"
#include "interchange/beerxml.h"

namespace diduv {

struct BeerXmlImportReport {
  // False when the file could not be read or is no BeerXML file; nothing was imported then.
  bool ok = false;
  std::string message;
  struct Imported {
    std::string name;       // as stored
    std::string file_name;  // as the file has it (cut to 50); differs from name when renamed
    int32_t id = 0;
  };
  std::vector<Imported> imported;
  struct Skipped {
    std::string name;
    std::string reason;  // in plain words
  };
  std::vector<Skipped> skipped;
  std::vector<std::string> added_malts;  // names added to the malt list
  std::vector<std::string> added_hops;   // names added to the hop list (and HopNameList)
  // Where the file and the reference lists disagree on a malt or a style (the recipe keeps the
  // file's figures, the list its own), one line each, once per name.
  std::vector<std::string> disagreements;
  // When a write failed (a full disk) and the import stopped: the first recipe not stored and the
  // reason, in plain words; imported, added_malts and added_hops then name what the tables kept.
  std::string failure;
};

// Imports the recipes of a file's bytes (see beerxml.h for what is read), in file order. Each
// becomes a formulated recipe: its fermentables malt lines and its kettle hops hop lines, each
// quantity in the formulator unit that holds it most exactly (the unit the file shows it in when
// it fits), whole names in the lines (only the reference lists' keys are cut); what the tables
// cannot hold goes into the notes as the lines of beerxml_notes.h. Fermentables and hops missing
// from the reference lists are added to them with the file's figures; entries already there are
// left as they are, and the recipe keeps the file's figures. Skipped, with the reason: a recipe
// whose whole name is stored already (or came earlier in the file), one whose batch or a quantity
// fits no unit of its field, one whose text is too long. A recipe whose name key (its first 25
// characters) another whole name holds is stored under a name made unique (UniqueRecipeName).
// The engine's automatic commits are off for the run: the tables it writes are committed a batch
// of recipes at a time, and a recipe counts as imported, joins RecipeList, CategoryList and
// MethodList, and its new hops HopNameList, only once committed, so a power cut loses nothing it
// reported. A write or commit that fails (a full disk) stops the import with failure set: the
// tables are put back as last committed (ReopenTable), so they keep nothing of the recipes not
// stored. HaltOnError is off while it runs.
BeerXmlImportReport ImportBeerXml(std::string_view bytes);
// Reads the file at path (through the engine's file system) and imports it.
BeerXmlImportReport ImportBeerXmlFile(const std::string& path);

// The report for the user, one line each, in the form every import reports in: "Imported: NAME"
// (renamed ones as "Renamed: FILE NAME -> NAME"), "Skipped: NAME (why)", then "N recipes
// imported, M skipped." ("1 recipe imported"), then the failure when the import stopped, then the
// malts and hops added and where the file and the lists disagree. For a file that could not be
// read: the reason and "Nothing was imported.". Code page 437. With max_names, the lines of names
// stop there, followed by "... and N more." (a message box).
std::vector<std::string> ImportSummary(const BeerXmlImportReport& report,
                                       size_t max_names = std::numeric_limits<size_t>::max());

// The figures of a formulated recipe, as the formulator works them out from its malt and hop lines
// by methods: original gravity, final gravity (EstimatedFinalGravity), alcohol, colour in SRM
// (ColorSrm of the sum of Lovibond x pounds / gallons by the colour method; BeerXML's colours are
// SRM whatever scale the program shows) and bitterness in IBU (HopIbu by the bitterness method,
// at the recipe's gravity, with the program's IBU preferences). ibu_method names the bitterness
// method as BeerXML spells it, "Tinseth" or "Rager", and is empty for the utilization table,
// which BeerXML has no name for (its "Rager" is Rager's curve, whose figures differ).
struct BeerXmlFigures {
  double og = 1.0;
  double fg = 1.0;
  double abv = 0;
  double srm = 0;
  double ibu = 0;
  std::string ibu_method;
};
BeerXmlFigures FormulatedFigures(const RecipeData& recipe, const FormulationMemo& memo,
                                 const MaltLookup& lookup, const IbuPreferences& preferences,
                                 const FigureMethods& methods);

// What the export makes of one stored recipe (an empty recipe when no recipe has the ID), or of
// a recipe already loaded: the recipe's fields, its lines and the records its notes keep (see
// beerxml_notes.h), an EQUIPMENT of its batch and boil, its style with real ranges (those its
// notes keep when they name the recipe's category, else the style list's, else the recipe's own
// figures), and the figures of FormulatedFigures.
BeerXmlRecipe BeerXmlOfRecipe(int32_t id);
BeerXmlRecipe BeerXmlOfRecipe(const RecipeData& data);

struct BeerXmlExportReport {
  bool ok = false;
  std::string message;             // when not ok: why, for the user
  int count = 0;                   // recipes written
  std::vector<std::string> names;  // of the recipes written, in their order (code page 437)
};

// Writes the recipes of RecipeList (built first when empty), in list order, every stored recipe
// behind each line (recipes sharing a name are each written), to a BeerXML file at path: a new file
// beside it that replaces path once complete, so a failed write leaves what was there.
BeerXmlExportReport ExportBeerXml(const std::string& path);

// The command line's "import FILE.xml" and "export --beerxml FILE.xml": the report on out (UTF-8;
// an export's in the form of the ZXF export's, "Exported: NAME" a recipe and "N recipes written
// to FILE.") and 0, or the reason on err and 1 (an import that stopped half-way: the report on out,
// the failure on err, and 1). *imported (when given) is the number of recipes imported.
int RunBeerXmlImport(const std::string& path, std::ostream& out, std::ostream& err,
                     int* imported = nullptr);
int RunBeerXmlExport(const std::string& path, std::ostream& out, std::ostream& err);

}  // namespace diduv
