// BeerXML import and export on real tables: a file's recipe becomes a formulated recipe whose
// lines the formulator reads, missing malts and hops join the reference lists, recipes already
// stored are skipped, gravities are estimated as the formulator does when the file has none,
// hostile figures are held to what the fields take, and an export read back into a fresh data
// directory gives every figure and line again.
#include "interchange/beerxml_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "brewing/formulation_memo.h"
#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/settings.h"
#include "storage/engine.h"
#include "storage/memo.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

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

class BeerXmlImportTest : public testing::DatabaseTest {
 protected:
  BeerXmlImportTest() {
    CopySeedFiles();
    Open();
  }

  // The stored recipe called name.
  RecipeData Stored(const std::string& name) {
    if (RecipeList().empty()) BuildRecipeList();
    for (int32_t id = 1; id < 100; ++id) {
      RecipeData r;
      if (LoadRecipe(id, &r) && r.name == name) return r;
    }
    ADD_FAILURE() << "no recipe " << name;
    return RecipeData();
  }

  // Exports every recipe to the file name of the data directory: its text, after checking the
  // command line's report of count recipes.
  std::string ExportedDocument(const std::string& name, int count) {
    const std::string file = File(name);
    std::ostringstream out, err;
    EXPECT_EQ(RunBeerXmlExport(file, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), "Exported " + std::to_string(count) + " recipes to " + file + ".\n");
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }

  // Removes every table of the data directory and opens it again from the seed files.
  void FreshDataDirectory() {
    Close();
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".DBF" || ext == ".DBT" || ext == ".IND") std::filesystem::remove(entry.path());
    }
    RecipeList().Clear();
    HopNameList().Clear();
    Open();
  }
};

TEST_F(BeerXmlImportTest, RecipeBecomesAFormulatedRecipeTheFormulatorReads) {
  const BeerXmlImportReport report = ImportBeerXml(kPaleAle);
  ASSERT_TRUE(report.ok) << report.message;
  EXPECT_EQ(report.imported, std::vector<std::string>{"Hopfen Pale"});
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
      "  4.50\tkg.\tPale Ale Malt            ",
      "350.00\tg.\tCrystal 40L              ",
      "  1.00\tkg.\tSpelt Malt               ",
      "200.00\tg.\tCorn Sugar               ",
      "//HOPS",
      "28.00\tg.\tCascade        \t 5.5%\t60 min",
      "//NOTES",
      "Mash at 66 C.",
      "Sparge slowly.",
      "Taste notes:",
      "Citrus.",
      "Yeast: American Ale (Lab 1056), Ale Liquid, 125.0 ml",
      "Misc: Irish Moss, 5.0 g, Boil, 15 min",
      "Dry hop: 30.00 g. Cascade, 5.5%, 3.0 days",
      "Mash step: Saccharification, Infusion, 66.0 C, 60 min",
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

TEST_F(BeerXmlImportTest, MissingFiguresAreTheFormulatorsAndHostileOnesAreHeldToTheFields) {
  struct Case {
    const char* name;
    std::string recipe;  // the inside of RECIPE, after its NAME
    double volume;
    std::string unit;
    int32_t efficiency;
    double sg;
    double fg;
    std::string first_line;  // after //MALT
  };
  const Case cases[] = {
      {"no gravities: 8 lb of Pale 2-Row in 5 gallons at 75 %",
       "<BATCH_SIZE>18.925</BATCH_SIZE><DISPLAY_BATCH_SIZE>5.0 gal</DISPLAY_BATCH_SIZE>"
       "<FERMENTABLES><FERMENTABLE><NAME>Pale 2-Row</NAME><AMOUNT>3.6364</AMOUNT>"
       "<DISPLAY_AMOUNT>8.00 lb</DISPLAY_AMOUNT></FERMENTABLE></FERMENTABLES>",
       5.0, "gallons", 75, 1.044, 1.011, "  8.00\tlb.\tPale 2-Row               "},
      {"batch above 99 liters becomes gallons", "<BATCH_SIZE>120</BATCH_SIZE><OG>1.050</OG>", 31.7,
       "gallons", 75, 1.050, 1.013, "//HOPS"},
      {"no batch at all", "<OG>1.050</OG><FG>1.010</FG><EFFICIENCY>65,0</EFFICIENCY>", 5.0,
       "gallons", 65, 1.050, 1.010, "//HOPS"},
      {"efficiency 0 of an extract recipe", "<OG>1.050</OG><EFFICIENCY>0</EFFICIENCY>", 5.0,
       "gallons", 75, 1.050, 1.013, "//HOPS"},
      {"huge numbers",
       "<BATCH_SIZE>1e300</BATCH_SIZE><EFFICIENCY>1e999</EFFICIENCY>"
       "<OG>99999</OG><FERMENTABLES><FERMENTABLE><NAME>Pale 2-Row</NAME>"
       "<AMOUNT>1e30</AMOUNT></FERMENTABLE></FERMENTABLES>",
       // 999 kg (2197.8 lb) of a malt of 1.037 in 99 gallons at 75 %: what the formulator shows.
       99.0, "gallons", 75, 1.616, 1.154, "999.00\tkg.\tPale 2-Row               "},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "Case " + std::to_string(++n);
    const BeerXmlImportReport report =
        ImportBeerXml("<RECIPE><NAME>" + name + "</NAME>" + c.recipe + "</RECIPE>");
    ASSERT_TRUE(report.ok) << report.message;
    ASSERT_EQ(report.imported.size(), 1u);
    const RecipeData r = Stored(name);
    EXPECT_NEAR(r.volume, c.volume, 1e-9);
    EXPECT_EQ(r.unit, c.unit);
    EXPECT_EQ(r.efficiency, c.efficiency);
    EXPECT_NEAR(r.sg, c.sg, 1e-9);
    EXPECT_NEAR(r.fg, c.fg, 1e-9);
    ASSERT_GE(r.lines.size(), 2u);
    EXPECT_EQ(r.lines[1], c.first_line);
  }
}

TEST_F(BeerXmlImportTest, NotesLongerThanARecipeHoldsAreCutNotTheRecipe) {
  std::string notes;
  for (int i = 0; i < 1500; ++i) notes += "Line " + std::to_string(i) + "\n";
  const BeerXmlImportReport report =
      ImportBeerXml("<RECIPE><NAME>Chatty</NAME><NOTES>" + notes + "</NOTES></RECIPE>");
  ASSERT_EQ(report.imported.size(), 1u) << (report.skipped.empty() ? "" : report.skipped[0]);
  const RecipeData r = Stored("Chatty");
  EXPECT_EQ(r.lines.size(), static_cast<size_t>(kMemoMaxLines));
  EXPECT_EQ(r.lines[3], "Line 0");
  EXPECT_EQ(r.lines.back(), "(The rest of the notes did not fit.)");
}

TEST_F(BeerXmlImportTest, StoredNamesAreSkippedAndAFileThatIsNoRecipeImportsNothing) {
  AddRecipe(1, "Hopfen Pale", "Porter");
  const BeerXmlImportReport again = ImportBeerXml(kPaleAle);
  ASSERT_TRUE(again.ok);
  EXPECT_TRUE(again.imported.empty());
  EXPECT_EQ(again.skipped,
            std::vector<std::string>{"Hopfen Pale: a recipe of that name is in the database"});
  EXPECT_EQ(ImportSummary(again),
            (std::vector<std::string>{"Imported 0 recipes.", "Skipped 1 recipe:",
                                      "  Hopfen Pale: a recipe of that name is in the database"}));
  EXPECT_FALSE(FindMalt("Spelt Malt").has_value());  // nothing of a skipped recipe is added

  // Two recipes of one name in a file: the second is skipped.
  const BeerXmlImportReport twice = ImportBeerXml(
      "<RECIPES><RECIPE><NAME>Twin</NAME></RECIPE><RECIPE><NAME>Twin</NAME></RECIPE></RECIPES>");
  EXPECT_EQ(twice.imported.size(), 1u);
  EXPECT_EQ(twice.skipped.size(), 1u);

  Select(kRecipeArea);
  const int32_t recipes = LiveCount(kRecipeArea);
  const BeerXmlImportReport refused = ImportBeerXml("Hopfen Pale, 20 liters");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(ImportSummary(refused)[1], "Nothing was imported.");
  EXPECT_EQ(LiveCount(kRecipeArea), recipes);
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
  // The fresh lists lack the malt and the hops the recipes brought along.
  EXPECT_EQ(report.added_malts, (std::vector<std::string>{"Spelt Malt", "Corn Sugar"}));
  EXPECT_EQ(report.added_hops, (std::vector<std::string>{"Cascade", "Northern Brewer"}));

  for (const RecipeData* before : {&before_pale, &before_american}) {
    SCOPED_TRACE(before->name);
    RecipeData after = Stored(before->name);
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
  std::vector<std::string> want = {"//MALT", "//HOPS", "//NOTES"};
  want.insert(want.end(), text.lines.begin(), text.lines.end());
  // A notes line that looks like a marker is kept as text, behind a blank.
  want.back() = " //HOPS late";
  EXPECT_EQ(bitter.lines, want);
  EXPECT_DOUBLE_EQ(FindMalt("Spelt Malt")->gravity, 1.036);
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
            "Imported 1 recipe:\n  Hopfen Pale\nAdded to the malt list: Spelt Malt, Corn Sugar\n"
            "Added to the hop list: Cascade\n");
  EXPECT_EQ(err.str(), "");

  std::ostringstream out2, err2;
  EXPECT_EQ(RunBeerXmlImport(File("missing.xml"), out2, err2), 1);
  EXPECT_EQ(out2.str(), "");
  EXPECT_NE(err2.str().find("The file cannot be read"), std::string::npos) << err2.str();
  EXPECT_NE(err2.str().find("Nothing was imported."), std::string::npos);
}

}  // namespace
}  // namespace diduv
