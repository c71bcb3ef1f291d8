// Tests of the data check and its repair on a real data directory damaged in the ways a crash, a
// failing disk or another program leaves it: each damage found and named, and the repair leaving
// a directory that the check passes and python3-dbfread reads whole.
#include "database/data_check.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "database/backup.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/memo.h"
#include "testing/database_fixture.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

using testing::DatabaseTest;
using testing::ReadBytes;
using testing::WriteBytes;

constexpr char kPython[] = "/usr/bin/python3";

// Reads every record of every table of a directory, memos included, as another program would.
constexpr char kReadAll[] =
    "import sys, glob\n"
    "from dbfread import DBF\n"
    "for name in sorted(glob.glob(sys.argv[1] + '/*.DBF')):\n"
    "    t = DBF(name, load=True)\n"
    "    print(name.rsplit('/', 1)[1], len(t.records))\n";

class DataCheckTest : public DatabaseTest {
 protected:
  // Three recipes with their texts (records 2 to 4 after the placeholder), two log entries with a
  // hop addition and a tasting each.
  void SetUp() override {
    Open();
    AddRecipeWithText(1, "Amber Ale", "Pale malt 8 lb");
    AddRecipeWithText(2, "Bock", "Munich malt 10 lb\r\nHallertau 2 oz");
    AddRecipeWithText(3, "Porter", "Brown malt");
    AddLog(1, 1, "03/01/2024");
    AddLog(2, 2, "03/08/2024");
    AddHop(1, "Cascade", 60, 5.5);
    AddHop(2, "Hallertau", 45, 4.0);
    AddTasting(1, 1, "03/10/2024");
    AddTasting(2, 1, "03/20/2024");
    Close();
  }

  // The damage helpers, each on the file as it is on disk.
  struct Layout {
    size_t header;
    size_t record;
  };
  Layout LayoutOf(const std::string& table) {
    const std::string bytes = ReadBytes(File(table));
    auto u16 = [&](size_t at) {
      return static_cast<size_t>(static_cast<unsigned char>(bytes[at]) |
                                 (static_cast<unsigned char>(bytes[at + 1]) << 8));
    };
    return {u16(8), u16(10)};
  }
  // Writes text over the bytes of record (1 for the first) from offset in the record.
  void OverwriteRecord(const std::string& table, int record, size_t offset,
                       const std::string& text) {
    const Layout l = LayoutOf(table);
    std::string bytes = ReadBytes(File(table));
    bytes.replace(l.header + (record - 1) * l.record + offset, text.size(), text);
    WriteBytes(File(table), bytes);
  }
  void AppendBytes(const std::string& file, const std::string& bytes) {
    WriteBytes(File(file), ReadBytes(File(file)) + bytes);
  }
  void CutFile(const std::string& file, size_t size) {
    std::filesystem::resize_file(File(file), size);
  }
  void ReplaceInFile(const std::string& file, const std::string& from, const std::string& to) {
    std::string bytes = ReadBytes(File(file));
    const size_t at = bytes.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    WriteBytes(File(file), bytes);
  }

  // dbfread's exit status over the directory, with what it printed.
  int ReadWithDbfread(std::string* out) {
    WriteBytes(File("read_all.py"), kReadAll);
    const std::string command =
        std::string(kPython) + " " + File("read_all.py") + " " + dir() + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;) out->append(buf, n);
    const int status = ::pclose(pipe);
    std::filesystem::remove(File("read_all.py"));
    return status;
  }
};

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST_F(DataCheckTest, DamageIsFoundNamedAndRepairedToADirectoryOthersReadWhole) {
  if (!std::filesystem::exists(kPython)) GTEST_SKIP() << "no python3";
  struct Case {
    const char* name;
    std::function<void()> damage;
    std::string line;  // the finding's line
    int damage_found;  // problems the check counts
    int damage_left;   // after the repair
  };
  const Case cases[] = {
      {"nothing damaged", [] {}, "No damage found in 6 tables and 9 indexes.", 0, 0},
      {"an index with a wrong key",
       [&] {
         // Between Amber Ale and Porter, so the tree stays in order.
         ReplaceInFile("RCPNAM.IND", std::string("Bock") + std::string(21, ' '),
                       std::string("Brown") + std::string(20, ' '));
       },
       "RCPNAM.IND: record 3: its key is \"Brown\" where the record gives \"Bock\"", 1, 0},
      {"bytes past the table's records", [&] { AppendBytes("ZYMSLOG.DBF", "GARBAGE-GARBAGE"); },
       "ZYMSLOG.DBF: 15 bytes past the end of its 3 records", 1, 0},
      {"a memo reference past the end of the memo file",
       [&] {
         const Layout l = LayoutOf("ZYMSRCP.DBF");
         OverwriteRecord("ZYMSRCP.DBF", 3, l.record - 10, "      9001");  // TXT_RCP is last
       },
       "ZYMSRCP.DBF: record 3: memo block 9001 is past the end of ZYMSRCP.DBT", 1, 0},
      {"a table cut short in its last record",
       [&] {
         const Layout l = LayoutOf("ZYMSTST.DBF");
         CutFile("ZYMSTST.DBF", l.header + 2 * l.record + 10);
       },
       "ZYMSTST.DBF: its header counts 3 records, but the file holds 2 whole ones", 1, 0},
      {"a missing index", [&] { std::filesystem::remove(File("HOPNAM.IND")); },
       "HOPNAM.IND: the index is missing", 1, 0},
      {"an orphan log entry",
       [&] {
         Open();
         AddLog(9, 40, "04/01/2024");
         Close();
       },
       "ZYMSLOG.DBF: record 4: warning: log entry 9 belongs to recipe 40, which does not exist", 0,
       0},
      {"a recipe table of the earlier layout, converted at the next start",
       [&] {
         CreateDbf(File("ZYMSRCP"), testing::OldRecipeFields());
         std::filesystem::remove(File("RCPNAM.IND"));
       },
       "ZYMSRCP.DBF: warning: its fields are not those of DiduV's table (field 2 is NAM_RCP C 50 "
       "where DiduV's is CDE_TYPE C 1): DiduV converts it at its next start, keeping the fields "
       "they share",
       0, 0},
      {"a field that holds no number: found, not mended",
       [&] { OverwriteRecord("ZYMSHOP.DBF", 2, 1, "  x 1"); },
       "ZYMSHOP.DBF: record 2: field ID_LOG holds \"  x 1\", not a number", 1, 1},
  };
  const std::string clean = dir() + "clean/";
  std::filesystem::create_directory(clean);
  for (const auto& entry : std::filesystem::directory_iterator(dir())) {
    if (entry.is_regular_file())
      std::filesystem::copy_file(entry.path(), clean + entry.path().filename().string());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the clean directory.
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      if (entry.path().filename() != "clean") std::filesystem::remove_all(entry.path());
    }
    for (const auto& entry : std::filesystem::directory_iterator(clean)) {
      std::filesystem::copy_file(entry.path(), File(entry.path().filename().string()));
    }
    c.damage();

    const DataCheckResult check = CheckData(dir());
    ASSERT_TRUE(check.ran) << check.failure;
    const std::string lines = Joined(check.Lines());
    EXPECT_NE(lines.find(c.line + "\n"), std::string::npos) << lines;
    EXPECT_EQ(check.damage(), c.damage_found) << lines;

    const RepairResult repair = RepairData(dir(), 10);
    EXPECT_EQ(repair.failure, "");
    EXPECT_EQ(repair.after.damage(), c.damage_left) << Joined(repair.after.Lines());
    // A backup is made first exactly when something is mended.
    EXPECT_EQ(repair.backup.empty(), repair.done.empty()) << Joined(repair.done);
    EXPECT_EQ(repair.done.empty(), c.damage_found == c.damage_left) << Joined(repair.done);
    if (c.damage_left == 0) {
      std::string out;
      EXPECT_EQ(ReadWithDbfread(&out), 0) << out;
      // And the program opens it without a word.
      Open();
      Close();
    }
  }
}

TEST_F(DataCheckTest, TheRepairNamesEachRecordItMends) {
  const Layout l = LayoutOf("ZYMSRCP.DBF");
  OverwriteRecord("ZYMSRCP.DBF", 2, l.record - 10, "       700");
  OverwriteRecord("ZYMSRCP.DBF", 4, l.record - 10, "      9001");
  AppendBytes("ZYMSRCP.DBF", "xyz");
  const RepairResult repair = RepairData(dir(), 10);
  EXPECT_EQ(Joined(repair.done),
            "ZYMSRCP.DBF: cut after its 4 records\n"
            "ZYMSRCP.DBF: record 2: memo reference cleared (memo block 700 is past the end of "
            "ZYMSRCP.DBT)\n"
            "ZYMSRCP.DBF: record 4: memo reference cleared (memo block 9001 is past the end of "
            "ZYMSRCP.DBT)\n"
            "RCPID.IND: built again from ZYMSRCP.DBF\n"
            "RCPNAM.IND: built again from ZYMSRCP.DBF\n");
  EXPECT_EQ(Joined(repair.after.Lines()), "No damage found in 6 tables and 9 indexes.\n");
  EXPECT_EQ(BackupsIn(BackupFolderOf(dir())), std::vector<std::string>{repair.backup});
  // The texts of the other recipes are untouched.
  Open();
  Select(kRecipeArea);
  GO(3);
  std::string text;
  ASSERT_TRUE(ReadMemoText(Recipe().TXT_RCP, &text, 16255, 0));
  EXPECT_EQ(text, "Munich malt 10 lb\r\nHallertau 2 oz\r\n");
  GO(2);
  EXPECT_EQ(Recipe().TXT_RCP, 0);
}

TEST_F(DataCheckTest, AFolderWithoutTablesCannotBeChecked) {
  testing::TempDirectory empty;
  const DataCheckResult check = CheckData(empty.path());
  EXPECT_FALSE(check.ran);
  EXPECT_EQ(check.Summary(), "There are no DiduV tables in " + empty.path() + "/.");
}

}  // namespace
}  // namespace diduv
