// The database test fixture and its helpers.
#include "testing/database_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "database/lists.h"
#include "database/open_database.h"
#include "database/records.h"
#include "database/screen_seams.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/program_state.h"
#include "testing/table_files.h"

namespace diduv::testing {

// Gives each database test its own directory and works the tables through the engine's global
// state: the selected area, its buffer and its record pointer. The Add methods select an area,
// fill the cleared buffer and append it. The fault loops save the directory's bytes, take
// snapshots around a clean run, then for each n restore the files, make write n fail and compare
// what a new start finds. OpenFresh keeps the order a start needs: state reset, engine and
// directory set, tables opened last.
std::vector<FieldDefinition> OldRecipeFields() {
  std::vector<FieldDefinition> rcp;
  AddFieldDefinition(&rcp, "ID_RCP", 'N', 5);
  AddFieldDefinition(&rcp, "NAM_RCP", 'C', 50);
  AddFieldDefinition(&rcp, "CAT_RCP", 'C', 25);
  AddFieldDefinition(&rcp, "QTY_RCP", 'N', 4, 1);
  AddFieldDefinition(&rcp, "TME_AGE_WK", 'N', 2);
  AddFieldDefinition(&rcp, "TXT_METHOD", 'C', 15);
  AddFieldDefinition(&rcp, "AVG_SG", 'N', 5, 3);
  AddFieldDefinition(&rcp, "AVG_FG", 'N', 5, 3);
  AddFieldDefinition(&rcp, "TXT_RCP", 'M', 10);
  return rcp;
}

std::vector<FieldDefinition> OldHopFields() {
  std::vector<FieldDefinition> hop;
  AddFieldDefinition(&hop, "ID_LOG", 'N', 5);
  AddFieldDefinition(&hop, "NAM_HOP", 'C', 15);
  AddFieldDefinition(&hop, "QTY_AAU", 'N', 4, 1);
  AddFieldDefinition(&hop, "QTY_OZ", 'N', 6, 2);
  AddFieldDefinition(&hop, "TME_BOIL", 'N', 2);
  return hop;
}

// True for folders as well as files.
bool Exists(const std::string& path) { return std::filesystem::exists(path); }

DatabaseTest::DatabaseTest() {
  std::string pattern = ::testing::TempDir() + "diduv-db-XXXXXX";
  // mkdtemp replaces the X characters in place, so pattern holds the real directory name from here
  // on.
  const char* made = ::mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  dir_ = pattern + "/";
  ResetProgramState();
  before_ = SetErrorReporter([this](const ErrorReport& r) { reports_.push_back(r); });
  SetDataDirectory(dir_);
}

DatabaseTest::~DatabaseTest() {
  // The recorder holds a pointer to this fixture, so it must be taken out before the fixture goes
  // away.
  SetErrorReporter(before_);
  ResetProgramState();
  if (KeepTestFiles()) return;
  std::error_code ec;
  // The form with an error code does not throw on a failed removal; an exception leaving a
  // destructor would end the whole test program.
  std::filesystem::remove_all(dir_, ec);
}

// A failed ASSERT leaves only this method, not its caller, which is why the fault loops ask
// HasFailure before going on. Reports recorded earlier also fail the second check.
void DatabaseTest::Open() {
  const OpenResult result = OpenDatabase();
  ASSERT_TRUE(result.ok) << result.message << ReportTexts();
  ASSERT_TRUE(reports_.empty()) << ReportTexts();
}

void DatabaseTest::Close() { CloseDatabases(); }

// Unlike OpenFresh, this neither clears reports_ nor sets up the engine again, so a report from
// before the restart makes Open fail.
void DatabaseTest::Restart() {
  Close();
  RenewSession();
  SetDataDirectory(dir_);
  Open();
  CreateLists();
  ReadSettings();
}

void DatabaseTest::CopySeedFiles() {
  for (const char* seed : {"ZYMSMALT.SDF", "ZYMSAHA.SDF"}) {
    std::filesystem::copy_file(std::string(DIDUV_SOURCE_DIR) + "/resources/" + seed, dir_ + seed,
                               std::filesystem::copy_options::overwrite_existing);
  }
}

// Select comes first because ClearRecord, the field access and Append work on the current area.
// Clearing keeps values of an earlier record out of the new one. The area stays selected
// afterwards, as with the other Add methods.
void DatabaseTest::AddRecipe(int32_t id, const std::string& name, const std::string& category) {
  Select(kRecipeArea);
  ClearRecord();
  Recipe().ID_RCP = id;
  Recipe().NAM_RCP = name;
  Recipe().CAT_RCP = category;
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
}

void DatabaseTest::AddRecipeWithText(int32_t id, const std::string& name, const std::string& text) {
  Select(kRecipeArea);
  ClearRecord();
  Recipe().ID_RCP = id;
  Recipe().NAM_RCP = name;
  // The memo is written before the record, since the record has to carry the value WriteMemoText
  // returns.
  Recipe().TXT_RCP = WriteMemoText(text, 80);
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
}

void DatabaseTest::AddLog(int32_t id, int32_t recipe, const std::string& start) {
  Select(kLogArea);
  ClearRecord();
  LogEntry().ID_LOG = id;
  LogEntry().ID_RCP = recipe;
  // With an empty start the field keeps what ClearRecord gave it.
  if (!start.empty()) LogEntry().DTE_ST = start;
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
}

void DatabaseTest::AddHop(int32_t log, const std::string& name, int32_t boil, double aau) {
  Select(kHopArea);
  ClearRecord();
  HopAddition().ID_LOG = log;
  HopAddition().NAM_HOP = name;
  HopAddition().TME_BOIL = boil;
  HopAddition().QTY_AAU = aau;
  HopAddition().UOM_HOP = "oz";
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
}

void DatabaseTest::AddTasting(int32_t log, int32_t number, const std::string& date) {
  Select(kTastingArea);
  ClearRecord();
  Tasting().ID_LOG = log;
  Tasting().NUM_TASTE = number;
  if (!date.empty()) Tasting().DTE_TASTE = date;
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ReportTexts();
}

// Record numbers start at 1, and GO brings each record into the buffer whose deleted mark is read.
// The record pointer is left at the end of the walk, so callers must position it again.
int32_t DatabaseTest::LiveCount(int area) {
  Select(area);
  int32_t live = 0;
  for (int32_t r = 1; r <= RecCount(); ++r) {
    GO(r);
    if (!CurrentBuffer()->deleted) ++live;
  }
  return live;
}

int32_t DatabaseTest::DeletedCount(int area) {
  Select(area);
  // LiveCount selects the same area again, so the two operands may be evaluated in either order.
  return RecCount() - LiveCount(area);
}

namespace {

// Turns a field into text that can be compared: padding is trimmed, and reals show four decimals,
// so smaller differences do not count. A memo is written out as its lines in braces, not as its
// reference, so the same text stored at another place in the memo file compares equal.
std::string MemberText(const MemberRef& m) {
  switch (m.kind) {
    case MemberKind::kText:
    case MemberKind::kDate:
      return TrimRight(m.text());
    case MemberKind::kReal:
      return StrReal(m.real(), 12, 4);
    case MemberKind::kInteger:
      return std::to_string(m.integer());
    case MemberKind::kLogical:
      return m.logical() ? "T" : "F";
    case MemberKind::kMemo: {
      MemoStream stream;
      AssignMemo(stream, m.memo());
      std::string text = "{";
      std::string line;
      if (stream.Reset()) {
        while (stream.ReadLine(&line)) text += line + "\\n";
        stream.Close();
      }
      return text + "}";
    }
  }
  return "";
}

// Every file of the directory with its bytes.
std::map<std::string, std::string> DirectoryFiles(const std::string& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    // Folders are left out of the map, so PutBack removes those it finds.
    if (entry.is_regular_file()) files[entry.path().string()] = ReadBytes(entry.path().string());
  }
  return files;
}

// Removes what was not there at the start, then rewrites each saved file, which also brings back
// deleted or shortened ones. The loops close or drop the tables first, so no late write lands on
// the restored files.
void PutBack(const std::string& dir, const std::map<std::string, std::string>& files) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (!files.count(entry.path().string())) std::filesystem::remove_all(entry.path(), ec);
  }
  for (const auto& [path, bytes] : files) WriteBytes(path, bytes);
}

}  // namespace

std::string DatabaseSnapshot() {
  std::string all;
  for (int area = kRecipeArea; area <= kStyleArea; ++area) {
    // A table that is not open leaves out its area line, so its absence shows as a difference even
    // if it held no records.
    if (!AreaInUse(area)) continue;
    Select(area);
    all += "area " + std::to_string(area) + "\n";
    for (int32_t r = 1; r <= RecCount(); ++r) {
      GO(r);
      RecordBuffer* buffer = CurrentBuffer();
      if (buffer == nullptr || buffer->deleted) continue;
      for (const MemberRef& m : buffer->Members()) all += MemberText(m) + "|";
      all += "\n";
    }
  }
  return all;
}

void DatabaseTest::OpenFresh(FileSystem* fs, const std::function<void()>& start) {
  ResetProgramState();
  SetErrorReporter([this](const ErrorReport& r) { reports_.push_back(r); });
  InitEngine(fs);
  SetDataDirectory(dir_);
  // Cleared after the reset and the engine change, so that Open judges only reports made from here
  // on.
  reports_.clear();
  if (start) start();
  Open();
}

std::pair<std::string, std::string> DatabaseTest::SnapshotsAround(
    const std::function<void()>& operation, const std::function<void()>& start) {
  OpenFresh(nullptr, start);
  const std::string before = DatabaseSnapshot();
  operation();
  // Closing and opening again makes the second snapshot show what reached the files, not what was
  // still in memory.
  Close();
  OpenFresh(nullptr, start);
  const std::string after = DatabaseSnapshot();
  // If both snapshots were equal, the loops' check for one or the other could not tell whether the
  // operation had taken effect.
  EXPECT_NE(before, after) << "the operation changed nothing";
  Close();
  return {before, after};
}

void DatabaseTest::ExpectBeforeOrAfterAtEveryFailedWrite(const std::function<void()>& operation) {
  Close();
  const std::map<std::string, std::string> start = DirectoryFiles(dir_);
  const auto [before, after] = SnapshotsAround(operation, nullptr);
  if (HasFailure()) return;

  for (int n = 1;; ++n) {
    SCOPED_TRACE("writes failing from write " + std::to_string(n));
    PutBack(dir_, start);
    FaultFileSystem faulty(DefaultFileSystem());
    OpenFresh(&faulty, nullptr);
    // Armed only after the tables are open, so n counts the writes of operation and not those of
    // opening.
    faulty.FailWrite(n, FaultFileSystem::Persistence::kPersistent);
    operation();
    // Read before the faults are lifted. Close then runs on a working disk and can write what is
    // still pending.
    const bool fired = faulty.fault_fired();
    faulty.ClearFaults();
    Close();
    OpenFresh(nullptr, nullptr);
    const std::string now = DatabaseSnapshot();
    EXPECT_TRUE(now == before || now == after) << "after write " << n << " failed:\n" << now;
    for (int area = kRecipeArea; area <= kStyleArea; ++area) {
      Select(area);
      EXPECT_TRUE(TableFilesAsTheirHeadersSay()) << "after write " << n << " failed";
    }
    // An operation with three writes takes four rounds, the fourth without a fault. Leaving before
    // Close keeps the tables open for the test.
    if (!fired || HasFailure()) break;
    Close();
  }
  // The injected failures were expected, so the test continues with an empty list.
  reports_.clear();
}

void DatabaseTest::ExpectBeforeOrAfterAtEveryPowerCut(const std::function<void()>& operation,
                                                      const std::function<void()>& start) {
  Close();
  const std::map<std::string, std::string> files = DirectoryFiles(dir_);
  const auto [before, after] = SnapshotsAround(operation, start);
  if (HasFailure()) return;

  for (int n = 1;; ++n) {
    SCOPED_TRACE("power cut at write " + std::to_string(n));
    PutBack(dir_, files);
    bool fired = false;
    {
      FaultFileSystem faulty(DefaultFileSystem());
      OpenFresh(&faulty, start);
      // At odd n nothing of the cut write arrives, at even n its first five bytes do: write 1 is
      // lost whole, write 2 is torn.
      faulty.CutPower(n, n % 2 == 0 ? 5 : 0);
      operation();
      fired = faulty.fault_fired();
      faulty.DropUnsyncedData();
      InitEngine(nullptr);  // the program is gone: its open tables are dropped unwritten
    }
    OpenFresh(nullptr, start);
    const std::string now = DatabaseSnapshot();
    EXPECT_TRUE(now == before || now == after) << "after the cut at write " << n << ":\n" << now;
    for (int area = kRecipeArea; area <= kStyleArea; ++area) {
      Select(area);
      EXPECT_TRUE(TableFilesAsTheirHeadersSay()) << "after the cut at write " << n;
    }
    if (!fired || HasFailure()) break;
    Close();
  }
  reports_.clear();
}

std::string DatabaseTest::ReportTexts() const {
  std::string all;
  // Each report starts with a line break, so the text can follow directly after another message
  // and is empty when there are none.
  for (const ErrorReport& r : reports_) all += "\n[" + r.message + "]";
  return all;
}

}  // namespace diduv::testing
