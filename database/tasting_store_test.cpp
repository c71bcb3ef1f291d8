// The tastings of a log entry on real tables: numbering, a judging stored and loaded back with
// or without notes, deleting one, a failed write leaving the tastings as they were or as they
// were to be, and the records the log's printouts read.
#include "database/tasting_store.h"

#include <gtest/gtest.h>

#include "database/lists.h"
#include "database/log_store.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/text.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Every test starts with one recipe and two log entries that name it, and without tastings, so the
// numbers expected below count from 1.
class TastingStoreTest : public testing::DatabaseTest {
 protected:
  TastingStoreTest() {
    Open();
    CreateLists();
    AddRecipe(1, "Pale Ale", "Classic Pale Ale");
    AddLog(1, 1, "03/14/1994");
    AddLog(2, 1, "03/15/1994");
  }

  // num_taste stays 0, so StoreTasting appends the judging. The ratings are the tops of their
  // scales: 4+3+8+10+5+5+5+10 = 50.
  static TastingData Judged(int32_t log, const std::string& judge) {
    TastingData t;
    t.id_log = log;
    t.judge = judge;
    t.date = "04/11/1994";
    t.ratings = {4, 3, 8, 10, 5, 5, 5, 10};
    return t;
  }
};

TEST_F(TastingStoreTest, NewTastingsAreNumberedFromTheHighestStored) {
  // The steps build on each other. The first three store tastings 1, 2 and 3; deleting 3 leaves 2
  // as the highest, so 3 comes next; deleting 1 as well leaves just 2, and the answer is still 3.
  struct Step {
    const char* name;
    int32_t delete_number;  // 0: none
    int32_t want_next;
  } const kSteps[] = {
      {"first judging of the entry", 0, 1},
      {"after one", 0, 2},
      {"after two", 0, 3},
      {"the highest deleted: its number comes again", 3, 3},
      {"a lower one deleted: highest + 1", 1, 3},
  };
  AddTasting(2, 7);  // another entry's tastings count for nothing
  for (const Step& s : kSteps) {
    SCOPED_TRACE(s.name);
    if (s.delete_number != 0) {
      ASSERT_TRUE(DeleteStoredTasting(1, s.delete_number));
    }
    EXPECT_EQ(NextTastingNumber(1), s.want_next);
    if (s.delete_number == 0) {
      TastingData t = Judged(1, "Judge");
      ASSERT_TRUE(StoreTasting(&t, nullptr));
      EXPECT_EQ(t.num_taste, s.want_next);
    }
  }
  // Entry 2 kept its own count: 7 + 1.
  EXPECT_EQ(NextTastingNumber(2), 8);
}

TEST_F(TastingStoreTest, JudgingLoadsBackWithItsNotesWhenTheyWereWritten) {
  // 70 + 1 + 30 = 101 characters, so the line is broken in the memo at the width of 80 and has to
  // come back joined.
  const std::string long_line = std::string(70, 'a') + " " + std::string(30, 'b');
  struct Case {
    const char* name;
    bool notes_used;
    std::string notes;
    std::string want_notes;
  } const kCases[] = {
      {"Notes never used", false, "", ""},
      {"notes with a line longer than 80", true, "Malty\r\n\r\n" + long_line,
       "Malty\r\n\r\n" + long_line},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TastingData t = Judged(1, "A. Judge");
    ASSERT_TRUE(StoreTasting(&t, c.notes_used ? &c.notes : nullptr));
    TastingData back;
    ASSERT_TRUE(LoadTasting(1, t.num_taste, &back));
    // StoreTasting has put the new number into t, so this compares the number along with the texts
    // and ratings.
    EXPECT_EQ(back, t);
    EXPECT_EQ(TotalScore(back), 50);
    EXPECT_EQ(TastingNotes(1, t.num_taste), c.want_notes);
  }
  // A stored judging changed without its notes keeps them.
  TastingData t;
  // The two cases above stored tastings 1 and 2; number 2 is the one with notes.
  ASSERT_TRUE(LoadTasting(1, 2, &t));
  t.ratings[0] = 1;
  ASSERT_TRUE(StoreTasting(&t, nullptr));
  EXPECT_EQ(t.num_taste, 2);
  EXPECT_EQ(TastingNotes(1, 2), "Malty\r\n\r\n" + long_line);
  // Still 3, which shows that the change replaced tasting 2 and appended nothing.
  EXPECT_EQ(NextTastingNumber(1), 3);
}

TEST_F(TastingStoreTest, DeletingRemovesTheTastingAndItsListItem) {
  AddTasting(1, 1, "04/01/1994");
  AddTasting(1, 2, "04/02/1994");
  // The list is built after both tastings are added, so the deletion has an item to remove.
  BuildTastingList(1);
  ASSERT_EQ(TastingList().size(), 2u);
  // Number 5 was never stored; the size checked further down also shows that this call removed no
  // item.
  EXPECT_FALSE(DeleteStoredTasting(1, 5));
  EXPECT_TRUE(DeleteStoredTasting(1, 1));
  ASSERT_EQ(TastingList().size(), 1u);
  EXPECT_EQ(TastingList()[0].num_taste, 2);
  TastingData gone;
  EXPECT_FALSE(LoadTasting(1, 1, &gone));
}

TEST_F(TastingStoreTest, EveryFailedWriteLeavesTheTastingsAsTheyWereOrAsTheyWereToBe) {
  const std::string notes = "Malty\r\nClean finish";
  ExpectBeforeOrAfterAtEveryFailedWrite([&] {
    TastingData t = Judged(1, "A. Judge");
    // The result is ignored because a failed write may make it false; what counts is the state of
    // the tables.
    StoreTasting(&t, &notes);
  });
}

TEST_F(TastingStoreTest, PrintRecordsHoldTheStoredFields) {
  LogEntryData e;
  ASSERT_TRUE(LoadLogEntry(1, &e));
  e.starting_gravity = "1.050";
  e.finishing_gravity = "1.012";
  e.date_bottled = "03/28/1994";
  e.notes = "one\r\ntwo";
  ASSERT_EQ(StoreLogEntry(&e, nullptr, true).status, LogStoreOutcome::Status::kStored);
  // Recipe 0 makes the entry supply the recipe, here number 1.
  const LogPrintRecords r = LoadLogPrintRecords(1, 0);
  EXPECT_TRUE(r.log_found);
  EXPECT_TRUE(r.recipe_found);
  EXPECT_EQ(r.recipe_name, PadRight("Pale Ale", 50));
  EXPECT_EQ(r.category, PadRight("Classic Pale Ale", 25));
  EXPECT_EQ(r.date_bottled, "03/28/1994");
  EXPECT_DOUBLE_EQ(r.finishing_gravity, 1.012);
  EXPECT_EQ(r.notes, (std::vector<std::string>{"one", "two"}));
  // Neither entry 9 nor recipe 9 exists, so both parts stay at their defaults.
  const LogPrintRecords missing = LoadLogPrintRecords(9, 9);
  EXPECT_FALSE(missing.log_found);
  EXPECT_FALSE(missing.recipe_found);
  EXPECT_EQ(missing.recipe_name, "");
}

}  // namespace
}  // namespace diduv
