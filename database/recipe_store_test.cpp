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

// Stores recipes through StoreRecipe and reads them back by ID, comparing text, record count and
// lists. The tests start from the same sample recipe, whose ID is 0, so its first store appends a
// record and writes the new ID back into the caller's copy. Storing that copy again replaces the
// record, or appends a new one if it has been deleted meanwhile.
class RecipeStoreTest : public testing::DatabaseTest {
 protected:
  RecipeStoreTest() { Open(); }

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
    // Empty lines in the middle and at the end, and a leading TAB, are the parts of a text that
    // trimming would lose.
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
      {"line of exactly 255 characters", {std::string(255, 'x')}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new copy with ID 0 in each pass, so every case appends its own record. The names are all
    // equal; the load goes by ID.
    RecipeData r = Pale();
    r.lines = c.lines;
    const StoreOutcome outcome = StoreRecipe(&r);
    ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored) << outcome.message;
    RecipeData back;
    ASSERT_TRUE(LoadRecipe(r.id, &back));
    // A text of one empty line is stored as no memo at all, as every empty text is.
    EXPECT_EQ(back, r);
  }
}

TEST_F(RecipeStoreTest, LongLinesBreakAtTheirLastBlankAndLoseNothing) {
  // 301 characters with the only blank at index 200: the cut falls after it, giving parts of 201
  // and 100. The solid line below has no blank and breaks at the limit, 255 and 45.
  const std::string words = std::string(200, 'a') + " " + std::string(100, 'b');
  const std::string solid(300, 'c');
  EXPECT_EQ(MemoLinesOf({words}),
            (std::vector<std::string>{std::string(200, 'a') + " ", std::string(100, 'b')}));
  EXPECT_EQ(MemoLinesOf({solid}),
            (std::vector<std::string>{std::string(255, 'c'), std::string(45, 'c')}));
  RecipeData r = Pale();
  r.lines = {words, solid};
  ASSERT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
  RecipeData back;
  ASSERT_TRUE(LoadRecipe(r.id, &back));
  // Joining the lines leaves out where they were broken, so only a lost, added or changed
  // character makes the two differ.
  std::string joined_back, joined;
  for (const std::string& l : back.lines) joined_back += l;
  for (const std::string& l : r.lines) joined += l;
  EXPECT_EQ(joined_back, joined);
  EXPECT_EQ(back.lines.size(), 4u);
}

// StoreRecipe counts the memo lines before it builds a list, looks for an ID or touches the
// record, so record count, recipe ID and list must all stay as they were.
TEST_F(RecipeStoreTest, TooLongATextIsRefusedBeforeAnythingIsWritten) {
  RecipeData r = Pale();
  r.lines.assign(kMemoMaxLines + 1, "line");
  const int32_t count = RecCount();
  const StoreOutcome outcome = StoreRecipe(&r);
  EXPECT_EQ(outcome.status, StoreOutcome::Status::kTooManyLines);
  EXPECT_EQ(outcome.message,
            "The text has 1025 lines; a recipe holds at most 1024 lines. Nothing was saved.");
  Select(kRecipeArea);
  EXPECT_EQ(RecCount(), count);
  EXPECT_EQ(r.id, 0);
  EXPECT_TRUE(RecipeList().empty() || RecipeList().IndexOf("Pale Ale") < 0);
}

TEST_F(RecipeStoreTest, NameIsCutToFiftyAndTheListsFollowEverySave) {
  RecipeData r = Pale();
  r.name = std::string(60, 'N');
  r.category = "Porter";
  r.method = "Extract";
  ASSERT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
  RecipeData back;
  ASSERT_TRUE(LoadRecipe(r.id, &back));
  // The cut happens in the record's field, so it shows in the loaded copy, while r keeps its 60
  // characters.
  EXPECT_EQ(back.name, std::string(50, 'N'));
  EXPECT_TRUE(CategoryList().Contains("Porter"));
  EXPECT_TRUE(MethodList().Contains("Extract"));
  ASSERT_EQ(RecipeList().size(), 1u);

  // A rename replaces the recipe's line; no second record appears.
  const int32_t count = RecCount();
  // The loaded copy carries the stored ID, so this save takes the replace path. StoreRecipe notes
  // the old line before filling the buffer with the new name; otherwise it could not remove that
  // line from the list.
  back.name = "Robust Porter";
  ASSERT_EQ(StoreRecipe(&back).status, StoreOutcome::Status::kStored);
  EXPECT_EQ(back.id, r.id);
  Select(kRecipeArea);
  EXPECT_EQ(RecCount(), count);
  ASSERT_EQ(RecipeList().size(), 1u);
  // Looks for the name within the line because, depending on the sort order, the category may
  // stand before it.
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

  // Still carries the deleted recipe's ID. The lookup by that ID fails, so StoreRecipe asks for a
  // new one and sets stored_as_new.
  RecipeData window_copy = first;  // what the window still shows
  window_copy.lines = {"changed"};
  const StoreOutcome outcome = StoreRecipe(&window_copy);
  ASSERT_EQ(outcome.status, StoreOutcome::Status::kStored);
  EXPECT_TRUE(outcome.stored_as_new);
  // An ID above the other recipe's shows that the save took a number of its own; the checks below
  // confirm that the other record kept its name and text.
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
    // Each run changes a fresh copy, so stored stays as first saved. The outcome is ignored
    // because failed writes are expected here; what counts is the state of the table.
    ExpectBeforeOrAfterAtEveryFailedWrite([&] {
      RecipeData changed = stored;
      changed.name = "Pale Ale, second batch";
      // Changes the text along with the name, so the save writes both the memo and the record, in
      // that order, and a failure can fall on either.
      changed.lines.push_back("dry hop 1 oz Cascade");
      StoreRecipe(&changed);
    });
  }
  {
    SCOPED_TRACE("a new recipe");
    // ID 0 takes the append path, where the memo is written before the record is appended.
    ExpectBeforeOrAfterAtEveryFailedWrite([&] {
      RecipeData added = Pale();
      added.name = "Brown Ale";
      StoreRecipe(&added);
    });
  }
}

}  // namespace
}  // namespace diduv
