// Tests of the memo operations on real tables: memo streams, whole-text transfer, opening and
// closing the DBT with its table, packing, and what a damaged DBT or a full disk does.
#include "storage/memo.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <sstream>

#include "storage/engine.h"
#include "storage/engine_internal.h"
#include "storage/error_state.h"
#include "storage/memo_internal.h"
#include "testing/fault_file_system.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

bool Exists(const std::string& path) { return std::ifstream(path).good(); }

// A small table with a memo: ID N(5), NAME C(20), TXT M.
struct NoteRecord : RecordBuffer {
  int32_t ID = 0;
  Text<20> NAME;
  MemoBlock TXT = 0;
  std::vector<MemberRef> Members() override { return {Member(ID), Member(NAME), MemoMember(TXT)}; }
};

// A table without memo fields.
struct PlainRecord : RecordBuffer {
  int32_t ID = 0;
  std::vector<MemberRef> Members() override { return {Member(ID)}; }
};

class MemoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngine(fs_);
    SetHaltOnError(false);
    dir_ = testing::MakeTempDir("memo_test_");
    table_ = dir_ + "NOTES";
    CreateDbf(table_, {{"ID", 'N', 5, 0}, {"NAME", 'C', 20, 0}, {"TXT", 'M', 10, 0}});
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    Open();
  }
  void TearDown() override {
    CloseAllAreas();
    InitEngine();
  }

  void Open() {
    Select(1);
    USE(table_, &rec_, rec_.size());
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  std::string Dbt() const { return dir_ + "NOTES.DBT"; }

  // Writes lines into the current record's memo through a stream; returns Close's result.
  int WriteLines(const std::vector<std::string>& lines) {
    MemoStream stream;
    AssignMemo(stream, rec_.TXT);
    EXPECT_TRUE(stream.Rewrite());
    for (const std::string& line : lines) EXPECT_TRUE(stream.WriteLine(line));
    return stream.Close();
  }

  std::vector<std::string> ReadLines() {
    MemoStream stream;
    AssignMemo(stream, rec_.TXT);
    std::vector<std::string> lines;
    if (!stream.Reset()) return {"<error>"};
    std::string line;
    while (stream.ReadLine(&line)) lines.push_back(line);
    EXPECT_TRUE(stream.AtEnd());
    EXPECT_EQ(stream.Close(), 0);
    return lines;
  }

  // Appends a record with the given memo lines.
  void AddNote(int32_t id, const std::vector<std::string>& lines) {
    ClearRecord();
    rec_.ID = id;
    rec_.NAME = "note " + std::to_string(id);
    if (!lines.empty()) {
      ASSERT_EQ(WriteLines(lines), 0) << ErrorText();
    }
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  FileSystem* fs_ = DefaultFileSystem();
  std::string dir_;
  std::string table_;
  NoteRecord rec_;
};

TEST_F(MemoTest, NewTableHasAnEmptyMemoFile) {
  EXPECT_EQ(testing::ReadBytes(table_ + ".DBF")[0], '\x83');
  const std::string dbt = testing::ReadBytes(Dbt());
  ASSERT_EQ(dbt.size(), 513u);
  EXPECT_EQ(dbt[0], 1);
  EXPECT_EQ(dbt[512], '\x1A');
}

TEST_F(MemoTest, EveryLineWrittenIsReadBackInOrder) {
  const std::vector<std::string> lines = {"Pale ale", "", "5 lb pale malt", std::string(255, 'x'),
                                          "  indented  "};
  AddNote(1, lines);
  EXPECT_EQ(rec_.TXT, 1);
  GoTop();
  EXPECT_EQ(ReadLines(), lines);
  // TakeLines gives the lines not read yet.
  MemoStream stream;
  AssignMemo(stream, rec_.TXT);
  ASSERT_TRUE(stream.Reset());
  std::string first;
  ASSERT_TRUE(stream.ReadLine(&first));
  EXPECT_EQ(stream.TakeLines(), std::vector<std::string>(lines.begin() + 1, lines.end()));
  EXPECT_TRUE(stream.AtEnd());
  EXPECT_TRUE(stream.TakeLines().empty());
  // ReadAll over a list holding other lines, longer and shorter, gives the memo's lines alone;
  // an empty memo none, and a block beyond the file none with the error raised.
  for (size_t held : {size_t{0}, size_t{2}, size_t{9}}) {
    std::vector<std::string> into(held, std::string(60, 'o'));
    ASSERT_TRUE(stream.ReadAll(&into));
    EXPECT_EQ(into, lines) << held << " lines held";
    EXPECT_FALSE(stream.is_open());
  }
  std::vector<std::string> into = {"left over"};
  MemoBlock none = 0;
  AssignMemo(stream, none);
  EXPECT_TRUE(stream.ReadAll(&into));
  EXPECT_TRUE(into.empty());
  into = {"left over"};
  MemoBlock beyond = 99;
  AssignMemo(stream, beyond);
  EXPECT_FALSE(stream.ReadAll(&into));
  EXPECT_TRUE(into.empty());
  EXPECT_EQ(ErrorCode(), 1003);
  Commit();  // what is gathered reaches the file
  const std::string dbt = testing::ReadBytes(Dbt());
  EXPECT_EQ(dbt.substr(512, 12), "Pale ale\r\n\r\n");
  EXPECT_EQ(dbt.back(), '\x1A');
}

TEST_F(MemoTest, WritingCollectsCharactersIntoLines) {
  ClearRecord();
  MemoStream stream;
  AssignMemo(stream, rec_.TXT);
  ASSERT_TRUE(stream.Rewrite());
  EXPECT_TRUE(stream.Write("first "));
  EXPECT_TRUE(stream.Write("half\r\nsecond\n\rthird"));  // CR ends lines, LF is dropped
  // A whole line goes on the line being written; CR, LF and 0x1A inside it anywhere (within
  // and after the first sixteen bytes, and in the last of them) count as in Write.
  EXPECT_TRUE(stream.WriteLine(" line"));
  EXPECT_TRUE(stream.WriteLine("seventeen bytes.\rafter a CR"));
  EXPECT_TRUE(stream.WriteLine("an end mark \x1a and a line feed\n dropped"));
  EXPECT_TRUE(stream.WriteLine("ends with its own CR, sixteen+\r"));
  EXPECT_TRUE(stream.WriteLine(""));
  EXPECT_EQ(stream.Close(), 0);
  EXPECT_EQ(ReadLines(),
            (std::vector<std::string>{"first half", "second", "third line", "seventeen bytes.",
                                      "after a CR", "an end mark  and a line feed dropped",
                                      "ends with its own CR, sixteen+", "", ""}));
}

TEST_F(MemoTest, NoLinesOrOneEmptyLineWritesNothing) {
  AddNote(1, {"old text"});
  const std::string before = testing::ReadBytes(Dbt());
  for (const std::vector<std::string>& lines :
       {std::vector<std::string>{}, std::vector<std::string>{""}}) {
    SCOPED_TRACE(lines.size());
    rec_.TXT = 1;
    EXPECT_EQ(WriteLines(lines), 0);
    EXPECT_EQ(rec_.TXT, 0);
    EXPECT_EQ(testing::ReadBytes(Dbt()), before);
  }
}

TEST_F(MemoTest, RewritingMovesTheMemoToTheEndAndKeepsTheOldBlocks) {
  const std::string row(250, 'a');
  AddNote(1, {row, row, row});  // blocks 1 and 2
  const MemoBlock first = rec_.TXT;
  ASSERT_EQ(WriteLines({"shorter"}), 0);
  Replace();
  ASSERT_EQ(ErrorCode(), 0);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(rec_.TXT, 3);
  // writes gather while CommitOnWrite and IndexCommit are off: the commit puts them in the file
  Commit();
  const std::string dbt = testing::ReadBytes(Dbt());
  EXPECT_EQ(dbt.substr(512, 250), row);  // the old text is still there
  EXPECT_EQ(DecodeMemoHeader(dbt).given_up, 2u);
  EXPECT_EQ(DecodeMemoHeader(dbt).next_free, 4u);
  EXPECT_EQ(ReadLines(), std::vector<std::string>{"shorter"});
}

TEST_F(MemoTest, AppendingKeepsTheLinesThatWereThere) {
  AddNote(1, {"one", "two"});
  MemoStream stream;
  AssignMemo(stream, rec_.TXT);
  ASSERT_TRUE(stream.Append());
  EXPECT_TRUE(stream.WriteLine("three"));
  EXPECT_EQ(stream.Close(), 0);
  EXPECT_EQ(ReadLines(), (std::vector<std::string>{"one", "two", "three"}));
}

TEST_F(MemoTest, TextBeyondTheLineStoreIsRefusedNotCut) {
  AddNote(1, {"kept"});
  const MemoBlock before = rec_.TXT;
  // writes gather while CommitOnWrite and IndexCommit are off: the commit puts them in the file
  Commit();
  const std::string dbt = testing::ReadBytes(Dbt());
  struct Case {
    const char* name;
    bool rewrite;
    int lines;
    size_t length;
  } cases[] = {{"appending a line of 256 characters", false, 1, 256},
               {"appending 1025 lines", false, 1025, 3},
               {"rewriting with a line of 256 characters", true, 1, 256},
               {"rewriting with 1025 lines", true, 1025, 3}};
  // The refusal is the writer's to tell: it does not halt the program.
  SetHaltOnError(true);
  testing::ErrorRecorder recorder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoStream stream;
    AssignMemo(stream, rec_.TXT);
    ASSERT_TRUE(c.rewrite ? stream.Rewrite() : stream.Append());
    bool all = true;
    for (int i = 0; i < c.lines && all; ++i) all = stream.WriteLine(std::string(c.length, 'n'));
    EXPECT_FALSE(all);
    EXPECT_EQ(ErrorCode(), 216);
    EXPECT_NE(ErrorText().find("NOTES.DBT"), std::string::npos) << ErrorText();
    EXPECT_EQ(stream.Close(), 101);
    EXPECT_EQ(ErrorCode(), 216);
    EXPECT_NE(ErrorText().find("NOTES.DBT"), std::string::npos) << ErrorText();
    EXPECT_EQ(rec_.TXT, before);  // the memo is still the record's
    EXPECT_EQ(testing::ReadBytes(Dbt()), dbt);
  }
  EXPECT_TRUE(recorder.reports().empty());
  SetHaltOnError(false);
  // Exactly 1024 lines of 255 characters fit.
  std::vector<std::string> full(1024, std::string(255, 'f'));
  EXPECT_EQ(WriteLines(full), 0);
  EXPECT_EQ(ReadLines(), full);
}

// WriteLines stores what WriteLine line by line does, at the line count's and width's limits, with
// line breaks inside a line, after an unfinished line and when appending.
TEST_F(MemoTest, WriteLinesStoresWhatWriteLineDoesLineByLine) {
  const std::string w255(255, 'w');
  struct Case {
    const char* name;
    std::vector<std::string> held;  // the memo's lines before (appended to when not empty)
    std::string open;               // written first without a line end
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"1024 lines of 255 characters", {}, "", std::vector<std::string>(1024, w255)},
      {"1025 lines", {}, "", std::vector<std::string>(1025, "n")},
      {"a line of 256 characters among others", {}, "", {"a", w255 + "x", "c"}},
      {"a CR, an LF and a 0x1A inside lines", {}, "", {"a", "b\rc", "d\ne", "f\x1Ag", "h"}},
      {"after an unfinished line", {}, "open ", {"one", "two"}},
      {"appended up to 1024 lines", std::vector<std::string>(1000, "k"), "",
       std::vector<std::string>(24, "m")},
      {"appended to 1025 lines", std::vector<std::string>(1000, "k"), "",
       std::vector<std::string>(25, "m")},
      {"no lines", {}, "", {}},
  };
  struct Stored {
    bool written;
    int closed;
    int error;
    std::vector<std::string> lines;
    bool operator==(const Stored&) const = default;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto store = [&](bool at_once) {
      ClearRecord();
      if (!c.held.empty()) {
        EXPECT_EQ(WriteLines(c.held), 0);
      }
      MemoStream stream;
      AssignMemo(stream, rec_.TXT);
      EXPECT_TRUE(c.held.empty() ? stream.Rewrite() : stream.Append());
      if (!c.open.empty()) stream.Write(c.open);
      Stored out;
      out.written = true;
      if (at_once) {
        out.written = stream.WriteLines(c.lines);
      } else {
        for (const std::string& line : c.lines) out.written = stream.WriteLine(line) && out.written;
      }
      out.closed = stream.Close();
      out.error = ErrorCode();
      out.lines = ReadLines();
      return out;
    };
    const Stored one_by_one = store(false);
    const Stored at_once = store(true);
    EXPECT_EQ(at_once, one_by_one);
  }
}

TEST_F(MemoTest, MemoOperationsOnATableWithoutMemoFields) {
  CreateDbf(dir_ + "PLAIN", {{"ID", 'N', 5, 0}});
  PlainRecord plain;
  Select(2);
  USE(dir_ + "PLAIN", &plain, plain.size());
  ASSERT_EQ(ErrorCode(), 0);
  MemoBlock field = 0;
  MemoStream stream;
  AssignMemo(stream, field);
  EXPECT_FALSE(stream.Rewrite());
  EXPECT_EQ(ErrorCode(), 1019);
  EXPECT_EQ(ErrorText(), dir_ + "PLAIN.DBF No Memo Field [AssignMemo]");
  EXPECT_EQ(WriteMemoText("x", 0), 0);
  EXPECT_EQ(ErrorText(), dir_ + "PLAIN.DBF No Memo Field [WriteMemoText]");
  std::string text;
  EXPECT_FALSE(ReadMemoText(3, &text, 100, 0));
  EXPECT_EQ(ErrorCode(), 1019);
  PackMemoFile();
  EXPECT_EQ(ErrorText(), dir_ + "PLAIN.DBF No Memo Field [PackMemoFile]");
}

TEST_F(MemoTest, BlockBeyondTheMemoFileIsError1003) {
  AddNote(1, {"text"});
  rec_.TXT = 40;
  Replace();
  ASSERT_EQ(ErrorCode(), 0);
  const std::string dbt = testing::ReadBytes(Dbt());
  EXPECT_EQ(ReadLines(), std::vector<std::string>{"<error>"});
  EXPECT_EQ(ErrorCode(), 1003);
  EXPECT_EQ(ErrorText(), Dbt() + " Record # 1");
  std::string text = "stale";
  EXPECT_FALSE(ReadMemoText(40, &text, 100, 0));
  EXPECT_EQ(ErrorCode(), 1003);
  EXPECT_EQ(ErrorText(), "40 " + Dbt() + " Record # 1");
  EXPECT_EQ(text, "");
  EXPECT_EQ(testing::ReadBytes(Dbt()), dbt);
}

TEST_F(MemoTest, DamagedHeaderRefusesNewMemosButOldOnesStillRead) {
  AddNote(1, {"kept"});
  USE("");
  std::string dbt = testing::ReadBytes(Dbt());
  dbt[0] = 50;  // next free block far past the end
  testing::WriteBytes(Dbt(), dbt);
  Open();
  EXPECT_EQ(ReadLines(), std::vector<std::string>{"kept"});
  EXPECT_EQ(WriteLines({"new"}), 101);
  EXPECT_EQ(ErrorCode(), 1003);
  EXPECT_EQ(testing::ReadBytes(Dbt()), dbt);
  GO(1);
  EXPECT_EQ(rec_.TXT, 1);
  // Packing writes a sound file again.
  PackMemoFile();
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(WriteLines({"new"}), 0);
  EXPECT_EQ(rec_.TXT, 2);
}

TEST_F(MemoTest, ReadMemoTextGivesLinesWithCrLf) {
  AddNote(1, {"one", "two"});
  struct Case {
    const char* name;
    MemoBlock block;
    size_t size;
    std::string text;
  } cases[] = {
      {"whole text", 1, 16255, "one\r\ntwo\r\n"},
      {"size 1 gives an empty text", 1, 1, ""},
      {"size stops copying", 1, 5, "one\r"},
      {"block 0 gives an empty text", 0, 100, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text = "stale";
    EXPECT_TRUE(ReadMemoText(c.block, &text, c.size, 0));
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(ErrorCode(), 0);
  }
}

TEST_F(MemoTest, WriteMemoTextStoresSoftWrappedLines) {
  EXPECT_EQ(WriteMemoText("", 80), 0);
  EXPECT_EQ(testing::ReadBytes(Dbt()).size(), 513u);
  const std::string text = std::string(100, 'h') + "\r\nTasty.";
  const MemoBlock block = WriteMemoText(text, 80);
  EXPECT_EQ(block, 1);
  // writes gather while CommitOnWrite and IndexCommit are off: the commit puts them in the file
  Commit();
  EXPECT_EQ(testing::ReadBytes(Dbt()).substr(512),
            std::string(80, 'h') + "\x8D\n" + std::string(20, 'h') + "\r\nTasty.\r\n\x1A");
  std::string read;
  EXPECT_TRUE(ReadMemoText(block, &read, 16255, 0));
  EXPECT_EQ(read, text + "\r\n");
  // A stream reads the soft-wrapped pieces as lines.
  rec_.TXT = block;
  EXPECT_EQ(ReadLines(),
            (std::vector<std::string>{std::string(80, 'h'), std::string(20, 'h'), "Tasty."}));
}

TEST_F(MemoTest, MemoFileOpensAndClosesWithItsTable) {
  WorkArea* area = CurrentWorkArea();
  ASSERT_NE(area, nullptr);
  ASSERT_NE(area->memo, nullptr);
  EXPECT_FALSE(OpenMemoFile(*area));
  EXPECT_EQ(ErrorCode(), 1007);
  EXPECT_EQ(ErrorText(), Dbt() + " [USE or PACK]");
  USE("");
  EXPECT_EQ(CurrentWorkArea(), nullptr);

  // Found whatever the letter case of its name.
  ASSERT_EQ(std::rename(Dbt().c_str(), (dir_ + "notes.dbt").c_str()), 0);
  USE(table_, &rec_, rec_.size());
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  USE("");

  ASSERT_EQ(std::remove((dir_ + "notes.dbt").c_str()), 0);
  USE(table_, &rec_, rec_.size());
  EXPECT_EQ(ErrorCode(), 2);
  EXPECT_EQ(ErrorText(), "Memo file not found: " + Dbt() + " [USE or PACK]");
  EXPECT_EQ(CurrentWorkArea(), nullptr);
}

TEST_F(MemoTest, CreateMemoFileForcesTheExtension) {
  CreateMemoFile(dir_ + "EXTRA.TXT");
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(testing::ReadBytes(dir_ + "EXTRA.DBT").size(), 513u);
  EXPECT_FALSE(Exists(dir_ + "EXTRA.TXT"));
}

TEST_F(MemoTest, PackKeepsOnlyReferencedMemosContiguousInRecordOrder) {
  SetDeleted(true);
  const std::string row(250, 'a');
  AddNote(1, {row, row, row});         // blocks 1-2
  AddNote(2, {"deleted one"});         // block 3
  AddNote(3, {"third"});               // block 4
  AddNote(4, {});                      // no memo
  AddNote(5, {"fifth", "two lines"});  // block 5
  GO(2);
  DeleteRec();
  GO(3);
  ASSERT_EQ(WriteLines({"third, rewritten"}), 0);  // block 6; block 4 given up
  Replace();
  ASSERT_EQ(ErrorCode(), 0);

  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_FALSE(Exists(dir_ + "NOTES.$$$"));
  ASSERT_EQ(RecCount(), 4);
  const std::vector<std::pair<MemoBlock, std::vector<std::string>>> want = {
      {1, {row, row, row}}, {3, {"third, rewritten"}}, {0, {}}, {4, {"fifth", "two lines"}}};
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    GO(r);
    EXPECT_EQ(rec_.TXT, want[r - 1].first);
    EXPECT_EQ(ReadLines(), want[r - 1].second);
  }
  const std::string dbt = testing::ReadBytes(Dbt());
  EXPECT_EQ(dbt.substr(1536, 18), "third, rewritten\r\n");
  EXPECT_EQ(dbt.size(), 2048u + 19u);  // block 4: "fifth\r\ntwo lines\r\n" and 0x1A
  EXPECT_EQ(DecodeMemoHeader(dbt).next_free, 5u);
  EXPECT_EQ(DecodeMemoHeader(dbt).given_up, 0u);

  // New memos go after the packed ones.
  GO(3);
  ASSERT_EQ(WriteLines({"new"}), 0);
  EXPECT_EQ(rec_.TXT, 5);
}

// A memo two records refer to (a record copied with its memo number) is copied once, and both
// records refer to the copy.
TEST_F(MemoTest, PackCopiesAMemoTwoRecordsShareOnce) {
  for (int32_t id = 1; id <= 40; ++id) AddNote(id, {"note " + std::to_string(id)});
  GO(5);
  ASSERT_EQ(WriteLines({"given up"}), 0);  // block 41; block 5 given up, so the numbers move
  Replace();
  // Record 10 shares record 30's memo; records 11 to 29 then name blocks below the 30 record 10
  // named first, and record 25 shares record 20's memo among them.
  const struct { int32_t owner, sharer; } shares[] = {{30, 10}, {20, 25}};
  for (const auto& share : shares) {
    GO(share.owner);
    const MemoBlock shared = rec_.TXT;
    GO(share.sharer);
    rec_.TXT = shared;
    Replace();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  for (const auto& share : shares) {
    SCOPED_TRACE(share.owner);
    const std::vector<std::string> note = {"note " + std::to_string(share.owner)};
    GO(share.owner);
    const MemoBlock copied = rec_.TXT;
    EXPECT_EQ(ReadLines(), note);
    GO(share.sharer);
    EXPECT_EQ(rec_.TXT, copied);
    EXPECT_EQ(ReadLines(), note);
  }
  // 38 memos of one block each (those of records 10 and 25 are no longer referred to): each
  // shared one once.
  EXPECT_EQ(DecodeMemoHeader(testing::ReadBytes(Dbt())).next_free, 39u);
}

TEST_F(MemoTest, PackKeepsThePosition) {
  AddNote(1, {"one"});
  AddNote(2, {"two"});
  GO(1);
  ASSERT_EQ(WriteLines({"one again"}), 0);
  Replace();
  GO(2);
  SKIP(1);
  ASSERT_TRUE(dEOF());
  PackMemoFile();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_TRUE(dEOF());
  EXPECT_EQ(RecNo(), 3);
  GO(1);
  PackMemoFile();
  EXPECT_EQ(RecNo(), 1);
  EXPECT_FALSE(dEOF());
  EXPECT_EQ(ReadLines(), std::vector<std::string>{"one again"});
}

TEST_F(MemoTest, PackOfAMemoFileWithoutMemosGivesAnEmptyFile) {
  AddNote(1, {"gone"});
  rec_.TXT = 0;
  Replace();
  PackMemoFile();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(testing::ReadBytes(Dbt()).size(), 513u);
  EXPECT_EQ(testing::ReadBytes(Dbt())[0], 1);
}

TEST_F(MemoTest, PackRefusesARecordPointingBeyondTheMemoFile) {
  AddNote(1, {"one"});
  AddNote(2, {"two"});
  rec_.TXT = 99;
  Replace();
  // writes gather while CommitOnWrite and IndexCommit are off: the commit puts them in the file
  Commit();
  const std::string dbt = testing::ReadBytes(Dbt());
  const std::string dbf = testing::ReadBytes(table_ + ".DBF");
  PackMemoFile();
  EXPECT_EQ(ErrorCode(), 1003);
  EXPECT_EQ(testing::ReadBytes(Dbt()), dbt);
  EXPECT_EQ(testing::ReadBytes(table_ + ".DBF"), dbf);
  EXPECT_FALSE(Exists(dir_ + "NOTES.$$$"));
}

TEST_F(MemoTest, ErrorsAreReportedWhenHaltOnErrorIsOn) {
  std::vector<ErrorReport> reports;
  ErrorReporter before = SetErrorReporter([&](const ErrorReport& r) { reports.push_back(r); });
  SetHaltOnError(true);
  std::string text;
  EXPECT_FALSE(ReadMemoText(77, &text, 10, 0));
  SetHaltOnError(false);
  SetErrorReporter(before);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].message, "Invalid memo address (Error # 1003) 77 " + Dbt() + " Record # 0");
}

// Packing through a file system that fails: whichever write fails, the table and its memos read
// as before the pack.
class MemoFaultTest : public MemoTest {
 protected:
  void SetUp() override {
    fs_ = &faulty_;
    MemoTest::SetUp();
  }
  FaultFileSystem faulty_{DefaultFileSystem()};
};

TEST_F(MemoFaultTest, FailedPackLeavesTableAndMemosAsTheyWere) {
  AddNote(1, {"one"});
  AddNote(2, {std::string(250, 'b'), std::string(250, 'b'), std::string(250, 'b')});
  AddNote(3, {"three"});
  GO(1);
  ASSERT_EQ(WriteLines({"one again"}), 0);
  Replace();
  std::vector<std::vector<std::string>> before;
  for (int r = 1; r <= 3; ++r) {
    GO(r);
    before.push_back(ReadLines());
  }
  const std::string dbt = testing::ReadBytes(Dbt());
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    faulty_.FailWrite(n);
    PackMemoFile();
    const bool fired = faulty_.fault_fired();
    faulty_.ClearFaults();
    if (!fired) {
      EXPECT_EQ(ErrorCode(), 0) << ErrorText();
      EXPECT_GT(n, 3);
      EXPECT_LT(testing::ReadBytes(Dbt()).size(), dbt.size());
      break;
    }
    EXPECT_NE(ErrorCode(), 0);
    EXPECT_EQ(testing::ReadBytes(Dbt()), dbt);
    EXPECT_FALSE(Exists(dir_ + "NOTES.$$$"));
    USE("");
    Open();
    for (int r = 1; r <= 3; ++r) {
      GO(r);
      EXPECT_EQ(ReadLines(), before[r - 1]);
    }
  }
  for (int r = 1; r <= 3; ++r) {
    GO(r);
    EXPECT_EQ(ReadLines(), before[r - 1]);
  }
}

// A power cut at any write of a pack: opening the table again finds every record with its memo
// text, whether the pack was finished or not.
TEST_F(MemoFaultTest, PowerCutDuringPackLosesNoMemo) {
  SetCommitOnWrite(true);
  const std::string row(250, 'p');
  AddNote(1, {"one"});
  AddNote(2, {row, row, row});
  AddNote(3, {"three"});
  for (int r : {1, 3}) {
    GO(r);
    ASSERT_EQ(WriteLines({"again " + std::to_string(r)}), 0);
    Replace();
  }
  std::vector<std::vector<std::string>> before;
  for (int r = 1; r <= 3; ++r) {
    GO(r);
    before.push_back(ReadLines());
  }
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    faulty_.CutPower(n, 3);
    PackMemoFile();
    const bool cut = faulty_.fault_fired();
    InitEngine(fs_);  // the program is gone: nothing more is written
    SetHaltOnError(false);
    faulty_.DropUnsyncedData();
    Open();
    for (int r = 1; r <= 3; ++r) {
      GO(r);
      EXPECT_EQ(ReadLines(), before[r - 1]);
    }
    EXPECT_FALSE(Exists(dir_ + "NOTES.$$$"));
    EXPECT_FALSE(Exists(dir_ + "NOTES.$$J"));
    if (!cut) {
      EXPECT_GT(n, 5);
      GO(1);
      EXPECT_EQ(rec_.TXT, 1);  // packed: "again 1" moved to the front
      break;
    }
  }
}

TEST_F(MemoFaultTest, FullDiskRefusesTheMemoAndLeavesTheFieldAlone) {
  // The memo is written at the stream's close, not gathered (a full disk at the flush:
  // gathered_write_test.cpp).
  SetCommitOnWrite(true);
  AddNote(1, {"small"});
  const std::string dbt = testing::ReadBytes(Dbt());
  faulty_.SetDiskSpace(100);
  EXPECT_EQ(WriteLines({std::string(200, 'z')}), 101);
  EXPECT_EQ(ErrorCode(), 1004);
  EXPECT_EQ(ErrorText(), Dbt());
  EXPECT_EQ(rec_.TXT, 1);  // back to the old memo, although the stream was rewritten
  EXPECT_EQ(WriteMemoText(std::string(300, 'z'), 80), 0);
  EXPECT_EQ(ErrorCode(), 1004);
  EXPECT_EQ(testing::ReadBytes(Dbt()), dbt);
  GO(1);
  EXPECT_EQ(rec_.TXT, 1);
}

TEST_F(MemoFaultTest, FailedMemoWriteReportsToTheStream) {
  SetCommitOnWrite(true);  // the memo is written at the stream's close, not gathered
  AddNote(1, {"small"});
  const std::string dbt = testing::ReadBytes(Dbt());
  MemoStream stream;
  AssignMemo(stream, rec_.TXT);
  ASSERT_TRUE(stream.Append());
  ASSERT_TRUE(stream.WriteLine("more"));
  faulty_.FailWrite(1);
  EXPECT_EQ(stream.Close(), 101);
  EXPECT_EQ(ErrorCode(), 1005);
  EXPECT_EQ(rec_.TXT, 1);
  EXPECT_EQ(testing::ReadBytes(Dbt()), dbt);
}

}  // namespace
}  // namespace diduv
