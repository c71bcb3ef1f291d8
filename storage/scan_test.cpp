// The scans of round two: the memo word search on the memo's bytes (MemoHoldsAnyWord) against a
// search through the memo stream's lines, a memo's lines read as one body against the stream's, the
// per-field conversion of ConvertOnlyFields, the ways of reaching end of file and what dBOF says
// there, and the memo header with next free block 0.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "storage/country.h"
#include "storage/engine.h"
#include "storage/engine_internal.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/memo_internal.h"
#include "storage/text.h"
#include "testing/fault_file_system.h"

namespace diduv {
namespace {

// Runs the engine on a small table with a memo field, kept in an in-memory file system, and checks
// what later calls see. The fixture creates and opens the table in work area 1, and the tests
// append records through the current record's buffer, which the field accessors expose. Position,
// buffer, error code and country are shared engine state, so the order of calls in a test matters.
// The memo word search is checked by comparing it with a slower search over the memo stream's
// lines, not with listed answers.
constexpr char kTable[] = "/scan/NOTES";

class ScanTest : public ::testing::Test {
 protected:
  ScanTest() {
    InitEngine(&fs_);
    SetHaltOnError(false);
    CreateDbf(kTable,
              {{"ID", 'N', 5, 0}, {"NAME", 'C', 10, 0}, {"COST", 'N', 6, 2}, {"TXT", 'M', 10, 0}});
    Select(1);
    USE(kTable);
  }
  ~ScanTest() override {
    CloseAllAreas();
    SetCountryCode(1);
    InitEngine(nullptr);
  }

  // The accessors return references, so assigning through them changes the current record's
  // buffer. The numbers are the 1-based places of the fields in the CreateDbf list.
  int32_t& Id() { return FieldAddress(1).integer(); }
  FieldText& Name() { return FieldAddress(2).text(); }
  double& Cost() { return FieldAddress(3).real(); }
  MemoBlock& Txt() { return FieldAddress(4).memo(); }

  // Appends a record whose memo holds exactly body (written as the file stores it).
  void AddRaw(int32_t id, const std::string& name, const std::string& body) {
    ClearRecord();
    Id() = id;
    Name() = name;
    // Tying the cost to the id shows which record a value came from: 1.25 for id 1, 2.5 for id 2.
    Cost() = id * 1.25;
    // The memo is written before Append because the record stores its block number. An empty body
    // is stored as block 0, which stands for no memo.
    Txt() = body.empty() ? 0 : WriteMemoText(body, 0);
    Append();
    // A failed ASSERT here leaves only AddRaw; the calling test goes on.
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  // What the recipe filter finds going through the memo stream's lines.
  bool ThroughLines(MemoBlock block, const std::vector<std::string>& words) {
    if (block == 0) return false;
    MemoBlock field = block;
    MemoStream stream;
    AssignMemo(stream, field);
    if (!stream.Reset()) return false;
    std::string line;
    while (stream.ReadLine(&line)) {
      // Only the line is upper-cased, so the words must be given in upper case. Lines are searched
      // one at a time, so a word split by a line end is not found.
      const std::string upper = UpperText(line);
      for (const std::string& word : words) {
        if (upper.find(word) != std::string::npos) return true;
      }
    }
    return false;
  }

  // The engine is given this object's address, so it must live until InitEngine(nullptr) has run.
  MemoryFileSystem fs_;
};

TEST_F(ScanTest, TheWordSearchFindsWhatTheLinesHold) {
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Boil with Hallertau\r\nfor an hour\r\n", {"HALLERTAU"}},
      {"boil with hallertau\r\n", {"HALLERTAU"}},
      {"Hal\r\nlertau across a line end\r\n", {"HALLERTAU"}},
      {"Hal\x8D\nlertau across a soft return\r\n", {"HALLERTAU"}},
      {"Hal\x8Dlertau: 0x8D alone is a character\r\n", {"HAL\x8DLERTAU"}},
      {std::string(250, 'x') + "HOPS at the end of a long line\r\n", {"HOPS"}},
      {std::string(251, 'x') + "HOPS\r\n", {"HOPS"}},
      {std::string(252, 'x') + "HOPS\r\n", {"HOPS"}},
      {"Caf\x82 cr\x8Ame\r\n", {"CAF\x90"}},
      {"no match here\r\n", {"HOPS", "MALT"}},
      {"a second word matches: malt\r\n", {"HOPS", "MALT"}},
      {"", {"X"}},
      {"text after the last line end", {"AFTER"}},
      {"stray\nline feed\r\n", {"STRAY\nLINE"}},
      // Sixteen places are tested at a time for the word's first two bytes: a word across that
      // step, many near misses before a hit, a word ending with the memo, a one-byte word.
      {std::string(15, 'x') + "HALLERTAU\r\n", {"HALLERTAU"}},
      {std::string(31, 'x') + "HALLERTAU\r\n", {"HALLERTAU"}},
      {"hahahahahahahahahalhalhallertahallertau\r\n", {"HALLERTAU"}},
      {"hahahahahahahahahalhalhallertahallertax\r\n", {"HALLERTAU"}},
      {"the word ends the text: hallertau", {"HALLERTAU"}},
      {"one byte: q\r\n", {"Q"}},
  };
  int32_t id = 1;
  for (const auto& [body, words] : cases) AddRaw(id++, "case", body);
  // 1030 short lines: the word on line 1024 is read, the one on line 1025 is not.
  std::string many;
  for (int i = 1; i <= 1030; ++i)
    many += (i == 1024 ? "LAST" : i == 1025 ? "GONE" : "l") + std::string("\r\n");
  AddRaw(id++, "many", many);
  GoTop();
  for (const auto& [body, words] : cases) {
    SCOPED_TRACE(body.substr(0, 40));
    EXPECT_EQ(MemoHoldsAnyWord(Txt(), words), ThroughLines(Txt(), words));
    EXPECT_EQ(ErrorCode(), 0);
    SKIP(1);
  }
  EXPECT_TRUE(MemoHoldsAnyWord(Txt(), {"LAST"}));
  EXPECT_FALSE(MemoHoldsAnyWord(Txt(), {"GONE"}));
  EXPECT_FALSE(ThroughLines(Txt(), {"GONE"}));
  EXPECT_FALSE(MemoHoldsAnyWord(0, {"X"}));
  EXPECT_FALSE(MemoHoldsAnyWord(Txt(), {}));
  EXPECT_FALSE(MemoHoldsAnyWord(9999, {"X"}));
  EXPECT_EQ(ErrorCode(), 1003);
}

TEST_F(ScanTest, TheWordSearchAgreesWithTheLinesOnRandomTexts) {
  std::mt19937 random(20);
  const std::string alphabet = "abcHALhal \r\n\x8D\x81\x9A\xE1xyz";
  const std::vector<std::vector<std::string>> word_sets = {{"HAL"},      {"AL A"}, {"\x9A"},
                                                           {"ZZ", "CH"}, {"HALL"}, {"SS"}};
  for (int country : {1, 49}) {
    SetCountryCode(country);
    for (int t = 0; t < 300; ++t) {
      std::string body;
      const int length = static_cast<int>(random() % 700);
      for (int i = 0; i < length; ++i) body += alphabet[random() % alphabet.size()];
      if (body.empty()) body = "x";
      AddRaw(t, "random", body);
      for (const auto& words : word_sets) {
        SCOPED_TRACE(::testing::PrintToString(body));
        ASSERT_EQ(MemoHoldsAnyWord(Txt(), words), ThroughLines(Txt(), words))
            << "country " << country << " word " << words[0];
      }
    }
  }
}

TEST_F(ScanTest, AMemoBodyHoldsTheStreamsLinesEachWithCrLf) {
  // Stored byte for byte, so that lone CRs and LFs reach the file as they are.
  auto add_stored = [this](int32_t id, const std::string& bytes) {
    ClearRecord();
    Id() = id;
    uint32_t block = 0;
    ASSERT_TRUE(WorkAreaAt(1)->memo->AppendMemo(bytes, 0, false, &block).ok());
    Txt() = static_cast<MemoBlock>(block);
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  };
  auto lines_of = [](int count, size_t length) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += std::string(length, 'x') + "\r\n";
    return bytes;
  };
  std::vector<std::string> cases = {
      "one\r\ntwo\r\n",
      "no line end after the last",
      "\r\n",
      "\r\n\r\nempty lines first and last\r\n\r\n",
      "a stray\nline feed\r\n",
      "a lone\rcarriage return\r\n",
      "ends with a carriage return\r",
      "wrapped\x8D\nsoftly\r\n",
      "0x8D alone \x8D is a character\r\n",
      std::string(255, 'l') + "\r\nthe longest line kept whole\r\n",
      std::string(256, 'l') + "\r\none past it is cut\r\n",
      std::string(256, 'l'),
      // Line ends on both sides of the sixteen bytes looked at a time.
      lines_of(3, 14) + lines_of(2, 15) + lines_of(2, 16) + lines_of(1, 30),
      lines_of(1024, 1),
      lines_of(1025, 1),
  };
  std::mt19937 random(35);
  const std::string alphabet = "ab \r\n\x8D";
  for (int t = 0; t < 200; ++t) {
    std::string bytes;
    const int length = 1 + static_cast<int>(random() % 300);
    for (int i = 0; i < length; ++i) bytes += alphabet[random() % alphabet.size()];
    cases.push_back(bytes);
  }
  int32_t id = 1;
  for (const std::string& bytes : cases) add_stored(id++, bytes);
  GoTop();
  std::string body = "left over";
  for (const std::string& bytes : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes.substr(0, 60)));
    std::vector<std::string> lines;
    MemoStream stream;
    AssignMemo(stream, Txt());
    ASSERT_TRUE(stream.ReadAll(&lines));
    std::string joined;
    for (const std::string& line : lines) joined += line + "\r\n";
    ASSERT_TRUE(ReadMemoLinesBody(Txt(), &body));
    EXPECT_EQ(body, joined);
    SKIP(1);
  }
  EXPECT_TRUE(ReadMemoLinesBody(0, &body));
  EXPECT_EQ(body, "");
  EXPECT_FALSE(ReadMemoLinesBody(9999, &body));
  EXPECT_EQ(ErrorCode(), 1003);
  EXPECT_EQ(body, "");
}

TEST_F(ScanTest, MemosReadOutOfFileOrderComeWholeWhateverTheirLength) {
  // A memo read elsewhere than after the one before takes 2 KiB at once, and its rest is read
  // block by block: texts ending just before that read's end, at it and past it, read backwards
  // (no read ahead), and the scan forward after them.
  std::vector<std::string> texts;
  for (size_t length : {2046, 2047, 2048, 2049, 4096, 9000}) {
    std::string text;
    while (text.size() + 2 < length)
      text += std::string(std::min<size_t>(98, length - text.size() - 2), 'x') + "\r\n";
    text.resize(length, 'y');
    texts.push_back(text);
  }
  int32_t id = 1;
  for (const std::string& text : texts) {
    ClearRecord();
    Id() = id++;
    uint32_t block = 0;
    ASSERT_TRUE(WorkAreaAt(1)->memo->AppendMemo(text, 0, false, &block).ok());
    Txt() = static_cast<MemoBlock>(block);
    Append();
  }
  auto expect_read = [&](size_t i) {
    GO(static_cast<int32_t>(i + 1));
    std::string body;
    ASSERT_TRUE(ReadMemoLinesBody(Txt(), &body)) << ErrorText();
    std::string want = texts[i];
    if (!want.ends_with("\r\n")) want += "\r\n";
    EXPECT_EQ(body, want) << "text " << i;
  };
  for (size_t i = texts.size(); i-- > 0;) expect_read(i);
  for (size_t i = 0; i < texts.size(); ++i) expect_read(i);
}

TEST_F(ScanTest, ConvertOnlyFieldsLeavesTheOthersUntilTheWholeRecordIsNeeded) {
  AddRaw(1, "one", "first\r\n");
  AddRaw(2, "two", "second\r\n");
  GO(1);
  // The lower-case "id" shows that field names are matched without regard to case.
  ConvertOnlyFields({"id", "TXT"});
  ASSERT_EQ(ErrorCode(), 0);
  // GO(1) filled the whole buffer before the limit was set. This move refreshes only ID and TXT,
  // so NAME and COST still hold record 1's values.
  SKIP(1);
  EXPECT_EQ(Id(), 2);
  EXPECT_EQ(TrimRight(Name()), "one") << "not converted";
  EXPECT_DOUBLE_EQ(Cost(), 1.25);
  EXPECT_TRUE(MemoHoldsAnyWord(Txt(), {"SECOND"}));
  // Replace gets the whole record: the fields not converted are the stored ones.
  Id() = 22;
  Replace();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(TrimRight(Name()), "two");
  // The limit is lifted before GO(2) so that the checks read each field back from the stored
  // record.
  ConvertAllFields();
  GO(2);
  EXPECT_EQ(Id(), 22);
  EXPECT_EQ(TrimRight(Name()), "two");
  EXPECT_DOUBLE_EQ(Cost(), 2.5);
  // Lifting the limit completes the buffer.
  ConvertOnlyFields({"ID"});
  GO(1);
  EXPECT_EQ(TrimRight(Name()), "two");
  ConvertAllFields();
  EXPECT_EQ(TrimRight(Name()), "one");
  ConvertOnlyFields({"NOSUCH"});
  EXPECT_EQ(ErrorCode(), 220);
  // The buffer holds "one" at this point, so reading "two" proves that GO converted NAME.
  GO(2);
  EXPECT_EQ(TrimRight(Name()), "two") << "an unknown name limits nothing";
}

TEST_F(ScanTest, EndOfFileLeavesDbofFalseHoweverItIsReached) {
  for (int32_t id : {10, 20, 30}) AddRaw(id, "n" + std::to_string(id), "");
  Index_On([this] { return StrInt(Id(), 5); }, "/scan/NOTEID");
  SET_INDEX_TO(
      "/scan/NOTEID", [this] { return StrInt(Id(), 5); }, 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  struct Way {
    const char* name;
    void (*before)();  // leaves dBOF true
    void (*to_end)();
  };
  const Way ways[] = {
      {"SKIP(1) past the last",
       [] {
         GoTop();
         SKIP(-1);
       },
       [] {
         GoBottom();
         SKIP(1);
       }},
      {"FIND of a missing key after FIND of the first", [] { FIND("   10"); },
       [] { FIND("   99"); }},
      {"FIND of a missing key after SKIP(-1) at the top",
       [] {
         GoTop();
         SKIP(-1);
       },
       [] { FIND("   15"); }},
      {"GO beyond the last record",
       [] {
         GoTop();
         SKIP(-1);
       },
       [] { GO(4); }},
      {"GO to record 0", [] { FIND("   10"); }, [] { GO(0); }},
      {"SKIP(5) from the top",
       [] {
         GoTop();
         SKIP(-1);
       },
       [] { SKIP(5); }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    way.before();
    EXPECT_TRUE(dBOF());
    way.to_end();
    EXPECT_TRUE(dEOF());
    EXPECT_FALSE(dBOF());
    EXPECT_EQ(RecNo(), 4);
    SKIP(-1);
    EXPECT_FALSE(dEOF());
    EXPECT_EQ(Id(), 30) << "SKIP(-1) from end of file reaches the last record";
  }
}

// ScanRecords reads the records in file order, a run of 64 KiB (2 048 records of 32 bytes here)
// at a time, whatever index controls, passing over what SKIP would pass over; it ends at end of
// file, or on the record where the visit stopped it, with the index order going on from there.
TEST_F(ScanTest, ScanRecordsVisitsTheVisibleRecordsInFileOrder) {
  for (const int32_t count : {5, 2048, 2049}) {
    SCOPED_TRACE(count);
    const std::string table = "/scan/ORDER" + std::to_string(count);
    CreateDbf(table,
              {{"ID", 'N', 5, 0}, {"NAME", 'C', 10, 0}, {"COST", 'N', 6, 2}, {"TXT", 'M', 10, 0}});
    USE(table);
    for (int32_t id = count; id >= 1; --id) AddRaw(id, "n" + std::to_string(id), "");
    // Index order the reverse of file order.
    Index_On([this] { return StrInt(Id(), 5); }, table + "ID");
    SET_INDEX_TO(
        table + "ID", [this] { return StrInt(Id(), 5); }, 1);
    GO(2);
    DeleteRec();
    SetDeleted(true);
    Set_Filter_To([this, count] { return Id() != count - 3; });  // record 4
    ConvertOnlyFields({"ID"});
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();

    std::vector<int32_t> records;
    bool in_order = true;
    ScanRecords([&] {
      in_order = in_order && Id() == count + 1 - RecNo();
      records.push_back(RecNo());
      return true;
    });
    EXPECT_TRUE(in_order) << "the buffer holds the record visited";
    ASSERT_EQ(records.size(), static_cast<size_t>(count - 2));
    EXPECT_EQ(records[0], 1);
    EXPECT_EQ(records[1], 3);
    EXPECT_EQ(records[2], 5);
    EXPECT_EQ(records.back(), count);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), count + 1);
    SKIP(-1);
    EXPECT_EQ(Id(), count) << "SKIP(-1) from end of file reaches the last key";

    ScanRecords([] { return RecNo() < 3; });
    EXPECT_FALSE(dEOF());
    EXPECT_EQ(RecNo(), 3);
    SKIP(1);
    EXPECT_EQ(RecNo(), 1) << "the index order goes on from the record the scan stopped on";
    Set_Filter_To(nullptr);
    SetDeleted(false);
    ConvertAllFields();
  }
}

TEST_F(ScanTest, AMemoHeaderWithNextFreeBlockZeroSaysItIsDamaged) {
  AddRaw(1, "one", "first\r\n");
  // The areas are closed before the file is edited, so that the USE below opens it with the
  // changed header.
  CloseAllAreas();
  std::string dbt = fs_.Contents("/scan/NOTES.DBT");
  // The first four bytes of the memo file hold the number of its next free block.
  dbt[0] = dbt[1] = dbt[2] = dbt[3] = '\0';
  fs_.SetContents("/scan/NOTES.DBT", dbt);
  Select(1);
  USE(kTable);
  // Opening the table succeeds in spite of the header; the damage is reported by the write, which
  // returns block 0.
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  SetCommitOnWrite(true);
  EXPECT_EQ(WriteMemoText("more", 0), 0);
  EXPECT_EQ(ErrorCode(), 1003);
  EXPECT_NE(ErrorText().find("the memo file's header is damaged: next free block 0"),
            std::string::npos)
      << ErrorText();
}

}  // namespace
}  // namespace diduv
