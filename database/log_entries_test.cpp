// The log entries of a recipe as the reports read them: newest start date first, only the
// recipe's own, records marked deleted left out, the notes line by line.
#include "database/log_entries.h"

#include <gtest/gtest.h>

#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/memo.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

class LogEntriesTest : public testing::DatabaseTest {
 protected:
  LogEntriesTest() { Open(); }

  // Appends a log entry with its figures and notes.
  void AddEntry(int32_t id, int32_t recipe, const std::string& start, double ibu,
                const std::vector<std::string>& notes) {
    Select(kLogArea);
    ClearRecord();
    LogEntry().ID_LOG = id;
    LogEntry().ID_RCP = recipe;
    LogEntry().DTE_ST = start;
    LogEntry().ST_GRAV = 1.050;
    LogEntry().END_GRAV = 1.010;
    LogEntry().QTY_HOP_IB = ibu;
    MemoStream text;
    AssignMemo(text, LogEntry().TXT_LOG);
    text.Rewrite();
    for (const std::string& line : notes) text.WriteLine(line);
    ASSERT_EQ(text.Close(), 0);
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
  }
};

TEST_F(LogEntriesTest, EntriesOfOneRecipeNewestFirstWithTheirNotes) {
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, "Stout");
  AddEntry(1, 1, "01/02/1995", 0, {"first batch"});
  AddEntry(2, 2, "02/01/1995", 30, {"stout"});
  AddEntry(3, 1, "04/01/1995", 12.5, {"fermented cool", "", "clear"});
  AddEntry(4, 1, "03/01/1995", 0, {});
  ASSERT_EQ(DeleteLog(4), 0);

  const std::vector<RecipeLogEntry> entries = LogEntriesOfRecipe(1);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].id, 3);
  EXPECT_EQ(entries[0].started, "04/01/1995");
  EXPECT_DOUBLE_EQ(entries[0].ibu, 12.5);
  EXPECT_EQ(entries[0].notes, (std::vector<std::string>{"fermented cool", "", "clear"}));
  EXPECT_EQ(entries[1].id, 1);
  EXPECT_EQ(entries[1].notes, (std::vector<std::string>{"first batch"}));

  EXPECT_TRUE(LogEntriesOfRecipe(3).empty());  // a recipe without entries
  EXPECT_TRUE(LogEntriesOfRecipe(0).empty());  // the placeholder
}

}  // namespace
}  // namespace diduv
