// Tests of the table engine on real files in temporary directories: opening and its errors, the
// stored form of every field type, navigation at both ends, visibility, writing, packing, closing
// and committing, creating, erasing and renaming files, damaged tables, and the state a failed
// write leaves behind.
#include "storage/engine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/country.h"
#include "storage/engine_internal.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/text.h"
#include "testing/fault_file_system.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

using diduv::testing::ErrorRecorder;
using diduv::testing::ReadBytes;
using diduv::testing::TempDirectory;
using diduv::testing::WriteBytes;

// A batch of beer: one field of each kind but memo. Record length 32, buffer size 36.
struct BatchRecord : RecordBuffer {
  // The members follow the order of kBatchFields. The 36 bytes are the deletion flag 1, the name
  // 13 (a Text counts one byte more than its width), the date 11, the real 6, the integer 4 and
  // the logical 1.
  Text<12> NAM_BATCH;
  DateText DTE_BREW;
  double QTY_SG = 0;      // N 6.3
  int32_t QTY_BTL = 0;    // N 4.0
  bool SWT_DONE = false;  // L
  // USE matches this list with the table's fields by position, so the order must be that of
  // kBatchFields. FieldAddress(3), for one, has to give &rec_.QTY_SG.
  std::vector<MemberRef> Members() override {
    return {Member(NAM_BATCH), Member(DTE_BREW), Member(QTY_SG), Member(QTY_BTL), Member(SWT_DONE)};
  }
};

// After the deletion flag at byte 0 these fields put the name at 1, the date at 13, the gravity at
// 21, the bottle count at 27 and the logical at 31. Tests below patch and compare stored records
// at these offsets, so a changed width moves them.
const std::vector<FieldDefinition> kBatchFields = {{"NAM_BATCH", 'C', 12, 0},
                                                   {"DTE_BREW", 'D', 8, 0},
                                                   {"QTY_SG", 'N', 6, 3},
                                                   {"QTY_BTL", 'N', 4, 0},
                                                   {"SWT_DONE", 'L', 1, 0}};
constexpr uint16_t kBatchSize = 36;
// A 32-byte prolog, five descriptors of 32 bytes and the 0x0D that ends them make 193, the offset
// of record 1.
constexpr size_t kBatchHeader = 32 * 5 + 33;
// The deletion flag and the field widths: 1 + 12 + 8 + 6 + 4 + 1.
constexpr size_t kBatchRecord = 32;

// The batch layout with the name one character short: one byte too small.
struct ShortNameRecord : RecordBuffer {
  // A Text<11> counts 12 bytes where Text<12> counts 13, so the buffer comes to 35 instead of 36.
  Text<11> NAM_BATCH;
  DateText DTE_BREW;
  double QTY_SG = 0;
  int32_t QTY_BTL = 0;
  bool SWT_DONE = false;
  std::vector<MemberRef> Members() override {
    return {Member(NAM_BATCH), Member(DTE_BREW), Member(QTY_SG), Member(QTY_BTL), Member(SWT_DONE)};
  }
};

// The batch layout with a text where the real should be: the same size, the wrong kind.
struct WrongKindRecord : RecordBuffer {
  Text<12> NAM_BATCH;
  DateText DTE_BREW;
  // A Text<5> counts 6 bytes, as many as a real does. The total stays 36 and the mismatch can be
  // found by member kind alone.
  Text<5> QTY_SG;
  int32_t QTY_BTL = 0;
  bool SWT_DONE = false;
  std::vector<MemberRef> Members() override {
    return {Member(NAM_BATCH), Member(DTE_BREW), Member(QTY_SG), Member(QTY_BTL), Member(SWT_DONE)};
  }
};

// Shaped like the recipe table: 1 + 4+2+51+26+6+8+4+16+6+6+4+4 = 138.
template <uint8_t kNameWidth>
struct RecipeShaped : RecordBuffer {
  // The name width is a template parameter so that one layout serves the fitting buffer and one
  // that is a byte short: 50 gives 138 bytes, 49 gives 137.
  int32_t ID = 0;
  Text<1> KIND;
  Text<kNameWidth> NAME;
  Text<25> STYLE;
  double VOLUME = 0;
  Text<7> UNIT;
  int32_t WEEKS = 0;
  Text<15> METHOD;
  double OG = 0;
  double FG = 0;
  int32_t EFFICIENCY = 0;
  MemoBlock TEXT = 0;
  std::vector<MemberRef> Members() override {
    return {Member(ID),     Member(KIND), Member(NAME),       Member(STYLE),
            Member(VOLUME), Member(UNIT), Member(WEEKS),      Member(METHOD),
            Member(OG),     Member(FG),   Member(EFFICIENCY), MemoMember(TEXT)};
  }
};

// Stands in for today's date through SetClock. Table headers written under it carry the bytes 103,
// 5, 17 (0x67 0x05 0x11): year less 1900, month counted from 1, day.
std::tm FixedDay() {
  std::tm t{};
  t.tm_year = 103;  // 2003
  t.tm_mon = 4;     // May
  t.tm_mday = 17;
  t.tm_hour = 12;
  return t;
}

// The engine's state is one object shared by the whole process, so the fixture resets it before
// and after a test. Tables opened with rec_ leave the engine pointing at this member, which is why
// the areas are closed in TearDown, before the fixture is destroyed.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngine();
    // InitEngine turns HaltOnError on, so this has to come after it, and again after any later
    // InitEngine in a test. With the switch on, a raised error goes to the reporter and ErrorText
    // is empty afterwards, which would defeat the text checks.
    SetHaltOnError(false);
    // Country 1 with the century on gives dates as mm/dd/yyyy. The start century of 2000 makes a
    // typed "05/17/03" the year 2003.
    SetCountryCode(1);
    SetCentury(true);
    SetStartCentury(2000);
    SetClock(FixedDay);
  }
  void TearDown() override {
    // Closing comes first because InitEngine drops open tables without writing them. The
    // InitEngine after it also puts the default file system back in place of one a test supplied.
    CloseAllAreas();
    InitEngine();
    SetClock(nullptr);
    SetCountryCode(1);
  }

  std::string Path(const std::string& name) const { return dir_ / name; }

  // Creates the batch table `name` and opens it in the current area with rec_.
  void OpenBatches(const std::string& name = "BATCHES",
                   const std::vector<std::string>& names = {}) {
    // CreateDbf leaves the table closed, so USE has to open it. An ASSERT that fails in here ends
    // this helper but not the calling test.
    CreateDbf(Path(name), kBatchFields);
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    USE(Path(name), &rec_, kBatchSize);
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    for (const std::string& n : names) AddBatch(n);
  }

  // Clearing first keeps the other fields from carrying over what the last record read left in
  // rec_. The appended record becomes the current one.
  void AddBatch(const std::string& name) {
    ClearRecord();
    rec_.NAM_BATCH = name;
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  }

  // The names of the visible records in order, walking forward from the top.
  std::vector<std::string> Names() {
    // Walks with GoTop and SKIP, so the result follows the controlling index, the filter and
    // SkipDeleted, and the position ends at end of file. The limit of 100 names ends the loop if
    // end of file is not reached.
    std::vector<std::string> out;
    GoTop();
    while (!dEOF() && out.size() < 100) {
      out.push_back(TrimRight(rec_.NAM_BATCH));
      SKIP(1);
    }
    return out;
  }

  // A table file whose records are given as raw bytes (deletion flag included).
  void WriteRawTable(const std::string& name, const std::vector<FieldDefinition>& fields,
                     const std::vector<std::string>& records) {
    // CreateDbf supplies a valid header, then the records go in where the end mark stood. Their
    // number must be patched into the count at bytes 4 to 7, since opening cuts away whatever lies
    // past the records the header counts. Each string must be exactly one record long.
    CreateDbf(Path(name), fields);
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    std::string bytes = ReadBytes(Path(name) + ".DBF");
    bytes.pop_back();  // the end mark
    const uint32_t n = static_cast<uint32_t>(records.size());
    std::memcpy(bytes.data() + 4, &n, 4);  // little-endian machine
    for (const std::string& r : records) bytes += r;
    bytes += '\x1A';
    WriteBytes(Path(name) + ".DBF", bytes);
  }

  // Takes the record number from 1, as the engine does. With header 193 and length 32, record 2
  // starts at 193 + 32 = 225.
  static std::string RecordBytes(const std::string& file, size_t header, size_t length, int r) {
    return file.substr(header + (r - 1) * length, length);
  }

  TempDirectory dir_;
  BatchRecord rec_;
};

// --- Creating ---

TEST_F(EngineTest, CreateDbfWritesTheHeaderByteForByte) {
  CreateDbf(Path("HOPS"), {{"NAM", 'C', 5, 0}, {"QTY", 'N', 4, 1}});
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // Prolog 32, two descriptors 64, the 0x0D terminator and the 0x1A end mark: 98 bytes. Starting
  // from zeros means that bytes not set below must be zero in the file too.
  std::string want(32 + 64 + 1 + 1, '\0');
  // Version 3, the fixed day as 103, 5, 17, a record count of 0 in four bytes, then two
  // little-endian pairs: header length 97 = 32 + 64 + 1, and record length 10 = flag 1 + 5 + 4.
  const unsigned char prolog[] = {0x03, 103, 5, 17, 0, 0, 0, 0, 97, 0, 10, 0};
  std::memcpy(want.data(), prolog, sizeof prolog);
  std::memcpy(want.data() + 32, "NAM", 3);
  // Within a descriptor the type letter is at byte 11, the length at 16 and the decimals at 17.
  // The descriptors start at 32 and 64.
  want[32 + 11] = 'C';
  want[32 + 16] = 5;
  std::memcpy(want.data() + 64, "QTY", 3);
  want[64 + 11] = 'N';
  want[64 + 16] = 4;
  want[64 + 17] = 1;
  want[96] = 0x0D;
  want[97] = 0x1A;
  EXPECT_EQ(ReadBytes(Path("HOPS.DBF")), want);
  EXPECT_FALSE(std::filesystem::exists(Path("HOPS.DBT")));
}

// The definitions break one rule apiece: decimals on a C field, wrong lengths on D and L,
// lower-case names and letters, and a name of 16 characters that is cut to 10. The table is opened
// again so the checks see what was stored.
TEST_F(EngineTest, CreateDbfNormalisesDefinitions) {
  CreateDbf(Path("norm.tab"), {{"nam_hop", 'c', 10, 3},
                               {"dte_x", 'd', 20, 2},
                               {"swt_x", 'l', 5, 1},
                               {"qty_f", 'f', 8, 2},
                               {"a_very_long_name", 'N', 3, 0}});
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  USE(Path("norm.tab"));  // an extension of its own: none added
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  struct Want {
    const char* name;
    char type;
    int length;
    int decimals;
  };
  const Want want[] = {{"NAM_HOP", 'C', 10, 0},
                       {"DTE_X", 'D', 8, 0},
                       {"SWT_X", 'L', 1, 0},
                       {"QTY_F", 'F', 8, 2},
                       {"A_VERY_LON", 'N', 3, 0}};
  ASSERT_EQ(FieldCount(), 5);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(want[i].name);
    EXPECT_EQ(Field(i + 1), want[i].name);
    EXPECT_EQ(FieldType(i + 1), want[i].type);
    EXPECT_EQ(FieldLen(i + 1), want[i].length);
    EXPECT_EQ(FieldDec(i + 1), want[i].decimals);
  }
}

// The "unknown letter" case puts a valid field before the bad one, so a definition list is refused
// as a whole. The missing file after each case shows that the check comes before the file is
// created.
TEST_F(EngineTest, CreateDbfRefusesInvalidDefinitionsAndWritesNothing) {
  const struct {
    const char* name;
    std::vector<FieldDefinition> fields;
  } kCases[] = {
      {"text of length 0", {{"A", 'C', 0, 0}}},
      {"number of length 0", {{"A", 'N', 0, 0}}},
      {"float of length 0", {{"A", 'F', 0, 2}}},
      {"unknown letter", {{"A", 'C', 4, 0}, {"B", 'X', 4, 0}}},
      {"empty name", {{" ", 'C', 4, 0}}},
      {"no fields", {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    CreateDbf(Path("BAD"), c.fields);
    EXPECT_EQ(ErrorCode(), 211);
    EXPECT_EQ(ErrorText(), "Invalid dBASE field definition [CreateDBF]");
    EXPECT_FALSE(std::filesystem::exists(Path("BAD.DBF")));
  }
}

TEST_F(EngineTest, CreateDbfOfAMemoTableMarksTheVersionByte) {
  CreateDbf(Path("NOTES"), {{"NAM", 'C', 5, 0}, {"TXT", 'M', 0, 0}});
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  const std::string bytes = ReadBytes(Path("NOTES.DBF"));
  ASSERT_EQ(bytes.size(), 32u + 64 + 2);
  // 0x83 is the plain version 3 with the high bit set, which marks a table that has a memo file.
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 0x83);
  EXPECT_EQ(bytes[64 + 16], 10);  // M forced to 10
  EXPECT_TRUE(std::filesystem::exists(Path("NOTES.DBT")));
}

// Overwriting the file would pull it from under the open area. The record count of 1 shows that
// the refusal leaves that area open and its appended record counted.
TEST_F(EngineTest, CreateDbfRefusesTheFileOfAnOpenTable) {
  OpenBatches("BATCHES", {"Pale"});
  CreateDbf(Path("BATCHES"), {{"NAM", 'C', 5, 0}});
  EXPECT_EQ(ErrorCode(), 214);
  EXPECT_EQ(RecCount(), 1);
}

// --- Opening ---

TEST_F(EngineTest, UseFailuresLeaveTheAreaEmpty) {
  CreateDbf(Path("BATCHES"), kBatchFields);
  // The second folder gives a table with the same alias but another path. The alias case can then
  // get past the check for a file in use (214) and reach the one for a duplicate alias (220).
  std::filesystem::create_directory(Path("other"));
  CreateDbf(Path("other/BATCHES"), kBatchFields);
  const std::string table = Path("BATCHES.DBF");
  const struct {
    const char* name;
    std::function<void()> run;
    uint16_t code;
    std::string text;
  } kCases[] = {
      {"missing file", [&] { USE(Path("NOPE"), &rec_, kBatchSize); }, 2,
       "Failure to open " + Path("NOPE.DBF") + " [USE/OpenDbf]"},
      {"buffer with size 0", [&] { USE(Path("BATCHES"), &rec_, 0); }, 220,
       "Buffer is NIL or size is zero, attempting to open " + Path("BATCHES") + " [USE]"},
      {"size without buffer", [&] { USE(Path("BATCHES"), nullptr, kBatchSize); }, 220,
       "Buffer is NIL or size is zero, attempting to open " + Path("BATCHES") + " [USE]"},
      {"open in another area",
       [&] {
         Select(2);
         USE(Path("BATCHES"));
         Select(1);
         USE(Path("BATCHES"), &rec_, kBatchSize);
       },
       214, "File: " + table + " is already in use. [USE]"},
      {"alias of another area",
       [&] {
         Select(3);
         USE(Path("other/BATCHES"));
         Select(1);
         USE(Path("BATCHES"), &rec_, kBatchSize);
       },
       220, "Alias name \"BATCHES\" already in use. [USE]"},
  };
  // The cases share areas and files, so the areas are closed after each one. Left open, the table
  // in area 2 would make the alias case fail for the wrong reason.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    c.run();
    EXPECT_EQ(ErrorCode(), c.code);
    EXPECT_EQ(ErrorText(), c.text);
    EXPECT_FALSE(AreaInUse(1));
    CloseDatabases();
  }
}

TEST_F(EngineTest, SizeMismatchKeepsTheTableOpenUntilClosed) {
  OpenBatches("BATCHES", {"Pale"});
  // Closing writes the header and the appended record, so the snapshot holds the finished file. It
  // is compared again at the end to show that opening with the wrong buffer and closing wrote
  // nothing.
  USE("");
  const std::string before = ReadBytes(Path("BATCHES.DBF"));
  ShortNameRecord small;
  USE(Path("BATCHES"), &small, small.size());
  EXPECT_EQ(ErrorCode(), 216);
  EXPECT_EQ(ErrorText(), "Database record/buffer size mismatch: " + Path("BATCHES.DBF") +
                             " [USE]\n\rRecord Size=36, Buffer Size=35");
  EXPECT_TRUE(AreaInUse(1));
  // The area counts as in use although it has no buffer. A caller can't take AreaInUse to mean
  // that records can be read.
  EXPECT_EQ(CurrentBuffer(), nullptr);
  GoTop();  // nothing may be converted into a buffer of the wrong shape
  EXPECT_EQ(ErrorCode(), 216);
  USE("");
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_FALSE(AreaInUse(1));
  EXPECT_EQ(ReadBytes(Path("BATCHES.DBF")), before);
}

TEST_F(EngineTest, MemberOfTheWrongKindIsASizeMismatch) {
  CreateDbf(Path("BATCHES"), kBatchFields);
  WrongKindRecord wrong;
  // Equal sizes are a precondition here. If they differed, the 216 below would come from the size
  // and prove nothing about the member kinds.
  ASSERT_EQ(wrong.size(), kBatchSize);
  USE(Path("BATCHES"), &wrong, wrong.size());
  EXPECT_EQ(ErrorCode(), 216);
  EXPECT_NE(ErrorText().find("Record Size=36, Buffer Size=36"), std::string::npos);
}

TEST_F(EngineTest, RecipeShapedBufferIs138Bytes) {
  const std::vector<FieldDefinition> fields = {
      {"ID", 'N', 5, 0},     {"KIND", 'C', 1, 0}, {"NAME", 'C', 50, 0}, {"STYLE", 'C', 25, 0},
      {"VOLUME", 'N', 4, 1}, {"UNIT", 'C', 7, 0}, {"WEEKS", 'N', 2, 0}, {"METHOD", 'C', 15, 0},
      {"OG", 'N', 5, 3},     {"FG", 'N', 5, 3},   {"EFF", 'N', 3, 0},   {"TEXT", 'M', 10, 0}};
  CreateDbf(Path("RECIPES"), fields);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  RecipeShaped<50> recipe;
  EXPECT_EQ(recipe.size(), 138);
  RecipeShaped<49> short_name;
  USE(Path("RECIPES"), &short_name, short_name.size());
  EXPECT_EQ(ErrorCode(), 216);
  EXPECT_NE(ErrorText().find("Record Size=138, Buffer Size=137"), std::string::npos) << ErrorText();
  // The refused USE left the table open in this area without a usable buffer, and the empty name
  // closes it. The same file then opens with the 138-byte buffer.
  USE("");
  USE(Path("RECIPES"), &recipe, 138);
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
}

// An empty table has its own position: record 0 with both end flags true. GoTop accepts that
// without an error, while SKIP raises 212. The blank date keeps its separators, as the text for a
// date that is not set.
TEST_F(EngineTest, OpeningAnEmptyTable) {
  OpenBatches();
  EXPECT_TRUE(dEOF());
  EXPECT_TRUE(dBOF());
  EXPECT_EQ(RecNo(), 0);
  EXPECT_EQ(rec_.NAM_BATCH.str(), std::string(12, ' '));
  EXPECT_EQ(rec_.DTE_BREW.str(), "  /  /    ");
  GoTop();
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(RecNo(), 0);
  SKIP(1);
  EXPECT_EQ(ErrorCode(), 212);
  EXPECT_EQ(ErrorText(), "Database \"" + Path("BATCHES.DBF") + "\" is empty. [SKIP]");
}

TEST_F(EngineTest, OpeningPutsTheBufferOnTheFirstVisibleRecord) {
  OpenBatches("BATCHES", {"Pale", "Stout"});
  GO(1);
  DeleteRec();
  USE("");
  // The switch is set before USE because opening picks the first visible record. With record 1
  // deleted, the buffer comes up holding record 2.
  SetDeleted(true);
  USE(Path("BATCHES"), &rec_, kBatchSize);
  EXPECT_EQ(RecNo(), 2);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Stout");
}

TEST_F(EngineTest, NamesAreFoundWhateverTheirLetterCase) {
  std::filesystem::create_directory(Path("Brew Data"));
  CreateDbf(Path("Brew Data/zymsbat"), kBatchFields);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  // The file on disk now has a lower-case extension, which a plain path lookup on a case-sensitive
  // system would miss.
  std::filesystem::rename(Path("Brew Data/zymsbat.DBF"), Path("Brew Data/zymsbat.dbf"));
  // Blanks around the name are dropped, but the one inside "Brew Data" is kept. DbfName then gives
  // the spelling found on disk, while the alias is in upper case.
  USE("  " + Path("Brew Data/ZYMSBAT") + "  ", &rec_, kBatchSize);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(DbfName(), Path("Brew Data/zymsbat.dbf"));
  EXPECT_EQ(Alias(), "ZYMSBAT");
  USE("");
  // The word "alias" is accepted in lower case, and the name after it is upper-cased. The table
  // name itself ends before that word.
  USE(Path("Brew Data/zymsbat") + " alias hoplist", &rec_, kBatchSize);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(Alias(), "HOPLIST");
  USE("");
  // The word in a folder's name is part of the path.
  std::filesystem::create_directory(Path("old alias files"));
  CreateDbf(Path("old alias files/BATCHES"), kBatchFields);
  USE(Path("old alias files/BATCHES"), &rec_, kBatchSize);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(Alias(), "BATCHES");
}

// The buffer the engine makes has the same size as BatchRecord. Its members are reached through
// FieldAddress by field number. The 1.0505 put into field 3 comes back as 1.051, since Append
// refills the buffer from the stored text with its three decimals.
TEST_F(EngineTest, UseWithoutABufferMakesOneFromTheFields) {
  OpenBatches("BATCHES", {"Pale"});
  USE("");
  USE(Path("BATCHES"));
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_NE(CurrentBuffer(), nullptr);
  EXPECT_EQ(CurrentBuffer()->size(), kBatchSize);
  EXPECT_EQ(FieldAddress(1).text().str(), "Pale        ");
  FieldAddress(3).real() = 1.0505;
  FieldAddress(1).text() = "Bitter";
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_DOUBLE_EQ(FieldAddress(3).real(), 1.051);
  EXPECT_EQ(RecCount(), 2);
}

// --- The stored form of the fields ---

TEST_F(EngineTest, AppendStoresEachFieldAsItsText) {
  OpenBatches();
  const struct {
    const char* name;
    std::function<void(BatchRecord&)> set;
    // 31 characters: name 12, date 8, gravity 6, bottles 4, logical 1. A cleared record has a
    // blank date but writes its numbers, as " 0.000" and "   0". A number whose text is wider than
    // its field is stored as stars, so 99.9996, which rounds to 100.000, fills six.
    std::string stored;  // the record after the deletion flag
  } kCases[] = {
      {"cleared record", [](BatchRecord&) {}, std::string(12, ' ') + "         0.000   0F"},
      {"short text padded", [](BatchRecord& r) { r.NAM_BATCH = "ab"; },
       "ab          " + std::string(8, ' ') + " 0.000   0F"},
      {"long text cut", [](BatchRecord& r) { r.NAM_BATCH = "Russian Imperial Stout"; },
       "Russian Impe" + std::string(8, ' ') + " 0.000   0F"},
      {"date", [](BatchRecord& r) { r.DTE_BREW = "02/29/1996"; },
       std::string(12, ' ') + "19960229 0.000   0F"},
      {"two-digit year takes the century", [](BatchRecord& r) { r.DTE_BREW = "05/17/03"; },
       std::string(12, ' ') + "20030517 0.000   0F"},
      {"gravity rounds half away from zero", [](BatchRecord& r) { r.QTY_SG = 1.0475; },
       std::string(20, ' ') + " 1.048   0F"},
      {"negative number", [](BatchRecord& r) { r.QTY_SG = -1.5; },
       std::string(20, ' ') + "-1.500   0F"},
      {"real at the edge of its width", [](BatchRecord& r) { r.QTY_SG = 99.999; },
       std::string(20, ' ') + "99.999   0F"},
      {"real too wide", [](BatchRecord& r) { r.QTY_SG = 123.456; },
       std::string(20, ' ') + "******   0F"},
      {"real that rounds too wide", [](BatchRecord& r) { r.QTY_SG = 99.9996; },
       std::string(20, ' ') + "******   0F"},
      {"integer at the edge", [](BatchRecord& r) { r.QTY_BTL = -999; },
       std::string(20, ' ') + " 0.000-999F"},
      {"integer too wide", [](BatchRecord& r) { r.QTY_BTL = 12345; },
       std::string(20, ' ') + " 0.000****F"},
      {"logical", [](BatchRecord& r) { r.SWT_DONE = true; }, std::string(20, ' ') + " 0.000   0T"},
  };
  int r = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    ClearRecord();
    c.set(rec_);
    Append();
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    ++r;
    // Appends gather in memory while both commit switches are off. Without this commit, ReadBytes
    // would not see the new record.
    Commit();
    const std::string file = ReadBytes(Path("BATCHES.DBF"));
    // The leading blank is the deletion flag of a live record, which the expected texts leave out.
    EXPECT_EQ(RecordBytes(file, kBatchHeader, kBatchRecord, r), " " + c.stored);
  }
}

// What the caller typed is replaced by what a later read would give: padded text, a date with its
// full century, and the number rounded to its decimals. The deletion flag is taken from the buffer
// as well, so this record is stored as deleted.
TEST_F(EngineTest, AppendRefillsTheBufferWithTheStoredForm) {
  OpenBatches();
  ClearRecord();
  rec_.NAM_BATCH = "ab";
  rec_.DTE_BREW = "5/7/03";
  rec_.QTY_SG = 1.0475;
  // Append takes the flag from the buffer as it stands. Code that fills a buffer left on a deleted
  // record must reset it, or the new record is born deleted.
  rec_.deleted = true;
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(rec_.NAM_BATCH.str(), "ab          ");
  EXPECT_EQ(rec_.DTE_BREW.str(), "05/07/2003");
  EXPECT_DOUBLE_EQ(rec_.QTY_SG, 1.048);
  EXPECT_TRUE(rec_.deleted);
  EXPECT_EQ(RecNo(), 1);
  EXPECT_FALSE(dEOF());
  EXPECT_FALSE(dBOF());
}

TEST_F(EngineTest, ReadingStoredTexts) {
  // Each record holds one odd text in one field; the rest blank.
  auto record = [](size_t at, const std::string& text) {
    // Starts from a blank record of 32 bytes and lays the text over it at a byte offset that
    // counts the deletion flag: 13 for the date, 21 for the gravity, 27 for the bottle count and
    // 31 for the logical.
    std::string r(kBatchRecord, ' ');
    r.replace(at, text.size(), text);
    return r;
  };
  const struct {
    const char* name;
    std::string record;
    std::function<void(const BatchRecord&)> check;
  } kCases[] = {
      {"blank number", record(21, "      "), [](const BatchRecord& b) { EXPECT_EQ(b.QTY_SG, 0); }},
      {"stars read as 0", record(21, "******"),
       [](const BatchRecord& b) { EXPECT_EQ(b.QTY_SG, 0); }},
      {"left-aligned number", record(21, "1.5   "),
       [](const BatchRecord& b) { EXPECT_DOUBLE_EQ(b.QTY_SG, 1.5); }},
      {"point without leading digit", record(21, "  -.5 "),
       [](const BatchRecord& b) { EXPECT_DOUBLE_EQ(b.QTY_SG, -0.5); }},
      {"zero bytes around a number",
       record(21, std::string("\0\0\0"
                              "1.5",
                              6)),
       [](const BatchRecord& b) { EXPECT_DOUBLE_EQ(b.QTY_SG, 1.5); }},
      // A text that is not all a number reads as the number it begins with.
      {"comma ends the number", record(21, " 1,500"),
       [](const BatchRecord& b) { EXPECT_EQ(b.QTY_SG, 1); }},
      {"exponent", record(21, "  1E2 "), [](const BatchRecord& b) { EXPECT_EQ(b.QTY_SG, 1); }},
      {"lone minus", record(27, "  - "), [](const BatchRecord& b) { EXPECT_EQ(b.QTY_BTL, 0); }},
      {"integer with a fraction", record(27, "12.7"),
       [](const BatchRecord& b) { EXPECT_EQ(b.QTY_BTL, 12); }},
      {"letters in an integer", record(27, "abc "),
       [](const BatchRecord& b) { EXPECT_EQ(b.QTY_BTL, 0); }},
      {"logical t", record(31, "t"), [](const BatchRecord& b) { EXPECT_TRUE(b.SWT_DONE); }},
      {"logical Y", record(31, "Y"), [](const BatchRecord& b) { EXPECT_TRUE(b.SWT_DONE); }},
      {"logical y", record(31, "y"), [](const BatchRecord& b) { EXPECT_TRUE(b.SWT_DONE); }},
      {"logical N", record(31, "N"), [](const BatchRecord& b) { EXPECT_FALSE(b.SWT_DONE); }},
      {"logical ?", record(31, "?"), [](const BatchRecord& b) { EXPECT_FALSE(b.SWT_DONE); }},
      {"date", record(13, "19991231"),
       [](const BatchRecord& b) { EXPECT_EQ(b.DTE_BREW.str(), "12/31/1999"); }},
      {"blank date", record(13, "        "),
       [](const BatchRecord& b) { EXPECT_EQ(b.DTE_BREW.str(), "  /  /    "); }},
      {"deleted", "*" + record(1, "Gone").substr(1),
       [](const BatchRecord& b) { EXPECT_TRUE(b.deleted); }},
  };
  std::vector<std::string> records;
  for (const auto& c : kCases) records.push_back(c.record);
  // The odd texts are written as raw bytes because Append would turn them into its own form.
  // Record r holds case r, which the loop below relies on.
  WriteRawTable("ODD", kBatchFields, records);
  USE(Path("ODD"), &rec_, kBatchSize);
  int r = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    GO(++r);
    EXPECT_EQ(ErrorCode(), 0) << ErrorText();  // no stored text is an error
    EXPECT_EQ(RecNo(), r);
    c.check(rec_);
  }
}

// The 13 blanks are the deletion flag and the empty name, so the date lands at byte 13. The 11
// after it fill up the 32-byte record.
TEST_F(EngineTest, DateTextsFollowTheCountryAndCentury) {
  WriteRawTable("DATES", kBatchFields, {std::string(13, ' ') + "20030517" + std::string(11, ' ')});
  const struct {
    int country;
    bool century;
    const char* text;
  } kCases[] = {{1, true, "05/17/2003"},
                {1, false, "05/17/03"},
                {49, true, "17.05.2003"},
                {44, false, "17/05/03"},
                {39, true, "17-05-2003"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    SetCountryCode(c.country);
    SetCentury(c.century);
    // The stored date becomes text when the record is read, so a new country or century shows once
    // the record is read again. Opening the table in each round does that.
    USE(Path("DATES"), &rec_, kBatchSize);
    EXPECT_EQ(rec_.DTE_BREW.str(), c.text);
    // And back: the same text stores the same date.
    Replace();
    // The text is turned back under the same settings. "05/17/03" and "17/05/03" lose the century,
    // and the start century of 2000 puts it back. The close puts the gathered write into the file
    // before it is read.
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    USE("");
    EXPECT_EQ(ReadBytes(Path("DATES.DBF")).substr(kBatchHeader + 13, 8), "20030517");
  }
}

// --- Navigation ---

TEST_F(EngineTest, SkipToBothEnds) {
  OpenBatches("BATCHES", {"Ale", "Bock", "Cider"});
  GoTop();
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Ale");
  SKIP(1);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Bock");
  // From record 2 of 3, five steps run off the end. The position stops at record count + 1 = 4
  // with a cleared buffer, and the move itself is no error; a further step forward is.
  SKIP(5);
  EXPECT_TRUE(dEOF());
  EXPECT_FALSE(dBOF());
  EXPECT_EQ(RecNo(), 4);
  EXPECT_EQ(rec_.NAM_BATCH.str(), std::string(12, ' '));
  SKIP(1);
  EXPECT_EQ(ErrorCode(), 212);
  EXPECT_EQ(ErrorText(), "Database \"" + Path("BATCHES.DBF") + "\" is past EOF. [SKIP]");
  // End of file counts as one place past the last record, so one step back lands on record 3.
  SKIP(-1);
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Cider");
  // Three steps are asked for beyond what record 3 allows. The position stays on record 1 with the
  // beginning flag set, and that record is in the buffer, unlike at end of file.
  SKIP(-5);
  EXPECT_TRUE(dBOF());
  EXPECT_FALSE(dEOF());
  EXPECT_EQ(RecNo(), 1);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Ale");
  rec_.NAM_BATCH = "scribbled";
  // The scribbled name serves as a probe: if the record were read again, it would be lost. SKIP(0)
  // below does read again and restores "Ale".
  SKIP(-1);  // already at the beginning: nothing happens
  EXPECT_EQ(rec_.NAM_BATCH.str(), "scribbled");
  SKIP(0);  // re-reads
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Ale");
  GoBottom();
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Cider");
  // From record 3 two steps end exactly on record 1. The beginning flag stays off, since it is set
  // when a move tries to go past the first record and not on arriving there.
  SKIP(-2);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Ale");
  EXPECT_FALSE(dBOF());
}

// SKIP(0) at end of file has no record to read again. It leaves the buffer cleared instead of
// bringing back the last record.
TEST_F(EngineTest, LastRecordThenSkipClearsTheBuffer) {
  OpenBatches("BATCHES", {"Ale"});
  GoBottom();
  SKIP(1);
  EXPECT_TRUE(dEOF());
  EXPECT_EQ(RecNo(), RecCount() + 1);
  EXPECT_EQ(rec_.NAM_BATCH.str(), std::string(12, ' '));
  SKIP(0);
  EXPECT_EQ(rec_.NAM_BATCH.str(), std::string(12, ' '));
}

// Deleted records keep their numbers and stay in RecCount. GoTop, GoBottom and SKIP pass over them
// while SetDeleted is on, but GO still reaches record 2, which is what lets a caller recall it.
TEST_F(EngineTest, DeletedRecordsAreSkippedButCounted) {
  OpenBatches("BATCHES", {"Ale", "Bock", "Cider", "Dunkel"});
  GO(2);
  DeleteRec();
  EXPECT_TRUE(rec_.deleted);
  GO(4);
  DeleteRec();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Bock", "Cider", "Dunkel"}));
  SetDeleted(true);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Cider"}));
  EXPECT_EQ(RecCount(), 4);
  GoBottom();
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Cider");
  GO(2);
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Bock");
  EXPECT_TRUE(rec_.deleted);
  GO(3);
  // From record 3 one visible step back passes over the deleted record 2 and lands on record 1.
  SKIP(-1);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Ale");
  RecallRec();  // no effect on a live record
  GO(2);
  RecallRec();
  EXPECT_FALSE(rec_.deleted);
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Bock", "Cider"}));
}

TEST_F(EngineTest, NoVisibleRecordEndsAtEndOfFile) {
  OpenBatches("BATCHES", {"Ale", "Bock"});
  SetDeleted(true);
  for (int r = 1; r <= 2; ++r) {
    GO(r);
    DeleteRec();
  }
  const std::pair<const char*, std::function<void()>> kMoves[] = {{"GoTop", GoTop},
                                                                  {"GoBottom", GoBottom}};
  for (const auto& [name, move] : kMoves) {
    SCOPED_TRACE(name);
    // Puts the position back on a record, which GO does even though it is deleted. Otherwise the
    // end-of-file state could be left over from the move before.
    GO(1);
    move();
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 3);
    EXPECT_EQ(rec_.NAM_BATCH.str(), std::string(12, ' '));
  }
}

TEST_F(EngineTest, FilterDecidesVisibility) {
  OpenBatches("BATCHES", {"Pale", "Stout", "Porter", "Bock"});
  // The filter takes no argument and looks at rec_, so it works because a record is converted into
  // the buffer before the filter is asked.
  Set_Filter_To([this] { return rec_.NAM_BATCH.str()[0] == 'P'; });
  EXPECT_EQ(Names(), (std::vector<std::string>{"Pale", "Porter"}));
  GoBottom();
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Porter");
  Set_Filter_To(nullptr);
  EXPECT_EQ(Names().size(), 4u);
}

TEST_F(EngineTest, WhileConditionStopsSkip) {
  OpenBatches("BATCHES", {"Pale 1", "Pale 2", "Stout", "Pale 3"});
  auto pale = [this] { return rec_.NAM_BATCH.str().compare(0, 4, "Pale") == 0; };
  GoTop();
  Set_While_To(pale);
  SKIP(1);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Pale 2");
  // The step reads "Stout", which fails the condition. That ends the walk as end of file, but
  // RecNo stays 3 instead of record count + 1, and the buffer is not cleared.
  SKIP(1);
  EXPECT_TRUE(dEOF());
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Stout");  // the buffer keeps the record that failed
  // Dropping the condition also resets the two flags from the record number. Record 3 lies within
  // the table, so neither end applies any more.
  Set_While_To(nullptr);
  EXPECT_FALSE(dEOF());  // record 3 is within the table
  EXPECT_FALSE(dBOF());

  // Backward the step counts the visible record before the condition is asked, so the stop is
  // on that record, with the beginning flag.
  GO(4);
  Set_While_To(pale);
  SKIP(-1);
  EXPECT_TRUE(dBOF());
  EXPECT_EQ(RecNo(), 3);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Stout");
  Set_While_To(nullptr);
  EXPECT_FALSE(dBOF());
  // An invisible record that fails the condition sends the position back to the last visible.
  GO(3);
  DeleteRec();
  SetDeleted(true);
  // Record 3 is now both deleted and failing the condition. The step back from 4 finds no visible
  // record to count before the condition stops it, so it returns to 4 with the beginning flag.
  GO(4);
  Set_While_To(pale);
  SKIP(-1);
  EXPECT_TRUE(dBOF());
  EXPECT_EQ(RecNo(), 4);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Pale 3");
}

TEST_F(EngineTest, GoReadsAnyRecordOrFails) {
  OpenBatches("BATCHES", {"Ale", "Bock"});
  GO(2);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Bock");
  // Just below, just above and negative. Record 2 was read before the loop, so the cleared buffer
  // shows that a bad number moves to end of file and doesn't leave the old record in place.
  for (int r : {0, 3, -1}) {
    SCOPED_TRACE(r);
    GO(r);
    EXPECT_EQ(ErrorCode(), 212);
    EXPECT_EQ(ErrorText(), "Invalid record number = " + std::to_string(r) + " Database \"" +
                               Path("BATCHES.DBF") + "\" [GO]");
    EXPECT_TRUE(dEOF());
    EXPECT_EQ(RecNo(), 3);
    EXPECT_EQ(rec_.NAM_BATCH.str(), std::string(12, ' '));
  }
  USE("");
  CreateDbf(Path("EMPTY"), kBatchFields);
  USE(Path("EMPTY"), &rec_, kBatchSize);
  GO(1);
  EXPECT_EQ(ErrorCode(), 212);
  EXPECT_TRUE(dEOF());
  EXPECT_TRUE(dBOF());
}

// Physically the records are Dunkel 1, Ale 2, Cider 3, Bock 4 and Export 5, so file order and name
// order differ at every step of the walk.
TEST_F(EngineTest, NavigationFollowsTheControllingIndex) {
  OpenBatches("BATCHES", {"Dunkel", "Ale", "Cider", "Bock", "Export"});
  // The key is made from rec_, so it follows whatever record the engine has put in the buffer. The
  // same maker is given to SET_INDEX_TO, so later writes are keyed as the index was built.
  const KeyMaker by_name = [this] { return rec_.NAM_BATCH.str(); };
  Index_On(by_name, Path("BATNAM"));
  SET_INDEX_TO(Path("BATNAM"), by_name, 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Bock", "Cider", "Dunkel", "Export"}));
  GoBottom();
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Export");
  SKIP(1);
  EXPECT_TRUE(dEOF());
  EXPECT_EQ(RecNo(), 6);
  SKIP(-1);  // from end of file back onto the last key
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Export");
  SKIP(-10);
  EXPECT_TRUE(dBOF());
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Ale");
  // GO goes by record number and must then put the index on Cider's key. If it didn't, the next
  // SKIP would step from wherever the index was left.
  GO(3);  // Cider
  SKIP(1);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Dunkel");
  SetDeleted(true);
  GO(4);  // Bock
  DeleteRec();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Cider", "Dunkel", "Export"}));
  AddBatch("Amber");
  // Amber is record 6 in the file but lies after Ale in the index. The next key is Bock, which is
  // deleted, so the step lands on Cider.
  SKIP(1);  // the new record sits in index order
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Cider");
  GO(1);
  rec_.NAM_BATCH = "Zwickel";
  // Record 1 changes from Dunkel to Zwickel, so its key must move to the end of the index. The
  // step back then finds Export, the new neighbour.
  Replace();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  SKIP(-1);
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Export");
  // Bock is removed and the records after it get new numbers, which makes the old index entries
  // wrong. The walk below passes because Pack rebuilds the open index.
  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Amber", "Cider", "Export", "Zwickel"}));
}

// --- Writing ---

TEST_F(EngineTest, ReplaceOverwritesTheCurrentRecordOnly) {
  OpenBatches("BATCHES", {"Ale", "Bock", "Cider"});
  Commit();
  // The commit before this puts the header and records in the file, so the later comparison
  // differs in the replaced record alone. The header matches too, because the clock is fixed and
  // the count stays the same.
  const std::string before = ReadBytes(Path("BATCHES.DBF"));
  GO(2);
  rec_.NAM_BATCH = "Bitter";
  rec_.QTY_BTL = 48;
  Replace();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(rec_.NAM_BATCH.str(), "Bitter      ");
  // writes gather while CommitOnWrite and IndexCommit are off: the commit puts them in the file
  Commit();
  const std::string after = ReadBytes(Path("BATCHES.DBF"));
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(RecordBytes(after, kBatchHeader, kBatchRecord, 2),
            " Bitter      " + std::string(8, ' ') + " 0.000  48F");
  EXPECT_EQ(after.substr(0, kBatchHeader + kBatchRecord),
            before.substr(0, kBatchHeader + kBatchRecord));
  // Record 3 and the end mark, from offset 193 + 64 = 257. Together with the first 225 bytes
  // checked above, this covers the whole file except record 2.
  EXPECT_EQ(after.substr(kBatchHeader + 2 * kBatchRecord),
            before.substr(kBatchHeader + 2 * kBatchRecord));
}

TEST_F(EngineTest, ReplaceWithoutACurrentRecordWritesNothing) {
  OpenBatches();
  // A table with no records gives the "is empty" text. With records but at end of file it is "is
  // at EOF". Both are 212, so the text is what tells them apart.
  Replace();
  EXPECT_EQ(ErrorCode(), 212);
  EXPECT_EQ(ErrorText(), "Database \"" + Path("BATCHES.DBF") + "\" is empty. [REPLACE]");
  AddBatch("Ale");
  Commit();
  const std::string before = ReadBytes(Path("BATCHES.DBF"));
  SKIP(1);
  rec_.NAM_BATCH = "Bock";
  Replace();
  EXPECT_EQ(ErrorCode(), 212);
  EXPECT_EQ(ErrorText(), "Database \"" + Path("BATCHES.DBF") + "\" is at EOF. [REPLACE]");
  USE("");
  EXPECT_EQ(ReadBytes(Path("BATCHES.DBF")), before);
}

TEST_F(EngineTest, DeleteRecWritesOnlyTheFlag) {
  OpenBatches("BATCHES", {"Ale", "Bock"});
  Commit();
  const std::string before = ReadBytes(Path("BATCHES.DBF"));
  GO(2);
  // The changed name must not reach the file. DeleteRec writes one byte at 193 + 32 = 225 and
  // doesn't store the buffer.
  rec_.NAM_BATCH = "not written";
  DeleteRec();
  // writes gather while CommitOnWrite and IndexCommit are off: the commit puts them in the file
  Commit();
  std::string want = before;
  want[kBatchHeader + kBatchRecord] = '*';
  EXPECT_EQ(ReadBytes(Path("BATCHES.DBF")), want);
  EXPECT_EQ(RecNo(), 2);
  SKIP(1);
  DeleteRec();  // at end of file: nothing
  EXPECT_EQ(ErrorCode(), 0);
  Commit();
  EXPECT_EQ(ReadBytes(Path("BATCHES.DBF")), want);
}

// Logs the offset of every write, so a test can tell which records were rewritten.
class WriteLog : public FileSystemWrapper {
 public:
  explicit WriteLog(FileSystem* target) : FileSystemWrapper(target) {}
  // Opens through the target and wraps the file when that succeeded; on failure *file is left
  // untouched and the status passed on. The wrapped files keep pointers to the two logs, so this
  // object must outlive them.
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    std::unique_ptr<File> inner;
    Status s = target()->Open(path, mode, &inner);
    if (s.ok()) *file = std::make_unique<Logged>(std::move(inner), &offsets, &paths, path);
    return s;
  }
  // Runs in step with paths: entry i of both describes the same write. A test that clears one has
  // to clear the other.
  std::vector<uint64_t> offsets;
  std::vector<std::string> paths;  // the file of each write

 private:
  class Logged : public File {
   public:
    Logged(std::unique_ptr<File> inner, std::vector<uint64_t>* log, std::vector<std::string>* paths,
           std::string path)
        : inner_(std::move(inner)), log_(log), paths_(paths), path_(std::move(path)) {}
    Status Read(uint64_t o, size_t n, char* s, size_t* got) override {
      return inner_->Read(o, n, s, got);
    }
    Status Write(uint64_t o, std::string_view d) override {
      // Logged before the write is made, so a write that then fails is in the log as well.
      log_->push_back(o);
      paths_->push_back(path_);
      return inner_->Write(o, d);
    }
    Status Truncate(uint64_t size) override { return inner_->Truncate(size); }
    Status Size(uint64_t* size) override { return inner_->Size(size); }
    Status Sync() override { return inner_->Sync(); }

   private:
    std::unique_ptr<File> inner_;
    std::vector<uint64_t>* log_;
    std::vector<std::string>* paths_;
    std::string path_;
  };
};

TEST_F(EngineTest, PackWritesTheKeptRecordsIntoANewFileThatReplacesTheTable) {
  WriteLog log(DefaultFileSystem());
  // The log sits below the engine's own gathering of writes, so it shows what reaches the file
  // system and not every Append or Replace. InitEngine resets the switches, hence the next line.
  InitEngine(&log);
  SetHaltOnError(false);
  OpenBatches("BATCHES", {"Ale", "Bock", "Cider", "Dunkel", "Export"});
  for (int r : {3, 5}) {
    GO(r);
    DeleteRec();
  }
  // writes gather while CommitOnWrite and IndexCommit are off: the commit puts them in the file
  Commit();
  const std::string before = ReadBytes(Path("BATCHES.DBF"));
  // Drops what creating and filling the table wrote, so the paths checked below belong to the pack
  // alone.
  log.offsets.clear();
  log.paths.clear();
  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(RecCount(), 3);
  EXPECT_EQ(RecNo(), 1);
  EXPECT_FALSE(dEOF());
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Bock", "Dunkel"}));
  // The table itself is never written: a pack that stops half-way leaves it whole.
  ASSERT_FALSE(log.paths.empty());
  for (const std::string& path : log.paths) EXPECT_EQ(path, Path("BATCHES.$$T"));
  EXPECT_FALSE(DefaultFileSystem()->Exists(Path("BATCHES.$$T")));
  const std::string file = ReadBytes(Path("BATCHES.DBF"));
  // The same bytes an in-place pack leaves: header (with the new count and date), records 1, 2
  // and 4 in order, the end mark.
  EXPECT_EQ(file.substr(8, kBatchHeader - 8), before.substr(8, kBatchHeader - 8));
  EXPECT_EQ(file.substr(kBatchHeader, 2 * kBatchRecord),
            before.substr(kBatchHeader, 2 * kBatchRecord));
  // Dunkel was record 4, at 193 + 96 = 289, and is now record 3, at 193 + 64 = 257.
  EXPECT_EQ(file.substr(kBatchHeader + 2 * kBatchRecord, kBatchRecord),
            before.substr(kBatchHeader + 3 * kBatchRecord, kBatchRecord));
  EXPECT_EQ(file.size(), kBatchHeader + 3 * kBatchRecord + 1);
  EXPECT_EQ(file.back(), '\x1A');
  EXPECT_EQ(static_cast<uint8_t>(file[4]), 3);

  log.offsets.clear();
  Pack();  // nothing deleted: header and end mark only, the header last (gathered_file.h)
  // Two writes: the end mark after three records, at 193 + 96 = 289, then the header at 0. No
  // record is written again.
  EXPECT_EQ(log.offsets, (std::vector<uint64_t>{kBatchHeader + 3 * kBatchRecord, 0}));
}

TEST_F(EngineTest, PackOfAnAllDeletedTable) {
  OpenBatches("BATCHES", {"Ale", "Bock"});
  for (int r = 1; r <= 2; ++r) {
    GO(r);
    DeleteRec();
  }
  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(RecCount(), 0);
  EXPECT_EQ(RecNo(), 0);
  EXPECT_TRUE(dEOF());
  EXPECT_TRUE(dBOF());
  // What is left is the header and the end mark, 194 bytes. The position is that of an empty
  // table, not end of file after a last record.
  EXPECT_EQ(ReadBytes(Path("BATCHES.DBF")).size(), kBatchHeader + 1);
}

TEST_F(EngineTest, PackRestoresCommitOnWrite) {
  OpenBatches("BATCHES", {"Ale"});
  SetCommitOnWrite(true);
  Pack();
  EXPECT_TRUE(CommitOnWrite());
}

// The header is given an older date while the table is closed. Finding the clock's day there after
// the pack shows that the date was rewritten and not carried over.
TEST_F(EngineTest, PackedTableCarriesTodaysDate) {
  OpenBatches("BATCHES", {"Ale", "Bock"});
  USE("");
  std::string bytes = ReadBytes(Path("BATCHES.DBF"));
  bytes[1] = 90;  // 1990-01-02
  bytes[2] = 1;
  bytes[3] = 2;
  WriteBytes(Path("BATCHES.DBF"), bytes);
  USE(Path("BATCHES"), &rec_, kBatchSize);
  GO(1);
  DeleteRec();
  Pack();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  USE("");
  EXPECT_EQ(ReadBytes(Path("BATCHES.DBF")).substr(1, 3), std::string("\x67\x05\x11", 3));
}

// The packed table has replaced the old one when the sync of its folder fails: the failure is
// reported, and the table is still positioned and its index rebuilt.
TEST_F(EngineTest, PackWhoseFolderSyncFailsStillRebuildsTheIndex) {
  class FailingFolderSync : public FileSystemWrapper {
   public:
    FailingFolderSync() : FileSystemWrapper(DefaultFileSystem()) {}
    Status SyncDir(const std::string& dir) override {
      // Passes syncs through until the test arms it, then fails once and disarms itself. Creating
      // the table and index is thus not disturbed, and armed being false at the end proves that
      // the pack did sync the folder.
      if (!armed) return target()->SyncDir(dir);
      armed = false;
      return Status::IoError("folder sync failed", 29);
    }
    bool armed = false;
  } fs;
  InitEngine(&fs);
  SetHaltOnError(false);
  OpenBatches("BATCHES", {"Dunkel", "Ale", "Cider", "Bock"});
  auto key = [this] { return std::string(rec_.NAM_BATCH.str()); };
  Index_On(key, Path("BATNAM"));
  SET_INDEX_TO(Path("BATNAM"), key, 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  GO(3);
  DeleteRec();
  fs.armed = true;
  Pack();
  EXPECT_EQ(ErrorCode(), 29);
  EXPECT_EQ(ErrorText(), "Error packing " + Path("BATCHES.DBF"));
  EXPECT_FALSE(fs.armed);
  EXPECT_EQ(RecCount(), 3);
  EXPECT_EQ(RecNo(), 1);
  // Pack ends on physical record 1, which is Dunkel, although the index has Ale first. The walk
  // after it goes by the rebuilt index.
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Dunkel");
  EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Bock", "Dunkel"}));
  // An empty name closes the index so that the next call opens it from disk. An open refuses an
  // index that covers more records than the table, so success shows that it was rebuilt for three
  // records.
  SET_INDEX_TO("", key, 1);
  SET_INDEX_TO(Path("BATNAM"), key, 1);  // its count follows the packed table
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
}

// --- Closing and committing ---

TEST_F(EngineTest, ClosingWritesOnlyWhatChanged) {
  OpenBatches("BATCHES", {"Ale", "Bock"});
  USE("");
  // An old date in the header shows whether the header was rewritten.
  std::string bytes = ReadBytes(Path("BATCHES.DBF"));
  bytes[1] = 90;
  bytes[2] = 1;
  bytes[3] = 2;
  WriteBytes(Path("BATCHES.DBF"), bytes);
  const struct {
    const char* name;
    std::function<void()> run;
    bool header_rewritten;
    int count;
  } kCases[] = {
      {"only read", [this] { Names(); }, false, 2},
      {"replaced",
       [this] {
         GO(1);
         // Nothing in the buffer was changed. The write itself marks the table as changed, so its
         // header gets a new date at close.
         Replace();
       },
       true, 2},
      {"deleted",
       [] {
         GO(1);
         DeleteRec();
       },
       true, 2},
      {"appended", [this] { AddBatch("Cider"); }, true, 3},
  };
  // Each round starts by writing the same old file back, so no case sees the changes of the one
  // before. The old date survives if the header was not rewritten, which is how a table that was
  // merely read is told from one that changed.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Path("BATCHES.DBF"), bytes);
    USE(Path("BATCHES"), &rec_, kBatchSize);
    c.run();
    USE("");
    const std::string after = ReadBytes(Path("BATCHES.DBF"));
    if (!c.header_rewritten) {
      EXPECT_EQ(after, bytes);
      continue;
    }
    EXPECT_EQ(after.substr(1, 3), std::string("\x67\x05\x11", 3));  // 2003-05-17
    EXPECT_EQ(static_cast<int>(after[4]), c.count);
    EXPECT_EQ(after.size(), kBatchHeader + c.count * kBatchRecord + 1);
    EXPECT_EQ(after.back(), '\x1A');
  }
}

TEST_F(EngineTest, CommitOnWriteWritesTheHeaderAtOnce) {
  OpenBatches();
  AddBatch("Ale");
  // Byte 4 is the low byte of the record count. The count of 0 is the last committed one, although
  // RecCount would already give 1.
  EXPECT_EQ(ReadBytes(Path("BATCHES.DBF"))[4], 0);  // not yet committed
  SetCommitOnWrite(true);
  // The header written with this append counts both records, so the first one, which was still
  // gathered, has to reach the file along with it.
  AddBatch("Bock");
  const std::string file = ReadBytes(Path("BATCHES.DBF"));
  EXPECT_EQ(file[4], 2);
  EXPECT_EQ(file.size(), kBatchHeader + 2 * kBatchRecord + 1);
  EXPECT_EQ(file.back(), '\x1A');
}

TEST_F(EngineTest, CloseDatabasesClosesEveryAreaAndSelectsTheFirst) {
  OpenBatches("A");
  Select(3);
  OpenBatches("B");
  // Areas 1 and 3 hold tables, so the lowest empty one is 2. The refused Select(34) below leaves
  // that choice in place.
  Select(0);
  EXPECT_EQ(CurrentArea(), 2);
  Select(34);
  EXPECT_EQ(ErrorCode(), 220);
  EXPECT_EQ(CurrentArea(), 2);
  CloseDatabases();
  EXPECT_EQ(CurrentArea(), 1);
  EXPECT_FALSE(AreaInUse(1));
  EXPECT_FALSE(AreaInUse(3));
}

// --- Errors ---

TEST_F(EngineTest, OperationsWithoutATableReport215) {
  Select(7);
  // The names are the texts that appear between the brackets of the message, so some carry "()"
  // and some don't. Where a function gives a value, the lambda also checks what it gives without a
  // table: 0, false, an empty string or a null pointer.
  const std::pair<const char*, std::function<void()>> kOps[] = {
      {"GoTop", GoTop},
      {"GoBottom", GoBottom},
      {"SKIP()", [] { SKIP(1); }},
      {"GO()", [] { GO(1); }},
      {"RecCount", [] { EXPECT_EQ(RecCount(), 0); }},
      {"RecNo", [] { EXPECT_EQ(RecNo(), 0); }},
      {"Append", Append},
      {"Replace", Replace},
      {"DeleteRec", DeleteRec},
      {"ClearRecord", ClearRecord},
      {"dEOF", [] { EXPECT_FALSE(dEOF()); }},
      {"dBOF", [] { EXPECT_FALSE(dBOF()); }},
      {"Set_Filter_To", [] { Set_Filter_To(nullptr); }},
      {"Set_While_To", [] { Set_While_To(nullptr); }},
      {"Pack", Pack},
      {"FieldType()", [] { EXPECT_EQ(FieldType(1), '\0'); }},
      {"FieldLen()", [] { EXPECT_EQ(FieldLen(1), 0); }},
      {"FieldDec()", [] { EXPECT_EQ(FieldDec(1), 0); }},
      {"FieldAddress()", [] { EXPECT_EQ(FieldAddress(1).ptr, nullptr); }},
      {"Field()", [] { EXPECT_EQ(Field(1), ""); }},
      {"FieldCount()", [] { EXPECT_EQ(FieldCount(), 0); }},
  };
  for (const auto& [name, op] : kOps) {
    SCOPED_TRACE(name);
    // The error code is read after the call because each operation sets its own. The value checks
    // inside the lambdas therefore must not call a further engine operation.
    op();
    EXPECT_EQ(ErrorCode(), 215);
    EXPECT_EQ(ErrorText(), std::string("No database in use [") + name + "]  WorkArea = 7");
  }
}

// With the switch on, the error goes to the reporter during the call. The code stays readable
// afterwards but the text is already cleared, so a caller that wants the text must keep the switch
// off. A second failing call is reported again.
TEST_F(EngineTest, HaltOnErrorReportsOnceAndClearsTheText) {
  ErrorRecorder recorder;
  SetHaltOnError(true);
  GoTop();
  ASSERT_EQ(recorder.reports().size(), 1u);
  EXPECT_EQ(recorder.reports()[0].message,
            "No database in use (Error # 215) No database in use [GoTop]  WorkArea = 1");
  EXPECT_EQ(recorder.reports()[0].caption, "Program halted.");
  EXPECT_EQ(ErrorCode(), 215);
  EXPECT_EQ(ErrorText(), "");
  GoTop();  // every operation starts clean
  EXPECT_EQ(recorder.reports().size(), 2u);
}

TEST_F(EngineTest, FieldFunctions) {
  OpenBatches();
  EXPECT_EQ(FieldCount(), 5);
  EXPECT_EQ(Field(3), "QTY_SG");
  EXPECT_EQ(FieldType(5), 'L');
  EXPECT_EQ(FieldLen(1), 12);
  EXPECT_EQ(FieldDec(3), 3);
  EXPECT_EQ(FieldAddress(3).ptr, &rec_.QTY_SG);
  EXPECT_EQ(FieldAddress(1).kind, MemberKind::kText);
  const std::pair<const char*, std::function<void(int)>> kOps[] = {
      {"Field", [](int n) { Field(n); }},
      {"FieldType", [](int n) { FieldType(n); }},
      {"FieldLen", [](int n) { FieldLen(n); }},
      {"FieldDec", [](int n) { FieldDec(n); }},
      {"FieldAddress", [](int n) { FieldAddress(n); }},
  };
  for (const auto& [name, op] : kOps) {
    // The table has five fields counted from 1, so 0 and 6 are the nearest numbers on either side
    // of the range.
    for (int n : {0, 6}) {
      SCOPED_TRACE(std::string(name) + " " + std::to_string(n));
      op(n);
      EXPECT_EQ(ErrorCode(), 220);
      EXPECT_EQ(ErrorText(),
                std::string("Invalid field number. [") + name + "(" + std::to_string(n) + ")]");
    }
  }
}

// --- Erasing and renaming ---

TEST_F(EngineTest, EraseFilesByMaskOrName) {
  for (const char* name : {"RCPID.IND", "rcpnam.ind", "HOPLID.IND", "ZYMSRCP.DBF", ".keep.IND"}) {
    WriteBytes(Path(name), "x");
  }
  std::filesystem::create_directory(Path("SUB.IND"));
  // Each "?" stands for exactly one character. "RCPID" has two after "RCP" and goes, while
  // "rcpnam" has three and stays until the "*.IND" mask.
  EraseFiles(Path("RCP??.IND"));
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("RCPID.IND")));
  EXPECT_TRUE(std::filesystem::exists(Path("rcpnam.ind")));
  EraseFiles(Path("*.IND"));
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("rcpnam.ind")));
  EXPECT_FALSE(std::filesystem::exists(Path("HOPLID.IND")));
  EXPECT_TRUE(std::filesystem::exists(Path("ZYMSRCP.DBF")));
  EXPECT_TRUE(std::filesystem::exists(Path(".keep.IND")));  // hidden
  EXPECT_TRUE(std::filesystem::exists(Path("SUB.IND")));    // a directory

  ErrorRecorder recorder;
  SetHaltOnError(true);
  // Finding nothing sets code 18 but raises no report, even with HaltOnError on. Naming a single
  // file that is missing, as at the end of this test, is a real error 2 with a text.
  EraseFiles(Path("*.IND"));  // nothing left to match
  EXPECT_EQ(ErrorCode(), 18);
  EXPECT_TRUE(recorder.reports().empty());
  SetHaltOnError(false);

  EraseFiles(Path("zymsrcp.dbf"));  // a single file, found whatever its case
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_FALSE(std::filesystem::exists(Path("ZYMSRCP.DBF")));
  EraseFiles(Path("ZYMSRCP.DBF"));
  EXPECT_EQ(ErrorCode(), 2);
  EXPECT_EQ(ErrorText(), "Error erasing " + Path("ZYMSRCP.DBF"));
}

// The target exists under another letter case. Looking up the name finds it, and the message shows
// its spelling on disk. Without that lookup a case-sensitive system would accept the rename and
// leave two files whose names differ in case alone.
TEST_F(EngineTest, RenameFileNeverReplacesATarget) {
  WriteBytes(Path("ZYMSRCP.DBF"), "new");
  WriteBytes(Path("zymorcp.dbf"), "old backup");
  RenameFile(Path("ZYMSRCP.DBF"), Path("ZYMORCP.DBF"));
  EXPECT_EQ(ErrorCode(), 5);
  EXPECT_EQ(ErrorText(), "Error renaming " + Path("ZYMSRCP.DBF") + " to " + Path("zymorcp.dbf"));
  EXPECT_EQ(ReadBytes(Path("zymorcp.dbf")), "old backup");
  EXPECT_EQ(ReadBytes(Path("ZYMSRCP.DBF")), "new");
  RenameFile(Path("ZYMSRCP.DBF"), Path("ZYMSHOP.DBF"));
  EXPECT_EQ(ErrorCode(), 0);
  EXPECT_EQ(ReadBytes(Path("ZYMSHOP.DBF")), "new");
  // The source was renamed away just above, so this fails as a missing file (2), not as a taken
  // name (5).
  RenameFile(Path("ZYMSRCP.DBF"), Path("OTHER.DBF"));
  EXPECT_EQ(ErrorCode(), 2);
}

// --- Damaged and foreign tables ---

TEST_F(EngineTest, DamagedTablesAreRefusedAndLeftAlone) {
  OpenBatches("GOOD", {"Ale", "Bock"});
  USE("");
  const std::string good = ReadBytes(Path("GOOD.DBF"));
  // Overwrites bytes in place, so the file keeps its length. Descriptor n starts at 32 * n, with
  // the type letter at +11 and the length at +16, so 32 + 32 + 11 is the type of the second field,
  // DTE_BREW.
  auto with = [&](size_t at, std::string bytes) {
    std::string b = good;
    b.replace(at, bytes.size(), bytes);
    return b;
  };
  const std::string name = Path("DAMAGED.DBF");
  const struct {
    const char* name;
    std::string bytes;
    uint16_t code;  // 0: opens
    std::string text;
    std::optional<std::string> after = std::nullopt;  // the file after closing; unset: as it was
  } kCases[] = {
      {"prolog cut short", good.substr(0, 20), 210,
       name + " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]"},
      {"empty file", "", 210,
       name + " is not a dBASE database. (Prolog is less than 32 bytes) [USE/OpenDBF]"},
      {"unknown version", with(0, "\x30"), 210,
       name + " is not a dBASE database.(Invalid version byte)+ [USE/OpenDBF]"},
      {"dBase IV memo", with(0, "\x8B"), 229, name + " [Use/OpenDbf]"},
      {"header length without fields", with(8, std::string("\x21\x00", 2)), 210,
       "DAMAGED.DBF is not a dBASE database.(Number of fields is out of range) [Use/OpenDbf]"},
      {"descriptors cut short", good.substr(0, 100), 100,
       "Error reading " + name + " [Use/OpenDbf]"},
      {"unknown field type", with(32 + 32 + 11, "X"), 211,
       "Field: DTE_BREW [X] in " + name + " is not a valid field type"},
      {"field of length 0", with(32 + 16, std::string(1, '\0')), 211,
       "Field: NAM_BATCH [C] in " + name + " has an invalid length (0)"},
      {"date of length 9", with(32 + 32 + 16, "\x09"), 211,
       "Field: DTE_BREW [D] in " + name + " has an invalid length (9)"},
      {"record length shorter than the fields", with(10, std::string("\x10\x00", 2)), 210,
       name + " is not a dBASE database.(Record length 16 is shorter than its fields, 32) "
              "[Use/OpenDbf]"},
      {"more records counted than held", with(4, std::string("\x03\x00\x00\x00", 4)), 213,
       "File:  " + name + " holds 2 of the 3 records its header counts [Use/OpenDbf]"},
      {"huge record count", with(4, std::string("\xFF\xFF\xFF\x7F", 4)), 213,
       "File:  " + name + " holds 2 of the 2147483647 records its header counts [Use/OpenDbf]"},
      {"no end mark", good.substr(0, good.size() - 1), 0, ""},
      // What lies past the records the header counts was never committed: opening cuts it.
      {"trailing bytes", good + "garbage", 0, "", good},
  };
  // All cases use the same file name. A refused table must leave the area empty and the file as it
  // was. The file without an end mark opens and also stays as it was, since it holds nothing past
  // its counted records.
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteBytes(name, c.bytes);
    USE(name, &rec_, kBatchSize);
    EXPECT_EQ(ErrorCode(), c.code);
    EXPECT_EQ(ErrorText(), c.text);
    if (c.code == 0) {
      EXPECT_EQ(RecCount(), 2);
      EXPECT_EQ(Names(), (std::vector<std::string>{"Ale", "Bock"}));
    } else {
      EXPECT_FALSE(AreaInUse(1));
    }
    USE("");
    // For a table that holds uncommitted bytes the expected content is given in after. For the
    // others, value_or falls back to the bytes written at the start of the round.
    EXPECT_EQ(ReadBytes(name), c.after.value_or(c.bytes));
  }
}

TEST_F(EngineTest, ReadsTablesOfTheDbase2Layout) {
  std::filesystem::copy_file(std::string(DIDUV_TESTDATA) + "/OLDHOPS.DBF", Path("OLDHOPS.DBF"));
  USE(Path("OLDHOPS"));
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(FieldCount(), 3);
  EXPECT_EQ(Field(1), "NAME");
  EXPECT_EQ(FieldType(2), 'N');
  EXPECT_EQ(FieldDec(2), 1);
  EXPECT_EQ(RecCount(), 2);
  EXPECT_EQ(FieldAddress(1).text().str(), "Cascade   ");
  EXPECT_DOUBLE_EQ(FieldAddress(2).real(), 5.5);
  EXPECT_TRUE(FieldAddress(3).logical());
  SKIP(1);
  EXPECT_EQ(FieldAddress(1).text().str(), "Saaz      ");
  EXPECT_TRUE(CurrentBuffer()->deleted);
  // An append keeps the file in its own layout: 16-bit count at byte 1.
  FieldAddress(1).text() = "Fuggle";
  // The buffer still holds the second record, which is deleted. Without this reset the appended
  // record would carry its deletion flag.
  CurrentBuffer()->deleted = false;
  Append();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  USE("");
  const std::string bytes = ReadBytes(Path("OLDHOPS.DBF"));
  EXPECT_EQ(bytes[0], 0x02);
  EXPECT_EQ(bytes[1], 3);
  EXPECT_EQ(bytes[2], 0);
  // In this layout the date is stored as month, day and two-digit year, after the 16-bit count.
  // The other tables in these tests store the year first.
  EXPECT_EQ(bytes.substr(3, 3), std::string("\x05\x11\x03", 3));  // 05/17/03
  USE(Path("OLDHOPS"));
  EXPECT_EQ(RecCount(), 3);
  GO(3);
  EXPECT_EQ(FieldAddress(1).text().str(), "Fuggle    ");
}

TEST_F(EngineTest, ReadsTablesWrittenByAnotherProgram) {
  std::filesystem::copy_file(std::string(DIDUV_TESTDATA) + "/HOPLIST.DBF", Path("HOPLIST.DBF"));
  std::filesystem::copy_file(std::string(DIDUV_TESTDATA) + "/GRAVITY.DBF", Path("GRAVITY.DBF"));
  USE(Path("HOPLIST"));
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  ASSERT_EQ(RecCount(), 4);
  struct Row {
    const char* name;
    double aau;
    int32_t n;
    const char* date;
    bool flag;
    bool deleted;
  };
  const Row kRows[] = {{"Cascade", 5.5, 12, "02/29/1996", true, false},
                       {"Hallertau", -1.2, -999, "  /  /    ", false, true},
                       {"", 0, 0, "  /  /    ", false, false},
                       {"Saaz", 3.0, 9999, "12/31/2003", false, false}};
  for (int r = 1; r <= 4; ++r) {
    SCOPED_TRACE(r);
    GO(r);
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    const Row& want = kRows[r - 1];
    // Stored text is padded to the field width, so it is trimmed before comparing. Record 3 is
    // blank throughout and reads as an empty name, zeros and a blank date.
    EXPECT_EQ(TrimRight(FieldAddress(1).text().str()), want.name);
    EXPECT_DOUBLE_EQ(FieldAddress(2).real(), want.aau);
    EXPECT_EQ(FieldAddress(3).integer(), want.n);
    EXPECT_EQ(FieldAddress(4).text().str(), want.date);
    EXPECT_EQ(FieldAddress(5).logical(), want.flag);
    EXPECT_EQ(CurrentBuffer()->deleted, want.deleted);
  }
  Select(2);
  USE(Path("GRAVITY"));
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(FieldType(2), 'F');
  EXPECT_DOUBLE_EQ(FieldAddress(2).real(), 1.25);
  SKIP(1);
  EXPECT_DOUBLE_EQ(FieldAddress(2).real(), -0.5);
}

// --- Failures of the file system ---

// The records of a table as raw bytes, read through a fresh engine.
std::vector<std::string> TableState(FileSystem* fs, const std::string& path) {
  // Drops whatever was open without writing it, then opens the table as a new start would,
  // including the cut of uncommitted bytes. The result is what survives a restart. The engine is
  // left without a table, so callers have to open theirs again.
  InitEngine(fs);
  SetHaltOnError(false);
  USE(path);
  std::vector<std::string> records;
  EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  WorkArea* a = CurrentWorkArea();
  // If USE failed there is no area; the loop is then skipped and the result is empty, with the
  // failure already noted above.
  for (int32_t r = 1; a != nullptr && r <= RecCount(); ++r) {
    GO(r);
    // raw holds the stored bytes with the deletion flag first, so two states can be compared
    // without any conversion in between.
    records.push_back(a->raw);
  }
  USE("");
  return records;
}

// Keeps the order of the records and drops those flagged as deleted. This lets a table that was
// packed be compared with one that still holds its deleted records.
std::vector<std::string> Live(const std::vector<std::string>& records) {
  std::vector<std::string> out;
  for (const std::string& r : records) {
    if (r[0] != '*') out.push_back(r);
  }
  return out;
}

// Runs the engine on a file system in memory that can fail on request. fault_ is a member, so it
// is still there when the base TearDown closes the areas through it.
class EngineFaultTest : public EngineTest {
 protected:
  static constexpr const char* kTable = "/data/BATCHES.DBF";

  // A committed table of five batches, the second and fourth deleted, in fault_'s memory.
  void SetUp() override {
    // The base SetUp comes first for the clock and date settings. The InitEngine after it switches
    // to fault_ and turns HaltOnError back on, so that has to be set off once more.
    EngineTest::SetUp();
    InitEngine(&fault_);
    SetHaltOnError(false);
    CreateDbf("/data/BATCHES", kBatchFields);
    USE("/data/BATCHES", &rec_, kBatchSize);
    for (const char* name : {"Ale", "Bock", "Cider", "Dunkel", "Export"}) AddBatch(name);
    for (int r : {2, 4}) {
      GO(r);
      DeleteRec();
    }
    USE("");
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    // Taken after the close, so the image is a fully committed table: five records, of which 2 and
    // 4 are deleted. Tests start their rounds from this copy.
    image_ = fault_.memory()->Contents(kTable);
  }

  // Opens a fresh copy of the table in area 1 with commits as asked.
  void OpenFresh(bool commit) {
    // Nothing of an earlier round can write over the restored image, because InitEngine drops open
    // tables without writing them. The commit switch has to be set after InitEngine, which would
    // turn it off.
    fault_.memory()->SetContents(kTable, image_);
    InitEngine(&fault_);
    SetHaltOnError(false);
    SetCommitOnWrite(commit);
    USE("/data/BATCHES", &rec_, kBatchSize);
    EXPECT_EQ(ErrorCode(), 0) << ErrorText();
  }

  FaultFileSystem fault_;
  std::string image_;
};

struct WriteOp {
  const char* name;
  std::function<void(BatchRecord&)> run;
  bool compare_live_only;  // a pack that stops half-way keeps the live records, not the layout
};

// Record 3 is live in the image, so Replace and DeleteRec both change something. A full run leaves
// six records after Append, five after the next two and three after Pack.
const WriteOp kWriteOps[] = {
    {"Append",
     [](BatchRecord& r) {
       ClearRecord();
       r.NAM_BATCH = "Faro";
       Append();
     },
     false},
    {"Replace",
     [](BatchRecord& r) {
       GO(3);
       r.NAM_BATCH = "Cream Ale";
       Replace();
     },
     false},
    {"DeleteRec",
     [](BatchRecord&) {
       GO(3);
       DeleteRec();
     },
     false},
    {"Pack", [](BatchRecord&) { Pack(); }, true},
};

TEST_F(EngineFaultTest, FailedWriteLeavesTheTableBeforeOrAfter) {
  for (const WriteOp& op : kWriteOps) {
    for (bool commit : {false, true}) {
      for (auto persistence :
           {FaultFileSystem::Persistence::kTransient, FaultFileSystem::Persistence::kPersistent}) {
        if (op.compare_live_only && persistence == FaultFileSystem::Persistence::kPersistent) {
          continue;  // see the note on Pack in engine.cpp
        }
        SCOPED_TRACE(std::string(op.name) + (commit ? " commit" : "") +
                     (persistence == FaultFileSystem::Persistence::kPersistent ? " persistent"
                                                                               : " transient"));
        // The state after: the operation without faults.
        OpenFresh(commit);
        // Writes go to the file at once, so the fault hits the operation itself (faults while
        // writes gather: gathered_write_test.cpp).
        SetIndexCommit(!commit);
        op.run(rec_);
        ASSERT_EQ(ErrorCode(), 0) << ErrorText();
        CloseAllAreas();
        const std::vector<std::string> after = TableState(&fault_, kTable);
        fault_.memory()->SetContents(kTable, image_);
        const std::vector<std::string> before = TableState(&fault_, kTable);
        int fired_count = 0;
        // Fails write 1, then write 2 and so on, from a fresh table each time, until the operation
        // finishes before the chosen write comes up. That covers each write it makes. The limit of
        // 50 merely ends a loop that doesn't settle.
        for (int n = 1; n < 50; ++n) {
          SCOPED_TRACE("write " + std::to_string(n));
          OpenFresh(commit);
          // Exactly one of the two commit switches is on in every round, and that is enough to
          // stop writes from gathering.
          SetIndexCommit(!commit);
          const int32_t count = RecCount();
          fault_.FailWrite(n, persistence);
          op.run(rec_);
          // Read before the areas are closed, since closing writes too and could set off a fault
          // that the operation itself did not meet.
          const bool fired = fault_.fault_fired();
          if (fired) {
            EXPECT_NE(ErrorCode(), 0);  // never reported as saved
            if (std::string(op.name) == "Append") {
              // A failed append must take back the count in memory as well. Otherwise a later
              // commit would count a record that is not in the file.
              EXPECT_EQ(RecCount(), count);
            }
          } else {
            EXPECT_EQ(ErrorCode(), 0) << ErrorText();
          }
          // The close runs with the fault still set, as it would on a disk that keeps failing. The
          // faults are cleared before the table is read, so that TableState sees the file itself.
          CloseAllAreas();
          fault_.ClearFaults();
          const std::vector<std::string> state = TableState(&fault_, kTable);
          if (op.compare_live_only) {
            EXPECT_EQ(Live(state), Live(after));
          } else {
            EXPECT_TRUE(state == before || state == after);
          }
          if (!fired) break;
          ++fired_count;
        }
        // Guards against a test that passes without having tested anything, for example if no
        // write went through the faulty layer.
        EXPECT_GT(fired_count, 0);
      }
    }
  }
}

TEST_F(EngineFaultTest, PowerCutLeavesTheTableBeforeOrAfter) {
  for (const WriteOp& op : kWriteOps) {
    SCOPED_TRACE(op.name);
    OpenFresh(true);
    op.run(rec_);
    ASSERT_EQ(ErrorCode(), 0) << ErrorText();
    CloseAllAreas();
    const std::vector<std::string> after = TableState(&fault_, kTable);
    fault_.memory()->SetContents(kTable, image_);
    const std::vector<std::string> before = TableState(&fault_, kTable);
    int cuts = 0;
    for (int n = 1; n < 50; ++n) {
      SCOPED_TRACE("cut at write " + std::to_string(n));
      OpenFresh(true);
      Commit();  // the fresh copy is what the disk holds before the operation
      fault_.CutPower(n, kBatchRecord / 2);
      op.run(rec_);
      const bool fired = fault_.fault_fired();
      // CloseAllAreas would write headers, which a machine without power can't do. After this,
      // DropUnsyncedData leaves the file with what had been synced.
      InitEngine(&fault_);  // the machine is gone: nothing more is written
      fault_.DropUnsyncedData();
      const std::vector<std::string> state = TableState(&fault_, kTable);
      EXPECT_TRUE(state == before || state == after);
      // Stricter than the check above: with CommitOnWrite on, an operation cut off at any of its
      // writes must leave the old state, and one that ran through must have its result on disk.
      EXPECT_EQ(state == after, !fired);
      if (!fired) break;
      ++cuts;
    }
    // More than one cut must have hit, so at least two writes of the operation were tried, not
    // just the first.
    EXPECT_GT(cuts, 1);
  }
}

TEST_F(EngineFaultTest, FullDiskFailsTheAppendAndKeepsTheCount) {
  OpenFresh(true);
  // Ten bytes are fewer than the 32 of one record, so the append can't be written in full.
  fault_.SetDiskSpace(10);
  ClearRecord();
  rec_.NAM_BATCH = "Faro";
  Append();
  EXPECT_EQ(ErrorCode(), 101);
  EXPECT_EQ(ErrorText(), "File:  /data/BATCHES.DBF [Replace/Append/PutDbfRecord]");
  EXPECT_EQ(RecCount(), 5);
  // Closes while the disk is still full and frees it afterwards. The reopened table must hold the
  // five old records with nothing left of the failed one.
  CloseAllAreas();
  fault_.ClearFaults();
  EXPECT_EQ(TableState(&fault_, kTable).size(), 5u);
}

TEST_F(EngineFaultTest, ShortReadKeepsTheBuffer) {
  OpenFresh(false);
  GO(1);
  // Set after GO(1), so the read of record 3 is the one cut short. "Ale" is still in the buffer
  // because a record is converted after it has been read in full.
  fault_.ShortRead(1);
  GO(3);
  EXPECT_EQ(ErrorCode(), 213);
  EXPECT_EQ(ErrorText(), "File:  /data/BATCHES.DBF  [GetDbfRecord]");
  EXPECT_EQ(TrimRight(rec_.NAM_BATCH), "Ale");
}

TEST_F(EngineFaultTest, FailedSyncIsReported) {
  OpenFresh(true);
  // CommitOnWrite is on, so Replace ends with a sync, and that is the one that fails. The record
  // may have been written, yet the caller gets an error because it is not known to be on disk.
  fault_.FailSync(1);
  GO(1);
  Replace();
  EXPECT_EQ(ErrorCode(), 29);
  EXPECT_EQ(ErrorText(), "Unable to flush file [FlushFile]");
}

TEST_F(EngineFaultTest, FailedCloseIsReported) {
  OpenFresh(false);
  GO(1);
  Replace();
  // Set after Replace, which wrote nothing to the file because both commit switches are off. The
  // first write is then the one the close makes, and its error names CloseDbf. The area is emptied
  // in spite of the failure.
  fault_.FailWrite(1);
  USE("");
  EXPECT_EQ(ErrorCode(), 29);
  EXPECT_EQ(ErrorText(), "File:  /data/BATCHES.DBF [CloseDbf(/data/BATCHES.DBF)]");
  EXPECT_FALSE(AreaInUse(1));
}

}  // namespace
}  // namespace diduv
