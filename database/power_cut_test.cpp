// Power cuts during the database's own writing operations: the first start over a recipe table
// of the earlier layout (OpenDatabase upgrades it, creates the other tables and seeds the malt and
// style lists), packing the whole database as the Pack Database command
// does, and saving a new recipe with its text. For n = 1, 2, 3 ... the power goes off at the n-th
// write of the operation, everything not yet synced is lost, and the data directory is opened the
// way the program opens it at start (OpenDatabase, which rebuilds an index it cannot open). After
// every cut the database must open without a message, every index must cover its table in key
// order, and each table must hold exactly what it held before the operation or what it holds
// after it, with no byte past what its header says (records past the count, memo texts nobody
// refers to); an interrupted upgrade must end, at that next start, with every recipe converted.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "database/open_database.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/database_fixture.h"
#include "testing/fault_file_system.h"
#include "testing/program_state.h"
#include "testing/table_files.h"

namespace diduv {
namespace {

constexpr char kDataDir[] = "/data/";

using Files = std::map<std::string, std::string>;
// Per work area 1..6, every record in physical order as text (memo texts included).
using Database = std::vector<std::vector<std::string>>;

// The current record as one line: the deletion flag, then every field.
std::string RecordText() {
  std::string text = CurrentBuffer()->deleted ? "*" : " ";
  for (int n = 1; n <= FieldCount(); ++n) {
    const MemberRef m = FieldAddress(n);
    text += "|";
    switch (m.kind) {
      case MemberKind::kText:
      case MemberKind::kDate:
        text += m.text().str();
        break;
      case MemberKind::kReal:
        text += StrReal(m.real(), 0, 4);
        break;
      case MemberKind::kInteger:
        text += std::to_string(m.integer());
        break;
      case MemberKind::kLogical:
        text += m.logical() ? "T" : "F";
        break;
      case MemberKind::kMemo: {
        std::string memo;
        if (!ReadMemoText(m.memo(), &memo, 16255, 0)) memo = "<unreadable memo>";
        text += memo;
        break;
      }
    }
  }
  return text;
}

Database ReadDatabase() {
  Database db(7);
  for (int area = 1; area <= 6; ++area) {
    Select(area);
    for (int32_t r = 1; r <= RecCount(); ++r) {
      GO(r);
      db[static_cast<size_t>(area)].push_back(RecordText());
    }
  }
  return db;
}

// Each of the nine indexes visits every record of its table once, in key order, and FIND
// reaches every key.
::testing::AssertionResult IndexesAgreeWithTables() {
  const bool skip = SkipDeleted();
  SetDeleted(false);
  for (const IndexDefinition& index : kAllIndexes) {
    Select(index.area);
    SET_ORDER_TO(index.order);
    const bool descending =
        std::string_view(index.opened_as).find("DESCENDING") != std::string_view::npos;
    const int32_t count = RecCount();
    std::vector<bool> seen(static_cast<size_t>(count) + 1, false);
    std::string last;
    int32_t visited = 0;
    for (GoTop(); !dEOF() && ErrorCode() == 0 && visited <= count; SKIP(1)) {
      const std::string key = index.key_maker();
      if (visited > 0 && (descending ? key > last : key < last)) {
        return ::testing::AssertionFailure() << index.file << " out of order at " << key;
      }
      last = key;
      if (seen[static_cast<size_t>(RecNo())]) {
        return ::testing::AssertionFailure() << index.file << " visits " << RecNo() << " twice";
      }
      seen[static_cast<size_t>(RecNo())] = true;
      ++visited;
    }
    if (ErrorCode() != 0 || visited != count) {
      return ::testing::AssertionFailure()
             << index.file << " visits " << visited << " of " << count << " " << ErrorText();
    }
    for (int32_t r = 1; r <= count; ++r) {
      GO(r);
      FIND(index.key_maker());
      if (!Found()) return ::testing::AssertionFailure() << index.file << " lacks record " << r;
    }
    SET_ORDER_TO(1);
  }
  SetDeleted(skip);
  return ::testing::AssertionSuccess();
}

std::string Describe(const Database& db) {
  std::string text;
  for (size_t area = 1; area < db.size(); ++area) {
    text += "area " + std::to_string(area) + ":\n";
    for (const std::string& line : db[area]) text += "  " + line.substr(0, 90) + "\n";
  }
  return text;
}

// --- Start files ---

// The recipe and hop tables as an earlier version kept them (no CDE_TYPE, UOM_RCP, QTY_EFF; no
// UOM_HOP), with recipe texts, one recipe marked deleted.
Files OldLayoutFiles() {
  MemoryFileSystem fs;
  InitEngine(&fs);
  SetHaltOnError(false);
  const std::vector<FieldDefinition> rcp = testing::OldRecipeFields();
  CreateDbf(std::string(kDataDir) + "ZYMSRCP.DBF", rcp);
  Select(1);
  USE(std::string(kDataDir) + "ZYMSRCP");
  const char* names[] = {"", "Summer Wheat", "Old Peculiar clone", "Thrown out", "Dry Stout"};
  for (int id = 0; id < 5; ++id) {
    ClearRecord();
    FieldAddress(1).integer() = id;
    FieldAddress(2).text() = names[id];
    FieldAddress(4).real() = 5;
    FieldAddress(7).real() = 1.048;
    if (id > 0) {
      FieldAddress(9).memo() =
          WriteMemoText(std::string("Recipe text of ") + names[id] + "\r\n1 oz Hallertau", 80);
    }
    Append();
  }
  GO(4);
  DeleteRec();
  const std::vector<FieldDefinition> hop = testing::OldHopFields();
  CreateDbf(std::string(kDataDir) + "ZYMSHOP.DBF", hop);
  Select(3);
  USE(std::string(kDataDir) + "ZYMSHOP");
  for (auto [log, name, boil] :
       {std::tuple{0, "Cascade", 0}, std::tuple{4, "Cascade", 60}, std::tuple{4, "Saaz", 5}}) {
    ClearRecord();
    FieldAddress(1).integer() = log;
    FieldAddress(2).text() = name;
    FieldAddress(3).real() = 5.5;
    FieldAddress(5).integer() = boil;
    Append();
  }
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  CloseAllAreas();
  Files files = fs.FilesIn(kDataDir);
  InitEngine(nullptr);
  // The seed files beside them, so that the first start also fills the malt and style lists.
  for (const char* seed : {"ZYMSMALT.SDF", "ZYMSAHA.SDF"}) {
    std::ifstream in(std::string(DIDUV_SOURCE_DIR) + "/resources/" + seed, std::ios::binary);
    files[kDataDir + std::string(seed)] =
        std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    EXPECT_FALSE(files[kDataDir + std::string(seed)].empty()) << seed;
  }
  return files;
}

// A database in use: recipes with texts, log entries with hop additions and tastings, and one
// recipe deleted with everything brewed from it, waiting for a pack.
Files DatabaseInUseFiles() {
  MemoryFileSystem fs;
  InitEngine(&fs);
  SetDataDirectory(kDataDir);
  SetHaltOnError(false);
  EXPECT_TRUE(OpenDatabase().ok);
  SetHaltOnError(false);
  for (int id = 1; id <= 4; ++id) {
    Select(kRecipeArea);
    ClearRecord();
    Recipe().ID_RCP = id;
    Recipe().NAM_RCP = "Recipe " + std::to_string(id);
    Recipe().CDE_TYPE = "T";
    Recipe().TXT_RCP = WriteMemoText("Mash at 15" + std::to_string(id) + " F\r\nBoil 60 min", 80);
    Append();
    Select(kLogArea);
    ClearRecord();
    LogEntry().ID_LOG = id;
    LogEntry().ID_RCP = id;
    LogEntry().DTE_ST = "03/1" + std::to_string(id) + "/1994";
    Append();
    for (int boil : {60, 15}) {
      Select(kHopArea);
      ClearRecord();
      HopAddition().ID_LOG = id;
      HopAddition().NAM_HOP = "Cascade";
      HopAddition().TME_BOIL = boil;
      Append();
    }
    Select(kTastingArea);
    ClearRecord();
    Tasting().ID_LOG = id;
    Tasting().NUM_TASTE = 1;
    Append();
  }
  DeleteRecipe(2);
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  CloseAllAreas();
  Files files = fs.FilesIn(kDataDir);
  InitEngine(nullptr);
  return files;
}

struct Outcome {
  bool fired = false;
  Database db;
};

class DatabasePowerCutTest : public ::testing::Test {
 protected:
  DatabasePowerCutTest() {
    before_ = SetErrorReporter([this](const ErrorReport& r) { reports_.push_back(r.message); });
  }
  ~DatabasePowerCutTest() override {
    InitEngine(nullptr);
    SetErrorReporter(before_);
    SetHaltOnError(true);
  }

  // The start files in a fresh file system, the power cut at the n-th write of op (never with
  // 0), what was not synced dropped, and the database opened again as at start. With open_first
  // the database is opened before op runs, as in normal work.
  Outcome Run(const Files& start, bool open_first, const std::function<void()>& op, int n) {
    Outcome out;
    FaultFileSystem fs;
    for (const auto& [path, bytes] : start) fs.memory()->SetContents(path, bytes);
    InitEngine(&fs);
    SetDataDirectory(kDataDir);
    SetCentury(true);
    if (open_first) {
      EXPECT_TRUE(OpenDatabase().ok);
    }
    reports_.clear();
    if (n > 0) fs.CutPower(n, n % 2 == 0 ? 7 : 0);
    SetHaltOnError(false);  // after the cut every write fails: the test asks for no halts
    op();
    out.fired = fs.fault_fired();
    fs.DropUnsyncedData();
    InitEngine(&fs);  // the program is gone: nothing more is written
    SetDataDirectory(kDataDir);
    SetCentury(true);
    reports_.clear();
    const OpenResult opened = OpenDatabase();
    EXPECT_TRUE(opened.ok) << opened.message;
    EXPECT_TRUE(reports_.empty()) << reports_.front();
    if (opened.ok && reports_.empty()) {
      out.db = ReadDatabase();
      EXPECT_TRUE(IndexesAgreeWithTables());
      for (int area = 1; area <= 6; ++area) {
        Select(area);
        EXPECT_TRUE(testing::TableFilesAsTheirHeadersSay()) << "area " << area;
      }
    }
    InitEngine(nullptr);
    return out;
  }

  // The loop: every cut point until the operation makes fewer writes than n. check(before,
  // after, found) decides what may be found after a cut.
  int CutAtEveryWrite(
      const char* name, const Files& start, bool open_first, const std::function<void()>& op,
      const std::function<bool(const Database&, const Database&, const Database&)>& allowed) {
    const Database before = Run(
                                start, open_first, [] {}, 0)
                                .db;
    const Database after = Run(start, open_first, op, 0).db;
    // (The upgrade is the one operation the start itself runs: there before and after agree.)
    if (open_first) {
      EXPECT_NE(before, after) << name << ": the operation changed nothing";
    }
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE(std::string(name) + ", cut at write " + std::to_string(n));
      const Outcome out = Run(start, open_first, op, n);
      if (!out.fired) break;
      EXPECT_TRUE(allowed(before, after, out.db)) << "before:\n"
                                                  << Describe(before) << "after:\n"
                                                  << Describe(after) << "found:\n"
                                                  << Describe(out.db);
      if (HasFailure()) break;
    }
    std::printf("[ power cut ] %s: %d cut points%s\n", name, n - 1,
                HasFailure() ? "" : ", each survived with nothing lost");
    return n - 1;
  }

  std::vector<std::string> reports_;
  testing::FreshProgramState fresh_;
  ErrorReporter before_;
};

// Each table by itself as it was before or as it is after.
bool EachTableBeforeOrAfter(const Database& before, const Database& after, const Database& db) {
  if (db.size() != before.size()) return false;
  for (size_t area = 1; area < db.size(); ++area) {
    if (db[area] != before[area] && db[area] != after[area]) return false;
  }
  return true;
}

bool WholeBeforeOrAfter(const Database& before, const Database& after, const Database& db) {
  return db == before || db == after;
}

TEST_F(DatabasePowerCutTest, UpgradeOfTheEarlierRecipeLayout) {
  const Files start = OldLayoutFiles();
  // The upgrade runs inside OpenDatabase; whatever a cut interrupts, the next start must end
  // with the same converted database as an upgrade that was never interrupted.
  EXPECT_GT(
      CutAtEveryWrite(
          "first start with upgrade and seeding", start, /*open_first=*/false,
          [] {
            if (!OpenDatabase().ok) return;
          },
          [](const Database&, const Database& after, const Database& db) { return db == after; }),
      0);
}

// A write that fails during the upgrade (a full disk, say) halts the program with the engine's
// message, as every failure after the renames does; the next start, with the disk
// working again, must still end with every recipe converted.
TEST_F(DatabasePowerCutTest, UpgradeWithFailingWrites) {
  struct Halted {};
  const Files start = OldLayoutFiles();
  const Database converted = Run(
                                 start, /*open_first=*/false, [] {}, 0)
                                 .db;
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE("writes failing from write " + std::to_string(n));
    FaultFileSystem fs;
    for (const auto& [path, bytes] : start) fs.memory()->SetContents(path, bytes);
    InitEngine(&fs);
    SetDataDirectory(kDataDir);
    SetCentury(true);
    std::vector<ErrorReport> halts;
    SetErrorReporter([&halts](const ErrorReport& r) {
      halts.push_back(r);
      SetHaltOnError(false);
      CloseAllAreas();  // the halt's end path, from inside the failing step
      throw Halted{};
    });
    fs.FailWrite(n, FaultFileSystem::Persistence::kPersistent);
    bool ok = false;
    try {
      ok = OpenDatabase().ok;
    } catch (const Halted&) {
    }
    const bool fired = fs.fault_fired();
    SetErrorReporter([this](const ErrorReport& r) { reports_.push_back(r.message); });
    if (!fired) break;
    EXPECT_FALSE(ok && halts.empty()) << "a failed write went unreported";
    fs.ClearFaults();
    InitEngine(&fs);
    SetDataDirectory(kDataDir);
    SetCentury(true);
    reports_.clear();
    const OpenResult opened = OpenDatabase();
    ASSERT_TRUE(opened.ok) << opened.message;
    ASSERT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_EQ(ReadDatabase(), converted);
    EXPECT_TRUE(IndexesAgreeWithTables());
    InitEngine(nullptr);
    if (HasFailure()) break;
  }
  InitEngine(nullptr);
  std::printf(
      "[ write fault ] first start with upgrade and seeding, failing writes: %d fault points%s\n",
      n - 1, HasFailure() ? "" : ", each ended converted at the next start");
}

// The program killed between two of the upgrade's renames (a power cut cannot fall there, since
// renames write nothing, but a crash can): the next start finishes the upgrade.
TEST_F(DatabasePowerCutTest, UpgradeKilledBetweenItsRenames) {
  struct Killed {};
  class KillingFileSystem : public FileSystemWrapper {
   public:
    KillingFileSystem(FileSystem* target, int renames)
        : FileSystemWrapper(target), left_(renames) {}
    Status Rename(const std::string& from, const std::string& to) override {
      const bool upgrade = !from.ends_with(".$$D") && from.find("/ZYM") != std::string::npos;
      if (upgrade && left_-- == 0) throw Killed{};
      return target()->Rename(from, to);
    }

   private:
    int left_;
  };
  const Files start = OldLayoutFiles();
  const Database converted = Run(
                                 start, /*open_first=*/false, [] {}, 0)
                                 .db;
  for (int renames = 0; renames <= 6; ++renames) {
    SCOPED_TRACE("killed after " + std::to_string(renames) + " renames");
    MemoryFileSystem memory;
    for (const auto& [path, bytes] : start) memory.SetContents(path, bytes);
    KillingFileSystem killing(&memory, renames);
    InitEngine(&killing);
    SetDataDirectory(kDataDir);
    SetCentury(true);
    bool killed = false;
    try {
      (void)OpenDatabase();
    } catch (const Killed&) {
      killed = true;
    }
    InitEngine(&memory);  // the program is gone
    SetDataDirectory(kDataDir);
    SetCentury(true);
    reports_.clear();
    const OpenResult opened = OpenDatabase();
    ASSERT_TRUE(opened.ok) << opened.message;
    ASSERT_TRUE(reports_.empty()) << reports_.front();
    EXPECT_EQ(ReadDatabase(), converted);
    EXPECT_TRUE(IndexesAgreeWithTables());
    for (const char* temp : {"ZYMNRCP.DBF", "ZYMNRCP.DBT", "ZYMNHOP.DBF"}) {
      EXPECT_FALSE(memory.Exists(std::string(kDataDir) + temp)) << temp;
    }
    InitEngine(nullptr);
    if (!killed) break;  // every rename was made
  }
}

TEST_F(DatabasePowerCutTest, PackDatabase) {
  // As the Pack Database command does.
  EXPECT_GT(CutAtEveryWrite(
                "Pack Database", DatabaseInUseFiles(), /*open_first=*/true,
                [] {
                  SetCommitOnWrite(false);
                  SetIndexCommit(false);
                  for (int area = 1; area <= 6; ++area) {
                    Select(area);
                    if (RecCount() > 1) Pack();
                  }
                  SetCommitOnWrite(true);
                  SetIndexCommit(true);
                },
                EachTableBeforeOrAfter),
            0);
}

TEST_F(DatabasePowerCutTest, SavingANewRecipeWithItsText) {
  EXPECT_GT(CutAtEveryWrite(
                "new recipe", DatabaseInUseFiles(), /*open_first=*/true,
                [] {
                  const int32_t id = NextRecipeId();
                  Select(kRecipeArea);
                  ClearRecord();
                  Recipe().ID_RCP = id;
                  Recipe().NAM_RCP = "Cut-proof Porter";
                  Recipe().CDE_TYPE = "T";
                  MemoStream text;
                  AssignMemo(text, Recipe().TXT_RCP);
                  text.Rewrite();
                  for (int i = 0; i < 30; ++i) {
                    text.WriteLine("Step " + std::to_string(i) + " of the porter");
                  }
                  text.Close();
                  Append();
                },
                WholeBeforeOrAfter),
            0);
}

}  // namespace
}  // namespace diduv
