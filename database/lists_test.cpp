// Tests of the in-memory lists: their orders and duplicates, and the builders over real tables.
#include "database/lists.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "database/records.h"
#include "database/screen_seams.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/country.h"
#include "storage/index.h"
#include "testing/database_fixture.h"
#include "testing/program_state.h"

namespace diduv {
namespace {

using testing::DatabaseTest;

std::vector<std::string> Lines(const LogItemList& list) {
  std::vector<std::string> lines;
  for (const LogItem& item : list) lines.push_back(item.line);
  return lines;
}

std::vector<int32_t> Ids(const LogItemList& list) {
  std::vector<int32_t> ids;
  for (const LogItem& item : list) ids.push_back(item.id_log);
  return ids;
}

TEST(SortedTextListTest, ByteOrderWithoutDuplicates) {
  // Room for two texts and a growth step of one make the five distinct texts below outgrow the
  // list repeatedly.
  SortedTextList list(2, 1);
  // "Stout" comes twice and must be held once. The byte E9 is 233 unsigned and sorts after every
  // ASCII letter; compared as signed it would come first.
  for (const char* s : {"stout", "Stout", "ale", "\xe9t\xe9", "Stout", "Ale"}) list.Add(s);
  EXPECT_EQ(list.items(), (std::vector<std::string>{"Ale", "Stout", "ale", "stout", "\xe9t\xe9"}));
  EXPECT_FALSE(list.Add("ale"));
  EXPECT_EQ(list.IndexOf("stout"), 3);
  EXPECT_EQ(list.IndexOf("porter"), -1);
  EXPECT_TRUE(list.Remove("Ale"));
  EXPECT_FALSE(list.Remove("Ale"));
  EXPECT_EQ(list.size(), 4u);
}

// AddAll sorts a whole list at once: the same byte order and duplicates as adding one by one,
// also over long shared beginnings, texts that begin others, bytes from 0x80 on and zero bytes.
// The sort partitions a range of up to 1 024 texts and puts a longer one in order by radix
// passes over eight bytes: whole lists at the limit and one past, and one whose category lines
// take the radix passes again past the category's first eight bytes.
TEST(SortedTextListTest, AddAllGivesByteOrderWithoutDuplicates) {
  for (const size_t total : {size_t{1024}, size_t{1025}, size_t{3014}}) {
    SCOPED_TRACE(total);
    std::vector<std::string> texts = {"", "", "a", std::string("a\0", 2), "ab", "\xff", "\x80",
                                      // about a step of eight bytes of the sort
                                      std::string(31, 'a'), std::string(31, 'a') + '\0',
                                      std::string(32, 'a'), std::string(32, 'a') + '\0',
                                      std::string(33, 'a'), std::string(32, 'a') + "b"};
    const std::string category = "English Pale Ale         \t";
    uint32_t seed = 7;
    for (int i = 0; texts.size() + 1 < total; ++i) {  // + 1: the text the list holds already
      seed = seed * 1103515245u + 12345u;
      std::string name(1 + (seed >> 16) % 12, 'a');
      for (char& c : name) {
        seed = seed * 1103515245u + 12345u;
        c = "aAb\x82\t "[(seed >> 16) % 6];
      }
      texts.push_back((i % 3 == 0 ? "" : category) + name);
    }
    std::vector<std::string> expected = texts;
    expected.push_back("ab");
    std::sort(expected.begin(), expected.end());
    expected.erase(std::unique(expected.begin(), expected.end()), expected.end());

    SortedTextList list(2, 1);
    list.Add("ab");  // what the list held already joins the rest
    list.AddAll(texts);
    EXPECT_EQ(list.items(), expected);
  }
  // More texts than the limit whose first eight bytes read the same and differ only in how many
  // there are: "Stout" followed by zero to four NULs, each 220 times.
  std::vector<std::string> stouts;
  for (int i = 0; i < 1100; ++i) stouts.push_back("Stout" + std::string(i % 5, '\0'));
  SortedTextList list;
  list.AddAll(stouts);
  std::vector<std::string> expected;
  for (size_t nuls = 0; nuls < 5; ++nuls) expected.push_back("Stout" + std::string(nuls, '\0'));
  EXPECT_EQ(list.items(), expected);
}

TEST(LogItemListTest, NewestFirstAndEqualDaysByIdNewestFirst) {
  // The country code is global and decides how the date texts are read; here the month comes
  // first.
  SetCountryCode(1);
  LogItemList list;
  EXPECT_TRUE(list.Add(1, "03/14/1994\tPale Ale"));
  EXPECT_TRUE(list.Add(2, "12/01/1993\tPorter"));
  EXPECT_TRUE(list.Add(3, "03/14/1994\tStout"));
  EXPECT_TRUE(list.Add(4, "  /  /    \tUndated"));
  EXPECT_TRUE(list.Add(5, "01/02/2001\tBock"));
  // Same date and same ID as a held item, so it is refused; ID 1 shares the date but was accepted.
  EXPECT_FALSE(list.Add(3, "03/14/1994\tStout"));
  // The 2001 entry leads, 3 precedes 1 on their shared day by the higher ID, and the blank date
  // comes last.
  EXPECT_EQ(Ids(list), (std::vector<int32_t>{5, 3, 1, 2, 4}));
  EXPECT_EQ(list.IndexOfId(2), 3);

  // Day before month: the dates are read in the country's order.
  SetCountryCode(44);
  LogItemList uk;
  uk.Add(1, "01/12/1993\tPorter");
  uk.Add(2, "14/03/1994\tPale Ale");
  uk.Add(3, "02/12/1993\tStout");
  // Read day first, these are 14 March 1994, 2 December 1993 and 1 December 1993.
  EXPECT_EQ(Ids(uk), (std::vector<int32_t>{2, 3, 1}));
  // Put back so that later tests read dates month first again.
  SetCountryCode(1);
}

TEST(RecipeLineTest, CategoryOrderKeepsTheCategoryWidth) {
  testing::FreshProgramState fresh;
  Recipe().CAT_RCP = "Stout";
  Recipe().NAM_RCP = std::string("Oatmeal Stout") + std::string(37, ' ');
  SetSortOrder('C');
  EXPECT_EQ(RecipeLine(), "Stout                    \tOatmeal Stout");
  SetSortOrder('N');
  EXPECT_EQ(RecipeLine(), "Oatmeal Stout");
  Recipe().CAT_RCP = std::string(25, 'c');
  Recipe().NAM_RCP = std::string(50, 'n');
  SetSortOrder('C');
  EXPECT_EQ(RecipeLine().size(), kRecipeLineLength);
}

class ListBuilderTest : public DatabaseTest {
 protected:
  // The tables are opened first because CreateLists sizes two of the lists from their record
  // counts. The sort order is global and other tests change it, so it is set afresh here.
  void SetUp() override {
    Open();
    CreateLists();
    SetSortOrder('C');
  }
};

// Covers the early return of the log and tasting builders, and the recipe builder's filter, which
// has to reject the only record.
TEST_F(ListBuilderTest, PlaceholderOnlyGivesEmptyLists) {
  BuildRecipeList();
  EXPECT_TRUE(RecipeList().empty());
  BuildLogList(0);
  EXPECT_TRUE(LogList().empty());
  BuildTastingList(0);
  EXPECT_TRUE(TastingList().empty());
}

TEST_F(ListBuilderTest, RecipeListOrdersAndDuplicates) {
  AddRecipe(1, "Zymurgy Red", "Amber Ale");
  AddRecipe(2, "Anchor clone", "Steam");
  AddRecipe(3, "Bitter Bob", "Amber Ale");
  // Recipes 3 and 4 produce identical lines and appear once, while recipe 5 has the same name in
  // another category and keeps its own line.
  AddRecipe(4, "Bitter Bob", "Amber Ale");
  AddRecipe(5, "Bitter Bob", "Bitter");
  AddRecipe(6, "Gone", "Bitter");
  ASSERT_EQ(DeleteRecipe(6), 0);
  std::vector<bool> cursor;
  SetBusyCursorHandler([&cursor](bool busy) { cursor.push_back(busy); });

  BuildRecipeList();
  EXPECT_EQ(
      RecipeList().items(),
      (std::vector<std::string>{
          "Amber Ale                \tBitter Bob", "Amber Ale                \tZymurgy Red",
          "Bitter                   \tBitter Bob", "Steam                    \tAnchor clone"}));
  // The busy cursor is switched on once and off once, in that order.
  EXPECT_EQ(cursor, (std::vector<bool>{true, false}));
  EXPECT_EQ(CurrentArea(), kRecipeArea);

  SetSortOrder('N');
  BuildRecipeList();
  // Without the category the three remaining "Bitter Bob" recipes share one line, so four lines
  // become three.
  EXPECT_EQ(RecipeList().items(),
            (std::vector<std::string>{"Anchor clone", "Bitter Bob", "Zymurgy Red"}));
}

TEST_F(ListBuilderTest, RecipeFilterAndCancel) {
  for (int id = 1; id <= 5; ++id) AddRecipe(id, "Recipe " + std::to_string(id), "Ale");
  SetSortOrder('N');
  bool saw_placeholder = false;
  // The filter notes any call for the placeholder, which would show that the builder's own ID test
  // did not come first.
  SetRecipeFilter([&saw_placeholder] {
    if (Recipe().ID_RCP == 0) saw_placeholder = true;
    return Recipe().ID_RCP % 2 == 1;
  });
  EXPECT_TRUE(FilterActive());
  BuildRecipeList();
  EXPECT_EQ(RecipeList().items(), (std::vector<std::string>{"Recipe 1", "Recipe 3", "Recipe 5"}));
  EXPECT_FALSE(saw_placeholder);

  // The user cancels while the third recipe is looked at: the build stops there and the list
  // keeps the lines added so far.
  SetRecipeFilter([] {
    // The filter still accepts recipe 3, so its absence from the list is due to the cleared flag
    // alone.
    if (Recipe().ID_RCP == 3) SetContinueFlag(false);
    return true;
  });
  BuildRecipeList();
  EXPECT_EQ(RecipeList().items(), (std::vector<std::string>{"Recipe 1", "Recipe 2"}));

  SetRecipeFilter(nullptr);
  EXPECT_FALSE(FilterActive());
  // The flag was left false by the cancelled build, so getting all five recipes also proves that a
  // new build resets it.
  BuildRecipeList();
  EXPECT_EQ(RecipeList().size(), 5u);
  // The build leaves no record filter behind: the placeholder is visible again.
  Select(kRecipeArea);
  SET_ORDER_TO(1);
  GoTop();
  EXPECT_EQ(Recipe().ID_RCP, 0);
}

TEST_F(ListBuilderTest, LogListOfAllRecipesAndOfOne) {
  SetCentury(true);
  // The trailing blanks must not show up in the list lines.
  AddRecipe(1, "Pale Ale  ");
  AddRecipe(2, "Porter");
  AddLog(10, 1, "05/01/1994");
  AddLog(11, 1, "06/15/1994");
  // Same day as log 11 but another recipe; the higher ID puts 20 ahead of 11.
  AddLog(20, 2, "06/15/1994");
  // An entry without a date is still listed, after all the dated ones.
  AddLog(21, 2, "");
  AddLog(30, 9, "01/01/1995");  // its recipe is gone
  AddLog(31, 2, "02/02/1996");
  ASSERT_EQ(DeleteLog(31), 0);

  BuildLogList(0);
  EXPECT_EQ(Ids(LogList()), (std::vector<int32_t>{30, 20, 11, 10, 21}));
  EXPECT_EQ(Lines(LogList()),
            (std::vector<std::string>{"01/01/1995\t", "06/15/1994\tPorter", "06/15/1994\tPale Ale",
                                      "05/01/1994\tPale Ale", "  /  /    \tPorter"}));

  BuildLogList(1);
  EXPECT_EQ(Ids(LogList()), (std::vector<int32_t>{11, 10}));
  // Recipe 3 has no entries, so the search fails and the earlier result must be gone.
  BuildLogList(3);
  EXPECT_TRUE(LogList().empty());
  EXPECT_EQ(CurrentArea(), kLogArea);
}

TEST_F(ListBuilderTest, TastingListInNumberOrder) {
  SetCentury(true);
  AddRecipe(1, "Pale Ale");
  AddLog(10, 1, "05/01/1994");
  AddLog(11, 1, "05/02/1994");
  // The tastings of log 10 are added as 3, 1, 2, so finding them as 1, 2, 3 shows that the index
  // sets the order.
  AddTasting(10, 3, "07/03/1994");
  AddTasting(10, 1, "07/01/1994");
  AddTasting(11, 1, "08/01/1994");
  AddTasting(10, 2, "07/02/1994");
  AddTasting(12, 1, "09/09/1994");  // its log entry is gone

  BuildTastingList(10);
  ASSERT_EQ(TastingList().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(TastingList()[i].num_taste, i + 1);
    EXPECT_EQ(TastingList()[i].id_log, 10);
  }
  EXPECT_EQ(TastingList()[0].line, "07/01/1994\tPale Ale");

  BuildTastingList(0);
  ASSERT_EQ(TastingList().size(), 5u);
  // The tasting of the missing log 12 comes last and has an empty name after the TAB.
  EXPECT_EQ(TastingList()[4].line, "09/09/1994\t");
  BuildTastingList(13);
  EXPECT_TRUE(TastingList().empty());
  EXPECT_EQ(CurrentArea(), kTastingArea);
}

}  // namespace
}  // namespace diduv
