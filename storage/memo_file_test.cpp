// Tests of the DBT codec on real files: the empty file, where new memos go, walking a memo,
// undoing failed appends, and the conversions between memo bytes and lines or texts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "storage/memo_internal.h"
#include "testing/fault_file_system.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

// Takes the bytes of the whole file, so the tests check what the header on disk says and not what
// an open MemoFile remembers.
uint32_t NextFree(const std::string& bytes) { return DecodeMemoHeader(bytes).next_free; }
uint32_t GivenUp(const std::string& bytes) { return DecodeMemoHeader(bytes).given_up; }

class MemoFileTest : public ::testing::Test {
 protected:
  // Create leaves the 513-byte empty file and Open keeps it open in memo_. Some tests then rewrite
  // the file with WriteBytes while memo_ stays open, so the first append has to notice what was
  // changed behind it.
  void SetUp() override {
    dir_ = testing::MakeTempDir("memo_file_test_");
    path_ = dir_ + "TEST.DBT";
    ASSERT_TRUE(MemoFile::Create(fs_, path_).ok());
    ASSERT_TRUE(MemoFile::Open(fs_, path_, &memo_).ok());
  }

  // Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
  // failed append therefore lets the test run on.
  uint32_t Append(std::string_view body, uint32_t given_up = 0) {
    uint32_t block = 0;
    Status s = memo_->AppendMemo(body, given_up, true, &block);
    EXPECT_TRUE(s.ok()) << s.ToString();
    return block;
  }

  // Walk hands over the memo piece by piece, and the result of Feed goes back to it, so the
  // splitter can end the walk. Finish must come last: it delivers a final line that has no line
  // end. Lines come back cut to 255 bytes, and at most 1024 of them.
  std::vector<std::string> Lines(uint32_t block) {
    std::vector<std::string> lines;
    MemoLineSplitter splitter(&lines, 1024, 255);
    EXPECT_TRUE(memo_->Walk(block, [&](std::string_view b) { return splitter.Feed(b); }).ok());
    splitter.Finish();
    return lines;
  }

  FileSystem* fs_ = DefaultFileSystem();
  std::string dir_;
  std::string path_;
  std::unique_ptr<MemoFile> memo_;
};

TEST_F(MemoFileTest, EmptyFileIsHeaderAndOneEndMark) {
  const std::string bytes = testing::ReadBytes(path_);
  ASSERT_EQ(bytes.size(), 513u);
  // Block 1 counts as free although the end mark already lies in its first byte.
  EXPECT_EQ(NextFree(bytes), 1u);
  EXPECT_EQ(GivenUp(bytes), 0u);
  // The next free number takes bytes 0 to 3; the rest of the 512-byte header starts out as zeros.
  EXPECT_EQ(bytes.substr(4, 508), std::string(508, '\0'));
  EXPECT_EQ(bytes[512], '\x1A');
}

TEST_F(MemoFileTest, FirstMemoOverwritesTheEndMarkOfTheEmptyFile) {
  EXPECT_EQ(Append("ab\r\n"), 1u);
  const std::string bytes = testing::ReadBytes(path_);
  // Four text bytes and one end mark. Had the old mark been kept, the file would be a byte longer.
  EXPECT_EQ(bytes.size(), 512u + 5u);
  EXPECT_EQ(bytes.substr(512), "ab\r\n\x1A");
  EXPECT_EQ(NextFree(bytes), 2u);
}

TEST_F(MemoFileTest, MemoOfOneFullBlockPutsItsEndMarkIntoTheNextBlock) {
  // 510 text bytes and CR LF fill block 1 exactly; the 0x1A starts block 2.
  const std::string line(510, 'x');
  EXPECT_EQ(Append(line + "\r\n"), 1u);
  std::string bytes = testing::ReadBytes(path_);
  ASSERT_EQ(bytes.size(), 1025u);
  EXPECT_EQ(bytes[1024], '\x1A');
  // The lone end mark uses up block 2, so the free block is 3 and not 2.
  EXPECT_EQ(NextFree(bytes), 3u);
  // The splitter cuts the 510 stored bytes to 255; the file itself holds the full line.
  EXPECT_EQ(Lines(1), std::vector<std::string>{std::string(255, 'x')});

  // The next memo starts at block 3, after zero padding.
  EXPECT_EQ(Append("next\r\n"), 3u);
  bytes = testing::ReadBytes(path_);
  // Block 3 starts at 3 * 512 = 1536, so the 511 bytes after the end mark at offset 1024 are
  // filled with zeros.
  EXPECT_EQ(bytes.substr(1025, 1536 - 1025), std::string(1536 - 1025, '\0'));
  EXPECT_EQ(bytes.substr(1536), "next\r\n\x1A");
  EXPECT_EQ(NextFree(bytes), 4u);
}

TEST_F(MemoFileTest, GivenUpBlocksAddUpAndOtherHeaderBytesAreKept) {
  std::string bytes = testing::ReadBytes(path_);
  bytes[8] = 'K';  // something another writer keeps in the reserved bytes
  testing::WriteBytes(path_, bytes);
  Append("a\r\n", 2);
  Append("b\r\n", 3);
  bytes = testing::ReadBytes(path_);
  // Each append adds its count to the one in the header: 0 + 2 + 3.
  EXPECT_EQ(GivenUp(bytes), 5u);
  EXPECT_EQ(bytes[8], 'K');
}

// The header's number is taken when it fits the file size. A file of 1025 bytes reaches into block
// 2, as 1025 / 512 rounds up to 3, so a header that says 1 is overruled and the memo goes to block
// 3. A file of 513 bytes is the exception: its block 1 holds just the end mark and may be
// overwritten. In 2048 bytes there are 4 blocks, and a next free block of 9 is refused.
TEST(NewMemoBlockTest, WhereTheNextMemoGoes) {
  struct Case {
    const char* name;
    uint64_t size;
    uint32_t next_free;
    bool ok;
    uint32_t block;
  } cases[] = {
      {"empty file with its end mark", 513, 1, true, 1},
      {"header only", 512, 1, true, 1},
      {"end mark starts the free block", 1025, 3, true, 3},
      {"file ends on a block boundary", 1024, 2, true, 2},
      {"next free one block past the end", 1024, 3, true, 3},
      {"header behind the end of the file", 1025, 1, true, 3},
      {"header far past the end", 2048, 9, false, 0},
      {"next free block zero", 1025, 0, false, 0},
      {"shorter than its header", 100, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    uint32_t block = 0;
    Status s = NewMemoBlock(c.size, c.next_free, &block);
    EXPECT_EQ(s.ok(), c.ok) << s.ToString();
    if (c.ok) {
      // The block is compared for accepted cases alone; the 0 in the refused rows is not checked.
      EXPECT_EQ(block, c.block);
    } else {
      EXPECT_EQ(s.code(), 1003);
    }
  }
}

TEST_F(MemoFileTest, AppendToADamagedHeaderChangesNothing) {
  std::string bytes = testing::ReadBytes(path_);
  // The number is stored lowest byte first, so changing byte 0 alone turns 1 into 50.
  bytes[0] = 50;  // next free block 50 of a one-block file
  testing::WriteBytes(path_, bytes);
  uint32_t block = 0;
  Status s = memo_->AppendMemo("x\r\n", 0, true, &block);
  EXPECT_EQ(s.code(), 1003);
  EXPECT_EQ(testing::ReadBytes(path_), bytes);
}

TEST_F(MemoFileTest, CheckBlockRefusesBlocksOutsideTheFile) {
  Append("a\r\n");  // block 1; the file has 2 blocks
  EXPECT_TRUE(memo_->CheckBlock(1).ok());
  // In turn the header block, a negative number, the first block past the end, and a number too
  // large for 32 bits.
  for (int64_t block : {int64_t{0}, int64_t{-3}, int64_t{2}, int64_t{1} << 40}) {
    SCOPED_TRACE(block);
    EXPECT_EQ(memo_->CheckBlock(block).code(), 1003);
  }
}

TEST_F(MemoFileTest, MemoWithoutEndMarkEndsAtTheEndOfTheFile) {
  std::string bytes = testing::ReadBytes(path_);
  // Cuts off the end mark and leaves the bare header.
  bytes.resize(512);
  bytes += std::string(600, 'y') + "\r\nlast";  // spans two blocks, no 0x1A
  testing::WriteBytes(path_, bytes);
  uint32_t blocks = 0;
  EXPECT_TRUE(memo_->BlockSpan(1, &blocks).ok());
  // 600 + 2 + 4 = 606 bytes with no end mark to count, which rounds up to two blocks.
  EXPECT_EQ(blocks, 2u);
  EXPECT_EQ(Lines(1), (std::vector<std::string>{std::string(255, 'y'), "last"}));
}

// A memo of many blocks is read in several reads; lines straddling them come out whole, and
// memos appended one after another (the file's size and header followed without asking the
// file again) each read back as written.
TEST_F(MemoFileTest, LongMemosAppendedInTurnReadBack) {
  std::vector<std::string> lines;
  // The changing tail of 0 to 36 letters makes the lines differ in length, so their ends fall at
  // shifting offsets within the blocks. No line reaches 255 bytes and 900 is below 1024, so the
  // splitter drops nothing.
  for (int i = 0; i < 900; ++i)
    lines.push_back("line " + std::to_string(i) + std::string(i % 37, 'h'));
  const std::string body = MemoBodyOfLines(lines);
  ASSERT_GT(body.size(), 3 * 16 * 512u);
  std::vector<uint32_t> blocks;
  for (int i = 0; i < 3; ++i) blocks.push_back(Append(i == 1 ? "short\r\n" : body));
  EXPECT_EQ(blocks[0], 1u);
  // The 1 is the end mark, the 511 rounds up. The body has 24940 bytes, so the span is 49 and the
  // three memos start at blocks 1, 50 and 51.
  const uint32_t span = static_cast<uint32_t>((body.size() + 1 + 511) / 512);
  EXPECT_EQ(blocks[1], 1 + span);
  EXPECT_EQ(blocks[2], 2 + span);
  for (uint32_t block : {blocks[0], blocks[2]}) {
    EXPECT_EQ(Lines(block), lines);
    uint32_t n = 0;
    EXPECT_TRUE(memo_->BlockSpan(block, &n).ok());
    EXPECT_EQ(n, span);
  }
  EXPECT_EQ(Lines(blocks[1]), std::vector<std::string>{"short"});
  // The last memo ends in block 51 + 49 - 1 = 99; block 100 is the first one refused.
  EXPECT_TRUE(memo_->CheckBlock(blocks[2] + span - 1).ok());
  EXPECT_EQ(memo_->CheckBlock(blocks[2] + span).code(), 1003);
  const std::string bytes = testing::ReadBytes(path_);
  EXPECT_EQ(NextFree(bytes), blocks[2] + span);
  // The file stops right after the last end mark. Padding up to the block boundary is written when
  // a later memo needs it.
  EXPECT_EQ(bytes.size(), uint64_t{blocks[2]} * 512 + body.size() + 1);
}

TEST_F(MemoFileTest, CopyIsBoundedByTheLimit) {
  const uint32_t block = Append(std::string(2000, 'z') + "\r\n");
  const std::string target_path = dir_ + "COPY.DBT";
  ASSERT_TRUE(MemoFile::Create(fs_, target_path).ok());
  std::unique_ptr<MemoFile> target;
  ASSERT_TRUE(MemoFile::Open(fs_, target_path, &target).ok());
  const std::string before = testing::ReadBytes(target_path);
  uint32_t copied = 0;
  // The memo has 2002 bytes, over the limit of 1000. The copy must fail without leaving a part of
  // it in the target.
  EXPECT_EQ(target->CopyMemoFrom(*memo_, block, 1000, false, &copied).code(), 1003);
  EXPECT_EQ(testing::ReadBytes(target_path), before);
  ASSERT_TRUE(target->CopyMemoFrom(*memo_, block, 1 << 20, false, &copied).ok());
  EXPECT_EQ(copied, 1u);
  EXPECT_EQ(testing::ReadBytes(target_path).substr(512), std::string(2000, 'z') + "\r\n\x1A");
}

// Every write of an append that fails leaves the file as it was before the append.
TEST(MemoFileFaultTest, FailedAppendLeavesTheFileAsItWas) {
  // Each round starts with a fresh file and fails a later write, until n is larger than the number
  // of writes an append makes.
  for (int n = 1;; ++n) {
    SCOPED_TRACE(n);
    FaultFileSystem fs;
    ASSERT_TRUE(MemoFile::Create(&fs, "/m/A.DBT").ok());
    std::unique_ptr<MemoFile> memo;
    ASSERT_TRUE(MemoFile::Open(&fs, "/m/A.DBT", &memo).ok());
    uint32_t block = 0;
    ASSERT_TRUE(memo->AppendMemo("first\r\n", 0, true, &block).ok());
    const std::string before = fs.memory()->Contents("/m/A.DBT");
    fs.FailWrite(n);
    Status s = memo->AppendMemo(std::string(700, 'q') + "\r\n", 1, true, &block);
    if (!fs.fault_fired()) {
      EXPECT_TRUE(s.ok());
      // Proves that the loop did fail at least two writes, so the test cannot pass without testing
      // anything.
      EXPECT_GT(n, 2);
      break;
    }
    EXPECT_FALSE(s.ok());
    EXPECT_EQ(fs.memory()->Contents("/m/A.DBT"), before);
    // The next append goes where the file, not the failed one, says.
    fs.ClearFaults();
    ASSERT_TRUE(memo->AppendMemo("second\r\n", 0, true, &block).ok());
    // The failed memo of 703 bytes would have filled blocks 2 and 3. A next free block of 4
    // remembered from it would put this memo in the wrong place.
    EXPECT_EQ(block, 2u);
    const std::string after = fs.memory()->Contents("/m/A.DBT");
    // The header fields are left out because the new append rightly changes them; all other old
    // bytes must be the same.
    EXPECT_EQ(after.substr(kMemoHeaderFieldsSize, before.size() - kMemoHeaderFieldsSize),
              before.substr(kMemoHeaderFieldsSize));
    EXPECT_EQ(after.substr(1024), "second\r\n\x1A");
    EXPECT_EQ(NextFree(after), 3u);
  }
}

TEST(MemoFileFaultTest, FailedSyncUndoesTheAppend) {
  FaultFileSystem fs;
  ASSERT_TRUE(MemoFile::Create(&fs, "/m/A.DBT").ok());
  std::unique_ptr<MemoFile> memo;
  ASSERT_TRUE(MemoFile::Open(&fs, "/m/A.DBT", &memo).ok());
  const std::string before = fs.memory()->Contents("/m/A.DBT");
  fs.FailSync(1);
  uint32_t block = 0;
  EXPECT_FALSE(memo->AppendMemo("x\r\n", 0, true, &block).ok());
  // The memo overwrote the end mark of the empty file, so undoing it means putting the 0x1A back
  // as well as cutting the file to its old length.
  EXPECT_EQ(fs.memory()->Contents("/m/A.DBT"), before);
}

// A CR ends a line with or without LF, while 0x8D does so only when LF follows. The splitter must
// therefore remember a CR or 0x8D until it sees the next byte, and Finish settles one that is
// still waiting at the end.
TEST(MemoLineSplitterTest, LinesOfMemoBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"lines each ended by CR LF", "one\r\ntwo\r\n", {"one", "two"}},
      {"no text", "", {}},
      {"one empty line", "\r\n", {""}},
      {"last line without line end is kept", "one\r\ntwo", {"one", "two"}},
      {"soft return ends a line", "wrapped \x8D\nrest\r\n", {"wrapped ", "rest"}},
      {"0x8D without LF is a letter", "Cos\x8D\r\n", {"Cos\x8D"}},
      {"CR without LF", "a\rb\r", {"a", "b"}},
      {"byte after CR kept when not LF", "a\rxb\r\n", {"a", "xb"}},
      {"long line cut to 255", std::string(300, 'w') + "\r\nz\r\n", {std::string(255, 'w'), "z"}},
      {"0x8D at the very end is a letter", "ab\x8D", {"ab\x8D"}},
      {"soft return then CR", "a\x8D\rb", {"a\x8D", "b"}},
  };
  const std::string old_line(40, 'o');
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fed whole, and byte by byte: a line end may straddle two reads.
    for (size_t piece : {c.bytes.size() + 1, size_t{1}}) {
      std::vector<std::string> lines;
      MemoLineSplitter splitter(&lines, 1024, 255);
      for (size_t i = 0; i < c.bytes.size(); i += piece) {
        splitter.Feed(std::string_view(c.bytes).substr(i, piece));
      }
      splitter.Finish();
      EXPECT_EQ(lines, c.lines) << "pieces of " << piece;
    }
    // Read over the lines of a longer text, and of a shorter one with spare strings to take:
    // nothing of the older text is left, the strings not needed go to the spares.
    for (size_t held : {size_t{3}, size_t{0}}) {
      std::vector<std::string> lines(held, old_line);
      std::vector<std::string> spare(2, old_line);
      MemoLineSplitter splitter(&lines, 1024, 255, &spare);
      splitter.Feed(c.bytes);
      splitter.Finish();
      EXPECT_EQ(lines, c.lines) << held << " lines held";
      // No string is lost: 3 held and 2 spare make 5, so a text of two lines leaves 3 spares. With
      // none held, both lines come from the 2 spares.
      EXPECT_EQ(lines.size() + spare.size(), std::max(held + 2, c.lines.size()))
          << held << " lines held";
    }
  }
}

TEST(MemoLineSplitterTest, LinesAfterTheLimitAreDroppedAndReadingStops) {
  std::string bytes;
  for (int i = 0; i < 1030; ++i) bytes += std::to_string(i) + "\r\n";
  std::vector<std::string> lines;
  MemoLineSplitter splitter(&lines, 1024, 255);
  // False tells the caller to stop reading.
  EXPECT_FALSE(splitter.Feed(bytes));
  splitter.Finish();
  ASSERT_EQ(lines.size(), 1024u);
  // Numbering starts at 0, so the 1024th line is 1023; Finish has added nothing after it.
  EXPECT_EQ(lines.back(), "1023");
}

// Soft returns vanish, hard line ends stay. The limit counts bytes of the result, and a width of 0
// means no breaking. With width 8, "aaa bbb " is exactly 8 bytes and the break follows its blank.
// A line of exactly the width gets no extra break, so the builder may break only once another text
// byte follows.
TEST(MemoTextBuilderTest, TextOfMemoBytes) {
  struct Case {
    const char* name;
    std::string bytes;
    size_t limit;
    int width;
    std::string text;
  } cases[] = {
      {"lines get CR LF", "one\r\ntwo\r\n", 100, 0, "one\r\ntwo\r\n"},
      {"soft returns join", "aaa \x8D\nbbb\r\n", 100, 0, "aaa bbb\r\n"},
      {"limit stops copying", "abcdef\r\n", 4, 0, "abcd"},
      {"limit zero", "abc\r\n", 0, 0, ""},
      {"width breaks after the last blank", "aaa bbb ccc\r\n", 100, 8, "aaa bbb \r\nccc\r\n"},
      {"width breaks a line without blanks", "abcdefghij\r\n", 100, 4, "abcd\r\nefgh\r\nij\r\n"},
      {"line of exactly width is not broken", "abcd\r\nx\r\n", 100, 4, "abcd\r\nx\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string text;
    MemoTextBuilder builder(&text, c.limit, c.width);
    builder.Feed(c.bytes);
    builder.Finish();
    EXPECT_EQ(text, c.text);
  }
}

TEST(MemoBodyTest, BodiesOfTexts) {
  const std::string hundred(100, 'h');
  // A break made for the width is stored as 0x8D LF, and the blank before it stays, so joining the
  // lines later gives the words back unchanged. An end mark inside the text is dropped because it
  // would end the memo early. Its literal is split in two, since the compiler would otherwise read
  // the b as another hex digit of the escape.
  struct Case {
    const char* name;
    std::string text;
    int width;
    std::string body;
  } cases[] = {
      {"line without blanks broken at the width", hundred, 80,
       std::string(80, 'h') + "\x8D\n" + std::string(20, 'h') + "\r\n"},
      {"broken after the last blank within the width", "aaaa bbbb cccc", 10,
       "aaaa bbbb \x8D\ncccc\r\n"},
      {"CR LF, CR and LF end lines", "a\r\nb\rc\nd", 0, "a\r\nb\r\nc\r\nd\r\n"},
      {"empty lines are kept, no line after the last end", "a\r\n\r\n", 80, "a\r\n\r\n"},
      {"end mark left out",
       "a\x1A"
       "b",
       0, "ab\r\n"},
      {"width zero never breaks", hundred, 0, hundred + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(MemoBodyOfText(c.text, c.width), c.body);
  }
  // Each element gets its own CR LF, an empty one too.
  EXPECT_EQ(MemoBodyOfLines({"x", "", "y\x1A"}), "x\r\n\r\ny\r\n");
}

// What WriteMemoText stores, ReadMemoText gives back (with a line end after the last line).
TEST(MemoBodyTest, SoftWrappedTextReadsBackWhole) {
  const std::string text =
      "The wort was boiled for ninety minutes with a handful of hops added at "
      "the start and more at the end\r\nSecond line";
  std::string read;
  MemoTextBuilder builder(&read, 16254, 0);
  // Width 30 forces soft returns into the first line, and the builder, with width 0, has to take
  // out every one of them and keep the real CR LF.
  builder.Feed(MemoBodyOfText(text, 30));
  builder.Finish();
  EXPECT_EQ(read, text + "\r\n");
}

}  // namespace
}  // namespace diduv
