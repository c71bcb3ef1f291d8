// Tests of the table catalogue: buffer sizes, key texts, the schemas as another dBase reader sees
// them, the IDs of new records and the cascade deletes.
#include "database/tables.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <filesystem>

#include "database/open_database.h"
#include "database/records.h"
#include "storage/country.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/program_state.h"

namespace diduv {
namespace {

using testing::DatabaseTest;

// Each buffer is checked against its constant and each constant against a literal, so changing a
// layout and its constant together still fails here. The literals are buffer sizes, not sums of
// DBF field widths: the malt fields add up to 25 + 5 + 5 + 1 = 36, while the malt buffer counts
// 40.
TEST(RecordBufferTest, SizesMatchTheTableLayouts) {
  testing::FreshProgramState fresh;
  EXPECT_EQ(Recipe().size(), kRecipeRecordSize);
  EXPECT_EQ(LogEntry().size(), kLogRecordSize);
  EXPECT_EQ(HopAddition().size(), kHopAdditionRecordSize);
  EXPECT_EQ(Tasting().size(), kTastingRecordSize);
  EXPECT_EQ(Malt().size(), kMaltRecordSize);
  EXPECT_EQ(Style().size(), kStyleRecordSize);
  EXPECT_EQ(kRecipeRecordSize, 138);
  EXPECT_EQ(kLogRecordSize, 53);
  EXPECT_EQ(kHopAdditionRecordSize, 40);
  EXPECT_EQ(kTastingRecordSize, 82);
  EXPECT_EQ(kMaltRecordSize, 40);
  EXPECT_EQ(kStyleRecordSize, 71);
}

TEST(KeyMakerTest, KeyTexts) {
  testing::FreshProgramState fresh;
  // Country 1 with the century on makes "03/14/1994" read as month, day and four-digit year, which
  // the date part of the log key depends on.
  SetCountryCode(1);
  SetCentury(true);
  Recipe().ID_RCP = 7;
  Recipe().NAM_RCP = "Dry Irish Stout for St. Patrick's Day";
  LogEntry().ID_LOG = 12;
  LogEntry().ID_RCP = 345;
  LogEntry().DTE_ST = "03/14/1994";
  HopAddition().ID_LOG = 12;
  HopAddition().TME_BOIL = 5;
  HopAddition().NAM_HOP = "Cascade";
  Tasting().ID_LOG = 99999;
  Tasting().NUM_TASTE = 3;
  Malt().NAM_MALT = "Crystal 40L";
  Style().NAM_STYLE = "Dortmund/Export";

  EXPECT_EQ(RecipeIdKey(), "    7");
  // The name is cut after 25 characters, in the middle of "St. Patrick's".
  EXPECT_EQ(RecipeNameKey(), "Dry Irish Stout for St. P");
  EXPECT_EQ(RecipeNameKey().size(), 25u);
  EXPECT_EQ(LogIdKey(), "   12");
  // Recipe 345 is right-aligned to five characters and followed by the date as year, month, day,
  // so that comparing keys as text also compares the dates.
  EXPECT_EQ(LogRecipeDateKey(), "  34519940314");
  EXPECT_EQ(HopLogTimeKey(), "   12 5");
  EXPECT_EQ(HopLogNameKey(), "   12Cascade        ");
  EXPECT_EQ(TastingKey(), "99999 3");
  EXPECT_EQ(MaltNameKey(), "CRYSTAL 40L              ");
  EXPECT_EQ(StyleNameKey(), "DORTMUND/EXPORT          ");

  Recipe().NAM_RCP = "Ale";
  EXPECT_EQ(RecipeNameKey(), "Ale                      ");
  // A blank date still fills its eight places. Blanks sort below digits, which puts undated
  // entries last in the descending RCPLID index.
  LogEntry().DTE_ST = "  /  /    ";
  EXPECT_EQ(LogRecipeDateKey(), "  345        ");
  // The same day written in another country's order must give the same key, or the index order
  // would depend on the display setting.
  SetCountryCode(49);
  LogEntry().DTE_ST = "14.03.1994";
  EXPECT_EQ(LogRecipeDateKey(), "  34519940314");
  SetCountryCode(1);
  SetCentury(false);
}

TEST(KeyMakerTest, CaseRulesOfTheNameKeys) {
  testing::FreshProgramState fresh;
  Malt().NAM_MALT = "crystal 40l";
  const std::string lower = MaltNameKey();
  Malt().NAM_MALT = "Crystal 40L";
  EXPECT_EQ(MaltNameKey(), lower);
  Style().NAM_STYLE = "munich helles";
  const std::string style_lower = StyleNameKey();
  Style().NAM_STYLE = "Munich Helles";
  EXPECT_EQ(StyleNameKey(), style_lower);

  // The log ID is the same for both keys, so only the letter case of the name can make them
  // differ. Unlike malt and style names, hop names are not upper-cased.
  HopAddition().ID_LOG = 0;
  HopAddition().NAM_HOP = "cascade";
  const std::string hop_lower = HopLogNameKey();
  HopAddition().NAM_HOP = "Cascade";
  EXPECT_NE(HopLogNameKey(), hop_lower);
}

// Newly constructed records show that the length comes from the key makers' padding and not from
// the text in the buffers. Looping over kAllIndexes covers an index as soon as it is added to that
// array.
TEST(KeyMakerTest, EveryIndexHasItsKeyLength) {
  testing::FreshProgramState fresh;
  Recipe() = RecipeRecord();
  LogEntry() = LogRecord();
  HopAddition() = HopAdditionRecord();
  Tasting() = TastingRecord();
  Malt() = MaltRecord();
  Style() = StyleRecord();
  for (const IndexDefinition& index : kAllIndexes) {
    SCOPED_TRACE(index.file);
    EXPECT_EQ(static_cast<int>(index.key_maker().size()), index.key_length);
  }
}

TEST(DataDirectoryTest, TrailingSlashIsAdded) {
  testing::FreshProgramState fresh;
  SetDataDirectory("/data/brew");
  EXPECT_EQ(DataDirectory(), "/data/brew/");
  SetDataDirectory("/data/brew/");
  EXPECT_EQ(DataDirectory(), "/data/brew/");
}

// --- On real files ---

class TablesTest : public DatabaseTest {};

TEST_F(TablesTest, DataFilesAreFoundInAnyLetterCase) {
  testing::WriteBytes(File("zymshst.dat"), "S1\r\n");
  EXPECT_TRUE(DataFileExists("ZYMSHST.DAT"));
  // The path carries the spelling found on disk, not the one asked for. For a missing file, as
  // below, the requested name is kept, so a path can still be formed for a file yet to be created.
  EXPECT_EQ(DataFilePath("ZYMSHST.DAT"), File("zymshst.dat"));
  EXPECT_FALSE(DataFileExists("ZYMSRCP.DBF"));
  EXPECT_EQ(DataFilePath("ZYMSRCP.DBF"), File("ZYMSRCP.DBF"));
}

// Another program's dBase reader must see the exact schemas.
TEST_F(TablesTest, OtherReadersSeeTheSchemas) {
  // Only a missing interpreter skips the test. When Python is there but dbfread is not, the script
  // exits with an error and the test fails.
  if (!std::filesystem::exists("/usr/bin/python3")) GTEST_SKIP() << "no python3";
  // Opening creates the tables in the empty directory, and closing them comes before another
  // process reads the files.
  Open();
  Close();
  // Prints one line per table: file name, record count, then name:type:length:decimals for each
  // field, so AVG_SG appears as AVG_SG:N:5:3. The expected text below therefore also fixes the
  // field order.
  const std::string script =
      "import sys\n"
      "from dbfread import DBF\n"
      "for name in sys.argv[1:]:\n"
      "    t = DBF(name, load=True)\n"
      "    print(name.rsplit('/', 1)[1], len(t.records),\n"
      "          ' '.join('%s:%s:%d:%d' % (f.name, f.type, f.length, f.decimal_count)\n"
      "                   for f in t.fields))\n";
  testing::WriteBytes(File("schema.py"), script);
  std::string command = "/usr/bin/python3 " + File("schema.py");
  for (const char* t : {"ZYMSRCP", "ZYMSLOG", "ZYMSHOP", "ZYMSTST", "ZYMSMALT", "ZYMSAHA"}) {
    command += " " + File(std::string(t) + ".DBF");
  }
  // Python's error text joins the output, so the failed exit check below can show it.
  command += " 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buf[4096];
  // The pipe is read to its end before pclose, so the script can't be stopped by a full or closed
  // pipe while still writing.
  for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
  ASSERT_EQ(::pclose(pipe), 0) << out;
  EXPECT_EQ(out,
            "ZYMSRCP.DBF 1 ID_RCP:N:5:0 CDE_TYPE:C:1:0 NAM_RCP:C:50:0 CAT_RCP:C:25:0 "
            "QTY_RCP:N:4:1 UOM_RCP:C:7:0 TME_AGE_WK:N:2:0 TXT_METHOD:C:15:0 AVG_SG:N:5:3 "
            "AVG_FG:N:5:3 QTY_EFF:N:3:0 TXT_RCP:M:10:0\n"
            "ZYMSLOG.DBF 1 ID_LOG:N:5:0 ID_RCP:N:5:0 DTE_ST:D:8:0 ST_GRAV:N:5:3 DTE_END:D:8:0 "
            "END_GRAV:N:5:3 QTY_HOP_IB:N:5:1 TXT_LOG:M:10:0\n"
            "ZYMSHOP.DBF 1 ID_LOG:N:5:0 NAM_HOP:C:15:0 QTY_AAU:N:4:1 QTY_OZ:N:6:2 UOM_HOP:C:2:0 "
            "TME_BOIL:N:2:0\n"
            "ZYMSTST.DBF 1 ID_LOG:N:5:0 NUM_TASTE:N:2:0 NAM_JUDGE:C:25:0 DTE_TASTE:D:8:0 "
            "CDE_CLAR:N:1:0 CDE_HEAD:N:1:0 CDE_AROMA:N:1:0 CDE_BAL:N:2:0 CDE_AFTER:N:1:0 "
            "CDE_BUBBLE:N:1:0 CDE_BODY:N:1:0 CDE_DRINK:N:2:0 TXT_NOTES:M:10:0\n"
            "ZYMSMALT.DBF 1 NAM_MALT:C:25:0 QTY_OG:N:5:3 QTY_LOV:N:5:1 SWT_MASH:L:1:0\n"
            "ZYMSAHA.DBF 1 NAM_STYLE:C:25:0 MIN_GRAV:N:5:3 MAX_GRAV:N:5:3 MIN_ALC:N:4:1 "
            "MAX_ALC:N:4:1 MIN_IBU:N:3:0 MAX_IBU:N:3:0 MIN_SRM:N:5:1 MAX_SRM:N:5:1\n");
}

class IdTest : public DatabaseTest {
 protected:
  void SetUp() override { Open(); }
};

TEST_F(IdTest, FirstIdsAfterThePlaceholderAreOneThenTwo) {
  EXPECT_EQ(NextRecipeId(), 1);
  // NextRecipeId only looks at the table and reserves nothing. It gives 1 again here, and moves on
  // to 2 only once the record has been added.
  AddRecipe(NextRecipeId(), "First");
  EXPECT_EQ(NextRecipeId(), 2);
  EXPECT_EQ(NextLogId(), 1);
  AddLog(NextLogId(), 1, "");
  EXPECT_EQ(NextLogId(), 2);
}

TEST_F(IdTest, DeletedHighestIdIsNotGivenAgain) {
  AddRecipe(1, "One");
  AddRecipe(2, "Two");
  ASSERT_EQ(DeleteRecipe(2), 0);
  EXPECT_EQ(NextRecipeId(), 3);
  EXPECT_TRUE(SkipDeleted());  // the look at deleted records does not leave the switch off
  // IDs 1 to 3 are never used for logs. The next ID after the deleted 4 is still 5, because it is
  // one above the highest and gaps are not filled.
  AddLog(4, 1, "");
  ASSERT_EQ(DeleteLog(4), 0);
  EXPECT_EQ(NextLogId(), 5);
}

TEST_F(IdTest, IdBeyondFiveDigitsIsRefusedBeforeAnythingIsWritten) {
  AddRecipe(kMaxRecordId, "Last one");
  std::string refusal;
  // NextRecipeId itself has no limit and returns 100000; the refusal comes from NewRecipeId.
  EXPECT_EQ(NextRecipeId(), kMaxRecordId + 1);
  EXPECT_EQ(NewRecipeId(&refusal), 0);
  EXPECT_NE(refusal.find("99999"), std::string::npos) << refusal;
  Select(kRecipeArea);
  // The placeholder and "Last one" are the only records, so the refused call has added none.
  EXPECT_EQ(RecCount(), 2);

  refusal.clear();
  EXPECT_EQ(NewLogId(&refusal), 1);
  EXPECT_TRUE(refusal.empty());
}

// Besides the placeholders, the tables start with 2 recipes, 3 logs, 8 hop rows (2 for each log
// and 2 reference hops) and 6 tastings. The deleted counts in the tests below follow from these
// numbers.
class CascadeTest : public DatabaseTest {
 protected:
  // Recipe 1 with logs 10 and 11, recipe 2 with log 20; hops and tastings on each, two
  // reference hops.
  void SetUp() override {
    Open();
    AddRecipe(1, "Pale Ale");
    AddRecipe(2, "Porter");
    AddLog(10, 1, "05/01/94");
    AddLog(11, 1, "06/01/94");
    AddLog(20, 2, "07/01/94");
    AddHop(0, "Cascade", 0, 5.5);
    AddHop(0, "Fuggle", 0, 4.5);
    for (int log : {10, 11, 20}) {
      AddHop(log, "Cascade", 60);
      AddHop(log, "Fuggle", 5);
      AddTasting(log, 1);
      AddTasting(log, 2);
    }
  }
};

// Building an index reads only the fields IndexKeyFields names: every index of the six tables,
// built so, is the file built from whole records (a field its key reads and the list lacks would
// leave keys made from another record).
class KeyFieldsTest : public CascadeTest {
 protected:
  void SetUp() override {
    // The seed files must be in place before CascadeTest::SetUp opens the database. Without them
    // the malt and style tables would hold too few records for the RecCount check in the test.
    CopySeedFiles();  // malts and styles too
    CascadeTest::SetUp();
  }
};

TEST_F(KeyFieldsTest, IndexesBuiltFromTheirKeyFieldsAloneAreTheSame) {
  AddRecipe(3, "Amber", "Bock");
  AddLog(21, 3, "01/02/95");
  for (const IndexDefinition& index : kAllIndexes) {
    SCOPED_TRACE(std::string(index.file));
    Select(index.area);
    const std::string whole = File("WHOLE.IND");
    const std::string limited = File("LIMITED.IND");
    // Keeps what follows the file name in built_as: " DESCENDING" for "RCPLID DESCENDING", nothing
    // for "RCPID". Both builds thus use the index's real direction.
    std::string options(index.built_as.substr(index.file.size()));
    Index_On(index.key_maker, whole + options);
    ConvertOnlyFields(IndexKeyFields(index.area));
    Index_On(index.key_maker, limited + options);
    // The restriction must be lifted before the next pass, or its whole-record build would be
    // limited too and the comparison would prove nothing.
    ConvertAllFields();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    EXPECT_EQ(testing::ReadBytes(limited), testing::ReadBytes(whole));
    // With a single record, a key made from a stale buffer could go unnoticed; several records
    // make a field missing from the list show.
    EXPECT_GT(RecCount(), 2);
  }
}

TEST_F(CascadeTest, DeletingARecipeTakesEverythingBrewedFromIt) {
  EXPECT_EQ(DeleteRecipe(1), 0);
  // A found recipe leaves the log area current, since its logs are deleted last. A missing one
  // leaves the recipe area current, as the case table in the next test shows.
  EXPECT_EQ(CurrentArea(), kLogArea);
  EXPECT_EQ(DeletedCount(kRecipeArea), 1);
  EXPECT_EQ(DeletedCount(kLogArea), 2);
  EXPECT_EQ(DeletedCount(kHopArea), 4);
  EXPECT_EQ(DeletedCount(kTastingArea), 4);
  // The reference hops, the placeholders and recipe 2's batch are untouched.
  Select(kHopArea);
  // Going by record number also reaches records marked deleted, which a walk with SKIP may pass
  // over.
  for (int32_t r = 1; r <= RecCount(); ++r) {
    GO(r);
    if (HopAddition().ID_LOG == 0 || HopAddition().ID_LOG == 20) {
      EXPECT_FALSE(HopAddition().deleted) << r;
    }
  }
  Select(kLogArea);
  SET_ORDER_TO(1);
  // FIND takes the key text of the controlling index, so 20 must be right-aligned to five
  // characters, as LogIdKey makes it.
  FIND("   20");
  EXPECT_TRUE(Found());
}

TEST_F(CascadeTest, ResultsAndWorkAreasOfEachDelete) {
  struct Case {
    const char* name;
    int16_t (*run)();
    int16_t result;
    // The area expected to be current afterwards; 0 means that the call must leave the selected
    // area alone.
    int area;
    int deleted_logs, deleted_hops, deleted_tastings;
  };
  const Case cases[] = {
      {"tasting found", [] { return DeleteTasting(10, 2); }, 0, kTastingArea, 0, 0, 1},
      {"tasting missing", [] { return DeleteTasting(10, 3); }, -1, kTastingArea, 0, 0, 0},
      {"tastings of a log", [] { return DeleteTastingsOfLog(11); }, 0, kTastingArea, 0, 0, 2},
      {"tastings of no log", [] { return DeleteTastingsOfLog(12); }, -1, kTastingArea, 0, 0, 0},
      {"hops of a log", [] { return DeleteHopAdditionsOfLog(20); }, 0, kHopArea, 0, 2, 0},
      {"log", [] { return DeleteLog(10); }, 0, kLogArea, 1, 2, 2},
      {"logs of a recipe", [] { return DeleteLogsOfRecipe(1); }, 0, kLogArea, 2, 4, 4},
      {"logs of no recipe", [] { return DeleteLogsOfRecipe(3); }, -1, kLogArea, 0, 0, 0},
      {"recipe missing", [] { return DeleteRecipe(3); }, -1, kRecipeArea, 0, 0, 0},
      {"placeholder recipe", [] { return DeleteRecipe(0); }, -1, 0, 0, 0, 0},
      {"placeholder log", [] { return DeleteLog(0); }, -1, 0, 0, 0, 0},
      {"reference hops", [] { return DeleteHopAdditionsOfLog(0); }, -1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh set of tables per case.
    Close();
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      std::filesystem::remove(entry.path());
    }
    SetUp();
    // No delete works in the malt area, so finding it still current shows that a refused ID
    // selected nothing.
    Select(kMaltArea);
    EXPECT_EQ(c.run(), c.result);
    EXPECT_EQ(CurrentArea(), c.area == 0 ? kMaltArea : c.area);
    EXPECT_EQ(DeletedCount(kLogArea), c.deleted_logs);
    EXPECT_EQ(DeletedCount(kHopArea), c.deleted_hops);
    EXPECT_EQ(DeletedCount(kTastingArea), c.deleted_tastings);
  }
}

TEST_F(CascadeTest, NumbersBeyondTheirDigitsDeleteNothing) {
  // Records whose keys are what the numbers would be cut to.
  AddRecipe(10000, "Cut recipe");
  // Cut to their digits, 123456 would become 12345, recipe 100001 would become 10000 and tasting
  // 100 would become 10. Without the range checks, the deletes below would hit these records.
  AddLog(12345, 10000, "");
  AddHop(12345, "Saaz", 15);
  AddTasting(12345, 1);
  AddTasting(10, 10);
  struct Case {
    const char* name;
    int16_t (*run)();
  };
  const Case cases[] = {
      {"recipe of six digits", [] { return DeleteRecipe(100001); }},
      {"logs of a recipe of six digits", [] { return DeleteLogsOfRecipe(100001); }},
      {"log of six digits", [] { return DeleteLog(123456); }},
      {"hops of a log of six digits", [] { return DeleteHopAdditionsOfLog(123456); }},
      {"tastings of a log of six digits", [] { return DeleteTastingsOfLog(123456); }},
      {"tasting 100", [] { return DeleteTasting(10, 100); }},
      {"tasting -1", [] { return DeleteTasting(10, -1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.run(), -1);
    for (int area : {kRecipeArea, kLogArea, kHopArea, kTastingArea}) {
      EXPECT_EQ(DeletedCount(area), 0) << "area " << area;
    }
  }
}

TEST_F(CascadeTest, DeletingAMissingLogStillTakesItsTastingsAndHops) {
  AddHop(30, "Saaz", 15);
  AddTasting(30, 1);
  // The result reports only the missing log entry; its hop and tasting rows are still marked.
  EXPECT_EQ(DeleteLog(30), -1);
  EXPECT_EQ(DeletedCount(kHopArea), 1);
  EXPECT_EQ(DeletedCount(kTastingArea), 1);
}

TEST_F(CascadeTest, IndexOrders) {
  // RCPLID: newest brew day first within a recipe, undated entries last.
  AddLog(12, 1, "");
  Select(kLogArea);
  SET_ORDER_TO(2);
  // Five characters of the 13-character key are enough to land on the first entry of recipe 1,
  // which in descending order is the newest.
  FIND("    1");
  std::vector<int32_t> logs;
  while (!dEOF() && LogEntry().ID_RCP == 1) {
    logs.push_back(LogEntry().ID_LOG);
    SKIP(1);
  }
  EXPECT_EQ(logs, (std::vector<int32_t>{11, 10, 12}));

  // HOPLID: longest boil first within a log entry.
  AddHop(10, "Saaz", 15);
  Select(kHopArea);
  SET_ORDER_TO(1);
  FIND("   10");
  std::vector<int32_t> boils;
  while (!dEOF() && HopAddition().ID_LOG == 10) {
    boils.push_back(HopAddition().TME_BOIL);
    SKIP(1);
  }
  // The keys end in "60", "15" and " 5". The blank that pads 5 sorts below any digit, so text
  // order matches numeric order.
  EXPECT_EQ(boils, (std::vector<int32_t>{60, 15, 5}));

  // RCPNAM: names equal in their first 25 characters have equal keys.
  AddRecipe(3, "Extra Special Bitter Ale number one");
  AddRecipe(4, "Extra Special Bitter Ale number two");
  Select(kRecipeArea);
  SET_ORDER_TO(2);
  // The search text is exactly 25 characters with its final blank, the whole key shared by both
  // recipes. They then come in the order they were added, 3 before 4.
  FIND("Extra Special Bitter Ale ");
  ASSERT_TRUE(Found());
  EXPECT_EQ(Recipe().ID_RCP, 3);
  SKIP(1);
  EXPECT_EQ(Recipe().ID_RCP, 4);
}

}  // namespace
}  // namespace diduv
