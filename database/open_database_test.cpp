// Tests of opening the database on real files: the first start, seeding, rebuilding indexes,
// upgrading a recipe table of an earlier layout, and damaged tables.
#include "database/open_database.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <tuple>

#include "database/records.h"
#include "database/screen_seams.h"
#include "database/tables.h"
#include "storage/country.h"
#include "storage/file_system.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/database_fixture.h"

namespace diduv {
namespace {

using testing::DatabaseTest;
using testing::Exists;
using testing::ReadBytes;
using testing::WriteBytes;

// The recipe, log and tasting tables keep memo texts, so each of these has a .DBT beside its .DBF;
// the hop, malt and style tables have none.
const char* const kTables[] = {"ZYMSRCP.DBF", "ZYMSRCP.DBT",  "ZYMSLOG.DBF",
                               "ZYMSLOG.DBT", "ZYMSHOP.DBF",  "ZYMSTST.DBF",
                               "ZYMSTST.DBT", "ZYMSMALT.DBF", "ZYMSAHA.DBF"};
const char* const kIndexes[] = {"RCPID.IND",  "RCPNAM.IND", "LOGID.IND",
                                "RCPLID.IND", "HOPLID.IND", "HOPNAM.IND",
                                "TSTID.IND",  "MALTID.IND", "AHAID.IND"};

// Counts newline bytes, so a row counts through its line end and a last row without one would be
// missed. Callers add 1 for the blank record that stands ahead of the seeded rows.
int32_t SeedRows(const char* seed) {
  const std::string bytes = ReadBytes(std::string(DIDUV_SOURCE_DIR) + "/resources/" + seed);
  return static_cast<int32_t>(std::count(bytes.begin(), bytes.end(), '\n'));
}

// The recipe table as an earlier version kept it: no CDE_TYPE and no UOM_RCP.
struct OldRecipeRecord : RecordBuffer {
  int32_t ID_RCP = 0;
  Text<50> NAM_RCP;
  Text<25> CAT_RCP;
  double QTY_RCP = 0;
  int32_t TME_AGE_WK = 0;
  Text<15> TXT_METHOD;
  double AVG_SG = 0;
  double AVG_FG = 0;
  MemoBlock TXT_RCP = 0;
  // The order here is the field order of the table, with the memo ninth and last. It has to stay
  // in step with the field list that WriteOldLayoutTables passes to CreateDbf, since USE ties this
  // buffer to that table.
  std::vector<MemberRef> Members() override {
    return {Member(ID_RCP),  Member(NAM_RCP),    Member(CAT_RCP),
            Member(QTY_RCP), Member(TME_AGE_WK), Member(TXT_METHOD),
            Member(AVG_SG),  Member(AVG_FG),     MemoMember(TXT_RCP)};
  }
};

// The hop table of that version: no UOM_HOP.
struct OldHopRecord : RecordBuffer {
  int32_t ID_LOG = 0;
  Text<15> NAM_HOP;
  double QTY_AAU = 0;
  double QTY_OZ = 0;
  int32_t TME_BOIL = 0;
  std::vector<MemberRef> Members() override {
    return {Member(ID_LOG), Member(NAM_HOP), Member(QTY_AAU), Member(QTY_OZ), Member(TME_BOIL)};
  }
};

// Keeps each call as one line of text, so that a test can compare the number, order and wording of
// the calls in a single expectation.
class RecordingStatus : public StatusSeam {
 public:
  bool Open(std::string_view title, std::string_view line) override {
    calls.push_back("open " + std::string(title) + " / " + std::string(line));
    return true;
  }
  void Close() override { calls.push_back("close"); }
  std::vector<std::string> calls;
};

// Adds old-layout files to the common fixture. The two record buffers are members because USE
// receives their addresses: they must live as long as the tables are open on them, which a local
// in the writing helper would not guarantee if it returned early.
class OpenDatabaseTest : public DatabaseTest {
 protected:
  // Writes the old-layout recipe table (two recipes with memo texts, one marked deleted) and hop
  // table (a reference hop and two additions) with our own engine.
  void WriteOldLayoutTables() {
    const std::vector<FieldDefinition> rcp = testing::OldRecipeFields();
    CreateDbf(File("ZYMSRCP.DBF"), rcp);
    Select(1);
    USE(File("ZYMSRCP"), &old_recipe_, old_recipe_.size());
    ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
    // Recipe 0 has a blank name and no text, like the placeholder record a first start creates.
    AddOldRecipe(0, "", {});
    AddOldRecipe(1, "Summer Wheat", {"6 lb wheat extract", "1 oz Hallertau, 60 min"});
    AddOldRecipe(2, "Old Peculiar clone", {"Mash at 154 F"});
    AddOldRecipe(3, "Thrown out", {"nothing"});
    // Marks the current record, which is the one just appended, so this must directly follow
    // "Thrown out". The record stays in the file and still counts: RecCount is 4 after the
    // upgrade.
    DeleteRec();

    const std::vector<FieldDefinition> hop = testing::OldHopFields();
    CreateDbf(File("ZYMSHOP.DBF"), hop);
    Select(3);
    USE(File("ZYMSHOP"), &old_hop_, old_hop_.size());
    ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
    // Two additions share log 4, with boil times 60 and 5, so a search for that log has to choose
    // between equal keys.
    for (auto [log, name, boil] :
         {std::tuple{0, "Cascade", 0}, std::tuple{4, "Cascade", 60}, std::tuple{4, "Saaz", 5}}) {
      ClearRecord();
      old_hop_.ID_LOG = log;
      old_hop_.NAM_HOP = name;
      old_hop_.QTY_AAU = 5.5;
      old_hop_.QTY_OZ = 1.25;
      old_hop_.TME_BOIL = boil;
      Append();
    }
    // The tables must be closed before a test reads their bytes or lets OpenDatabase rename them.
    CloseDatabases();
    ASSERT_TRUE(reports().empty()) << ReportTexts();
  }

  // Expects the recipe table to be the selected area. The memo is bound to TXT_RCP and finished
  // before Append, so that the record is written with its reference to the text already in place.
  // With no lines, TXT_RCP stays as ClearRecord left it.
  void AddOldRecipe(int32_t id, const std::string& name, const std::vector<std::string>& text) {
    ClearRecord();
    old_recipe_.ID_RCP = id;
    old_recipe_.NAM_RCP = name;
    old_recipe_.QTY_RCP = 5;
    old_recipe_.AVG_SG = 1.048;
    if (!text.empty()) {
      MemoStream memo;
      AssignMemo(memo, old_recipe_.TXT_RCP);
      memo.Rewrite();
      for (const std::string& line : text) memo.WriteLine(line);
      ASSERT_EQ(memo.Close(), 0);
    }
    Append();
  }

  // Reads the text of the current recipe record, so position the recipe table first. A memo that
  // cannot be opened gives an empty list, which fails a comparison with expected lines instead of
  // stopping the test.
  std::vector<std::string> RecipeText() {
    MemoStream memo;
    AssignMemo(memo, Recipe().TXT_RCP);
    std::vector<std::string> lines;
    if (!memo.Reset()) return lines;
    for (std::string line; memo.ReadLine(&line);) lines.push_back(line);
    memo.Close();
    return lines;
  }

  OldRecipeRecord old_recipe_;
  OldHopRecord old_hop_;
};

TEST_F(OpenDatabaseTest, FirstStartCreatesEverything) {
  // The seed files must be in place before Open, because the malt and style lists are filled while
  // it creates their tables.
  CopySeedFiles();
  Open();
  for (const char* f : kTables) EXPECT_TRUE(Exists(File(f))) << f;
  for (const char* f : kIndexes) EXPECT_TRUE(Exists(File(f))) << f;
  // Opening leaves the style table selected, so code that works on another table has to Select it
  // first.
  EXPECT_EQ(CurrentArea(), kStyleArea);
  EXPECT_TRUE(SkipDeleted());
  EXPECT_TRUE(Century());
  EXPECT_TRUE(CommitOnWrite());
  EXPECT_TRUE(IndexCommit());
  EXPECT_TRUE(HaltOnError());

  // These four tables have no seed file, so each holds just its blank record, with its first index
  // in control.
  for (int area : {kRecipeArea, kLogArea, kHopArea, kTastingArea}) {
    SCOPED_TRACE(area);
    Select(area);
    EXPECT_EQ(RecCount(), 1);
    EXPECT_EQ(CurrentOrder(), 1);
  }
  Select(kRecipeArea);
  GoTop();
  EXPECT_EQ(Recipe().ID_RCP, 0);
  // A Text field is padded with spaces to its full width, so a blank name equals 50 spaces and not
  // an empty string.
  EXPECT_EQ(Recipe().NAM_RCP, std::string(50, ' '));

  Select(kMaltArea);
  EXPECT_EQ(RecCount(), 1 + SeedRows("ZYMSMALT.SDF"));
  // GO takes a physical record number whatever the index order: the blank record was added first
  // and the seeded rows follow it.
  GO(1);
  EXPECT_EQ(Malt().NAM_MALT, std::string(25, ' '));
  SET_ORDER_TO(1);
  FIND("PALE 2-ROW");
  ASSERT_TRUE(Found());
  EXPECT_DOUBLE_EQ(Malt().QTY_OG, 1.037);
  EXPECT_TRUE(Malt().SWT_MASH);

  Select(kStyleArea);
  EXPECT_EQ(RecCount(), 1 + SeedRows("ZYMSAHA.SDF"));
  FIND("DORTMUND/EXPORT");
  ASSERT_TRUE(Found());
  EXPECT_DOUBLE_EQ(Style().MIN_GRAV, 1.048);
  EXPECT_EQ(Style().MAX_IBU, 29);
}

// A missing seed file is no error: the start succeeds and the lists stay at their placeholder.
TEST_F(OpenDatabaseTest, FirstStartWithoutSeedFilesGivesTheBlankRecordsOnly) {
  Open();
  Select(kMaltArea);
  EXPECT_EQ(RecCount(), 1);
  Select(kStyleArea);
  EXPECT_EQ(RecCount(), 1);
  GoTop();
  EXPECT_EQ(Style().NAM_STYLE, std::string(25, ' '));
}

TEST_F(OpenDatabaseTest, SecondStartAddsNothing) {
  CopySeedFiles();
  Open();
  AddRecipe(1, "Pale Ale");
  Close();
  Open();
  Select(kRecipeArea);
  // The placeholder and Pale Ale: a table that already has records gets no second placeholder, and
  // the style list below is not seeded twice.
  EXPECT_EQ(RecCount(), 2);
  Select(kStyleArea);
  EXPECT_EQ(RecCount(), 1 + SeedRows("ZYMSAHA.SDF"));
}

TEST_F(OpenDatabaseTest, MissingOrStaleIndexIsRebuiltSilently) {
  Open();
  AddRecipe(1, "Pale Ale");
  AddRecipe(2, "Porter");
  AddHop(0, "Fuggle");
  Close();
  std::filesystem::remove(File("RCPNAM.IND"));
  std::filesystem::remove(File("HOPLID.IND"));
  // The hop table grows behind its indexes' back: HOPNAM no longer covers every record.
  Select(kHopArea);
  // Opened without its indexes, so that the Append below changes the table and leaves HOPNAM.IND
  // one record short.
  USE(File("ZYMSHOP"), &HopAddition(), kHopAdditionRecordSize);
  ClearRecord();
  HopAddition().NAM_HOP = "Saaz";
  Append();
  Close();
  ASSERT_TRUE(reports().empty()) << ReportTexts();

  Open();
  EXPECT_TRUE(Exists(File("RCPNAM.IND")));
  Select(kRecipeArea);
  SET_ORDER_TO(2);
  FIND("Porter");
  EXPECT_TRUE(Found());
  Select(kHopArea);
  SET_ORDER_TO(2);
  // The key is ID_LOG right-aligned in five columns, then the hop name: log 0 gives four spaces
  // and "0", followed by "Saaz". Finding it proves the rebuild took in the record appended without
  // indexes.
  FIND("    0Saaz");
  EXPECT_TRUE(Found());
  SET_ORDER_TO(1);
  GoTop();
  EXPECT_FALSE(dEOF());
}

// Whether a table is empty is judged by its physical records, deleted ones included. The log table
// still counts 1 after DeleteRec, so no blank record is added, and GoTop runs to the end because
// deleted records are skipped.
TEST_F(OpenDatabaseTest, TableOfDeletedRecordsGetsNoPlaceholder) {
  Open();
  Select(kLogArea);
  GoTop();
  DeleteRec();
  Close();
  Open();
  Select(kLogArea);
  EXPECT_EQ(RecCount(), 1);
  GoTop();
  EXPECT_TRUE(dEOF());
}

TEST_F(OpenDatabaseTest, EarlierLayoutIsUpgradedWithBackupsLeft) {
  WriteOldLayoutTables();
  // The bytes are taken before the start, as the backups must be the original files unchanged,
  // under names with ZYMO in place of ZYMS.
  const std::string old_dbf = ReadBytes(File("ZYMSRCP.DBF"));
  const std::string old_dbt = ReadBytes(File("ZYMSRCP.DBT"));
  const std::string old_hop = ReadBytes(File("ZYMSHOP.DBF"));
  RecordingStatus status;
  SetStatusSeam(&status);

  Open();
  // One message covers the whole upgrade; converting the hop table adds no call of its own.
  EXPECT_EQ(status.calls,
            (std::vector<std::string>{"open Upgrade Recipe File / Upgrading Recipes...", "close"}));
  EXPECT_EQ(ReadBytes(File("ZYMORCP.DBF")), old_dbf);
  EXPECT_EQ(ReadBytes(File("ZYMORCP.DBT")), old_dbt);
  EXPECT_EQ(ReadBytes(File("ZYMOHOP.DBF")), old_hop);

  Select(kRecipeArea);
  // The blank recipe, the two named ones and the one marked deleted: conversion does not pack the
  // table.
  EXPECT_EQ(RecCount(), 4);
  SET_ORDER_TO(1);
  FIND("    1");
  ASSERT_TRUE(Found());
  EXPECT_EQ(TrimRight(Recipe().NAM_RCP), "Summer Wheat");
  EXPECT_EQ(Recipe().CDE_TYPE, "T");
  EXPECT_EQ(Recipe().UOM_RCP, "gallons");
  EXPECT_DOUBLE_EQ(Recipe().AVG_SG, 1.048);
  EXPECT_EQ(RecipeText(),
            (std::vector<std::string>{"6 lb wheat extract", "1 oz Hallertau, 60 min"}));
  SET_ORDER_TO(2);
  FIND("Old Peculiar clone");
  ASSERT_TRUE(Found());
  EXPECT_EQ(RecipeText(), (std::vector<std::string>{"Mash at 154 F"}));

  Select(kHopArea);
  EXPECT_EQ(RecCount(), 3);
  // Going by record number reaches all three hops, the reference hop of log 0 included, whichever
  // index is in control.
  for (int32_t r = 1; r <= 3; ++r) {
    GO(r);
    EXPECT_EQ(HopAddition().UOM_HOP, "oz");
    EXPECT_DOUBLE_EQ(HopAddition().QTY_OZ, 1.25);
  }
  SET_ORDER_TO(1);
  FIND("    4");
  ASSERT_TRUE(Found());
  // Of the two additions with log 4, FIND lands on the one appended first, boiled 60 minutes and
  // not 5.
  EXPECT_EQ(HopAddition().TME_BOIL, 60);

  // The next start finds the current layout and leaves the backups as they are.
  Close();
  status.calls.clear();
  Open();
  EXPECT_TRUE(status.calls.empty());
  EXPECT_EQ(ReadBytes(File("ZYMORCP.DBF")), old_dbf);
}

TEST_F(OpenDatabaseTest, UpgradeStopsWhenAnEarlierUpgradeLeftItsBackups) {
  WriteOldLayoutTables();
  // One file of the recipe pair is enough to stop the upgrade; the message names the backups that
  // exist, so ZYMORCP.DBF is not among them.
  WriteBytes(File("ZYMORCP.DBT"), "an older backup");
  WriteBytes(File("ZYMOHOP.DBF"), "an older backup");
  const std::string old_dbf = ReadBytes(File("ZYMSRCP.DBF"));
  const std::string old_hop = ReadBytes(File("ZYMSHOP.DBF"));

  const OpenResult result = OpenDatabase();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("ZYMORCP.DBT and ZYMOHOP.DBF are already there"), std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find(dir()), std::string::npos) << result.message;
  // This refusal comes back in the OpenResult, not through the engine's error reports.
  EXPECT_TRUE(reports().empty()) << ReportTexts();
  EXPECT_EQ(ReadBytes(File("ZYMSRCP.DBF")), old_dbf);
  EXPECT_EQ(ReadBytes(File("ZYMSHOP.DBF")), old_hop);
  EXPECT_EQ(ReadBytes(File("ZYMORCP.DBT")), "an older backup");
  EXPECT_FALSE(Exists(File("ZYMORCP.DBF")));
  // The missing log table shows that the start stopped before creating the other tables.
  EXPECT_FALSE(Exists(File("ZYMSLOG.DBF")));
  EXPECT_TRUE(HaltOnError());
}

// A rename that fails half way (here the hop table's) puts back what was renamed already.
TEST_F(OpenDatabaseTest, FailedRenameUndoesTheUpgrade) {
  WriteOldLayoutTables();
  class RefusingRename : public FileSystemWrapper {
   public:
    RefusingRename() : FileSystemWrapper(DefaultFileSystem()) {}
    Status Rename(const std::string& from, const std::string& to) override {
      // Refuses by source name, so the recipe files are renamed normally and there is something to
      // put back when the hop table's turn fails.
      if (from.ends_with("ZYMSHOP.DBF")) return Status::IoError("access denied", 5);
      return target()->Rename(from, to);
    }
  } fs;
  InitEngine(&fs);
  const std::string old_dbf = ReadBytes(File("ZYMSRCP.DBF"));

  const OpenResult result = OpenDatabase();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("ZYMSHOP.DBF could not be renamed to ZYMOHOP.DBF"),
            std::string::npos)
      << result.message;
  EXPECT_TRUE(reports().empty()) << ReportTexts();
  EXPECT_EQ(ReadBytes(File("ZYMSRCP.DBF")), old_dbf);
  EXPECT_TRUE(Exists(File("ZYMSRCP.DBT")));
  EXPECT_FALSE(Exists(File("ZYMORCP.DBF")));
  EXPECT_FALSE(Exists(File("ZYMORCP.DBT")));
  // The engine holds a pointer to the local fs, so it is closed and set back to the default file
  // system before fs goes out of scope.
  CloseAllAreas();
  InitEngine();
}

// The backup names are checked even for a table that is absent, and the recipe table is then left
// unconverted too.
TEST_F(OpenDatabaseTest, BackupOfAnEarlierUpgradeIsInTheWayWithoutItsTable) {
  WriteOldLayoutTables();
  std::filesystem::remove(File("ZYMSHOP.DBF"));  // no hop table to convert this time
  WriteBytes(File("ZYMOHOP.DBF"), "an older backup");
  const std::string old_dbf = ReadBytes(File("ZYMSRCP.DBF"));

  const OpenResult result = OpenDatabase();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("ZYMOHOP.DBF is already there"), std::string::npos)
      << result.message;
  EXPECT_TRUE(reports().empty()) << ReportTexts();
  EXPECT_EQ(ReadBytes(File("ZYMSRCP.DBF")), old_dbf);
  EXPECT_FALSE(Exists(File("ZYMORCP.DBF")));
}

// When putting the files back fails as well, the converted tables are all that can finish the
// upgrade: they are kept, the message says so, and the next start completes it.
TEST_F(OpenDatabaseTest, FailedUndoKeepsTheConvertedTables) {
  WriteOldLayoutTables();
  class RefusingRenames : public FileSystemWrapper {
   public:
    RefusingRenames() : FileSystemWrapper(DefaultFileSystem()) {}
    Status Rename(const std::string& from, const std::string& to) override {
      // Two refusals are needed. ZYMNHOP.DBF to ZYMSHOP.DBF fails on the way forward and starts
      // the undo; ZYMORCP.DBF back to ZYMSRCP.DBF then fails in the undo. The earlier step from
      // ZYMSRCP.DBF to ZYMORCP.DBF passes, because the test looks at the source name.
      if (from.ends_with("ZYMNHOP.DBF") || from.ends_with("ZYMORCP.DBF")) {
        return Status::IoError("access denied", 5);
      }
      return target()->Rename(from, to);
    }
  } fs;
  InitEngine(&fs);

  const OpenResult result = OpenDatabase();
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.message.find("ZYMNHOP.DBF could not be renamed to ZYMSHOP.DBF"),
            std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find("ZYMORCP.DBF could not be renamed back to ZYMSRCP.DBF"),
            std::string::npos)
      << result.message;
  EXPECT_NE(result.message.find("kept as ZYMNRCP.DBF, ZYMNRCP.DBT and ZYMNHOP.DBF"),
            std::string::npos)
      << result.message;
  // With a recipe file still under its backup name, the message must not claim that all is as
  // before.
  EXPECT_EQ(result.message.find("Nothing has been changed"), std::string::npos) << result.message;
  EXPECT_TRUE(reports().empty()) << ReportTexts();
  CloseAllAreas();

  // Renames work again from here, so this start can finish from the kept ZYMN files.
  InitEngine();
  Open();
  Select(kRecipeArea);
  SET_ORDER_TO(1);
  FIND("    1");
  ASSERT_TRUE(Found());
  EXPECT_EQ(TrimRight(Recipe().NAM_RCP), "Summer Wheat");
  EXPECT_EQ(Recipe().UOM_RCP, "gallons");
  EXPECT_EQ(RecipeText(),
            (std::vector<std::string>{"6 lb wheat extract", "1 oz Hallertau, 60 min"}));
  Select(kHopArea);
  EXPECT_EQ(RecCount(), 3);
  GO(1);
  EXPECT_EQ(HopAddition().UOM_HOP, "oz");
}

TEST_F(OpenDatabaseTest, RecipeTableOfAnotherLayoutWithoutMemoIsUpgradedToo) {
  std::vector<FieldDefinition> rcp;
  AddFieldDefinition(&rcp, "ID_RCP", 'N', 5);
  AddFieldDefinition(&rcp, "NAM_RCP", 'C', 40);
  AddFieldDefinition(&rcp, "RATING", 'N', 2);
  CreateDbf(File("ZYMSRCP.DBF"), rcp);
  Select(1);
  // No record buffer is passed, so the fields are reached by position through FieldAddress,
  // counted from 1.
  USE(File("ZYMSRCP"));
  FieldAddress(1).integer() = 5;
  FieldAddress(2).text() = "Brown Ale";
  Append();
  CloseDatabases();
  ASSERT_TRUE(reports().empty()) << ReportTexts();

  Open();
  EXPECT_TRUE(Exists(File("ZYMORCP.DBF")));
  // Backups match what was there: no memo file and no hop table, hence no backup of either.
  EXPECT_FALSE(Exists(File("ZYMORCP.DBT")));
  EXPECT_FALSE(Exists(File("ZYMOHOP.DBF")));
  Select(kRecipeArea);
  // The converted recipe keeps the table from being empty, so no placeholder joins it.
  ASSERT_EQ(RecCount(), 1);
  GoTop();
  EXPECT_EQ(Recipe().ID_RCP, 5);
  EXPECT_EQ(TrimRight(Recipe().NAM_RCP), "Brown Ale");
  EXPECT_EQ(Recipe().UOM_RCP, "gallons");
  Select(kHopArea);
  EXPECT_EQ(RecCount(), 1);  // created afresh, with its placeholder
}

TEST_F(OpenDatabaseTest, HopTableOfAnotherLayoutIsNotUpgraded) {
  // A full start first gives the recipe table the current layout, so the differing hop table is
  // the one thing left that could prompt an upgrade.
  Open();
  Close();
  std::vector<FieldDefinition> hop;
  AddFieldDefinition(&hop, "ID_LOG", 'N', 5);
  AddFieldDefinition(&hop, "NAM_HOP", 'C', 15);
  CreateDbf(File("ZYMSHOP.DBF"), hop);
  const std::string hop_bytes = ReadBytes(File("ZYMSHOP.DBF"));

  EXPECT_FALSE(OpenDatabase().ok);
  ASSERT_EQ(reports().size(), 1u);
  EXPECT_EQ(reports()[0].code, 216);
  EXPECT_NE(reports()[0].message.find("ZYMSHOP"), std::string::npos) << ReportTexts();
  EXPECT_FALSE(Exists(File("ZYMORCP.DBF")));
  EXPECT_EQ(ReadBytes(File("ZYMSHOP.DBF")), hop_bytes);
}

TEST_F(OpenDatabaseTest, DamagedTableIsReportedAndNotWrittenOver) {
  const char* const damaged[] = {"ZYMSRCP.DBF", "ZYMSLOG.DBF",  "ZYMSHOP.DBF",
                                 "ZYMSTST.DBF", "ZYMSMALT.DBF", "ZYMSAHA.DBF"};
  for (const char* table : damaged) {
    SCOPED_TRACE(table);
    // Tables left open by the previous round must be closed before their files are removed. Each
    // round then starts with the damaged table alone in the directory.
    Close();
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      std::filesystem::remove(entry.path());
    }
    const std::string garbage = "\x41 this is not a table at all, just some text.\r\n";
    WriteBytes(File(table), garbage);
    // Reports add up over the rounds, so each round checks for exactly one more.
    const size_t before = reports().size();

    EXPECT_FALSE(OpenDatabase().ok);
    EXPECT_EQ(reports().size(), before + 1) << ReportTexts();
    EXPECT_EQ(ReadBytes(File(table)), garbage);
    EXPECT_TRUE(HaltOnError());
  }
}

TEST_F(OpenDatabaseTest, SeedFilesThatAreNoSeedFilesAreReportedAtOnceAndLeaveTheBlankRecord) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> make;
    uint16_t code;
    std::string message;  // a part of the report
  };
  const std::string seed = File("ZYMSMALT.SDF");
  // The FIFO has no writer, so an ordinary open for reading would wait forever, and /dev/zero
  // never ends. Both must be refused without trying to read them through.
  const Case cases[] = {
      {"a line of the wrong width",
       [](const std::string& path) {
         // With CR LF the file is 39 bytes long, which fails the check on the file's length.
         WriteBytes(path, "Pale 2-Row                1.037  1.8T\r\n");  // 37 wide
       },
       216, " SDF file is not a whole number of records."},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }, 5,
       " [AppendFromSDF(" + seed + ")]"},
      {"/dev/zero",
       [](const std::string& path) { std::filesystem::create_symlink("/dev/zero", path); }, 5,
       " [AppendFromSDF(" + seed + ")]"},
      {"64 GiB of zeros, a whole number of records",
       [](const std::string& path) {
         WriteBytes(path, "");
         // The size is 38 times 2^30 bytes, a multiple of 38, so the length check passes and the
         // first record's missing line end has to stop the read. Extending the file avoids writing
         // all those zeros.
         std::filesystem::resize_file(path, uint64_t{38} << 30);
       },
       216, "SDF record does not end in LF CF or CR LF."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloseDatabases();
    std::filesystem::remove_all(dir());
    // remove_all took the directory itself away, so it is made again before the case puts its file
    // there.
    std::filesystem::create_directories(dir());
    c.make(seed);
    const size_t before = reports().size();
    EXPECT_FALSE(OpenDatabase().ok);
    ASSERT_EQ(reports().size(), before + 1) << ReportTexts();
    EXPECT_EQ(reports().back().code, c.code);
    EXPECT_NE(reports().back().message.find(c.message), std::string::npos)
        << reports().back().message;
    Select(kMaltArea);
    // The blank record goes in before the seed file is read, so it survives the failure, and no
    // seeded row follows it.
    EXPECT_EQ(RecCount(), 1);
  }
}

}  // namespace
}  // namespace diduv
