// The formulator's table work: the record of a formulation and the formulation of a record, the
// style comparison, and on real tables a formulated recipe stored and reopened, the reference
// lookups on the seeded malt and style tables and the hop selection's lines.
#include "database/formulation_store.h"

#include <gtest/gtest.h>

#include "database/lists.h"
#include "database/records.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Runs the formulator's table functions on seeded tables and the memo conversion on plain values.
// The memo tests need no fixture; the others derive from FormulationStoreTest, which copies the
// seed files and opens the tables before each test. Table checks read through the same selected
// area and order as the code under test, so a check that looks at a row directly first selects its
// area, sets the order and finds the row again.
const std::string kPale = "  8.00\tlb.\tPale 2-Row               ";
const std::string kCrystal = "  0.50\tlb.\tCrystal 60               ";
const std::string kCascade = " 1.00\toz.\tCascade        \t 5.5%\t60 min";

// The stored record of a formulated amber ale: pale malt and crystal, one Cascade addition, notes.
RecipeData Amber() {
  RecipeData r;
  r.type = "F";
  r.name = "Amber Dream";
  r.category = "American Amber Ale";
  r.method = "All Grain";
  r.volume = 5;
  r.unit = "gallons";
  r.age_weeks = 2;
  r.sg = 1.050;
  r.fg = 1.0125;
  r.efficiency = 75;
  r.lines = FormulationMemoLines({{kPale, kCrystal}, {kCascade}, "Mash at 152 F\r\n"});
  return r;
}

class FormulationStoreTest : public testing::DatabaseTest {
 protected:
  FormulationStoreTest() {
    // The files must be in place before Open, so that the tests see the seeded malts and styles.
    CopySeedFiles();
    Open();
  }
};

TEST(FormulationRecordTest, AStoredRecipeOpensAsItsFormulationAndSavesAsTheSameRecord) {
  RecipeData stored = Amber();
  stored.id = 7;
  Formulation f = FormulationOf(stored);
  EXPECT_EQ(f.recipe_id, 7);
  EXPECT_EQ(f.name, "Amber Dream");
  EXPECT_EQ(f.style_line, "American Amber Ale");
  EXPECT_EQ(f.volume, " 5.0");
  EXPECT_EQ(f.efficiency, " 75");
  EXPECT_EQ(f.malts, (LineList{{kPale, kCrystal}, 0}));
  EXPECT_EQ(f.hops, (LineList{{kCascade}, 0}));
  EXPECT_EQ(f.notes, "Mash at 152 F\r\n");
  EXPECT_EQ(f.figures.orig_grav, "");  // until recalculated

  f.figures.orig_grav = "1.050";
  const RecipeData saved = FormulationRecipe(f);
  EXPECT_EQ(saved.id, 7);
  EXPECT_EQ(saved.type, "F");
  EXPECT_EQ(saved.name, stored.name);
  EXPECT_EQ(saved.category, stored.category);
  EXPECT_EQ(saved.method, stored.method);
  EXPECT_DOUBLE_EQ(saved.volume, 5.0);
  EXPECT_EQ(saved.unit, "gallons");
  EXPECT_EQ(saved.age_weeks, 2);
  EXPECT_DOUBLE_EQ(saved.sg, 1.050);
  EXPECT_NEAR(saved.fg, 1.0125, 1e-9);  // 1 + 0.050 x 0.25
  EXPECT_EQ(saved.efficiency, 75);
  EXPECT_EQ(saved.lines, stored.lines);

  // Without a gravity there is none to estimate either.
  f.figures.orig_grav.clear();
  EXPECT_EQ(FormulationRecipe(f).fg, 0);
}

TEST(FormulationRecordTest, StyleComparisonFigures) {
  Formulation f = FormulationOf(Amber());
  f.style_line = PadRight("American Amber Ale", 25) + "\t1.044-1.056\t 4.5- 5.7";
  f.figures = {" 8.50 lbs.", "  3.2", "1.050", "17.3"};
  const StyleEntry amber{0, "American Amber Ale", 1.044, 1.056, 4.5, 5.7, 20, 40, 11, 18};

  const StyleComparison c = CompareWithStyle(f, amber);
  EXPECT_EQ(c.style_name, "American Amber Ale       ");
  const std::vector<std::string> want[] = {{"1.044", "1.050", "1.056"},
                                           {"4.5", "4.8", "5.7"},
                                           {"20", "17.3", "40"},
                                           {"11.0", "3.2", "18.0"}};
  const std::string* got[] = {c.og, c.alcohol, c.ibus, c.color};
  for (int row = 0; row < 4; ++row) {
    SCOPED_TRACE(row);
    EXPECT_EQ(std::vector<std::string>(got[row], got[row] + 3), want[row]);
  }

  // An unknown style shows no figures of its own; bitterness never set shows nothing.
  f.figures.hop_ibus.clear();
  const StyleComparison unknown = CompareWithStyle(f, std::nullopt);
  EXPECT_EQ(unknown.og[0], "");
  EXPECT_EQ(unknown.og[2], "");
  EXPECT_EQ(unknown.color[2], "");
  EXPECT_EQ(unknown.og[1], "1.050");
  EXPECT_EQ(unknown.ibus[1], "");
}

// Another method is named beside the bitterness and the colour; on the EBC scale the style's
// colours, kept in SRM, are shown in EBC beside the formulation's.
TEST(FormulationRecordTest, StyleComparisonNamesTheMethods) {
  Formulation f = FormulationOf(Amber());
  f.figures = {" 8.50 lbs.", "  6.3", "1.050", "17.3"};
  const StyleEntry amber{0, "American Amber Ale", 1.044, 1.056, 4.5, 5.7, 20, 40, 11, 18};
  const StyleComparison defaults = CompareWithStyle(f, amber);
  EXPECT_EQ(defaults.ibu_label, "IBUs");
  EXPECT_EQ(defaults.color_label, "Color (srm)");

  f.methods = {IbuMethod::kTinseth, ColorMethod::kMorey, ColorScale::kEbc};
  const StyleComparison c = CompareWithStyle(f, amber);
  EXPECT_EQ(c.ibu_label, "IBUs (Tinseth)");
  EXPECT_EQ(c.color_label, "Color (Morey EBC)");
  EXPECT_EQ(std::vector<std::string>(c.color, c.color + 3),
            (std::vector<std::string>{"21.7", "6.3", "35.5"}));
}

TEST_F(FormulationStoreTest, AStoredFormulationReopensWithItsListsAndNotes) {
  RecipeData r = Amber();
  const StoreOutcome outcome = StoreFormulation(&r);
  ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored) << outcome.message;

  RecipeData back;
  // Loading into a fresh RecipeData makes the checks below depend on what the tables hold, not on
  // what is left in r.
  ASSERT_TRUE(LoadRecipe(outcome.id, &back));
  EXPECT_EQ(back.type, "F");
  EXPECT_EQ(back.age_weeks, 2);
  EXPECT_NEAR(back.fg, 1.013, 1e-9);  // N 5.3 keeps three decimals
  EXPECT_EQ(back.efficiency, 75);
  EXPECT_EQ(ReadFormulationMemo(back.lines),
            (FormulationMemo{{kPale, kCrystal}, {kCascade}, "Mash at 152 F\r\n"}));

  // The recipe list follows; the category and method lists are the recipe window's.
  EXPECT_TRUE(RecipeList().Contains("Amber Dream"));
  EXPECT_FALSE(CategoryList().Contains("American Amber Ale"));
  EXPECT_FALSE(MethodList().Contains("All Grain"));

  // A second save replaces the same record.
  back.name = "Amber Dream II";
  // The loaded recipe carries its id, which makes this store a replacement. The old name must then
  // leave the recipe list as the new one enters it.
  ASSERT_EQ(StoreFormulation(&back).status, StoreOutcome::Status::kStored);
  EXPECT_EQ(back.id, outcome.id);
  EXPECT_FALSE(RecipeList().Contains("Amber Dream"));
  EXPECT_TRUE(RecipeList().Contains("Amber Dream II"));
}

// The counterpart of the test above: names that were in the lists before the store must survive
// the clean-up after it.
TEST_F(FormulationStoreTest, KnownCategoriesAndMethodsStayInTheirLists) {
  CategoryList().Add("American Amber Ale");
  MethodList().Add("All Grain");
  RecipeData r = Amber();
  ASSERT_EQ(StoreFormulation(&r).status, StoreOutcome::Status::kStored);
  EXPECT_TRUE(CategoryList().Contains("American Amber Ale"));
  EXPECT_TRUE(MethodList().Contains("All Grain"));
}

TEST_F(FormulationStoreTest, ReferenceListsComeFromTheSeededTables) {
  const std::vector<StyleEntry> styles = ReferenceStyles();
  ASSERT_FALSE(styles.empty());
  EXPECT_EQ(CurrentArea(), kRecipeArea);

  // The formulator looks a malt line's malt up by its key, the upper-cased name at 25.
  const std::optional<MaltEntry> pale = FindMalt(UpperText(PadRight("Pale 2-Row", 25)));
  ASSERT_TRUE(pale.has_value());
  EXPECT_DOUBLE_EQ(pale->gravity, 1.037);
  EXPECT_TRUE(pale->mash);
  EXPECT_FALSE(FindMalt(UpperText(PadRight("No Such Malt", 25))).has_value());
}

TEST_F(FormulationStoreTest, HopSelectionLinesFollowTheHopNameIndex) {
  AddHop(0, "Cascade", 0, 6.2);
  AddHop(0, "Cascade Gold", 0, 4.0);
  AddHop(3, "Cascade", 60, 5.5);  // a hop addition of log entry 3
  // The order of the HOPNAM index, which runs from the highest key down.
  const std::vector<std::string> lines = ReferenceHopLines();
  EXPECT_EQ(lines, (std::vector<std::string>{"Cascade Gold   \t 4.0", "Cascade        \t 6.2"}));
}

}  // namespace
}  // namespace diduv
