// The brewing log's table work on real tables: an entry loads back as it was stored, its hop
// additions are kept or written anew, the reference hops follow the rows, long notes lose nothing,
// a formulated recipe's hops prefill a new entry, deleting takes the entry's rows with it, and a
// failed write leaves the entry as it was or as it was to be.
#include "database/log_store.h"

#include <gtest/gtest.h>

#include "database/lists.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

// Checks the log store against real tables by saving entries and reading them back, through
// LoadLogEntry or straight from the hop records. The fixture opens the tables and creates the
// lists, and its helpers supply a recipe, a filled-in entry and a plain listing of hop records.
// Tests either store through StoreLogEntry or place records directly with the Add helpers, then
// compare texts in the exact widths the store formats. Several tests run tables of cases, and some
// of those cases build on what the case before them left stored.
HopRow Row(const char* quantity, const char* unit, const char* name, const char* alpha,
           const char* minutes) {
  return HopRow{quantity, unit, name, alpha, minutes};
}

}  // namespace

// GoogleTest finds this function by the namespace of the argument's type, so it has to stand
// outside the unnamed namespace. The notes go through PrintToString, which shows their line breaks
// as escapes and keeps a failure message readable.
void PrintTo(const LogEntryData& e, std::ostream* os) {
  *os << "{" << e.id_log << ", " << e.id_rcp << ", [" << e.recipe_name << "] [" << e.recipe_type
      << "] [" << e.date_started << "] [" << e.date_bottled << "] [" << e.starting_gravity << "] ["
      << e.finishing_gravity << "] [" << e.hop_ibus << "] [" << ::testing::PrintToString(e.notes)
      << "]}";
}

namespace {

class LogStoreTest : public testing::DatabaseTest {
 protected:
  LogStoreTest() {
    Open();
    // Storing and deleting entries both change LogList, so the lists must exist before a test
    // calls either.
    CreateLists();
  }

  // A stored recipe; formulated ones carry a hop section as the formulator writes it.
  int32_t StoreTestRecipe(const std::string& type, std::vector<std::string> lines,
                          double volume = 5, const std::string& unit = "gallons",
                          double sg = 1.050) {
    RecipeData r;
    r.type = type;
    r.name = "Pale Ale";
    r.volume = volume;
    r.unit = unit;
    r.sg = sg;
    r.lines = std::move(lines);
    // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns an
    // ID.
    EXPECT_EQ(StoreRecipe(&r).status, StoreOutcome::Status::kStored);
    return r.id;
  }

  // The numbers are already in the form loading gives them, such as " 24.5" padded to five
  // characters, so a stored entry can be compared as a whole. id_log stays 0, which makes the
  // first save append; recipe_type stays empty.
  LogEntryData Entry(int32_t recipe) {
    LogEntryData e;
    e.id_rcp = recipe;
    e.recipe_name = "Pale Ale";
    e.date_started = "03/14/1994";
    e.date_bottled = "03/28/1994";
    e.starting_gravity = "1.050";
    e.finishing_gravity = "1.012";
    e.hop_ibus = " 24.5";
    return e;
  }

  // The live hop rows of an entry (ID_LOG 0: the reference hops) as "name alpha oz unit min".
  std::vector<std::string> HopsOf(int32_t log) {
    std::vector<std::string> hops;
    Select(kHopArea);
    // Goes through the records by number and not by an index, so the result is in the order of
    // writing and does not depend on the sort of HOPLID or HOPNAM.
    for (int32_t r = 1; r <= RecCount(); ++r) {
      GO(r);
      const HopAdditionRecord& h = HopAddition();
      // GO also reaches records marked deleted, so they are left out by hand.
      if (h.deleted || h.ID_LOG != log) continue;
      if (log == 0 && TrimRight(h.NAM_HOP).empty()) continue;  // the placeholder
      // Width 0 gives the numbers without leading blanks, which keeps the expected texts short.
      hops.push_back(TrimRight(h.NAM_HOP) + " " + StrReal(h.QTY_AAU, 0, 1) + " " +
                     StrReal(h.QTY_OZ, 0, 2) + " " + TrimRight(h.UOM_HOP) + " " +
                     StrInt(h.TME_BOIL));
    }
    return hops;
  }
};

TEST_F(LogStoreTest, StoredEntryLoadsBackAsEntered) {
  const int32_t recipe = StoreTestRecipe("T", {"text"});
  struct Case {
    const char* name;
    std::string notes;
  } const kCases[] = {
      {"no notes", ""},
      {"lines and an empty one", "pitched at 68 F\r\n\r\ndry hopped"},
      {"a line longer than a memo line", std::string(200, 'a') + " " + std::string(150, 'b')},
      {"a line of blanks-free 300 characters", std::string(300, 'c')},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    LogEntryData e = Entry(recipe);
    e.notes = c.notes;
    const LogStoreOutcome outcome = StoreLogEntry(&e, nullptr, true);
    ASSERT_EQ(outcome.status, LogStoreOutcome::Status::kStored) << outcome.message;
    ASSERT_GT(e.id_log, 0);
    LogEntryData back;
    ASSERT_TRUE(LoadLogEntry(e.id_log, &back));
    // Loading takes the type from the recipe, while Entry leaves it empty, so it is filled in
    // before the comparison.
    e.recipe_type = "T";
    EXPECT_EQ(back, e);
    EXPECT_GE(LogList().IndexOfId(e.id_log), 0);
  }
}

// Texts pass through a number on their way to the table: "1.05" comes back as "1.050", an empty
// gravity as "0.000", and "7" as "  7.0", padded to five characters.
TEST_F(LogStoreTest, NumbersAreShownAsTheWindowShowsThem) {
  const int32_t recipe = StoreTestRecipe("T", {});
  LogEntryData e = Entry(recipe);
  e.starting_gravity = "1.05";
  e.finishing_gravity = "";
  e.hop_ibus = "7";
  ASSERT_EQ(StoreLogEntry(&e, nullptr, false).status, LogStoreOutcome::Status::kStored);
  LogEntryData back;
  ASSERT_TRUE(LoadLogEntry(e.id_log, &back));
  EXPECT_EQ(back.starting_gravity, "1.050");
  EXPECT_EQ(back.finishing_gravity, "0.000");
  EXPECT_EQ(back.hop_ibus, "  7.0");
  EXPECT_EQ(back.notes, "");  // a new entry saved without notes has none
}

TEST_F(LogStoreTest, TooManyNoteLinesAreRefusedBeforeAnythingIsWritten) {
  const int32_t recipe = StoreTestRecipe("T", {});
  LogEntryData e = Entry(recipe);
  std::string notes;
  for (int i = 0; i < kMemoMaxLines + 1; ++i) notes += "line\r\n";
  // Removes the last CR LF; left in place, it would add an empty line and the count would be 1026
  // instead of 1025.
  notes.resize(notes.size() - 2);
  e.notes = notes;
  Select(kLogArea);
  const int32_t count = RecCount();
  const LogStoreOutcome outcome = StoreLogEntry(&e, nullptr, true);
  EXPECT_EQ(outcome.status, LogStoreOutcome::Status::kTooManyLines);
  EXPECT_EQ(outcome.message,
            "The notes have 1025 lines; a log entry holds at most 1024 lines. Nothing was saved.");
  // The record count and the ID still at 0 show that the refusal came before the append.
  Select(kLogArea);
  EXPECT_EQ(RecCount(), count);
  EXPECT_EQ(e.id_log, 0);
}

TEST_F(LogStoreTest, HopRowsAreKeptOrWrittenAnewAndNameTheReferenceHops) {
  const int32_t recipe = StoreTestRecipe("T", {});
  // Log ID 0 makes these reference hops and not additions of an entry.
  AddHop(0, "Cascade", 0, 5.5);
  AddHop(0, "Cascade Gold", 0, 7.0);  // sorts before "Cascade" in the descending name index
  LogEntryData e = Entry(recipe);
  HopRows rows;
  rows[0] = Row("1.00", "oz", "Cascade", "6.1", "60");
  // The quantity is kept in the unit entered: 14 g is stored as 14.00 with unit g, not turned into
  // ounces.
  rows[1] = Row("14", "g", "Saaz", "3.5", "5");
  ASSERT_EQ(StoreLogEntry(&e, &rows, false).status, LogStoreOutcome::Status::kStored);
  EXPECT_EQ(HopsOf(e.id_log),
            (std::vector<std::string>{"Cascade 6.1 1.00 oz 60", "Saaz 3.5 14.00 g 5"}));
  // A known name has its alpha replaced, a new one gets a reference hop; the name that merely
  // begins with a known one is left alone.
  EXPECT_EQ(HopsOf(0),
            (std::vector<std::string>{"Cascade 6.1 0.00 oz 0", "Cascade Gold 7.0 0.00 oz 0",
                                      "Saaz 3.5 0.00  0"}));

  // The cases run in order on the same entry: the first relies on the rows stored above, the
  // second replaces them, and the third clears what the second wrote.
  struct Case {
    const char* name;
    bool calculator_opened;
    HopRows rows;
    std::vector<std::string> want;
  } const kCases[] = {
      {"calculator never opened: stored additions kept",
       false,
       {},
       {"Cascade 6.1 1.00 oz 60", "Saaz 3.5 14.00 g 5"}},
      {"rows written anew",
       true,
       {Row("2.00", "oz", "Hallertau", "4.0", "30")},
       {"Hallertau 4.0 2.00 oz 30"}},
      {"every row cleared in the calculator", true, {}, {}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    e.notes = "changed";
    // A null pointer and six empty rows mean different things here: null leaves the stored
    // additions alone, while empty rows delete them and write none.
    ASSERT_EQ(StoreLogEntry(&e, c.calculator_opened ? &c.rows : nullptr, true).status,
              LogStoreOutcome::Status::kStored);
    EXPECT_EQ(HopsOf(e.id_log), c.want);
  }
  EXPECT_EQ(StoredHopRows(e.id_log), HopRows());
}

TEST_F(LogStoreTest, StoredAdditionsShowTheSixLongestBoils) {
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "03/14/1994");
  // Eight additions in mixed order for six rows: sorted by falling boil time, the ones of 5 and 1
  // minutes no longer fit.
  for (int minutes : {5, 60, 15, 45, 90, 1, 30, 20}) AddHop(1, "Hop" + StrInt(minutes), minutes, 5);
  const HopRows rows = StoredHopRows(1);
  std::vector<std::string> minutes;
  for (const HopRow& r : rows) minutes.push_back(r.minutes);
  EXPECT_EQ(minutes, (std::vector<std::string>{"90", "60", "45", "30", "20", "15"}));
  // Rows read from the table keep their padding: "  0.00" is six characters wide and " 5.0" four.
  // Rows taken from a recipe text are trimmed instead.
  EXPECT_EQ(rows[0], Row("  0.00", "oz", "Hop90", " 5.0", "90"));
  EXPECT_EQ(StoredHopRows(0), HopRows());
}

TEST_F(LogStoreTest, FormulatedRecipePrefillsTheHopRows) {
  const std::vector<std::string> formulated = {"Pale Ale",
                                               "//MALTS",
                                               "  8.00\tlb.\tPale Malt",
                                               "//HOPS",
                                               " 1.00\toz.\tCascade\t 5.0%\t60 min",
                                               "//NOTES",
                                               "x"};
  // The free text recipe has the same lines as the formulated one, so only its type can be what
  // keeps the rows empty.
  struct Case {
    const char* name;
    std::string type;
    std::vector<std::string> lines;
    bool prefilled;
  } const kCases[] = {
      {"formulated", "F", formulated, true},
      {"free text recipe", "T", formulated, false},
      {"formulated without hops", "F", {"//MALTS", "x"}, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    // 20 liters at 1.048 differ from the helper's defaults, so the batch check below cannot pass
    // on default values.
    const int32_t recipe = StoreTestRecipe(c.type, c.lines, 20, "liters", 1.048);
    LogEntryData e;
    HopRows rows;
    EXPECT_EQ(NewLogEntry(recipe, &e, &rows), c.prefilled);
    EXPECT_EQ(e.recipe_name, "Pale Ale");
    EXPECT_EQ(e.hop_ibus, "");
    EXPECT_EQ(e.notes, "");
    EXPECT_EQ(rows[0], c.prefilled ? Row("1.00", "oz", "Cascade", "5.0", "60") : HopRow());
    const RecipeBatch batch = RecipeBatchOf(recipe);
    EXPECT_TRUE(batch.found);
    EXPECT_EQ(batch.unit, "liters");
    EXPECT_DOUBLE_EQ(batch.quantity, 20);
    EXPECT_DOUBLE_EQ(batch.gravity, 1.048);
  }
  LogEntryData e;
  HopRows rows;
  // With an unknown recipe the entry still keeps the ID asked for, but has no name.
  EXPECT_FALSE(NewLogEntry(999, &e, &rows));
  EXPECT_EQ(e.recipe_name, "");
  EXPECT_EQ(e.id_rcp, 999);
  EXPECT_FALSE(RecipeBatchOf(999).found);
}

TEST_F(LogStoreTest, HopLinesAreCutToTheRowLimits) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    // Only the first row is compared. In the case with fields too long, "1234.567" is cut to six
    // characters as "1234.5", "lbs." loses its point and then its s, and "120 min" loses four
    // characters and is cut to "12". In the case without a number, "min" is shorter than the four
    // characters dropped, so nothing remains.
    HopRow want;
  } const kCases[] = {
      {"as the formulator writes it",
       {"//HOPS", " 1.00\toz.\tCascade\t 5.5%\t60 min"},
       Row("1.00", "oz", "Cascade", "5.5", "60")},
      {"too long fields cut",
       {"//HOPS", "1234.567\tlbs.\tA very long hop name\t 12.25%\t120 min"},
       Row("1234.5", "lb", "A very long hop", "12.2", "12")},
      {"minutes without a number",
       {"//HOPS", "1\toz.\tSaaz\t4%\tmin"},
       Row("1", "oz", "Saaz", "4", "")},
      {"no hop section", {"1\toz.\tSaaz\t4%\t60 min"}, HopRow()},
      {"section ends at the next marker",
       {"//HOPS", "//NOTES", "1\toz.\tSaaz\t4%\t60 min"},
       HopRow()},
      {"a stray // line is passed over",
       {"//HOPS  ", "// spare", "1\toz.\tSaaz\t4%\t60 min"},
       Row("1", "oz", "Saaz", "4", "60")},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(HopRowsFromRecipeText(c.lines)[0], c.want);
  }
  std::vector<std::string> eight = {"//HOPS"};
  for (int i = 0; i < 8; ++i) eight.push_back("1\toz.\tHop" + StrInt(i) + "\t4%\t60 min");
  // The names count from 0, so the sixth and last row holds Hop5; Hop6 and Hop7 find no row.
  EXPECT_EQ(HopRowsFromRecipeText(eight)[5].name, "Hop5");
}

TEST_F(LogStoreTest, ReferenceAlphaIsFoundByTheWholeName) {
  AddHop(0, "Cascade", 0, 5.5);
  AddHop(0, "Cascade Gold", 0, 7.25);
  EXPECT_EQ(ReferenceHopAlpha("Cascade"), " 5.5");
  // 7.25 is shown with one decimal and the half is rounded up, giving " 7.3" in four characters.
  EXPECT_EQ(ReferenceHopAlpha("Cascade Gold"), " 7.3");
  // "Cas" begins both stored names and must match neither. The empty name must find nothing
  // either, although the placeholder record has log ID 0 and a blank name.
  EXPECT_EQ(ReferenceHopAlpha("Cas"), "");
  EXPECT_EQ(ReferenceHopAlpha(""), "");
}

TEST_F(LogStoreTest, DeleteTakesTheEntryWithItsRowsAndLeavesOthers) {
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "03/14/1994");
  AddLog(2, 1, "03/14/1994");
  AddHop(1, "Cascade", 60, 5);
  AddHop(2, "Saaz", 60, 5);
  AddTasting(1, 1);
  // Fills LogList from the table, so that the delete has an item to remove and the count can drop
  // from two to one.
  BuildLogList(0);
  ASSERT_EQ(LogList().size(), 2u);
  EXPECT_FALSE(DeleteLogEntry(0));  // never saved: nothing
  // An ID that was never given out is refused in the same way as 0, and both entries are still
  // there for the delete that follows.
  EXPECT_FALSE(DeleteLogEntry(7));
  EXPECT_TRUE(DeleteLogEntry(1));
  EXPECT_EQ(LogList().size(), 1u);
  EXPECT_EQ(LogList()[0].id_log, 2);
  LogEntryData gone;
  EXPECT_FALSE(LoadLogEntry(1, &gone));
  EXPECT_EQ(HopsOf(1), std::vector<std::string>{});
  // Entry 2 has the same recipe and date as the deleted one, so its surviving hop addition shows
  // that the delete goes by the log ID.
  EXPECT_EQ(HopsOf(2).size(), 1u);
  EXPECT_EQ(LiveCount(kTastingArea), 1);  // only the placeholder
}

TEST_F(LogStoreTest, EntryDeletedMeanwhileIsStoredAsANewOne) {
  AddRecipe(1, "Pale Ale");
  AddLog(1, 1, "03/14/1994");
  AddLog(2, 1, "03/15/1994");
  ASSERT_TRUE(DeleteLogEntry(1));
  LogEntryData e = Entry(1);
  e.id_log = 1;  // what the window still holds
  ASSERT_EQ(StoreLogEntry(&e, nullptr, false).status, LogStoreOutcome::Status::kStored);
  // Entry 2 is still live and the stale ID 1 is not used again, so the next free ID is 3.
  EXPECT_EQ(e.id_log, 3);
  LogEntryData other;
  // Entry 2 must keep its own date: the save was not to land on another record when its own was
  // gone.
  ASSERT_TRUE(LoadLogEntry(2, &other));
  EXPECT_EQ(other.date_started, "03/15/1994");
}

TEST_F(LogStoreTest, EveryFailedWriteLeavesTheEntryAsItWasOrAsItWasToBe) {
  // One record (and its memo) per case: the engine has no transactions, so a save that also
  // writes hop rows can stop between records; the entry is written first so that rows never
  // stand without it.
  AddRecipe(1, "Pale Ale");
  {
    SCOPED_TRACE("a new entry with notes");
    ExpectBeforeOrAfterAtEveryFailedWrite([&] {
      // Built inside the action, so each run starts with ID 0 and takes the path that appends.
      LogEntryData e = Entry(1);
      // 300 characters need more than one memo line, so the memo written here includes a broken
      // line.
      e.notes = "pitched at 68 F\r\n" + std::string(300, 'n');
      StoreLogEntry(&e, nullptr, true);
    });
  }
  {
    SCOPED_TRACE("an entry changed, its additions kept");
    AddLog(1, 1, "03/14/1994");
    // The save passes null for the rows, so this addition has to stay as it is whichever write
    // fails.
    AddHop(1, "Cascade", 60, 5);
    ExpectBeforeOrAfterAtEveryFailedWrite([&] {
      LogEntryData e;
      // Loaded anew in each run, so the change starts from what the table holds at that moment and
      // the save takes the path that replaces.
      LoadLogEntry(1, &e);
      e.finishing_gravity = "1.010";
      e.notes = "bottled";
      StoreLogEntry(&e, nullptr, true);
    });
  }
}

}  // namespace
}  // namespace diduv
