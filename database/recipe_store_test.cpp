// Storing and loading recipes on real tables: the text kept line for line, long lines broken
// without losing a character, too long a text refused before anything is written, the lists kept
// in step, a recipe deleted meanwhile stored as a new one, and every failed write leaving the
// table as it was or as it was to be.
#include "database/recipe_store.h"

#include <gtest/gtest.h>

#include "database/lists.h"
#include "database/records.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/memo.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Each test fills a recipe from Pale(), passes it to StoreRecipe and compares what LoadRecipe, the
// record count or the lists then show. StoreRecipe writes the new ID back through its pointer, so
// the same object serves to find the record again or to store it a second time. The current work
// area is shared state: RecCount() counts the selected table, so the tests select the recipe area
// again after a store before they compare counts.
class RecipeStoreTest : public testing::DatabaseTest {
 protected:
  RecipeStoreTest() { Open(); }

  // The ID stays 0, so storing the result appends a new record. The empty line inside the text,
  // the tab and the two empty lines at the end are there because a careless store or load would
  // drop them.
  static RecipeData Pale() {
    RecipeData r;
    r.name = "Pale Ale";
    r.category = "Pale Ale";
    r.method = "All Grain";
    r.unit = "gallons";
    r.volume = 5;
    r.age_weeks = 3;
    r.sg = 1.048;
    r.fg = 1.012;
    r.lines = {"Pale Ale", "", "8 lb pale malt", "\tmash at 152 F", "", ""};
    return r;
  }
};

TEST_F(RecipeStoreTest, StoredRecipeLoadsBackExactly) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"text with trailing empty lines", {"one", "two", "", ""}},
      {"last line without a break", {"one", "two"}},
      {"empty text", {}},
      {"line of 254 characters, the longest a recipe keeps", {std::string(254, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecipeData r = Pale();
    r.lines = c.lines;
    const StoreOutcome outcome = StoreRecipe(&r);
    ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored) << outcome.message;
    RecipeData back;
    // The comparison below covers the ID too, since StoreRecipe has set r.id and the load must
    // bring back the same one.
    ASSERT_TRUE(LoadRecipe(r.id, &back));
    // A text of one empty line is stored as no memo at all, as every empty text is.
    EXPECT_EQ(back, r);
  }
}

TEST_F(RecipeStoreTest, LongLinesBreakAtTheirLastBlankAndLoseNothing) {
  // The blank stands at offset 200, inside the 254-character limit, so this 301-character line
  // breaks into 201 characters, blank included, and 100. The solid line has no blank and breaks at
  // the limit into 254 and 46.
  const std::string words = std::string(200, 'a') + " " + std::string(100, 'b');
  const std::string solid(300, 'c');
  EXPECT_EQ(MemoLinesOf({words}),
            (std::vector<std::string>{std::string(200, 'a') + " ", std::string(100, 'b')}));
  EXPECT_EQ(MemoLinesOf({solid}),
            (std::vector<std::string>{std::string(254, 'c'), std::string(46, 'c')}));
  EXPECT_EQ(MemoLinesOf({std::string(255, 'c')}),
            (std::vector<std::string>{std::string(254, 'c'), "c"}));
  RecipeData r = Pale();
  r.lines = {words, solid};
  ASSERT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
  RecipeData back;
  ASSERT_TRUE(LoadRecipe(r.id, &back));
  // Joined without separators, both texts must be equal: a break may neither drop its blank nor
  // add a character.
  std::string joined_back, joined;
  for (const std::string& l : back.lines) joined_back += l;
  for (const std::string& l : r.lines) joined += l;
  EXPECT_EQ(joined_back, joined);
  EXPECT_EQ(back.lines.size(), 4u);
}

TEST_F(RecipeStoreTest, TooLongATextIsRefusedBeforeAnythingIsWritten) {
  RecipeData r = Pale();
  // Each of these short lines takes one memo line, so the text is exactly one line over the limit.
  r.lines.assign(kMemoMaxLines + 1, "line");
  const int32_t count = RecCount();
  const StoreOutcome outcome = StoreRecipe(&r);
  EXPECT_EQ(outcome.status, StoreOutcome::Status::kTooManyLines);
  EXPECT_EQ(outcome.message,
            "The text has 1025 lines; a recipe holds at most 1024 lines. Nothing was saved.");
  // Only two lines, but the second fills 1025 memo lines of 254 characters; with the first that
  // makes 1026, and the message has to give both counts.
  r.lines = {"Pale Ale", std::string(1025 * 254, 'x')};
  EXPECT_EQ(StoreRecipe(&r).message,
            "The text has 2 lines, which take 1026 lines of at most 254 characters; a recipe "
            "holds at most 1024 lines. Nothing was saved.");
  Select(kRecipeArea);
  EXPECT_EQ(RecCount(), count);
  EXPECT_EQ(r.id, 0);
  // A list not built yet is empty, which counts as unchanged just as a built list without the
  // recipe does.
  EXPECT_TRUE(RecipeList().empty() || RecipeList().IndexOf("Pale Ale") < 0);
}

TEST_F(RecipeStoreTest, NumbersAreStoredRoundedToTheirFieldsOrNotAtAll) {
  struct Case {
    const char* name;
    double sg;
    double volume;
    double want_sg;  // as stored; -1 when the recipe is refused
  };
  const Case cases[] = {
      {"a gravity's half rounds away from zero", 1.0555, 5, 1.056},
      {"below the half it rounds down", 1.0554, 5, 1.055},
      {"9.999 is the largest gravity", 9.999, 5, 9.999},
      {"9.9995 rounds to 10.000, which does not fit", 9.9995, 5, -1},
      {"a batch of 100 does not fit", 1.050, 100, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecipeData r = Pale();
    r.sg = c.sg;
    r.volume = c.volume;
    // Counted anew on each pass, because the accepted cases before it have added records.
    const int32_t count = RecCount();
    const StoreOutcome outcome = StoreRecipe(&r);
    if (c.want_sg < 0) {
      EXPECT_EQ(outcome.status, StoreOutcome::Status::kDoesNotFit);
      // NumberThatDoesNotFit starts with "the "; substr(4) removes it so that the sentence can
      // open with a capital.
      EXPECT_EQ(outcome.message,
                "The " + NumberThatDoesNotFit(r).substr(4) + ". Nothing was saved.");
      Select(kRecipeArea);
      EXPECT_EQ(RecCount(), count);
      continue;
    }
    ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored) << outcome.message;
    RecipeData back;
    ASSERT_TRUE(LoadRecipe(r.id, &back));
    EXPECT_DOUBLE_EQ(back.sg, c.want_sg);
  }
}

TEST_F(RecipeStoreTest, NameIsCutToFiftyAndTheListsFollowEverySave) {
  RecipeData r = Pale();
  r.name = std::string(60, 'N');
  r.category = "Porter";
  r.method = "Extract";
  ASSERT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
  RecipeData back;
  ASSERT_TRUE(LoadRecipe(r.id, &back));
  EXPECT_EQ(back.name, std::string(50, 'N'));
  EXPECT_TRUE(CategoryList().Contains("Porter"));
  EXPECT_TRUE(MethodList().Contains("Extract"));
  ASSERT_EQ(RecipeList().size(), 1u);

  // A rename replaces the recipe's line; no second record appears.
  const int32_t count = RecCount();
  // The loaded copy carries the stored ID, which sends this store down the replacing path instead
  // of the appending one.
  back.name = "Robust Porter";
  ASSERT_EQ(StoreRecipe(&back).status, StoreOutcome::Status::kStored);
  EXPECT_EQ(back.id, r.id);
  Select(kRecipeArea);
  EXPECT_EQ(RecCount(), count);
  ASSERT_EQ(RecipeList().size(), 1u);
  EXPECT_NE(RecipeList()[0].find("Robust Porter"), std::string::npos);
}

TEST_F(RecipeStoreTest, RecipeDeletedMeanwhileIsStoredAsANewOne) {
  RecipeData first = Pale();
  ASSERT_EQ(StoreRecipe(&first).status, StoreOutcome::Status::kStored);
  RecipeData other = Pale();
  other.name = "Other";
  ASSERT_EQ(StoreRecipe(&other).status, StoreOutcome::Status::kStored);
  ASSERT_TRUE(DeleteStoredRecipe(first.id));
  EXPECT_FALSE(RecipeExists(first.id));

  RecipeData window_copy = first;  // what the window still shows
  window_copy.lines = {"changed"};
  const StoreOutcome outcome = StoreRecipe(&window_copy);
  ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored);
  EXPECT_TRUE(outcome.stored_as_new);
  // The new ID must lie beyond the last one given: with IDs 1 and 2 stored and 1 deleted, the copy
  // gets at least 3, so it takes over neither the deleted ID nor the other recipe's.
  EXPECT_GT(window_copy.id, other.id);
  RecipeData kept;
  ASSERT_TRUE(LoadRecipe(other.id, &kept));
  EXPECT_EQ(kept.name, "Other");
  EXPECT_EQ(kept.lines, Pale().lines);
}

TEST_F(RecipeStoreTest, EveryFailedWriteLeavesTheRecipeAsItWasOrAsItWasToBe) {
  RecipeData stored = Pale();
  ASSERT_EQ(StoreRecipe(&stored).status, StoreOutcome::Status::kStored);
  {
    SCOPED_TRACE("a stored recipe changed");
    ExpectBeforeOrAfterAtEveryFailedWrite([&] {
      // The copy is made inside the lambda so that a repeated run starts from the same recipe,
      // whatever StoreRecipe did to the last copy. Its result is ignored because a failed store is
      // expected here; what counts is the state of the tables.
      RecipeData changed = stored;
      changed.name = "Pale Ale, second batch";
      changed.lines.push_back("dry hop 1 oz Cascade");
      StoreRecipe(&changed);
    });
  }
  {
    SCOPED_TRACE("a new recipe");
    ExpectBeforeOrAfterAtEveryFailedWrite([&] {
      RecipeData added = Pale();
      added.name = "Brown Ale";
      StoreRecipe(&added);
    });
  }
}

}  // namespace
}  // namespace diduv
