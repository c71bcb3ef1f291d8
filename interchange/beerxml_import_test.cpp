// BeerXML import and export on real tables: a file's recipe becomes a formulated recipe whose
// lines the formulator reads and whose notes keep the rest; quantities take the unit that holds
// them, none is capped; names stay whole, a taken name key gets a unique name, a stored name is
// skipped; the reference lists keep their own figures and the recipe the file's; an export read
// back gives every record of the file again; a power cut after an import finds what it reported;
// files that are no recipe files are refused without being read whole.
#include "interchange/beerxml_import.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "brewing/color.h"
#include "brewing/formulation_memo.h"
#include "database/lists.h"
#include "database/open_database.h"
#include "database/recipe_lookup.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/session.h"
#include "database/settings.h"
#include "database/tables.h"
#include "interchange/beerxml_notes.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/fault_file_system.h"
#include "testing/program_state.h"
#include "testing/table_files.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

// The sample recipe most tests import. BeerXML gives weights in kilograms, volumes in liters and
// times in minutes, so 0.35 is 350 g of crystal malt and the dry hop's 4320 is three days. "pale
// ale malt" is in lower case to show that letter case does not matter when a malt is looked up.
// Cascade appears twice, once for the boil and once as a dry hop, to show that the two uses part
// ways in the stored text but add one hop to the list.
constexpr char kPaleAle[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<RECIPES>
 <RECIPE>
  <NAME>Hopfen Pale</NAME><VERSION>1</VERSION><TYPE>All Grain</TYPE>
  <STYLE><NAME>American Pale Ale</NAME><VERSION>1</VERSION></STYLE>
  <BATCH_SIZE>20.0</BATCH_SIZE><EFFICIENCY>72</EFFICIENCY><OG>1.052</OG><FG>1.012</FG>
  <FERMENTABLES>
   <FERMENTABLE><NAME>pale ale malt</NAME><VERSION>1</VERSION><TYPE>Grain</TYPE>
    <AMOUNT>4.5</AMOUNT><YIELD>80</YIELD><COLOR>3</COLOR></FERMENTABLE>
   <FERMENTABLE><NAME>Crystal 40L</NAME><VERSION>1</VERSION><TYPE>Grain</TYPE>
    <AMOUNT>0.35</AMOUNT><YIELD>74</YIELD><COLOR>40</COLOR></FERMENTABLE>
   <FERMENTABLE><NAME>Spelt Malt</NAME><VERSION>1</VERSION><TYPE>Grain</TYPE>
    <AMOUNT>1.0</AMOUNT><YIELD>78</YIELD><COLOR>2.5</COLOR></FERMENTABLE>
   <FERMENTABLE><NAME>Corn Sugar</NAME><VERSION>1</VERSION><TYPE>Sugar</TYPE>
    <AMOUNT>0.2</AMOUNT><YIELD>91</YIELD><COLOR>0</COLOR></FERMENTABLE>
  </FERMENTABLES>
  <HOPS>
   <HOP><NAME>Cascade</NAME><VERSION>1</VERSION><ALPHA>5.5</ALPHA><AMOUNT>0.028</AMOUNT>
    <USE>Boil</USE><TIME>60</TIME></HOP>
   <HOP><NAME>Cascade</NAME><VERSION>1</VERSION><ALPHA>5.5</ALPHA><AMOUNT>0.03</AMOUNT>
    <USE>Dry Hop</USE><TIME>4320</TIME></HOP>
  </HOPS>
  <YEASTS><YEAST><NAME>American Ale</NAME><VERSION>1</VERSION><TYPE>Ale</TYPE><FORM>Liquid</FORM>
   <AMOUNT>0.125</AMOUNT><LABORATORY>Lab</LABORATORY><PRODUCT_ID>1056</PRODUCT_ID></YEAST></YEASTS>
  <MISCS><MISC><NAME>Irish Moss</NAME><VERSION>1</VERSION><TYPE>Fining</TYPE><USE>Boil</USE>
   <TIME>15</TIME><AMOUNT>0.005</AMOUNT><AMOUNT_IS_WEIGHT>TRUE</AMOUNT_IS_WEIGHT></MISC></MISCS>
  <WATERS/>
  <MASH><NAME>Single</NAME><VERSION>1</VERSION><GRAIN_TEMP>20</GRAIN_TEMP><MASH_STEPS>
   <MASH_STEP><NAME>Saccharification</NAME><VERSION>1</VERSION><TYPE>Infusion</TYPE>
    <STEP_TIME>60</STEP_TIME><STEP_TEMP>66</STEP_TEMP></MASH_STEP></MASH_STEPS></MASH>
  <NOTES>Mash at 66 C.
Sparge slowly.</NOTES>
  <TASTE_NOTES>Citrus.</TASTE_NOTES>
 </RECIPE>
</RECIPES>
)";

std::string Fixture(const char* name) {
  return testing::ReadBytes(std::string(DIDUV_TESTDATA) + "/beerxml/" + name);
}

class BeerXmlImportTest : public testing::DatabaseTest {
 protected:
  // The seed files have to be in the data directory before Open, since the tables are built from
  // them.
  BeerXmlImportTest() {
    CopySeedFiles();
    Open();
  }

  // The stored recipe called name.
  RecipeData Stored(const std::string& name) {
    FoundRecipe found;
    RecipeData r;
    if (!FindRecipeByName(name, &found) || !LoadRecipe(found.id, &r) || r.name != name) {
      for (int32_t id = 1; id < 100; ++id) {
        if (LoadRecipe(id, &r) && r.name == name) return r;
      }
      ADD_FAILURE() << "no recipe " << name;
      return RecipeData();
    }
    return r;
  }

  // Exports every recipe to the file name of the data directory: its text, after checking the
  // command line's report of count recipes, in the form of the ZXF export's: a line a recipe
  // ("Exported: NAME"), then the count.
  std::string ExportedDocument(const std::string& name, int count) {
    const std::string file = File(name);
    std::ostringstream out, err;
    EXPECT_EQ(RunBeerXmlExport(file, out, err), 0) << err.str();
    const std::string summary = std::to_string(count) + (count == 1 ? " recipe" : " recipes") +
                                " written to " + file + ".\n";
    std::istringstream lines(out.str());
    int named = 0;
    for (std::string line; std::getline(lines, line);) named += line.rfind("Exported: ", 0) == 0;
    EXPECT_EQ(named, count) << out.str();
    EXPECT_TRUE(out.str().ends_with(summary)) << out.str();
    return testing::ReadBytes(file);
  }

  // Removes every table of the data directory and opens it again from the seed files.
  void FreshDataDirectory() {
    // The engine has to let go of the table files before they are deleted.
    Close();
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      const std::string ext = entry.path().extension().string();
      // Only files with these three upper-case extensions go; the seed files and an exported XML
      // file in the same directory stay.
      if (ext == ".DBF" || ext == ".DBT" || ext == ".IND") std::filesystem::remove(entry.path());
    }
    // Both lists live in memory and would still hold the old database's names after its files are
    // gone, so they are emptied before the new tables are opened.
    RecipeList().Clear();
    HopNameList().Clear();
    Open();
  }
};

std::vector<std::string> Names(const BeerXmlImportReport& report) {
  std::vector<std::string> names;
  for (const auto& r : report.imported) names.push_back(r.name);
  return names;
}

TEST_F(BeerXmlImportTest, RecipeBecomesAFormulatedRecipeWhoseNotesKeepTheRest) {
  const BeerXmlImportReport report = ImportBeerXml(kPaleAle);
  ASSERT_TRUE(report.ok) << report.message;
  EXPECT_EQ(Names(report), std::vector<std::string>{"Hopfen Pale"});
  EXPECT_TRUE(report.skipped.empty());
  // Whole names: "Corn Sugar" is not "Corn Sugar (Dextrose)"; "pale ale malt" is Pale Ale Malt.
  EXPECT_EQ(report.added_malts, (std::vector<std::string>{"Spelt Malt", "Corn Sugar"}));
  EXPECT_EQ(report.added_hops, std::vector<std::string>{"Cascade"});

  const RecipeData r = Stored("Hopfen Pale");
  EXPECT_EQ(r.type, "F");
  EXPECT_EQ(r.category, "American Pale Ale");
  EXPECT_EQ(r.method, "All Grain");
  EXPECT_DOUBLE_EQ(r.volume, 20.0);
  EXPECT_EQ(r.unit, "liters");
  EXPECT_EQ(r.efficiency, 72);
  EXPECT_EQ(r.age_weeks, 2);
  EXPECT_DOUBLE_EQ(r.sg, 1.052);
  EXPECT_DOUBLE_EQ(r.fg, 1.012);
  const std::vector<std::string> want = {
      "//MALT",
      "  4.50\tkg.\tpale ale malt            ",
      "350.00\tg.\tCrystal 40L              ",
      "  1.00\tkg.\tSpelt Malt               ",
      "200.00\tg.\tCorn Sugar               ",
      "//HOPS",
      "28.00\tg.\tCascade        \t 5.5%\t60 min",
      "//NOTES",
      "Style: American Pale Ale",
      "Fermentable: pale ale malt | Grain | yield 80% | colour 3 L | mashed",
      "Fermentable: Crystal 40L | Grain | yield 74% | colour 40 L | mashed",
      "Fermentable: Spelt Malt | Grain | yield 78% | colour 2.5 L | mashed",
      "Fermentable: Corn Sugar | Sugar | yield 91% | colour 0 L | not mashed",
      "Hop: Cascade | Boil | alpha 5.5% | 60 min",
      "Hop: Cascade | Dry Hop | alpha 5.5% | 30 g | 4320 min",
      "Yeast: American Ale | Ale | Liquid | 125 ml | lab Lab | product 1056",
      "Misc: Irish Moss | Fining | Boil | 5 g | 15 min",
      "Mash: Single | grain 20 C",
      "Mash step: Saccharification | Infusion | 66 C | 60 min",
      "Mash at 66 C.",
      "Sparge slowly.",
      "Taste notes:",
      "Citrus.",
  };
  EXPECT_EQ(r.lines, want);

  // The new reference entries carry the file's figures.
  const auto spelt = FindMalt("Spelt Malt");
  ASSERT_TRUE(spelt.has_value());
  EXPECT_DOUBLE_EQ(spelt->gravity, 1.036);  // 1 + 0.78 x 0.046214
  EXPECT_DOUBLE_EQ(spelt->lovibond, 2.5);
  EXPECT_TRUE(spelt->mash);
  EXPECT_FALSE(FindMalt("Corn Sugar")->mash);
  EXPECT_DOUBLE_EQ(FindReferenceHop("Cascade")->alpha, 5.5);
  EXPECT_TRUE(HopNameList().Contains("Cascade"));
  ASSERT_EQ(RecipeList().size(), 1u);
  EXPECT_NE(RecipeList()[0].find("Hopfen Pale"), std::string::npos);
}

// A recipe of one fermentable and one hop, with the recipe's inside after its NAME.
std::string OneRecipe(const std::string& name, const std::string& inside) {
  return "<RECIPE><NAME>" + name + "</NAME>" + inside + "</RECIPE>";
}

TEST_F(BeerXmlImportTest, QuantitiesTakeTheUnitThatHoldsThemAndNoneIsCapped) {
  struct Case {
    const char* name;
    std::string inside;
    std::string volume;  // "figure unit", or the beginning of the reason it was skipped
    std::string line;    // the first malt or hop line (its quantity and unit), when stored
  };
  const std::string malt = "<FERMENTABLES><FERMENTABLE><NAME>Pale 2-Row</NAME><AMOUNT>";
  const std::string malt_end = "</AMOUNT></FERMENTABLE></FERMENTABLES>";
  const std::string hop = "<HOPS><HOP><NAME>Fuggle</NAME><ALPHA>4.5</ALPHA><AMOUNT>";
  const std::string hop_end = "</AMOUNT><TIME>60</TIME></HOP></HOPS>";
  const Case cases[] = {
      {"5.5 gallons in liters", "<BATCH_SIZE>20.81976479</BATCH_SIZE>", "5.5 gallons", ""},
      {"20 liters", "<BATCH_SIZE>20</BATCH_SIZE>", "20 liters", ""},
      {"the unit shown wins",
       "<BATCH_SIZE>20.8</BATCH_SIZE><DISPLAY_BATCH_SIZE>20.8 L"
       "</DISPLAY_BATCH_SIZE>",
       "20.8 liters", ""},
      {"99.0 gallons at the limit", "<BATCH_SIZE>374.7557666</BATCH_SIZE>", "99 gallons", ""},
      {"99 gallons and a little: imperial gallons", "<BATCH_SIZE>375</BATCH_SIZE>", "82.5 imp gal",
       ""},
      {"1000 liters fit no unit", "<BATCH_SIZE>1000</BATCH_SIZE>", "its batch of 1000 l", ""},
      {"below a liter fits none", "<BATCH_SIZE>0.9</BATCH_SIZE>", "its batch of 0.9 l", ""},
      {"12 lb in kilograms", malt + "5.44310844" + malt_end, "5 gallons", " 12.00\tlb."},
      {"4.5 kg", malt + "4.5" + malt_end, "5 gallons", "  4.50\tkg."},
      {"half a kilogram in grams", malt + "0.5" + malt_end, "5 gallons", "500.00\tg."},
      {"999 kg at the limit", malt + "999" + malt_end, "5 gallons", "999.00\tkg."},
      {"999.01 kg fits no unit", malt + "999.01" + malt_end, "Pale 2-Row: 999.01 kg", ""},
      {"a 1.2345 kg hop in ounces", hop + "1.2345" + hop_end, "5 gallons", "43.55\toz."},
      {"999 oz of hops at the limit", hop + "28.32" + hop_end, "5 gallons", "998.96\toz."},
      {"1000 oz of hops fit no unit", hop + "28.35" + hop_end, "Fuggle: 28.35 kg", ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Case " + std::to_string(++n);
    const BeerXmlImportReport report = ImportBeerXml(OneRecipe(name, c.inside));
    ASSERT_TRUE(report.ok) << report.message;
    if (c.line.empty() && !isdigit(static_cast<unsigned char>(c.volume[0]))) {
      ASSERT_EQ(report.skipped.size(), 1u);
      EXPECT_EQ(report.skipped[0].reason.rfind(c.volume, 0), 0u) << report.skipped[0].reason;
      continue;
    }
    ASSERT_EQ(report.imported.size(), 1u) << report.skipped[0].reason;
    const RecipeData r = Stored(name);
    EXPECT_EQ(ShortFigure(r.volume, 1) + " " + r.unit, c.volume);
    if (!c.line.empty()) {
      ASSERT_GE(r.lines.size(), 2u);
      const std::string& line = r.lines[1] == "//HOPS" ? r.lines[2] : r.lines[1];
      EXPECT_EQ(line.substr(0, c.line.size()), c.line);
    }
  }
}

TEST_F(BeerXmlImportTest, EfficiencyAndGravitiesRoundAtTheFieldsLimits) {
  struct Case {
    const char* name;
    std::string inside;
    int32_t efficiency;
    double sg;
    double fg;
    bool efficiency_line;  // the notes keep the file's efficiency
  };
  const Case cases[] = {
      {"efficiency below one half: the formulator's 75", "<EFFICIENCY>0.49</EFFICIENCY>", 75, 1.050,
       1.013, true},
      {"one half rounds to 1", "<EFFICIENCY>0.5</EFFICIENCY>", 1, 1.050, 1.013, true},
      {"72.49 rounds down", "<EFFICIENCY>72.49</EFFICIENCY>", 72, 1.050, 1.013, true},
      {"72.5 rounds up", "<EFFICIENCY>72.5</EFFICIENCY>", 73, 1.050, 1.013, true},
      {"100 is the most", "<EFFICIENCY>100</EFFICIENCY>", 100, 1.050, 1.013, false},
      {"100.5 is kept in the notes", "<EFFICIENCY>100.5</EFFICIENCY>", 100, 1.050, 1.013, true},
      {"an OG of four decimals rounds half away", "<OG>1.0485</OG><FG>1.0105</FG>", 75, 1.049,
       1.011, false},
      {"1.999 is the highest gravity", "<OG>1.9994</OG>", 75, 1.999, 1.25, false},
      {"an FG above the OG is estimated", "<OG>1.040</OG><FG>1.041</FG>", 75, 1.040, 1.010, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Case " + std::to_string(++n);
    std::string inside = c.inside;
    if (inside.find("<OG>") == std::string::npos) inside += "<OG>1.050</OG>";
    ASSERT_EQ(ImportBeerXml(OneRecipe(name, inside)).imported.size(), 1u);
    const RecipeData r = Stored(name);
    EXPECT_EQ(r.efficiency, c.efficiency);
    EXPECT_NEAR(r.sg, c.sg, 1e-9);
    EXPECT_NEAR(r.fg, c.fg, 1e-9);
    const bool line = std::find_if(r.lines.begin(), r.lines.end(), [](const std::string& l) {
                        return l.rfind("Efficiency: ", 0) == 0;
                      }) != r.lines.end();
    EXPECT_EQ(line, c.efficiency_line);
  }
  // A gravity of 2.000 the fields do not take: the malt lines' estimate (none: 1.000).
  ASSERT_EQ(ImportBeerXml(OneRecipe("Too heavy", "<OG>1.9995</OG>")).imported.size(), 1u);
  EXPECT_DOUBLE_EQ(Stored("Too heavy").sg, 1.0);
}

TEST_F(BeerXmlImportTest, NotesLongerThanARecipeHoldsAreCutNotTheRecipe) {
  std::string notes;
  for (int i = 0; i < 1500; ++i) notes += "Line " + std::to_string(i) + "\n";
  const BeerXmlImportReport report =
      ImportBeerXml("<RECIPE><NAME>Chatty</NAME><NOTES>" + notes + "</NOTES></RECIPE>");
  ASSERT_EQ(report.imported.size(), 1u);
  const RecipeData r = Stored("Chatty");
  EXPECT_EQ(r.lines.size(), static_cast<size_t>(kMemoMaxLines));
  EXPECT_EQ(r.lines[3], "Line 0");
  EXPECT_EQ(r.lines.back(), "(The rest of the notes did not fit.)");
}

TEST_F(BeerXmlImportTest, SameNamesAreSkippedOthersOfATakenKeyRenamedAndTheSummarySaysSo) {
  AddRecipe(1, "Hopfen Pale", "Porter");
  const BeerXmlImportReport again = ImportBeerXml(kPaleAle);
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(again.imported.empty());
  EXPECT_EQ(ImportSummary(again),
            (std::vector<std::string>{"Skipped: Hopfen Pale (a recipe of that name is stored)",
                                      "0 recipes imported, 1 skipped."}));
  EXPECT_FALSE(FindMalt("Spelt Malt").has_value());  // nothing of a skipped recipe is added

  // Brewtarget's two bitters share their first 25 characters: the second gets a name of its own;
  // a recipe twice in one file is stored once.
  const BeerXmlImportReport bitters = ImportBeerXml(
      "<RECIPES><RECIPE><NAME>Bt: Extra Special Bitter - Extract</NAME></RECIPE>"
      "<RECIPE><NAME>Bt: Extra Special Bitter</NAME></RECIPE>"
      "<RECIPE><NAME>Bt: Extra Special Bitter - Extract</NAME></RECIPE></RECIPES>");
  EXPECT_EQ(ImportSummary(bitters),
            (std::vector<std::string>{
                "Imported: Bt: Extra Special Bitter - Extract",
                "Renamed: Bt: Extra Special Bitter -> Bt: Extra Special (2) Bitter",
                "Skipped: Bt: Extra Special Bitter - Extract (a recipe of that name is stored)",
                "2 recipes imported, 1 skipped."}));
  EXPECT_EQ(ImportSummary(bitters, 1),
            (std::vector<std::string>{"Imported: Bt: Extra Special Bitter - Extract",
                                      "... and 2 more.", "2 recipes imported, 1 skipped."}));
  EXPECT_EQ(Stored("Bt: Extra Special (2) Bitter").name, "Bt: Extra Special (2) Bitter");

  Select(kRecipeArea);
  const int32_t recipes = LiveCount(kRecipeArea);
  const BeerXmlImportReport refused = ImportBeerXml("Hopfen Pale, 20 liters");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(ImportSummary(refused)[1], "Nothing was imported.");
  EXPECT_EQ(LiveCount(kRecipeArea), recipes);
}

TEST_F(BeerXmlImportTest, ReferenceListsKeepTheirFiguresTheRecipeTheFilesAndTheSummaryTells) {
  const std::optional<MaltEntry> before = FindMalt("Chocolate Malt");
  ASSERT_TRUE(before.has_value());
  const BeerXmlImportReport report = ImportBeerXml(
      OneRecipe("Dark",
                "<BATCH_SIZE>18.92706</BATCH_SIZE><FERMENTABLES><FERMENTABLE><NAME>Chocolate Malt"
                "</NAME><TYPE>Grain</TYPE><AMOUNT>0.45359237</AMOUNT><YIELD>60</YIELD><COLOR>410"
                "</COLOR></FERMENTABLE></FERMENTABLES>"));
  ASSERT_EQ(report.imported.size(), 1u);
  ASSERT_EQ(report.disagreements.size(), 1u);
  EXPECT_EQ(report.disagreements[0].rfind(
                "Chocolate Malt: the malt list has " + FixedPoint(before->gravity, 3), 0),
            0u)
      << report.disagreements[0];
  EXPECT_NE(report.disagreements[0].find("the file 1.028 and 410 L"), std::string::npos)
      << report.disagreements[0];
  const std::optional<MaltEntry> after = FindMalt("Chocolate Malt");
  EXPECT_EQ(after->gravity, before->gravity);
  EXPECT_EQ(after->lovibond, before->lovibond);
  EXPECT_EQ(after->mash, before->mash);
  const BeerXmlRecipe out = BeerXmlOfRecipe(Stored("Dark"));
  ASSERT_EQ(out.fermentables.size(), 1u);
  EXPECT_DOUBLE_EQ(out.fermentables[0].color_lovibond, 410);
  EXPECT_DOUBLE_EQ(out.fermentables[0].yield_percent, 60);
  EXPECT_EQ(out.fermentables[0].type, "Grain");
  EXPECT_NEAR(out.fermentables[0].amount_kg, 0.45359237, 1e-9);  // 1.00 lb.
}

// The records of a file against those of our export of it: what a trip through the program
// must keep.
void ExpectSameRecipe(const BeerXmlRecipe& in, const BeerXmlRecipe& out) {
  SCOPED_TRACE(in.name);
  EXPECT_EQ(out.name, in.name);
  EXPECT_EQ(out.type, in.type);
  EXPECT_EQ(out.brewer, in.brewer);
  EXPECT_NEAR(out.batch_liters, in.batch_liters, 0.05);
  EXPECT_NEAR(out.boil_liters, in.boil_liters, 0.001);
  EXPECT_DOUBLE_EQ(out.boil_minutes, in.boil_minutes);
  EXPECT_DOUBLE_EQ(out.efficiency_percent, in.efficiency_percent);
  EXPECT_EQ(out.style.name, in.style.name);
  EXPECT_EQ(out.style.category, in.style.category);
  EXPECT_EQ(out.style.category_number, in.style.category_number);
  EXPECT_EQ(out.style.style_letter, in.style.style_letter);
  EXPECT_EQ(out.style.guide, in.style.guide);
  EXPECT_DOUBLE_EQ(out.style.og_max, in.style.og_max);
  EXPECT_DOUBLE_EQ(out.style.color_min, in.style.color_min);
  ASSERT_EQ(out.fermentables.size(), in.fermentables.size());
  for (size_t i = 0; i < in.fermentables.size(); ++i) {
    const BeerXmlFermentable& a = in.fermentables[i];
    const BeerXmlFermentable& b = out.fermentables[i];
    SCOPED_TRACE(a.name);
    EXPECT_EQ(b.name, a.name);
    EXPECT_EQ(b.type, a.type);
    // Two decimals of the unit that holds it: at most 5 g off, and exact for pounds and ounces.
    EXPECT_NEAR(b.amount_kg, a.amount_kg, 0.005);
    EXPECT_DOUBLE_EQ(b.yield_percent, a.yield_percent);
    EXPECT_DOUBLE_EQ(b.color_lovibond, a.color_lovibond);
    EXPECT_EQ(
        b.is_mashed.value_or(true),
        a.is_mashed.value_or(a.type != "Sugar" && a.type.find("Extract") == std::string::npos));
  }
  ASSERT_EQ(out.hops.size(), in.hops.size());
  for (const BeerXmlHop& a : in.hops) {
    SCOPED_TRACE(a.name);
    const auto b = std::find_if(out.hops.begin(), out.hops.end(), [&a](const BeerXmlHop& h) {
      return h.name == a.name && h.use == a.use && h.time_minutes == a.time_minutes;
    });
    ASSERT_NE(b, out.hops.end());
    EXPECT_EQ(b->form, a.form);
    EXPECT_NEAR(b->amount_kg, a.amount_kg, 0.000005);
    EXPECT_DOUBLE_EQ(b->alpha_percent, a.alpha_percent);
  }
  ASSERT_EQ(out.yeasts.size(), in.yeasts.size());
  for (size_t i = 0; i < in.yeasts.size(); ++i) {
    EXPECT_EQ(out.yeasts[i].name, in.yeasts[i].name);
    EXPECT_EQ(out.yeasts[i].type, in.yeasts[i].type);
    EXPECT_EQ(out.yeasts[i].form, in.yeasts[i].form);
    EXPECT_NEAR(out.yeasts[i].amount, in.yeasts[i].amount, 1e-6);
    EXPECT_EQ(out.yeasts[i].laboratory, in.yeasts[i].laboratory);
    EXPECT_EQ(out.yeasts[i].product_id, in.yeasts[i].product_id);
    EXPECT_EQ(Given(out.yeasts[i].attenuation_percent), Given(in.yeasts[i].attenuation_percent));
    if (Given(in.yeasts[i].attenuation_percent)) {
      EXPECT_DOUBLE_EQ(out.yeasts[i].attenuation_percent, in.yeasts[i].attenuation_percent);
    }
  }
  ASSERT_EQ(out.miscs.size(), in.miscs.size());
  for (size_t i = 0; i < in.miscs.size(); ++i) {
    EXPECT_EQ(out.miscs[i].name, in.miscs[i].name);
    EXPECT_EQ(out.miscs[i].use, in.miscs[i].use);
    EXPECT_NEAR(out.miscs[i].amount, in.miscs[i].amount, 1e-6);
  }
  ASSERT_EQ(out.mash.has_value(), in.mash.has_value());
  if (in.mash) {
    ASSERT_EQ(out.mash->steps.size(), in.mash->steps.size());
    for (size_t i = 0; i < in.mash->steps.size(); ++i) {
      EXPECT_EQ(out.mash->steps[i].name, in.mash->steps[i].name);
      EXPECT_EQ(out.mash->steps[i].type, in.mash->steps[i].type);
      EXPECT_NEAR(out.mash->steps[i].temperature_c, in.mash->steps[i].temperature_c, 1e-4);
      EXPECT_DOUBLE_EQ(out.mash->steps[i].time_minutes, in.mash->steps[i].time_minutes);
    }
  }
  EXPECT_EQ(out.notes, in.notes);
  EXPECT_EQ(out.taste_notes, in.taste_notes);
}

TEST_F(BeerXmlImportTest, AnExportOfOtherProgramsRecipesGivesBackEveryRecord) {
  for (const char* fixture : {"brewtarget-samples.xml", "handmade-shapes.xml"}) {
    SCOPED_TRACE(fixture);
    const BeerXmlReadResult in = ReadBeerXml(Fixture(fixture));
    ASSERT_TRUE(in.ok) << in.message;
    const BeerXmlImportReport report = ImportBeerXml(Fixture(fixture));
    ASSERT_EQ(report.imported.size(), in.recipes.size());
    for (size_t i = 0; i < in.recipes.size(); ++i) {
      // A renamed recipe goes out under the file's name again.
      ExpectSameRecipe(in.recipes[i], BeerXmlOfRecipe(report.imported[i].id));
    }
  }
}

TEST_F(BeerXmlImportTest, ExportReadBackIntoAFreshDataDirectoryKeepsEveryFigureAndLine) {
  ASSERT_TRUE(ImportBeerXml(kPaleAle).ok);
  RecipeData american;  // a formulated recipe in gallons, pounds and ounces
  american.type = "F";
  american.name = "Yankee Brown";
  american.category = "American Brown Ale";
  american.volume = 5.5;
  american.unit = "gallons";
  american.age_weeks = 2;
  american.method = "Extract";
  american.sg = 1.055;
  american.fg = 1.014;
  american.efficiency = 70;
  american.lines = FormulationMemoLines(
      FormulationMemo{{FormulatedMaltLine(6, "lb.", "Light Dry Extract"),
                       FormulatedMaltLine(8, "oz.", "Chocolate Malt")},
                      {FormulatedHopLine(1.25, "oz.", "Northern Brewer", 8.5, 60),
                       FormulatedHopLine(0.5, "oz.", "Cascade", 5.5, 5)},
                      std::nullopt});
  ASSERT_EQ(StoreRecipe(&american).status, StoreOutcome::Status::kStored);
  RecipeData text;  // a free-text recipe
  text.name = "Grandad's Bitter";
  text.category = "Special Bitter";
  text.volume = 5;
  text.unit = "imp gal";
  text.age_weeks = 4;
  text.method = "Partial Mash";
  text.sg = 1.042;
  text.fg = 1.010;
  text.lines = {"Grandad's Bitter",  "",           "6 lb pale malt", "\tmash 90 minutes at 150 F",
                "Fuggle & Goldings", "//HOPS late"};
  ASSERT_EQ(StoreRecipe(&text).status, StoreOutcome::Status::kStored);
  const RecipeData before_pale = Stored("Hopfen Pale");
  const RecipeData before_american = Stored("Yankee Brown");

  const std::string document = ExportedDocument("export.xml", 3);

  FreshDataDirectory();
  const BeerXmlImportReport report = ImportBeerXml(document);
  ASSERT_TRUE(report.ok) << report.message;
  ASSERT_EQ(report.imported.size(), 3u);
  // The fresh lists lack the malts and the hops the recipes brought along.
  EXPECT_EQ(report.added_malts, (std::vector<std::string>{"Spelt Malt", "Corn Sugar"}));
  EXPECT_EQ(report.added_hops, (std::vector<std::string>{"Cascade", "Northern Brewer"}));

  // The formulated recipes come back with their figures and lines; their notes gain the lines of
  // what the file told besides (the boil, the style's ranges), and keep all they had.
  for (const RecipeData* before : {&before_pale, &before_american}) {
    SCOPED_TRACE(before->name);
    RecipeData after = Stored(before->name);
    const FormulationMemo memo = ReadFormulationMemo(after.lines);
    const FormulationMemo before_memo = ReadFormulationMemo(before->lines);
    EXPECT_EQ(memo.malt_lines, before_memo.malt_lines);
    EXPECT_EQ(memo.hop_lines, before_memo.hop_lines);
    std::vector<std::string> notes, before_notes;
    const BeerXmlExtras extras = ReadBeerXmlExtras(NotesLines(memo.notes.value_or("")), &notes);
    const BeerXmlExtras before_extras =
        ReadBeerXmlExtras(NotesLines(before_memo.notes.value_or("")), &before_notes);
    EXPECT_EQ(notes, before_notes);
    EXPECT_EQ(extras.fermentables.size(), before_memo.malt_lines.size());
    EXPECT_EQ(extras.yeasts.size(), before_extras.yeasts.size());
    after.lines = before->lines;
    after.id = before->id;
    EXPECT_EQ(after, *before);
  }
  // A free-text recipe comes back formulated, with its figures and its whole text as the notes.
  const RecipeData bitter = Stored("Grandad's Bitter");
  EXPECT_EQ(bitter.type, "F");
  EXPECT_EQ(bitter.category, text.category);
  EXPECT_DOUBLE_EQ(bitter.volume, 5);
  EXPECT_EQ(bitter.unit, "imp gal");
  EXPECT_EQ(bitter.age_weeks, 4);
  EXPECT_EQ(bitter.method, "Partial Mash");
  EXPECT_DOUBLE_EQ(bitter.sg, 1.042);
  EXPECT_DOUBLE_EQ(bitter.fg, 1.010);
  const FormulationMemo bitter_memo = ReadFormulationMemo(bitter.lines);
  std::vector<std::string> others;
  ReadBeerXmlExtras(NotesLines(*bitter_memo.notes), &others);
  std::vector<std::string> want = text.lines;
  // A notes line that looks like a marker is kept as text, behind a blank.
  want.back() = " //HOPS late";
  EXPECT_EQ(others, want);
  EXPECT_DOUBLE_EQ(FindMalt("Spelt Malt")->gravity, 1.036);
}

// The export's colour is in SRM, as BeerXML has it, by the colour method whatever the scale shown;
// its bitterness by the bitterness method, named in IBU_METHOD unless it is the utilization
// table.
TEST_F(BeerXmlImportTest, ExportFiguresFollowTheChosenMethods) {
  RecipeData brown;
  brown.type = "F";
  brown.name = "Yankee Brown";
  brown.volume = 5.5;
  brown.unit = "gallons";
  brown.efficiency = 70;
  brown.lines = FormulationMemoLines(
      FormulationMemo{{FormulatedMaltLine(6, "lb.", "Light Dry Extract"),
                       FormulatedMaltLine(8, "oz.", "Chocolate Malt")},
                      {FormulatedHopLine(1.25, "oz.", "Northern Brewer", 8.5, 60)},
                      std::nullopt});
  ASSERT_EQ(StoreRecipe(&brown).status, StoreOutcome::Status::kStored);
  const auto element = [](const std::string& document, const std::string& name) {
    const size_t from = document.find("<" + name + ">");
    if (from == std::string::npos) return std::string("(none)");
    const size_t start = from + name.size() + 2;
    return document.substr(start, document.find("</" + name + ">") - start);
  };
  const std::string table = ExportedDocument("table.xml", 1);
  EXPECT_EQ(element(table, "IBU_METHOD"), "(none)");
  const std::string sum_color = element(table, "EST_COLOR");
  ASSERT_EQ(sum_color.substr(sum_color.size() - 4), " SRM");
  const double mcu = ReadBeerXmlNumber(sum_color);
  ASSERT_GT(mcu, 11);

  CurrentSession().figure_methods = {IbuMethod::kRager, ColorMethod::kMorey, ColorScale::kEbc};
  const std::string rager = ExportedDocument("rager.xml", 1);
  EXPECT_EQ(element(rager, "IBU_METHOD"), "Rager");
  EXPECT_NEAR(ReadBeerXmlNumber(element(rager, "EST_COLOR")), MoreySrm(mcu), 0.06);
  EXPECT_EQ(element(rager, "EST_COLOR").substr(element(rager, "EST_COLOR").size() - 4), " SRM");
  EXPECT_GT(ReadBeerXmlNumber(element(rager, "IBU")), ReadBeerXmlNumber(element(table, "IBU")));

  CurrentSession().figure_methods = {IbuMethod::kTinseth, ColorMethod::kDaniels, ColorScale::kSrm};
  const std::string tinseth = ExportedDocument("tinseth.xml", 1);
  EXPECT_EQ(element(tinseth, "IBU_METHOD"), "Tinseth");
  EXPECT_NEAR(ReadBeerXmlNumber(element(tinseth, "EST_COLOR")), DanielsSrm(mcu), 0.06);
}

// Brewtarget's figures for the same recipes by the same methods (testdata/brewtarget): the
// formulator's gravity, bitterness and colour of the imported recipes agree with them.
TEST_F(BeerXmlImportTest, FiguresAgreeWithBrewtargetsByTheSameMethods) {
  const std::string fixture = std::string(DIDUV_TESTDATA) + "/brewtarget/";
  const BeerXmlImportReport report =
      ImportBeerXml(testing::ReadBytes(fixture + "figures-recipes.xml"));
  ASSERT_TRUE(report.ok) << report.message;
  ASSERT_EQ(report.imported.size(), 3u);
  const MaltLookup malts = [](const std::string& key) -> std::optional<MaltInfo> {
    const std::optional<MaltEntry> malt = FindMalt(key);
    if (!malt) return std::nullopt;
    return MaltInfo{malt->gravity, malt->lovibond, malt->mash};
  };
  std::istringstream lines(testing::ReadBytes(fixture + "figures.txt"));
  int rows = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    SCOPED_TRACE(line);
    ++rows;
    const std::string name = TabField(line, 1);
    const std::optional<IbuMethod> ibu = IbuMethodOfKey(TabField(line, 2));
    const std::optional<ColorMethod> color = ColorMethodOfKey(TabField(line, 3));
    ASSERT_TRUE(ibu && color);
    const RecipeData recipe = Stored(name);
    const BeerXmlFigures ours =
        FormulatedFigures(recipe, ReadFormulationMemo(recipe.lines), malts, IbuPreferences{},
                          FigureMethods{*ibu, *color, ColorScale::kSrm});
    EXPECT_NEAR(ours.og, ValReal(TabField(line, 4)), 0.0015);
    EXPECT_NEAR(ours.ibu, ValReal(TabField(line, 5)), 0.5);
    EXPECT_NEAR(ours.srm, ValReal(TabField(line, 6)), 0.5);
  }
  EXPECT_EQ(rows, 6);
}

TEST_F(BeerXmlImportTest, ExportWritesEveryRecipeOfASharedName) {
  for (const char* category : {"Northern English Brown", "Special Bitter"}) {
    RecipeData r;
    r.name = "House Ale";
    r.category = category;
    r.volume = 5;
    r.unit = "gallons";
    r.lines = {"text"};
    ASSERT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
  }
  const std::string document = ExportedDocument("shared.xml", 2);
  EXPECT_NE(document.find("Northern English Brown"), std::string::npos);
  EXPECT_NE(document.find("Special Bitter"), std::string::npos);
}

TEST_F(BeerXmlImportTest, CommandLineTellsWhatItDidOrWhyNot) {
  const std::string file = File("pale.xml");
  std::ofstream(file, std::ios::binary) << kPaleAle;
  std::ostringstream out, err;
  EXPECT_EQ(RunBeerXmlImport(file, out, err), 0);
  EXPECT_EQ(out.str(),
            "Imported: Hopfen Pale\n1 recipe imported, 0 skipped.\n"
            "Added to the malt list: Spelt Malt, Corn Sugar\nAdded to the hop list: Cascade\n"
            "Pale Ale Malt: the malt list has 1.038 and 3 L, the file 1.037 and 3 L (the recipe "
            "keeps the file's)\n");
  EXPECT_EQ(err.str(), "");

  std::ostringstream out2, err2;
  EXPECT_EQ(RunBeerXmlImport(File("missing.xml"), out2, err2), 1);
  EXPECT_EQ(out2.str(), "");
  EXPECT_NE(err2.str().find("The file cannot be read"), std::string::npos) << err2.str();
  EXPECT_NE(err2.str().find("Nothing was imported."), std::string::npos);
}

// Files that would take memory or time without end are refused at once with one message.
TEST_F(BeerXmlImportTest, DevicesPipesAndHugeFilesAreRefusedWithoutBeingRead) {
  const std::string fifo = File("pipe.xml");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string sparse = File("sparse.xml");
  std::filesystem::resize_file((std::ofstream(sparse), sparse), 4ull << 30);
  const std::string at_limit = File("limit.xml");
  {
    std::ofstream out(at_limit, std::ios::binary);
    std::string file(kPaleAle);
    out << file << std::string(kMaxBeerXmlBytes - file.size(), ' ');
  }
  const std::string past_limit = File("past.xml");
  std::filesystem::copy_file(at_limit, past_limit);
  std::ofstream(past_limit, std::ios::app) << ' ';
  struct Case {
    const char* name;
    std::string path;
    std::string message;  // its beginning; empty: imported
  } cases[] = {
      {"/dev/zero", "/dev/zero", "The file cannot be read: Not a regular file"},
      {"a pipe nobody writes to", fifo, "The file cannot be read: Not a regular file"},
      {"a folder", dir(), "The file cannot be read: Is a directory"},
      {"a sparse file of 4 GiB", sparse, "The file is larger than 32 MB"},
      {"a file of 32 MiB", at_limit, ""},
      {"one byte more", past_limit, "The file is larger than 32 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BeerXmlImportReport report = ImportBeerXmlFile(c.path);
    if (c.message.empty()) {
      EXPECT_TRUE(report.ok) << report.message;
    } else {
      EXPECT_FALSE(report.ok);
      EXPECT_EQ(report.message.rfind(c.message, 0), 0u) << report.message;
    }
  }
}

// A file of n recipes "Recipe 1" ... each of its own category, with a malt and a hop of its own
// that the lists lack, a second hop they share, and a malt the first adds to the malt list, whose
// figures the second and every other one after it contradicts.
std::string NumberedRecipes(int n) {
  std::string xml = "<RECIPES>";
  for (int i = 1; i <= n; ++i) {
    const std::string k = std::to_string(i);
    xml += "<RECIPE><NAME>Recipe " + k + "</NAME><VERSION>1</VERSION><TYPE>All Grain</TYPE>" +
           "<STYLE><NAME>Style " + k + "</NAME><VERSION>1</VERSION></STYLE>" +
           "<BATCH_SIZE>20</BATCH_SIZE><EFFICIENCY>75</EFFICIENCY><FERMENTABLES>" +
           "<FERMENTABLE><NAME>Malt " + k + "</NAME><VERSION>1</VERSION><TYPE>Grain</TYPE>" +
           "<AMOUNT>4.5</AMOUNT><YIELD>80</YIELD><COLOR>3</COLOR></FERMENTABLE>" +
           "<FERMENTABLE><NAME>Pale Ale Malt</NAME><VERSION>1</VERSION><TYPE>Grain</TYPE>" +
           "<AMOUNT>1</AMOUNT><YIELD>" + (i % 2 == 0 ? "70" : "80") +
           "</YIELD><COLOR>3</COLOR></FERMENTABLE></FERMENTABLES>" + "<HOPS><HOP><NAME>Hop " + k +
           "</NAME><VERSION>1</VERSION><ALPHA>5</ALPHA>" +
           "<AMOUNT>0.02</AMOUNT><USE>Boil</USE><TIME>60</TIME></HOP>" +
           "<HOP><NAME>Shared Hop</NAME><VERSION>1</VERSION><ALPHA>5</ALPHA><AMOUNT>0.02</AMOUNT>" +
           "<USE>Boil</USE><TIME>10</TIME></HOP></HOPS><NOTES>Notes of recipe " + k +
           "</NOTES></RECIPE>";
  }
  return xml + "</RECIPES>";
}

// For every size of free space from none to enough: the import stores a first run of the file's
// recipes (more than one batch of them), reports exactly those with the malts and hops the lists
// took, names the first recipe it could not store with the reason, and leaves neither the tables
// nor the lists with anything of the others.
TEST(BeerXmlFullDiskTest, AFullDiskStoresWhatItReportsAndKeepsNothingOfTheRest) {
  constexpr char kData[] = "/data/";
  constexpr int kRecipes = 620;
  const std::string file = NumberedRecipes(kRecipes);
  std::vector<std::string> reports;
  const auto start = [&](FileSystem* fs) {
    testing::ResetProgramState();
    InitEngine(fs);
    SetErrorReporter([&reports](const ErrorReport& r) { reports.push_back(r.message); });
    SetDataDirectory(kData);
    ASSERT_TRUE(OpenDatabase().ok);
  };
  // The recipes stored, in ID order (the import gives them IDs from 1 on).
  const auto stored = [] {
    std::vector<std::string> names;
    RecipeData r;
    for (int32_t id = 1; LoadRecipe(id, &r); ++id) names.push_back(r.name);
    return names;
  };
  std::map<std::string, std::string> fresh;
  {
    MemoryFileSystem fs;
    start(&fs);
    CloseAllAreas();
    fresh = fs.FilesIn(kData);
  }
  int runs = 0;
  for (uint64_t space = 0;; space += 64 * 1024, ++runs) {
    SCOPED_TRACE("free space " + std::to_string(space));
    FaultFileSystem fs;
    for (const auto& [path, bytes] : fresh) fs.memory()->SetContents(path, bytes);
    start(&fs);
    reports.clear();
    fs.SetDiskSpace(space);
    const BeerXmlImportReport report = ImportBeerXml(file);
    ASSERT_TRUE(report.ok) << report.message;
    EXPECT_TRUE(reports.empty()) << "the import tells its failure itself: " << reports.front();

    // What it says is what the tables hold: a first run of the file, and only its hops.
    const std::vector<std::string> names = stored();
    EXPECT_EQ(names, Names(report));
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(names[i], "Recipe " + std::to_string(i + 1));
    EXPECT_EQ(CategoryList().size(), names.size());
    // Every recipe stored finds its malt and hops in the lists; the lists name only what the
    // tables hold.
    for (size_t i = 1; i <= names.size(); ++i) {
      const std::string k = std::to_string(i);
      EXPECT_TRUE(FindMalt("Malt " + k) && FindReferenceHop("Hop " + k)) << k;
    }
    for (const std::string& hop : report.added_hops) EXPECT_TRUE(FindReferenceHop(hop)) << hop;
    for (const std::string& hop : HopNameList()) EXPECT_TRUE(FindReferenceHop(hop)) << hop;
    for (const std::string& malt : report.added_malts) EXPECT_TRUE(FindMalt(malt)) << malt;
    EXPECT_GE(report.added_malts.size(), names.size());
    // Where the file and the malt list disagree is told of the recipes stored only.
    EXPECT_EQ(report.disagreements.size(), names.size() >= 2 ? 1u : 0u);
    const std::string first_lost = "Recipe " + std::to_string(names.size() + 1);
    for (int area : {kRecipeArea, kHopArea, kMaltArea}) {
      Select(area);
      EXPECT_TRUE(testing::TableFilesAsTheirHeadersSay()) << area;
    }
    if (report.failure.empty()) {
      EXPECT_EQ(names.size(), static_cast<size_t>(kRecipes));
      break;
    }
    const std::string told = "The recipe " + first_lost + " could not be stored: Disk ";
    EXPECT_EQ(report.failure.substr(0, told.size()), told) << report.failure;
    const std::vector<std::string> summary = ImportSummary(report);
    EXPECT_NE(std::find(summary.begin(), summary.end(), report.failure), summary.end());

    // The next start finds the same.
    fs.ClearFaults();
    CloseAllAreas();
    start(&fs);
    EXPECT_EQ(stored(), names);
    if (HasFailure()) break;
  }
  EXPECT_GT(runs, 3);
  CloseAllAreas();
  SetErrorReporter(nullptr);
  testing::ResetProgramState();
}

// A power cut right after the import returns: the next start finds every recipe the import
// reported, with its text, and the malts and hops it added.
TEST(BeerXmlPowerCutTest, EveryRecipeReportedIsThereAfterACutRightAfterTheImport) {
  constexpr char kData[] = "/data/";
  testing::ResetProgramState();
  FaultFileSystem fs;
  for (const char* seed : {"ZYMSMALT.SDF", "ZYMSAHA.SDF"}) {
    fs.memory()->SetContents(
        kData + std::string(seed),
        testing::ReadBytes(std::string(DIDUV_SOURCE_DIR) + "/resources/" + seed));
  }
  InitEngine(&fs);
  SetErrorReporter([](const ErrorReport& r) { ADD_FAILURE() << r.message; });
  SetDataDirectory(kData);
  ASSERT_TRUE(OpenDatabase().ok);
  // What the start wrote is on disk before the import begins.
  fs.DropUnsyncedData();
  const BeerXmlImportReport report = ImportBeerXml(Fixture("brewtarget-samples.xml"));
  ASSERT_EQ(report.imported.size(), 8u);
  std::vector<RecipeData> reported;
  for (const auto& r : report.imported) {
    RecipeData data;
    ASSERT_TRUE(LoadRecipe(r.id, &data));
    reported.push_back(data);
  }
  fs.DropUnsyncedData();
  InitEngine(&fs);  // the program is gone: nothing more is written
  SetDataDirectory(kData);
  RecipeList().Clear();
  ASSERT_TRUE(OpenDatabase().ok);
  for (const RecipeData& want : reported) {
    SCOPED_TRACE(want.name);
    FoundRecipe found;
    ASSERT_TRUE(FindRecipeByName(want.name, &found));
    RecipeData got;
    ASSERT_TRUE(LoadRecipe(found.id, &got));
    EXPECT_EQ(got, want);
  }
  for (const std::string& malt : report.added_malts) EXPECT_TRUE(FindMalt(malt)) << malt;
  for (const std::string& hop : report.added_hops) EXPECT_TRUE(FindReferenceHop(hop)) << hop;
  CloseDatabases();
  SetErrorReporter(nullptr);
  testing::ResetProgramState();
}

}  // namespace
}  // namespace diduv
