// Tests of the DBF codecs on their own: reading stored numbers, the memo reference, the header
// written and read back, the dBase II header prefix, the buffer-size rule and the buffers made
// from descriptors.
#include "storage/dbf_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include "testing/fault_file_system.h"

namespace diduv {
namespace {

// Each row is read on its own under its label. Together they follow the parse from left to right:
// skipped blanks, an optional sign, then digits with at most one point. Whatever follows is
// ignored, so "1.2.3" gives 1.2, and a text with no digit to start from gives 0.
TEST(DbfFormatTest, ParseStoredNumber) {
  const struct {
    const char* name;
    // A std::string with an explicit length, since the zero-bytes row would end at its first byte
    // as a C string. That row's literal is split because "\042" would be read as a single octal
    // escape.
    std::string text;
    double value;
  } kCases[] = {
      {"blank", "     ", 0},
      {"empty", "", 0},
      {"stars", "*****", 0},
      {"right-aligned", "  1.050", 1.05},
      {"left-aligned", "12   ", 12},
      {"negative", " -3.25", -3.25},
      {"plus sign", "+7", 7},
      {"leading point", "-.5", -0.5},
      {"trailing point", "5.", 5},
      {"zero bytes",
       std::string("\0\0"
                   "42",
                   4),
       42},
      // Not all a number: the number the text begins with.
      {"two points", "1.2.3", 1.2},
      {"comma", "1,5", 1},
      {"letters", "12a", 12},
      {"lone sign", " - ", 0},
      {"lone point", ".", 0},
      {"inner blank", "1 2", 1},
      {"exponent", "1E2", 1},
      {"negative before letters", "-2.5kg", -2.5},
      {"stars and digits", "**12", 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_DOUBLE_EQ(ParseStoredNumber(c.text), c.value);
  }
}

TEST(DbfFormatTest, StoredNumbersReadExactlyAsTheLibraryReadsThem) {
  // Every digit count up to beyond the short way's 15, the point anywhere: the value must be
  // the library's correctly rounded one, to the last bit.
  std::mt19937 random(7);
  // The seed is fixed and the generator's sequence is set by the standard, so every run tries the
  // same texts and a failure can be repeated.
  for (int t = 0; t < 20000; ++t) {
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string text;
    for (int i = 0; i < digits; ++i) text += static_cast<char>('0' + random() % 10);
    // One value more than there are places for a point: with 3 digits the range is 0 to 4, where 0
    // to 3 put it before, between or after the digits and 4 leaves a whole number.
    const size_t point = random() % (text.size() + 2);
    if (point <= text.size()) text.insert(point, ".");
    // The library gets the same number with no bare point at either end: ".5" becomes "0.5" and
    // "5." becomes "5".
    std::string plain = text.front() == '.' ? "0" + text : text;
    if (plain.back() == '.') plain.pop_back();
    double expected = 0;
    std::from_chars(plain.data(), plain.data() + plain.size(), expected);
    // Exact equality, not EXPECT_DOUBLE_EQ, which would let a difference in the last bits pass.
    ASSERT_EQ(ParseStoredNumber("  -" + text), -expected) << text;
    ASSERT_EQ(ParseStoredNumber(text), expected) << text;
  }
}

TEST(DbfFormatTest, MemoReferenceIsTheNumberZeroWhenEmpty) {
  const FieldDescriptor memo{"TXT", 'M', 10, 0, 1};
  MemoBlock block = 0;
  char out[10];
  MemberToField(memo, MemoMember(block), out);
  EXPECT_EQ(std::string(out, 10), "         0");
  block = 1234;
  MemberToField(memo, MemoMember(block), out);
  EXPECT_EQ(std::string(out, 10), "      1234");
  for (const char* stored : {"          ", "         0", "0000000000"}) {
    SCOPED_TRACE(stored);
    // A value no stored text here stands for, so a conversion that left the member untouched would
    // fail.
    block = 99;
    FieldToMember(memo, stored, MemoMember(block));
    EXPECT_EQ(block, 0);
  }
  FieldToMember(memo, "        17", MemoMember(block));
  EXPECT_EQ(block, 17);
  FieldToMember(memo, "99999999999", MemoMember(block));  // beyond 32 bits: clamped
  EXPECT_EQ(block, 2147483647);
}

TEST(DbfFormatTest, WholeNumbersAreClampedTo32Bits) {
  const FieldDescriptor count{"CNT", 'N', 12, 0, 1};
  const struct {
    const char* text;
    // The lowest value is written as -2147483647 - 1 in the rows because 2147483648 does not fit
    // an int before the minus is applied.
    int32_t value;
  } kCases[] = {{"  2147483647", 2147483647},
                {" 99999999999", 2147483647},
                {"-99999999999", -2147483647 - 1},
                {"       12.9x", 12},
                {"          1E", 1},
                {"           -", 0},
                // Nine digits are read at once, ten as any other number.
                {"   999999999", 999999999},
                {"  1000000000", 1000000000},
                {"         +12", 12},
                {"      12  34", 12},
                {"          -7", -7},
                {"         007", 7}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    int32_t n = -1;
    FieldToMember(count, c.text, Member(n));
    EXPECT_EQ(n, c.value);
  }
}

TEST(DbfFormatTest, NotFiniteRealsAreStars) {
  const FieldDescriptor qty{"QTY", 'N', 5, 2, 1};
  char out[5];
  for (double x : {NAN, INFINITY, -INFINITY}) {
    MemberToField(qty, Member(x), out);
    EXPECT_EQ(std::string(out, 5), "*****");
  }
}

TEST(DbfFormatTest, HeaderWrittenReadsBack) {
  // Lengths and offsets stay 0 here: EncodeDbfHeader works them out from the fields, and the
  // checks below prove it.
  DbfHeader h;
  h.version = kDbfVersionWithMemo;
  h.update_year = 124;
  h.update_month = 2;
  h.update_day = 29;
  h.fields = {{"NAM_RCP", 'C', 50, 0, 0},
              {"AVG_SG", 'N', 5, 3, 0},
              {"DTE_ST", 'D', 8, 0, 0},
              {"TXT_RCP", 'M', 10, 0, 0}};
  MemoryFileSystem fs;
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs.Open("/t.dbf", OpenMode::kCreate, &file).ok());
  // With no records the end mark directly follows the header, making a file of 161 + 1 = 162
  // bytes.
  ASSERT_TRUE(file->Write(0, EncodeDbfHeader(h) + "\x1A").ok());

  DbfHeader got;
  Status s = ReadDbfHeader(file.get(), "/t.dbf", &got);
  ASSERT_TRUE(s.ok()) << s.ToString();
  EXPECT_EQ(got.version, 0x83);
  EXPECT_TRUE(got.has_memo());
  EXPECT_FALSE(got.is_dbase2());
  EXPECT_EQ(got.update_year, 124);
  EXPECT_EQ(got.update_month, 2);
  EXPECT_EQ(got.update_day, 29);
  EXPECT_EQ(got.record_count, 0u);
  EXPECT_EQ(got.header_length, 32 * 4 + 33);
  EXPECT_EQ(got.record_length, 1 + 50 + 5 + 8 + 10);
  // Stops the test on a wrong count, since the loop below indexes four fields.
  ASSERT_EQ(got.fields.size(), 4u);
  // Running sums that start after the deletion flag: 1, 1 + 50 = 51, 51 + 5 = 56, 56 + 8 = 64.
  const uint16_t offsets[] = {1, 51, 56, 64};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got.fields[i].name, h.fields[i].name);
    EXPECT_EQ(got.fields[i].type, h.fields[i].type);
    EXPECT_EQ(got.fields[i].length, h.fields[i].length);
    EXPECT_EQ(got.fields[i].decimals, h.fields[i].decimals);
    EXPECT_EQ(got.fields[i].offset, offsets[i]);
  }
}

TEST(DbfFormatTest, HeaderPrefixFollowsTheLayout) {
  DbfHeader h;
  h.update_year = 103;
  h.update_month = 5;
  h.update_day = 17;
  // Four different bytes, so that a wrong byte order shows.
  h.record_count = 0x01020304;
  EXPECT_EQ(EncodeHeaderPrefix(h), std::string("\x03\x67\x05\x11\x04\x03\x02\x01", 8));
  h.version = 0x02;
  h.record_count = 0x0102;
  // Here the count comes before the date, which runs month, day, year, and the year 103 is stored
  // as its last two digits, 3.
  EXPECT_EQ(EncodeHeaderPrefix(h), std::string("\x02\x02\x01\x05\x11\x03", 6));
}

TEST(DbfFormatTest, BufferSizeAndMemberKinds) {
  const std::vector<FieldDescriptor> fields = {
      {"C", 'C', 7, 0, 0}, {"D", 'D', 8, 0, 0}, {"R", 'N', 5, 1, 0}, {"I", 'N', 5, 0, 0},
      {"F", 'F', 9, 2, 0}, {"L", 'L', 1, 0, 0}, {"M", 'M', 10, 0, 0}};
  EXPECT_EQ(BufferSizeFor(fields), 1u + 8 + 11 + 6 + 4 + 6 + 1 + 4);
  DynamicRecord record(fields);
  EXPECT_EQ(record.size(), BufferSizeFor(fields));
  const std::vector<MemberRef> members = record.Members();
  ASSERT_EQ(members.size(), fields.size());
  for (size_t i = 0; i < fields.size(); ++i) {
    SCOPED_TRACE(fields[i].name);
    EXPECT_TRUE(MemberFits(fields[i], members[i]));
    // Each member is also tried against the next field, the last wrapping round to the first. This
    // relies on the order of the list: neighbours must call for different kinds, so the two real
    // fields R and F must not be adjacent.
    EXPECT_FALSE(MemberFits(fields[(i + 1) % fields.size()], members[i]));
  }
  // A text of another width does not fit a C field, whatever the total size says.
  Text<8> wider;
  EXPECT_FALSE(MemberFits(fields[0], Member(wider)));
}

}  // namespace
}  // namespace diduv
