// The formulator's table work on real tables: a formulated recipe stored and reopened, the
// reference lookups on the seeded malt and style tables, and the alpha acid of a reference hop
// changed in place.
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

const std::string kPale = "  8.00\tlb.\tPale 2-Row               ";
const std::string kCrystal = "  0.50\tlb.\tCrystal 60               ";
const std::string kCascade = " 1.00\toz.\tCascade        \t 5.5%\t60 min";

class FormulationStoreTest : public testing::DatabaseTest {
 protected:
  FormulationStoreTest() {
    CopySeedFiles();
    Open();
  }

  static RecipeData Amber() {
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
};

TEST_F(FormulationStoreTest, AStoredFormulationReopensWithItsListsAndNotes) {
  RecipeData r = Amber();
  const StoreOutcome outcome = StoreFormulation(&r);
  ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored) << outcome.message;

  RecipeData back;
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
  ASSERT_EQ(StoreFormulation(&back).status, StoreOutcome::Status::kStored);
  EXPECT_EQ(back.id, outcome.id);
  EXPECT_FALSE(RecipeList().Contains("Amber Dream"));
  EXPECT_TRUE(RecipeList().Contains("Amber Dream II"));
}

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
