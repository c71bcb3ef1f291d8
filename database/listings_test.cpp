// The rows of the command line's lists over real tables: every recipe once with its ID in the
// selection's order (two recipes sharing a name both listed), the log entries of one recipe or of
// all, the tastings of an entry with their scores, and the counts, placeholders and records
// marked deleted left out.
#include "database/listings.h"

#include <gtest/gtest.h>

#include "database/records.h"
#include "database/settings.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

class ListingsTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    SetCountryCode(1);
    Open();
    AddRecipe(1, "Stout", "Stout");
    AddRecipe(2, "Pale Ale", "Pale Ale");
    AddRecipe(3, "Amber", "Pale Ale");
    AddRecipe(4, "Pale Ale", "Pale Ale");  // the same line as recipe 2
    AddRecipe(5, "Gone", "Bock");
    Select(kRecipeArea);
    GO(RecCount());
    DeleteRec();
    AddLog(1, 2, "03/14/2026");
    AddLog(2, 1, "03/01/2026");
    AddLog(3, 2, "04/02/2026");
    AddLog(4, 9, "05/05/2026");  // its recipe is gone
    AddTasting(3, 1, "04/20/2026");
    AddTasting(3, 2, "05/01/2026");
    AddTasting(1, 1, "03/30/2026");
    Select(kTastingArea);
    GO(RecCount());
    Tasting().NAM_JUDGE = "Ann";
    Tasting().CDE_BAL = 9;
    Replace();
  }
};

std::vector<int32_t> RecipeIds() {
  std::vector<int32_t> ids;
  for (const RecipeRow& row : RecipeRows()) ids.push_back(row.id);
  return ids;
}

TEST_F(ListingsTest, RecipesInTheSelectionsOrderWithTheirIds) {
  SetSortOrder('C');
  EXPECT_EQ(RecipeIds(), (std::vector<int32_t>{3, 2, 4, 1}));
  SetSortOrder('N');
  EXPECT_EQ(RecipeIds(), (std::vector<int32_t>{3, 2, 4, 1}));
  const std::vector<RecipeRow> rows = RecipeRows();
  EXPECT_EQ(rows[0], (RecipeRow{3, "Amber", "Pale Ale", "", false, 0, 0}));
}

TEST_F(ListingsTest, LogEntriesOfARecipeOrOfAllNewestFirst) {
  struct Case {
    int32_t recipe;
    std::vector<int32_t> want;
  };
  for (const Case& c : {Case{2, {3, 1}}, Case{1, {2}}, Case{7, {}}, Case{0, {4, 3, 1, 2}}}) {
    SCOPED_TRACE(c.recipe);
    std::vector<int32_t> ids;
    for (const LogRow& row : LogRows(c.recipe)) ids.push_back(row.id_log);
    EXPECT_EQ(ids, c.want);
  }
  const std::vector<LogRow> all = LogRows(0);
  EXPECT_EQ(all[0], (LogRow{4, 9, "", "05/05/2026", "  /  /    "}));
  EXPECT_EQ(all[1].recipe_name, "Pale Ale");
}

TEST_F(ListingsTest, TastingsOfAnEntryWithTheirScores) {
  const std::vector<TastingRow> rows = TastingRows(3);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].num_taste, 1);
  EXPECT_EQ(rows[1], (TastingRow{3, 2, "05/01/2026", "", 8}));
  const std::vector<TastingRow> one = TastingRows(1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].judge, "Ann");
  EXPECT_EQ(one[0].score, 16);  // balance 9, the seven stored as 0 read as 1
  EXPECT_TRUE(TastingRows(2).empty());
  EXPECT_TRUE(TastingRows(0).empty());
}

TEST_F(ListingsTest, CountsAndLookupsLeaveOutPlaceholdersAndDeletedRecords) {
  const RecordCounts counts = CountRecords();
  EXPECT_EQ(counts.recipes, 4u);
  EXPECT_EQ(counts.log_entries, 4u);
  EXPECT_EQ(counts.tastings, 3u);
  EXPECT_TRUE(RecipeStored(4));
  EXPECT_FALSE(RecipeStored(5));  // marked deleted
  EXPECT_FALSE(RecipeStored(0));  // the placeholder
  EXPECT_TRUE(LogEntryStored(4));
  EXPECT_FALSE(LogEntryStored(5));
}

}  // namespace
}  // namespace diduv
