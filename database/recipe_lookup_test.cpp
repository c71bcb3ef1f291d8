// Finding the recipe a selection line names, and the template list, on real tables.
#include "database/recipe_lookup.h"

#include <gtest/gtest.h>

#include "database/lists.h"
#include "database/records.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Takes recipe names out of selection lines, then looks recipes up by name, by template prefix and
// by name key in tables filled under fixed ids. The ids show which of several equal names a search
// stopped on. The lines that come back follow the sort order in force, so tests that compare lines
// set it beforehand. In the cut case the TAB is the 77th character and falls away with "late",
// leaving the 76 letters as the name.
TEST(RecipeNameOfLineTest, TextAfterTheLastTab) {
  struct Case {
    const char* name;
    std::string line;
    std::string recipe;
  } cases[] = {
      {"name order line", "Amber", "Amber"},
      {"category line", "Ale                      \tAmber", "Amber"},
      {"trailing blanks go", "Amber  ", "Amber"},
      {"cut to 76 before the tab is looked for", std::string(76, 'a') + "\tlate",
       std::string(76, 'a')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecipeNameOfLine(c.line), c.recipe);
  }
}

class RecipeLookupTest : public testing::DatabaseTest {
 protected:
  RecipeLookupTest() { Open(); }
};

TEST_F(RecipeLookupTest, FindsTheFirstOfEqualNamesAndNeverAnother) {
  AddRecipe(1, "Amber Ale", "Ale");
  AddRecipe(2, "Porter", "Stout");
  AddRecipe(3, "Porter", "Stout");
  AddRecipe(4, "Amber", "Ale");
  // With Amber gone, a search for it must not stop on Amber Ale: the key looked for is "Amber" and
  // 20 blanks, the stored one "Amber Ale" and 16.
  ASSERT_EQ(DeleteRecipe(4), 0);
  struct Case {
    const char* name;
    std::string looked_up;
    bool found;
    int32_t id;
  } cases[] = {
      {"equal names open the first in name order", "Porter", true, 2},
      {"a deleted name is not taken for a longer one", "Amber", false, 0},
      {"the longer name itself", "Amber Ale", true, 1},
      {"empty", "", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, because a failed search leaves it unchanged and the expected id 0
    // is its starting value.
    FoundRecipe found;
    EXPECT_EQ(FindRecipeByName(c.looked_up, &found), c.found);
    EXPECT_EQ(found.id, c.id);
    EXPECT_EQ(CurrentArea(), kRecipeArea);
  }
}

TEST_F(RecipeLookupTest, FormulatedRecipeSaysSo) {
  SetSortOrder('C');
  AddRecipe(1, "Designed", "Ale");
  Select(kRecipeArea);
  // This changes only the record buffer; Replace writes it to the table, where the search reads it
  // again.
  Recipe().CDE_TYPE = "F";
  Replace();
  FoundRecipe found;
  ASSERT_TRUE(FindRecipeByName("Designed", &found));
  EXPECT_TRUE(found.formulated);
  EXPECT_EQ(found.line, "Ale                      \tDesigned");
}

TEST_F(RecipeLookupTest, TemplatesBeginWithACapitalT) {
  AddRecipe(1, "Template Pale Ale", "Ale");
  AddRecipe(2, "template lager", "Lager");
  AddRecipe(3, "Templates of old", "Ale");
  AddRecipe(4, "Tempest", "Ale");
  AddRecipe(5, "Template Stout", "Stout");
  AddRecipe(6, "Template gone", "Stout");
  ASSERT_EQ(DeleteRecipe(6), 0);
  SetSortOrder('N');
  // Only the first eight characters are compared, so "Templates of old" counts, and it sorts last
  // because a blank comes before "s".
  EXPECT_EQ(TemplateLines(),
            (std::vector<std::string>{"Template Pale Ale", "Template Stout", "Templates of old"}));
  EXPECT_EQ(CurrentArea(), kRecipeArea);

  AddRecipe(7, "Other", "Ale");
  DeleteRecipe(1);
  DeleteRecipe(3);
  DeleteRecipe(5);
  EXPECT_TRUE(TemplateLines().empty());
}

TEST_F(RecipeLookupTest, NewNameIsMadeUniqueWithinItsFirst25Characters) {
  AddRecipe(1, "Bt: Extra Special Bitter - Extract");
  // Takes the first tag tried. The tag " (2)" leaves room for 21 characters, the last blank within
  // them follows "Special", and the candidate's key becomes "Bt: Extra Special (2) Bit", the same
  // as this record's, so the search moves on to (3).
  AddRecipe(2, "Bt: Extra Special (2) Bitter - Smash");
  AddRecipe(3, "Pale Ale");
  AddRecipe(4, std::string(25, 'x') + " one");
  struct Case {
    const char* name;
    std::string wanted;
    std::string got;
  } cases[] = {
      {"key free: the name as it is", "Bt: Extra Special", "Bt: Extra Special"},
      {"key taken: the tag in front of the word reaching past 25, the next tag when that is "
       "taken too",
       "Bt: Extra Special Bitter - All Grain", "Bt: Extra Special (3) Bitter - All Grain"},
      {"a short name whose key is taken gets the tag at its end", "Pale Ale", "Pale Ale (2)"},
      {"no blank in the first 25: the tag cuts in at 21", std::string(25, 'x') + " two",
       std::string(21, 'x') + " (2) xxxx two"},
      {"the whole cut to 50", "Bt: Extra Special Bitter " + std::string(30, 'y'),
       "Bt: Extra Special (3) Bitter " + std::string(21, 'y')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only a name is returned and nothing is stored, so every case meets the same four recipes.
    const std::string got = UniqueRecipeName(c.wanted);
    EXPECT_EQ(got, c.got);
    EXPECT_EQ(got.size() <= 50, true);
  }
  // Whole stored names come back, not keys. The "(2)" recipe is left out because its key already
  // differs after "Special ".
  EXPECT_EQ(StoredNamesOfKey("Bt: Extra Special Bitter - IPA"),
            std::vector<std::string>{"Bt: Extra Special Bitter - Extract"});
  EXPECT_TRUE(StoredNamesOfKey("Porter").empty());
}

}  // namespace
}  // namespace diduv
