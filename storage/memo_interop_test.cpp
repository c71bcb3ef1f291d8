// Memo files shared with other programs: memos written by python3-dbf are read here (fixtures in
// testdata/memo/, made by make_memo_fixtures.py), and memos written here are read by
// python3-dbfread (testdata/memo/read_memos.py, run on a table this test writes).
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

// The absolute path keeps PATH out of it, so the availability check and the script run use the
// same interpreter.
constexpr const char* kPython = "/usr/bin/python3";

// Members() lists the fields in the order in which the second test's CreateDbf declares them.
struct NoteRecord : RecordBuffer {
  int32_t ID = 0;
  Text<20> NAME;
  MemoBlock TXT = 0;
  std::vector<MemberRef> Members() override { return {Member(ID), Member(NAME), MemoMember(TXT)}; }
};

// The digits are lower case because the result is compared with the script's output as text. The
// cast matters where char is signed: 0x8D would otherwise shift to a negative index instead of
// giving "8d".
std::string Hex(std::string_view bytes) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  for (char c : bytes) {
    out.push_back(kDigits[static_cast<uint8_t>(c) >> 4]);
    out.push_back(kDigits[static_cast<uint8_t>(c) & 15]);
  }
  return out;
}

// Runs read_memos.py on a table: key -> memo bytes in hex ("-" for none). Empty when python3 or
// dbfread cannot run.
std::map<std::string, std::string> ReadWithDbfread(const std::string& table) {
  // Error output is merged into the pipe, so that a failing script's message ends up in the test
  // failure below.
  const std::string command = std::string(kPython) + " " + DIDUV_TESTDATA +
                              "/memo/read_memos.py '" + table + "' TXT ID 2>&1";
  std::map<std::string, std::string> memos;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return memos;
  std::string output;
  char buffer[4096];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  // ADD_FAILURE is used because the ASSERT macros cannot leave a function that returns a value.
  if (pclose(pipe) != 0) {
    ADD_FAILURE() << output;
    return {};
  }
  size_t start = 0;
  while (start < output.size()) {
    size_t end = output.find('\n', start);
    // A last line without a line feed is still taken; start then becomes size + 1 and ends the
    // loop.
    if (end == std::string::npos) end = output.size();
    const std::string line = output.substr(start, end - start);
    const size_t tab = line.find('\t');
    // The key ends at the first tab. Lines without a tab are skipped, and a repeated key keeps its
    // last memo.
    if (tab != std::string::npos) memos[line.substr(0, tab)] = line.substr(tab + 1);
    start = end + 1;
  }
  return memos;
}

bool DbfreadAvailable() {
  const std::string command = std::string(kPython) + " -c 'import dbfread' 2>/dev/null";
  return system(command.c_str()) == 0;
}

class MemoInteropTest : public ::testing::Test {
 protected:
  // With halting off, a test can look at ErrorCode() itself. File names are appended directly to
  // dir_, so it has to end with a separator.
  void SetUp() override {
    InitEngine();
    SetHaltOnError(false);
    dir_ = testing::MakeTempDir("memo_interop_test_");
  }
  void TearDown() override {
    CloseAllAreas();
    InitEngine();
  }
  std::string dir_;
};

TEST_F(MemoInteropTest, ReadsMemosWrittenByPythonDbf) {
  for (const char* ext : {".dbf", ".dbt"}) {
    // Opening a table can cut and rewrite its DBT (NOTES 5 in memo_internal.h), so the test works
    // on copies. The DBT has to lie beside the table.
    std::filesystem::copy_file(std::string(DIDUV_TESTDATA) + "/memo/PYNOTES" + ext,
                               dir_ + "PYNOTES" + ext);
  }
  NoteRecord rec;
  USE(dir_ + "PYNOTES", &rec, rec.size());
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  std::vector<std::string> long_lines;
  std::string long_text;
  // Each line is 36 characters and CR LF, so 40 of them make 1520 bytes; with the end mark the
  // memo takes three blocks.
  for (int i = 0; i < 40; ++i) {
    char line[64];
    snprintf(line, sizeof line, "line %03d of a memo that spans blocks", i);
    long_lines.push_back(line);
    long_text += std::string(line) + "\r\n";
  }
  // The two ways of reading differ on purpose. In record 5 a soft return ends a stream line but is
  // joined in the text, while the 0x8D after "Cos" has no LF behind it and stays a character. In
  // record 6 the stream cuts the line of 300 at 255, and the text keeps it whole.
  struct Want {
    std::vector<std::string> lines;
    std::string text;
  } want[] = {
      {{"Pale ale", "5 lb pale malt"}, "Pale ale\r\n5 lb pale malt\r\n"},
      {long_lines, long_text},
      {{}, ""},
      {{"no line end"}, "no line end"},
      {{"Cos\x8D", "wrapped ", "rest"}, "Cos\x8D\r\nwrapped rest\r\n"},
      {{std::string(255, 'w')}, std::string(300, 'w') + "\r\n"},
  };
  ASSERT_EQ(RecCount(), 6);
  for (int r = 1; r <= 6; ++r) {
    SCOPED_TRACE(r);
    GO(r);
    MemoStream stream;
    AssignMemo(stream, rec.TXT);
    ASSERT_TRUE(stream.Reset()) << ErrorText();
    std::vector<std::string> lines;
    std::string line;
    while (stream.ReadLine(&line)) lines.push_back(line);
    EXPECT_EQ(stream.Close(), 0);
    EXPECT_EQ(lines, want[r - 1].lines);
    std::string text;
    // Width 0 means no line is broken, which the line of 300 characters relies on.
    EXPECT_TRUE(ReadMemoText(rec.TXT, &text, 16255, 0));
    EXPECT_EQ(text, want[r - 1].text);
  }
}

TEST_F(MemoInteropTest, PythonDbfreadReadsMemosWrittenHere) {
  if (!DbfreadAvailable()) GTEST_SKIP() << "python3-dbfread is not installed";
  SetDeleted(true);
  CreateDbf(dir_ + "OURS", {{"ID", 'N', 5, 0}, {"NAME", 'C', 20, 0}, {"TXT", 'M', 10, 0}});
  NoteRecord rec;
  USE(dir_ + "OURS", &rec, rec.size());
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // The stream is closed before Append() because closing puts the memo's block number into
  // rec.TXT, which the new record then stores. A failing ASSERT leaves only the lambda, not the
  // test.
  auto add = [&](int id, const std::vector<std::string>& lines) {
    ClearRecord();
    rec.ID = id;
    MemoStream stream;
    AssignMemo(stream, rec.TXT);
    ASSERT_TRUE(stream.Rewrite());
    for (const std::string& line : lines) ASSERT_TRUE(stream.WriteLine(line));
    ASSERT_EQ(stream.Close(), 0);
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  };
  const std::string full(253, 'f');
  add(1, {"Pale ale", "", "5 lb pale malt"});
  add(2, {full, full, full});                              // 3 x 255 bytes: spans two blocks
  // The second line's CR LF falls at bytes 512 and 513, so the memo's line end and end mark lie in
  // a second block.
  add(3, {std::string(255, 'e'), std::string(255, 'e')});  // 510 bytes of text and CR LF
  // No lines means no memo is written, hence the "-" expected below.
  add(4, {});
  add(5, {"deleted"});
  add(6, {"first version"});
  DeleteRec();  // record 6 is deleted, then recalled below after a rewrite
  GO(5);
  DeleteRec();
  GO(6);
  RecallRec();
  // The first 80 characters hold no blank, so the line is broken at the width: 80 h, a soft
  // return, then 20 h and " end". The new block number reaches the table only through Replace().
  rec.TXT = WriteMemoText(std::string(100, 'h') + " end\r\nnext line", 80);
  Replace();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // Writes may still be gathered in memory, and the script is another process that sees only the
  // files, so the table is closed first.
  CloseDatabases();

  // Record 5 is expected although it is deleted, since deleting only marks it until the pack. The
  // soft return in record 6 is expected as stored, not joined.
  std::map<std::string, std::string> want = {
      {"1", Hex("Pale ale\r\n\r\n5 lb pale malt\r\n")},
      {"2", Hex(full + "\r\n" + full + "\r\n" + full + "\r\n")},
      {"3", Hex(std::string(255, 'e') + "\r\n" + std::string(255, 'e') + "\r\n")},
      {"4", "-"},
      {"5", Hex("deleted\r\n")},
      {"6", Hex(std::string(80, 'h') + "\x8D\n" + std::string(20, 'h') + " end\r\nnext line\r\n")},
  };
  EXPECT_EQ(ReadWithDbfread(dir_ + "OURS.DBF"), want);

  // After packing, the remaining memos still read the same.
  Select(1);
  USE(dir_ + "OURS", &rec, rec.size());
  // The pack drops the memo of record 5 and the first version of record 6, so the memo of record 6
  // moves from block 8 to block 6. The script finds it only if the table's field was changed too.
  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  CloseDatabases();
  want.erase("5");
  EXPECT_EQ(ReadWithDbfread(dir_ + "OURS.DBF"), want);
}

}  // namespace
}  // namespace diduv
