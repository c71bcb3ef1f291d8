// Tests of AppendFrom and AppendFromSDF on real tables: copying between tables of the same and of
// different layouts (memos included), the field conversions, the while and filter functions, and
// the errors, including SDF files that are not a whole number of records.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "storage/country.h"
#include "storage/engine.h"
#include "storage/engine_internal.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

// ID N(5), NAME C(20), TXT M: the layout of the memo fixtures too.
struct NoteRecord : RecordBuffer {
  int32_t ID = 0;
  Text<20> NAME;
  MemoBlock TXT = 0;
  // The members stand in the order of kNoteFields. Bulk append uses one index for both a field and
  // its member, so a swapped pair would put values into the wrong field.
  std::vector<MemberRef> Members() override { return {Member(ID), Member(NAME), MemoMember(TXT)}; }
};
const std::vector<FieldDefinition> kNoteFields = {
    {"ID", 'N', 5, 0}, {"NAME", 'C', 20, 0}, {"TXT", 'M', 10, 0}};

std::vector<std::string> MemoLines(MemoBlock& field) {
  MemoStream stream;
  AssignMemo(stream, field);
  std::vector<std::string> lines;
  // A memo that cannot be opened comes back as a single line holding the error code, so a
  // comparison in a test fails and shows the cause. A field without a memo gives an empty list.
  if (!stream.Reset()) return {"<error " + std::to_string(ErrorCode()) + ">"};
  std::string line;
  while (stream.ReadLine(&line)) lines.push_back(line);
  (void)stream.Close();
  return lines;
}

// Writes lines as a new memo and leaves its block number in field. The record itself still has to
// be stored with Append or Replace afterwards. A failing ASSERT leaves only this helper, not the
// test that called it.
void SetMemoLines(MemoBlock& field, const std::vector<std::string>& lines) {
  MemoStream stream;
  AssignMemo(stream, field);
  ASSERT_TRUE(stream.Rewrite());
  for (const std::string& line : lines) ASSERT_TRUE(stream.WriteLine(line));
  ASSERT_EQ(stream.Close(), 0) << ErrorText();
}

class BulkAppendTest : public ::testing::Test {
 protected:
  // The expectations below depend on these settings: errors are left for ErrorCode instead of
  // halting, deleted records are passed over, dates show four-digit years, and a two-digit year
  // such as 96 is taken as 1996.
  void SetUp() override {
    InitEngine();
    SetHaltOnError(false);
    SetDeleted(true);
    SetCountryCode(1);
    SetCentury(true);
    SetStartCentury(1900);
    dir_ = testing::MakeTempDir("bulk_append_test_");
  }
  void TearDown() override {
    // Tables are closed before the engine is set up afresh, then the date settings are put back so
    // that they do not leak into other tests.
    CloseAllAreas();
    InitEngine();
    SetCentury(false);
    SetStartCentury(0);
  }

  // Makes a notes table at name with records (id, memo lines) and leaves it open in area.
  void MakeNotes(const std::string& name, int area, NoteRecord* rec,
                 const std::vector<std::pair<int, std::vector<std::string>>>& records) {
    CreateDbf(dir_ + name, kNoteFields);
    Select(area);
    USE(dir_ + name, rec, rec->size());
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    for (const auto& [id, lines] : records) {
      // Clearing first sets TXT to 0. Without it a record with no lines would keep the block
      // number of the record before it and share that memo.
      ClearRecord();
      rec->ID = id;
      rec->NAME = name + " " + std::to_string(id);
      // The memo goes first because Append stores the block number that TXT holds at that moment.
      if (!lines.empty()) SetMemoLines(rec->TXT, lines);
      Append();
      ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    }
  }

  std::string dir_;
};

TEST_F(BulkAppendTest, SameLayoutCopiesRecordsAndTheirMemos) {
  NoteRecord source;
  // Three such lines make 600 characters, more than one 512-byte memo block, so the copy of this
  // memo has to run across a block boundary.
  const std::string row(200, 's');
  MakeNotes("SOURCE", 2, &source,
            {{1, {"first memo"}}, {2, {"deleted"}}, {3, {row, row, row}}, {4, {}}});
  // Record 2 is only marked as deleted. With SetDeleted(true) the SKIP inside AppendFrom passes
  // over it, which is why the target is expected to receive 1, 3 and 4.
  GO(2);
  DeleteRec();
  // Once closed here, the source belongs to no area, so AppendFrom has to open it in kFromFileArea
  // itself and close it again at the end.
  USE("");
  const std::string source_dbt = testing::ReadBytes(dir_ + "SOURCE.DBT");

  NoteRecord target;
  MakeNotes("TARGET", 1, &target, {{9, {"already there", "two lines"}}});
  AppendFrom(dir_ + "SOURCE");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(CurrentArea(), 1);
  EXPECT_EQ(WorkAreaAt(kFromFileArea), nullptr);
  ASSERT_EQ(RecCount(), 4);

  struct Want {
    int id;
    std::string name;
    std::vector<std::string> lines;
  } want[] = {{9, "TARGET 9", {"already there", "two lines"}},
              {1, "SOURCE 1", {"first memo"}},
              {3, "SOURCE 3", {row, row, row}},
              {4, "SOURCE 4", {}}};
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    GO(r);
    EXPECT_EQ(target.ID, want[r - 1].id);
    EXPECT_EQ(TrimRight(target.NAME), want[r - 1].name);
    EXPECT_EQ(MemoLines(target.TXT), want[r - 1].lines);
  }
  // The memos now live in the target's own memo file; the source's is untouched.
  GO(3);
  // The header takes block 0, the memo of record 9 block 1 and the first copied memo block 2, so
  // the next copy starts at block 3.
  EXPECT_EQ(target.TXT, 3);
  EXPECT_EQ(testing::ReadBytes(dir_ + "SOURCE.DBT"), source_dbt);
  USE("");
  USE(dir_ + "SOURCE");  // the source is closed and can be opened again
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
}

TEST_F(BulkAppendTest, FromATableWrittenByAnotherProgram) {
  for (const char* ext : {".dbf", ".dbt"}) {
    // The fixtures are copied into the temporary directory so that the test opens its own pair of
    // files.
    std::filesystem::copy_file(std::string(DIDUV_TESTDATA) + "/memo/PYNOTES" + ext,
                               dir_ + "PYNOTES" + ext);
  }
  NoteRecord target;
  MakeNotes("TARGET", 1, &target, {});
  AppendFrom(dir_ + "pynotes");  // found whatever the letter case
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(RecCount(), 6);
  GO(2);
  const std::vector<std::string> lines = MemoLines(target.TXT);
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[39], "line 039 of a memo that spans blocks");
  GO(5);
  // The byte 0x8D and the blank at the end of the second line are expected unchanged: neither
  // copying the memo nor reading its lines trims them.
  EXPECT_EQ(MemoLines(target.TXT), (std::vector<std::string>{"Cos\x8D", "wrapped ", "rest"}));
}

// ID N(5), NAME C(20): a table without memo.
struct PlainRecord : RecordBuffer {
  int32_t ID = 0;
  Text<20> NAME;
  std::vector<MemberRef> Members() override { return {Member(ID), Member(NAME)}; }
};
const std::vector<FieldDefinition> kPlainFields = {{"ID", 'N', 5, 0}, {"NAME", 'C', 20, 0}};

TEST_F(BulkAppendTest, SourceWithLongerRecordsKeepsTheTargetsRecordLength) {
  // The source's header gives each record 5 bytes more than its fields need; the records carry
  // "XXXXX" there.
  CreateDbf(dir_ + "WIDE", kPlainFields);
  std::string bytes = testing::ReadBytes(dir_ + "WIDE.DBF");
  // With the end mark gone, the size taken below is exactly the header length. The target has the
  // same fields, so that length serves for its file as well.
  bytes.pop_back();  // the end mark
  bytes[4] = 2;      // record count
  // The low byte of the record length: 1 for the deletion flag, 5 + 20 for the fields and 5 extra
  // bytes, 31 in all. The target's records have 26.
  bytes[10] = 1 + 25 + 5;
  const size_t header = bytes.size();
  auto record = [](const std::string& id_and_name) {
    std::string r = " " + id_and_name;
    r.resize(1 + 25, ' ');
    return r;
  };
  bytes += record("    1First") + "XXXXX";
  bytes += record("    2Second") + "XXXXX";
  bytes += '\x1A';
  testing::WriteBytes(dir_ + "WIDE.DBF", bytes);

  CreateDbf(dir_ + "TARGET", kPlainFields);
  PlainRecord rec;
  Select(1);
  USE(dir_ + "TARGET", &rec, rec.size());
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // The fields agree but the record lengths, 31 and 26, do not, so SameLayout is false and the
  // records are converted field by field by name.
  AppendFrom(dir_ + "WIDE");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(RecCount(), 2);
  // Rewriting the first record must leave the second alone.
  GO(1);
  rec.NAME = "Changed";
  // Had the target taken over the 31-byte records, writing record 1 again would run 5 bytes into
  // record 2, which starts 26 bytes after it.
  Replace();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  GO(2);
  EXPECT_EQ(rec.ID, 2);
  EXPECT_EQ(TrimRight(rec.NAME), "Second");
  USE("");
  EXPECT_EQ(testing::ReadBytes(dir_ + "TARGET.DBF").substr(header),
            record("    1Changed") + record("    2Second") + "\x1A");
}

// Source: NAME C(30), PRICE C(10), COUNT N(6,2), GOOD C(1), BREWED C(12), TXT M, NOTE C(40),
// EXTRA C(5). Target: ID N(5), NAME C(10), PRICE N(8,2), COUNT N(4), GOOD L, BREWED D, TXT M,
// NOTE M.
struct OldRecord : RecordBuffer {
  Text<30> NAME;
  Text<10> PRICE;
  double COUNT = 0;
  Text<1> GOOD;
  Text<12> BREWED;
  MemoBlock TXT = 0;
  Text<40> NOTE;
  Text<5> EXTRA;
  // The order is that of the field list given to CreateDbf for OLD. It differs from the target's
  // order on purpose, since fields are paired by name and not by position.
  std::vector<MemberRef> Members() override {
    return {Member(NAME),   Member(PRICE),   Member(COUNT), Member(GOOD),
            Member(BREWED), MemoMember(TXT), Member(NOTE),  Member(EXTRA)};
  }
};

struct NewRecord : RecordBuffer {
  int32_t ID = 0;
  Text<10> NAME;
  double PRICE = 0;
  int32_t COUNT = 0;
  bool GOOD = false;
  DateText BREWED;
  MemoBlock TXT = 0;
  MemoBlock NOTE = 0;
  std::vector<MemberRef> Members() override {
    return {Member(ID),   Member(NAME),   Member(PRICE),   Member(COUNT),
            Member(GOOD), Member(BREWED), MemoMember(TXT), MemoMember(NOTE)};
  }
};

TEST_F(BulkAppendTest, DifferentLayoutsConvertFieldByName) {
  CreateDbf(dir_ + "OLD", {{"NAME", 'C', 30, 0},
                           {"PRICE", 'C', 10, 0},
                           {"COUNT", 'N', 6, 2},
                           {"GOOD", 'C', 1, 0},
                           {"BREWED", 'C', 12, 0},
                           {"TXT", 'M', 10, 0},
                           {"NOTE", 'C', 40, 0},
                           {"EXTRA", 'C', 5, 0}});
  OldRecord old;
  Select(2);
  USE(dir_ + "OLD", &old, old.size());
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // Each row feeds several conversions at once: a name too long for the target, a price with signs
  // or letters in it, a count with a fraction, and dates that are whole, impossible or short.
  struct Row {
    const char* name;
    const char* price;
    double count;
    const char* brewed;
    const char* note;
  } rows[] = {
      {"Special bitter of the house", "$12.50", 7.9, "12/25/1993", "Dry hopped  "},
      {"Stout", "1,234.5", -3.5, "13/45/1993", ""},
      {"Mild", "abc", 0, "02/29/96", "x"},
  };
  for (const Row& row : rows) {
    ClearRecord();
    old.NAME = row.name;
    old.PRICE = row.price;
    old.COUNT = row.count;
    // Even a plain T must not become true in the target's logical field. ConvertField leaves that
    // pair alone, so the cleared value stays.
    old.GOOD = "T";
    old.BREWED = row.brewed;
    old.NOTE = row.note;
    old.EXTRA = "gone";
    SetMemoLines(old.TXT, {std::string("memo of ") + row.name});
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }
  // AppendFrom opens the table again without a record buffer from the caller, so the source values
  // are read from the file and not from old.
  USE("");

  CreateDbf(dir_ + "NEW", {{"ID", 'N', 5, 0},
                           {"NAME", 'C', 10, 0},
                           {"PRICE", 'N', 8, 2},
                           {"COUNT", 'N', 4, 0},
                           {"GOOD", 'L', 1, 0},
                           {"BREWED", 'D', 8, 0},
                           {"TXT", 'M', 10, 0},
                           {"NOTE", 'M', 10, 0}});
  NewRecord rec;
  Select(1);
  USE(dir_ + "NEW", &rec, rec.size());
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  AppendFrom(dir_ + "OLD.DBF");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(RecCount(), 3);

  // Counts are cut toward zero: 7.9 gives 7 and -3.5 gives -3. The ten-character 12/25/1993 is
  // taken whole, since its first eight characters would end in the year 19. 13/45/1993 is no date
  // in either form and leaves the field blank. 02/29/96 goes through the eight-character branch.
  struct Want {
    const char* name;
    double price;
    int32_t count;
    const char* brewed;
    std::vector<std::string> note;
  } want[] = {
      {"Special bi", 12.5, 7, "12/25/1993", {"Dry hopped"}},
      {"Stout     ", 1234.5, -3, "  /  /    ", {}},
      {"Mild      ", 0, 0, "02/29/1996", {"x"}},
  };
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    GO(r);
    const Want& w = want[r - 1];
    EXPECT_EQ(rec.ID, 0);  // no source field of that name
    EXPECT_EQ(rec.NAME.str(), w.name);
    EXPECT_DOUBLE_EQ(rec.PRICE, w.price);
    EXPECT_EQ(rec.COUNT, w.count);
    EXPECT_FALSE(rec.GOOD);  // a C field gives no logical
    EXPECT_EQ(rec.BREWED.str(), w.brewed);
    EXPECT_EQ(MemoLines(rec.TXT),
              std::vector<std::string>{std::string("memo of ") + rows[r - 1].name});
    // The blanks after "Dry hopped" are trimmed before the memo is written, and a wholly blank
    // text makes no memo at all, so the second row gives no lines.
    EXPECT_EQ(MemoLines(rec.NOTE), w.note);
  }
}

// Source: AMOUNT N(7,2), QTY N(3), OK L, WHEN D. Target: the same names as C fields.
struct TypedRecord : RecordBuffer {
  double AMOUNT = 0;
  int32_t QTY = 0;
  bool OK = false;
  DateText WHEN;
  std::vector<MemberRef> Members() override {
    return {Member(AMOUNT), Member(QTY), Member(OK), Member(WHEN)};
  }
};
// The texts are narrower than the shown values on purpose: QTY has two places for three digits and
// WHEN five for a ten-character date.
struct TextsRecord : RecordBuffer {
  Text<6> AMOUNT;
  Text<2> QTY;
  Text<3> OK;
  Text<5> WHEN;
  std::vector<MemberRef> Members() override {
    return {Member(AMOUNT), Member(QTY), Member(OK), Member(WHEN)};
  }
};

TEST_F(BulkAppendTest, NumbersLogicalsAndDatesBecomeTexts) {
  CreateDbf(dir_ + "TYPED",
            {{"AMOUNT", 'N', 7, 2}, {"QTY", 'N', 3, 0}, {"OK", 'L', 1, 0}, {"WHEN", 'D', 8, 0}});
  TypedRecord typed;
  Select(2);
  USE(dir_ + "TYPED", &typed, typed.size());
  ClearRecord();
  typed.AMOUNT = 3.14159;
  typed.QTY = 123;
  typed.OK = true;
  typed.WHEN = "12/25/1993";
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  USE("");
  CreateDbf(dir_ + "TEXTS",
            {{"AMOUNT", 'C', 6, 0}, {"QTY", 'C', 2, 0}, {"OK", 'C', 3, 0}, {"WHEN", 'C', 5, 0}});
  TextsRecord texts;
  Select(1);
  USE(dir_ + "TEXTS", &texts, texts.size());
  AppendFrom(dir_ + "TYPED");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  GO(1);
  // The value was stored with two decimals as 3.14. StrReal gets the target's width, 6, but the
  // decimals of the source field, as a C field has none of its own.
  EXPECT_EQ(texts.AMOUNT.str(), "  3.14");
  EXPECT_EQ(texts.QTY.str(), "**");  // 123 does not fit in two characters
  EXPECT_EQ(texts.OK.str(), "T  ");
  // A date is cut from the right like any text, while a number that is too wide becomes asterisks,
  // because a number with digits missing would look like a valid one.
  EXPECT_EQ(texts.WHEN.str(), "12/25");
}

TEST_F(BulkAppendTest, SourceOpenInAnotherAreaIsUsedFromItsCurrentRecord) {
  NoteRecord source;
  MakeNotes("SOURCE", 2, &source, {{1, {"a"}}, {2, {"b"}}, {3, {"c"}}});
  // AppendFrom does not rewind a table that is already open. Starting at record 2 of 3, it copies
  // records 2 and 3.
  GO(2);
  NoteRecord target;
  MakeNotes("TARGET", 1, &target, {});
  AppendFrom(dir_ + "SOURCE");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(RecCount(), 2);
  GO(1);
  EXPECT_EQ(target.ID, 2);
  EXPECT_EQ(MemoLines(target.TXT), std::vector<std::string>{"b"});
  EXPECT_TRUE(AreaInUse(2));  // left open, at its end
  // dEOF looks at the current area, so the source's area has to be selected first.
  Select(2);
  EXPECT_TRUE(dEOF());
}

TEST_F(BulkAppendTest, WhileFunctionSeesTheSourceAndStopsAtFirstFalse) {
  NoteRecord source;
  MakeNotes("SOURCE", 2, &source, {{1, {}}, {2, {}}, {5, {}}, {3, {}}});
  USE("");
  NoteRecord target;
  MakeNotes("TARGET", 1, &target, {});
  std::vector<int> seen;
  std::string alias;
  int area = 0;
  AppendFrom(dir_ + "SOURCE", [&] {
    // The value is read through the area because the table was closed and opened again without the
    // source record, which is therefore no longer filled.
    seen.push_back(FieldAddress(1).integer());  // the source is the current area meanwhile
    alias = Alias();
    area = CurrentArea();
    return seen.back() < 5;
  });
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // The function runs before the record is converted, so 5 is seen but not copied. The last
  // record, 3, would pass the test but is never reached.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 5}));
  EXPECT_EQ(alias, "*FROMFILE");
  EXPECT_EQ(area, kFromFileArea);
  EXPECT_EQ(RecCount(), 2);
  EXPECT_EQ(CurrentArea(), 1);
}

TEST_F(BulkAppendTest, NoFieldInCommonAppendsNothing) {
  CreateDbf(dir_ + "OTHER", {{"COLOR", 'N', 4, 1}});
  NoteRecord target;
  MakeNotes("TARGET", 1, &target, {{1, {}}});
  Select(2);
  USE(dir_ + "OTHER");
  ClearRecord();
  Append();
  USE("");
  Select(1);
  // With no pair of matching names the copy loop is skipped altogether. Otherwise each source
  // record would add a blank one to the target.
  AppendFrom(dir_ + "OTHER");
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(RecCount(), 1);
}

TEST_F(BulkAppendTest, Errors) {
  NoteRecord target;
  MakeNotes("TARGET", 1, &target, {});
  AppendFrom(dir_ + "NOPE");
  EXPECT_EQ(ErrorCode(), 2);
  EXPECT_EQ(ErrorText(), "[AppendFrom(" + dir_ + "NOPE)]");
  // The name is expanded with its extension before it is compared with the open tables, so TARGET
  // is recognised as the file in the current area.
  AppendFrom(dir_ + "TARGET");
  EXPECT_EQ(ErrorCode(), 214);
  EXPECT_EQ(ErrorText(), "Attempting to append file to itself. [AppendFrom(" + dir_ + "TARGET)]");
  // No table is open in area 3. That is checked before the file name is looked at, so the error is
  // 215 although the file exists.
  Select(3);
  AppendFrom(dir_ + "TARGET");
  EXPECT_EQ(ErrorCode(), 215);
  EXPECT_EQ(ErrorText(), "[AppendFrom(" + dir_ + "TARGET)]");
}

TEST_F(BulkAppendTest, BadMemoReferenceInTheSourceStopsTheAppend) {
  NoteRecord source;
  MakeNotes("SOURCE", 2, &source, {{1, {"fine"}}, {2, {"broken"}}, {3, {"never"}}});
  GO(2);
  // Block 77 lies beyond the few blocks of this memo file, so CheckBlock refuses it when record 2
  // is converted.
  source.TXT = 77;
  Replace();
  USE("");
  NoteRecord target;
  MakeNotes("TARGET", 1, &target, {});
  AppendFrom(dir_ + "SOURCE");
  EXPECT_EQ(ErrorCode(), 1003);
  // Closing the source clears the error state. AppendFrom saves the error before that and restores
  // it, so the caller still sees which record stopped it.
  EXPECT_EQ(ErrorText(), dir_ + "SOURCE.DBT Record # 2");
  // Record 1 was appended before the failure and stays. Record 2 fails during conversion, before
  // its Append, so no half-filled record is added.
  EXPECT_EQ(RecCount(), 1);
  EXPECT_EQ(CurrentArea(), 1);
  EXPECT_EQ(WorkAreaAt(kFromFileArea), nullptr);
}

// --- AppendFromSDF ---

// NAME C(10), PPG N(5,1), LOV N(3), GRAIN L, ADDED D: 27 bytes of data per SDF line.
struct MaltRecord : RecordBuffer {
  Text<10> NAME;
  double PPG = 0;
  int32_t LOV = 0;
  bool GRAIN = false;
  DateText ADDED;
  std::vector<MemberRef> Members() override {
    return {Member(NAME), Member(PPG), Member(LOV), Member(GRAIN), Member(ADDED)};
  }
};

class SdfTest : public BulkAppendTest {
 protected:
  void SetUp() override {
    // The base comes first because it sets up the engine and makes dir_, which the table's path
    // needs.
    BulkAppendTest::SetUp();
    CreateDbf(dir_ + "MALT", {{"NAME", 'C', 10, 0},
                              {"PPG", 'N', 5, 1},
                              {"LOV", 'N', 3, 0},
                              {"GRAIN", 'L', 1, 0},
                              {"ADDED", 'D', 8, 0}});
    Select(1);
    USE(dir_ + "MALT", &rec_, rec_.size());
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  std::string Dbf() { return testing::ReadBytes(dir_ + "MALT.DBF"); }

  // The open table reads into this record. As a member of the fixture it outlives the test body
  // and still exists when TearDown closes the areas.
  MaltRecord rec_;
};

// The columns are 10 for the name, 5 for PPG, 3 for LOV, 1 for the logical and 8 for the date,
// with no separators. A blank in the wrong place would shift every later value.
const std::string kPale = "Pale malt  37.0  2T19930101";
const std::string kCrystal = "Crystal    34.0 60T19940215";
const std::string kSugar = "Corn sugar 42.0  0F        ";

TEST_F(SdfTest, AppendsEveryLineWithItsValuesAsTheyStand) {
  // Each line takes 27 + 2 = 29 bytes. The file has 88, and without the final 0x1A 87, which is 3
  // * 29. Both orders of CR and LF appear, as both are accepted.
  testing::WriteBytes(dir_ + "seed.txt", kPale + "\r\n" + kCrystal + "\n\r" + kSugar + "\r\n\x1A");
  AppendFromSDF(dir_ + "SEED  ");  // trailing blanks stripped, ".TXT" added, found in lower case
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(RecCount(), 3);
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(rec_.NAME.str(), "Corn sugar");  // the current record was read again
  GO(2);
  EXPECT_EQ(rec_.NAME.str(), "Crystal   ");
  EXPECT_DOUBLE_EQ(rec_.PPG, 34.0);
  EXPECT_EQ(rec_.LOV, 60);
  EXPECT_TRUE(rec_.GRAIN);
  EXPECT_EQ(rec_.ADDED.str(), "02/15/1994");
  GO(3);
  EXPECT_EQ(rec_.ADDED.str(), "  /  /    ");
  // Stored exactly as the text has it.
  const std::string dbf = Dbf();
  // 32 bytes for each of the five fields, 32 for the file's own head and 1 for the mark that ends
  // the field list: 193. The record then takes 28 bytes, the deletion flag and 27 of data.
  const size_t header = 32 * 5 + 33;
  EXPECT_EQ(dbf.substr(header, 28), " " + kPale);
}

TEST_F(SdfTest, FilterChoosesTheRecords) {
  testing::WriteBytes(dir_ + "SEED.TXT", kPale + "\r\n" + kCrystal + "\r\n" + kSugar + "\r\n");
  // The filter can read rec_ because each line is put into the record buffer before the filter is
  // called. A refused line is passed over and reading goes on, unlike the while function of
  // AppendFrom.
  AppendFromSDF(dir_ + "SEED.TXT", [&] { return rec_.GRAIN; });
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(RecCount(), 2);
  GO(2);
  EXPECT_EQ(rec_.NAME.str(), "Crystal   ");
}

TEST_F(SdfTest, DamagedFilesAppendNothing) {
  // This is 58 bytes, two lines of 29. One byte less leaves a remainder of 28, and the single line
  // with an extra X has 30 bytes and leaves 1. The third case keeps 58 bytes, so only the check of
  // the line ends can find it.
  const std::string good = kPale + "\r\n" + kCrystal + "\r\n";
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  } cases[] = {
      {"one byte short of a whole record", good.substr(0, good.size() - 1),
       " SDF file is not a whole number of records. [AppendFromSDF(" + dir_ + "BAD.TXT)]"},
      {"one record of the wrong width", kPale + "X\r\n",
       " SDF file is not a whole number of records. [AppendFromSDF(" + dir_ + "BAD.TXT)]"},
      {"a line not ended by CR LF", kPale + "\r\n" + kCrystal + "\r\r",
       "SDF record does not end in LF CF or CR LF. [AppendFromSDF(" + dir_ + "BAD.TXT)]"},
  };
  const std::string before = Dbf();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::WriteBytes(dir_ + "BAD.TXT", c.bytes);
    AppendFromSDF(dir_ + "BAD.TXT");
    EXPECT_EQ(ErrorCode(), 216);
    EXPECT_EQ(ErrorText(), c.text);
    EXPECT_EQ(RecCount(), 0);
    // Comparing the whole file also shows that the header was not touched. In the third case the
    // first line is good, yet it must not be appended either.
    EXPECT_EQ(Dbf(), before);
  }
}

TEST_F(SdfTest, UpdatesTheOpenIndex) {
  Index_On([&] { return std::string(rec_.NAME.str()); }, dir_ + "MALTNAM");
  SET_INDEX_TO(
      dir_ + "MALTNAM", [&] { return std::string(rec_.NAME.str()); }, 1);
  if (CurrentOrder() == 0) GTEST_SKIP() << "index layer not available";
  // The lines are not in key order: Pale malt is second in the file but Crystal is second by name,
  // so the checks below can tell index order from physical order.
  testing::WriteBytes(dir_ + "SEED.TXT", kSugar + "\r\n" + kPale + "\r\n" + kCrystal + "\r\n");
  AppendFromSDF(dir_ + "SEED");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  GoTop();
  EXPECT_EQ(rec_.NAME.str(), "Corn sugar");
  SKIP(1);
  EXPECT_EQ(rec_.NAME.str(), "Crystal   ");
}

TEST_F(SdfTest, UpdatesAnIndexThatDoesNotControlTheOrder) {
  auto key = [&] { return std::string(rec_.NAME.str()); };
  Index_On(key, dir_ + "MALTNAM");
  // Asking for order 2 with a single index open leaves it open without controlling the order.
  // AppendFromSDF must then still go through Append, which updates the index, and not write the
  // records directly.
  SET_INDEX_TO(dir_ + "MALTNAM", key, 2);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(CurrentOrder(), 0);  // open, but physical order
  testing::WriteBytes(dir_ + "SEED.TXT", kSugar + "\r\n" + kPale + "\r\n" + kCrystal + "\r\n");
  AppendFromSDF(dir_ + "SEED");
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // The index holds the new records: it opens again and gives them in key order.
  SET_INDEX_TO("", key, 2);
  // Opened again as order 1, the index is read from its file, so the walk shows what was really
  // stored there.
  SET_INDEX_TO(dir_ + "MALTNAM", key, 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  std::vector<std::string> names;
  for (GoTop(); !dEOF(); SKIP(1)) names.push_back(TrimRight(rec_.NAME));
  EXPECT_EQ(names, (std::vector<std::string>{"Corn sugar", "Crystal", "Pale malt"}));
}

TEST_F(SdfTest, Errors) {
  AppendFromSDF(dir_ + "NOPE");
  EXPECT_EQ(ErrorCode(), 2);
  EXPECT_EQ(ErrorText(), " [AppendFromSDF(" + dir_ + "NOPE)]");
  // Area 4 has no table. This is found before the file is opened, so the missing file is not what
  // gets reported.
  Select(4);
  AppendFromSDF(dir_ + "NOPE");
  EXPECT_EQ(ErrorCode(), 215);
  EXPECT_EQ(ErrorText(), "No database in use [AppendFromSDF]  WorkArea = 4");
}

}  // namespace
}  // namespace diduv
