// Writes gathered while CommitOnWrite and IndexCommit are off (gathered_file.h): the GatheredFile
// itself, and the brew table of the fault tests driven through each flush trigger (the bound, a
// read of a gathered record, a commit, closing) with the power cut at every write of the
// operation and, separately, every write failing once, from then on, or the disk filling up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "storage/fault_test_util.h"
#include "storage/gathered_file.h"

namespace diduv::testing {
namespace {

// --- GatheredFile on its own ---

bool gathering_on = true;
// GatheredFile takes a plain function pointer, so the switch is a global that a test can flip
// between two writes.
bool Gathering() { return gathering_on; }

// The small bound of 1000 bytes and the header of 10 let a few short writes reach the bound and
// the boundary.
class GatheredFileTest : public ::testing::Test {
 protected:
  // The switch is set again for each test because one of them leaves it off.
  GatheredFileTest() {
    gathering_on = true;
    std::unique_ptr<File> file;
    EXPECT_TRUE(fault_.Open("/g/F", OpenMode::kCreate, &file).ok());
    file_ = std::make_unique<GatheredFile>(std::move(file), &fault_, "/g/F", "/g/", &Gathering,
                                           /*bound=*/1000);
    file_->set_header_bytes(10);
  }
  // This looks at the file system's own contents, past file_, so gathered bytes do not show and
  // nothing is flushed by looking.
  std::string OnDisk() { return fault_.memory()->Contents("/g/F"); }
  // This goes through file_ and may therefore flush. The string is cut to the bytes delivered, so
  // a short read shows up as a shorter result.
  std::string ReadAll() {
    uint64_t size = 0;
    EXPECT_TRUE(file_->Size(&size).ok());
    std::string bytes(size, '?');
    size_t got = 0;
    EXPECT_TRUE(file_->Read(0, bytes.size(), bytes.data(), &got).ok());
    bytes.resize(got);
    return bytes;
  }

  // file_ holds a pointer to fault_, so it is declared after it and destroyed before it.
  FaultFileSystem fault_;
  std::unique_ptr<GatheredFile> file_;
};

// "abc" at 10 and "def" at 13 touch and become one extent, in which the X at 11 replaces the b:
// "aXcdef". The header also touches it at 10 but stays apart, hence two writes.
TEST_F(GatheredFileTest, WritesStayInMemoryUntilTheFlush) {
  ASSERT_TRUE(file_->Write(0, "HEADER0000").ok());
  ASSERT_TRUE(file_->Write(10, "abc").ok());
  ASSERT_TRUE(file_->Write(13, "def").ok());
  ASSERT_TRUE(file_->Write(11, "X").ok());  // over what is gathered
  EXPECT_EQ(OnDisk(), "");
  EXPECT_EQ(fault_.writes(), 0);
  uint64_t size = 0;
  ASSERT_TRUE(file_->Size(&size).ok());
  EXPECT_EQ(size, 16u);
  ASSERT_TRUE(file_->Sync().ok());
  EXPECT_EQ(OnDisk(), "HEADER0000aXcdef");
  EXPECT_EQ(fault_.writes(), 2) << "the body in one write, the header in another";
  EXPECT_FALSE(file_->has_gathered());
}

// The single write of 14 bytes is split at 10 into a header extent and a body extent. The body
// goes first, so its failure ends the flush before the header is tried.
TEST_F(GatheredFileTest, TheHeaderIsWrittenLastAndAFailedWriteStaysGathered) {
  ASSERT_TRUE(file_->Write(0, "HEADER0000body").ok());
  fault_.FailWrite(1);  // the body's write
  EXPECT_FALSE(file_->Flush().ok());
  EXPECT_EQ(OnDisk(), "") << "no header before its body";
  EXPECT_TRUE(file_->has_gathered());
  fault_.ClearFaults();
  ASSERT_TRUE(file_->Flush().ok());
  EXPECT_EQ(OnDisk(), "HEADER0000body");
}

TEST_F(GatheredFileTest, AReadInsideOneExtentIsServedFromItAnyOtherFlushesFirst) {
  ASSERT_TRUE(file_->Write(0, "HEADER0000").ok());
  ASSERT_TRUE(file_->Sync().ok());
  ASSERT_TRUE(file_->Write(20, "far").ok());
  char buf[4] = {};
  size_t got = 0;
  ASSERT_TRUE(file_->Read(0, 4, buf, &got).ok());
  EXPECT_TRUE(file_->has_gathered()) << "a read that touches nothing gathered leaves it";
  // The whole extent and its last byte come from memory; one byte past its end, or before its
  // start, touches what the file lacks, so the extent is written first.
  ASSERT_TRUE(file_->Read(20, 3, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), "far");
  ASSERT_TRUE(file_->Read(22, 1, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), "r");
  EXPECT_TRUE(file_->has_gathered());
  EXPECT_EQ(OnDisk().size(), 10u);
  ASSERT_TRUE(file_->Read(21, 3, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), "ar");
  EXPECT_FALSE(file_->has_gathered());
  EXPECT_EQ(OnDisk().size(), 23u);
  ASSERT_TRUE(file_->Write(20, "FAR").ok());
  ASSERT_TRUE(file_->Read(19, 2, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), std::string("\0F", 2));
  EXPECT_FALSE(file_->has_gathered());
}

// The writes adjoin and form one extent. With eight gathered, the ninth would make 800 + 64 + 100
// + 64 = 1028, over 1000, so the eight are flushed first; with seven the sum is 928 and they stay.
TEST_F(GatheredFileTest, TheBoundFlushesWhatIsGathered) {
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(file_->Write(10 + 100 * static_cast<uint64_t>(i), std::string(100, 'a' + i)).ok());
  }
  EXPECT_GT(file_->flushes(), 0u);
  EXPECT_GT(OnDisk().size(), 0u);
  ASSERT_TRUE(file_->Sync().ok());
  const std::string disk = OnDisk();
  ASSERT_EQ(disk.size(), 2010u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(disk[10 + 100 * static_cast<size_t>(i)], 'a' + i);
}

// Ten single bytes from 100 to 2800 lie 299 bytes apart, well within kMaxGap, and inside the file.
// At 65 bytes each with overhead they make 650, so the bound does not flush them early.
TEST_F(GatheredFileTest, ExtentsCloseTogetherAreWrittenAsOneSpan) {
  ASSERT_TRUE(file_->Write(0, "HEADER0000" + std::string(5000, '.')).ok());
  ASSERT_TRUE(file_->Sync().ok());
  const int writes = fault_.writes();
  for (uint64_t at = 100; at < 3000; at += 300) ASSERT_TRUE(file_->Write(at, "*").ok());
  ASSERT_TRUE(file_->Flush().ok());
  EXPECT_EQ(fault_.writes(), writes + 1);
  std::string want = "HEADER0000" + std::string(5000, '.');
  for (uint64_t at = 100; at < 3000; at += 300) want[at] = '*';
  EXPECT_EQ(OnDisk(), want);
}

// The 300 bytes at 10 all lie past the end of the file and exceed the 100 free. The two header
// bytes lie inside the file and add nothing to the growth.
TEST_F(GatheredFileTest, AFullDiskWritesNothingOfTheFlush) {
  ASSERT_TRUE(file_->Write(0, "HEADER0000").ok());
  ASSERT_TRUE(file_->Sync().ok());
  ASSERT_TRUE(file_->Write(10, std::string(300, 'x')).ok());
  ASSERT_TRUE(file_->Write(2, "ad").ok());
  fault_.SetDiskSpace(100);
  Status s = file_->Flush();
  EXPECT_TRUE(s.IsDiskFull()) << s.message();
  EXPECT_EQ(OnDisk(), "HEADER0000");
  EXPECT_EQ(fault_.writes(), 1) << "only the header's first write";
}

// The body extent from 10 to 18 is cut to its first 4 bytes and flushed before the truncation.
// With gathering off, the next write reaches the disk without a Sync.
TEST_F(GatheredFileTest, TruncateDropsWhatLiesBeyondAndGatheringOffWritesAtOnce) {
  ASSERT_TRUE(file_->Write(0, "HEADER0000abcdefgh").ok());
  ASSERT_TRUE(file_->Truncate(14).ok());
  EXPECT_EQ(OnDisk(), "HEADER0000abcd");
  gathering_on = false;
  ASSERT_TRUE(file_->Write(14, "Z").ok());
  EXPECT_EQ(OnDisk(), "HEADER0000abcdZ");
  EXPECT_EQ(ReadAll(), "HEADER0000abcdZ");
}

// The read at 20 continues the one at 10 and fetches 20 to 84, which also covers those at 30 and
// 40. After the write, the read at 40 does not start at 50, where the last one ended, so it goes
// through a flush to the file.
TEST_F(GatheredFileTest, ReadsInFileOrderAreServedFromTheReadAhead) {
  ASSERT_TRUE(file_->Write(0, "HEADER0000" + std::string(100, 'r')).ok());
  ASSERT_TRUE(file_->Sync().ok());
  file_->set_read_ahead(64);
  char buf[10];
  size_t got = 0;
  ASSERT_TRUE(file_->Read(10, 10, buf, &got).ok());
  const int reads = fault_.reads();
  ASSERT_TRUE(file_->Read(20, 10, buf, &got).ok());  // the next one of the same size: read ahead
  ASSERT_TRUE(file_->Read(30, 10, buf, &got).ok());
  ASSERT_TRUE(file_->Read(40, 10, buf, &got).ok());
  EXPECT_EQ(fault_.reads(), reads + 1);
  ASSERT_TRUE(file_->Write(45, "W").ok());  // any write drops what was read ahead
  ASSERT_TRUE(file_->Read(40, 10, buf, &got).ok());
  EXPECT_EQ(std::string(buf, got), "rrrrrWrrrr");
  ASSERT_TRUE(file_->Read(15, 10, buf, &got).ok());  // elsewhere: the file itself
  EXPECT_EQ(got, 10u);
}

// The kept blocks against a plain model of the file: random writes (gathered or written
// through, past the end with a gap too), truncations, flushes and reads (kept or not, in file
// order or anywhere, across blocks and past the end); every read gives the model's bytes, and
// once the file has grown past the limit the blocks are gone and the reads still right.
TEST_F(GatheredFileTest, KeptBlocksReadWhatTheFileHoldsWithTheGatheredBytes) {
  constexpr uint64_t kLimit = 5 * GatheredFile::kCacheBlock;
  file_->set_block_cache(kLimit);
  file_->set_read_ahead(1000);  // runs of reads in file order come from it, beside the blocks
  std::string model;
  std::mt19937 rng(2024);
  auto random_bytes = [&](size_t n) {
    std::string bytes(n, '\0');
    for (char& c : bytes) c = static_cast<char>('a' + rng() % 26);
    return bytes;
  };
  int reads_from_memory = 0;
  uint64_t last_end = 0;
  size_t last_n = 1;
  auto read_and_compare = [&](uint64_t span) {
    // Now and then the next one in file order; mostly anywhere; now and then a long read.
    const bool next = rng() % 3 == 0;
    const uint64_t at = next ? last_end : rng() % span;
    const size_t n =
        next ? last_n : 1 + rng() % (rng() % 5 == 0 ? GatheredFile::kCacheBlock - 1 : 300);
    last_end = at + n;
    last_n = n;
    std::string got(n, '?');
    size_t read = 0;
    const int before = fault_.reads();
    // A read in file order as Read, others mostly as ReadKept.
    const Status s = next || rng() % 4 == 0 ? file_->Read(at, n, got.data(), &read)
                                            : file_->ReadKept(at, n, got.data(), &read);
    ASSERT_TRUE(s.ok());
    got.resize(read);
    const std::string want = at < model.size() ? model.substr(at, n) : "";
    ASSERT_EQ(got, want) << "at " << at << ", " << n << " bytes of " << model.size();
    if (fault_.reads() == before) ++reads_from_memory;
  };
  for (int step = 0; step < 4000; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const unsigned op = rng() % 100;
    const uint64_t span = std::max<uint64_t>(model.size(), 1) + 200;
    if (op < 40) {
      gathering_on = rng() % 4 != 0;
      // Mostly small writes (records), now and then a long one (a memo) or one past the end.
      const uint64_t at = rng() % 10 == 0 ? model.size() + rng() % 3000 : rng() % span;
      const std::string bytes = random_bytes(rng() % 8 == 0 ? 1 + rng() % 70000 : 1 + rng() % 200);
      ASSERT_TRUE(file_->Write(at, bytes).ok());
      if (model.size() < at + bytes.size()) model.resize(at + bytes.size(), '\0');
      model.replace(at, bytes.size(), bytes);
    } else if (op < 42) {
      const uint64_t size = rng() % span;
      ASSERT_TRUE(file_->Truncate(size).ok());
      model.resize(size, '\0');  // a longer size lengthens the file with zero bytes
    } else if (op < 45) {
      ASSERT_TRUE(file_->Flush().ok());
    } else {
      read_and_compare(span);
    }
  }
  EXPECT_GT(reads_from_memory, 500);
  EXPECT_GT(file_->cached_blocks(), 0u);
  // Past the limit: the blocks go, and every read is the file's again.
  const std::string tail = random_bytes(GatheredFile::kCacheBlock);
  ASSERT_TRUE(file_->Write(kLimit, tail).ok());
  model.resize(kLimit, '\0');
  model += tail;
  for (int i = 0; i < 300; ++i) read_and_compare(model.size() + 100);
  EXPECT_EQ(file_->cached_blocks(), 0u);
  gathering_on = true;
  ASSERT_TRUE(file_->Sync().ok());
  EXPECT_TRUE(OnDisk() == model);
}

// --- The flush triggers of the engine, with a power cut at every write ---

struct Trigger {
  // It appears in failure traces and, without its blanks, in the test names; the failing-write
  // test also compares it with "bound" to skip that trigger.
  const char* name;
  // Runs on the brew table opened as at start; sets *committed once its commit returned.
  std::function<void(FaultFileSystem& fs, bool* committed)> run;
};

// The number first + i goes into name, number and note, so a second batch must pass a first that
// continues the earlier one: 4 records from 4 are Gather4 to Gather7, numbered 1004 to 1007.
void AppendBrews(int count, int first, size_t note_length) {
  for (int i = 0; i < count; ++i) {
    ClearRecord();
    Name() = "Gather" + std::to_string(first + i);
    Number() = 1000 + first + i;
    Note() = WriteMemoText("Batch " + std::to_string(first + i) + "\r\n" +
                               std::string(note_length, static_cast<char>('a' + i % 26)),
                           80);
    Append();
  }
}

// This has to run before the appends, as the writes are gathered only while both are off.
void SwitchesOff() {
  SetCommitOnWrite(false);
  SetIndexCommit(false);
}

const std::vector<Trigger>& Triggers() {
  static const std::vector<Trigger> kTriggers = {
      {"commit",
       [](FaultFileSystem&, bool* committed) {
         SwitchesOff();
         AppendBrews(8, 0, 300);
         Commit();
         *committed = ErrorCode() == 0;
       }},
      {"closing",
       [](FaultFileSystem&, bool* committed) {
         SwitchesOff();
         AppendBrews(8, 0, 300);
         CloseAllAreas();
         *committed = ErrorCode() == 0;
       }},
      // More than the bound (2 MiB) of memo text: flushed on the way, committed at the end.
      {"bound",
       [](FaultFileSystem& fs, bool* committed) {
         SwitchesOff();
         const int writes = fs.writes();
         AppendBrews(700, 0, 7000);
         if (!fs.power_off()) {
           EXPECT_GT(fs.writes(), writes) << "the bound flushed nothing";
         }
         Commit();
         *committed = ErrorCode() == 0;
       }},
      // A record still gathered is read back (GO), from what is gathered; then the commit.
      {"read of a gathered record",
       [](FaultFileSystem& fs, bool* committed) {
         SwitchesOff();
         const int32_t count = RecCount();
         AppendBrews(3, 0, 300);
         const int writes = fs.writes();
         GO(count + 2);
         if (ErrorCode() == 0) {
           EXPECT_EQ(fs.writes(), writes) << "the read wrote what is gathered";
           EXPECT_EQ(TrimRight(Name()), "Gather1");
           EXPECT_EQ(Number(), 1001);
         }
         Commit();
         *committed = ErrorCode() == 0;
       }},
  };
  return kTriggers;
}

class GatheredPowerCutTest : public ::testing::TestWithParam<Trigger> {
 protected:
  // Errors are expected in the runs with faults, so the reporter ignores them; the previous one is
  // kept to be put back at the end.
  GatheredPowerCutTest() {
    before_reporter_ = SetErrorReporter([](const ErrorReport&) {});
    start_ = BuildStart();
  }
  ~GatheredPowerCutTest() override {
    InitEngine(nullptr);
    SetErrorReporter(before_reporter_);
  }

  // fired tells whether the cut took place, committed whether the trigger saw its commit succeed,
  // and rows what the table held afterwards.
  struct Outcome {
    bool fired = false;
    bool committed = false;
    Rows rows;
  };

  Outcome Run(const Trigger& trigger, int n) {
    Outcome out;
    const CutOutcome cut =
        RunWithPowerCut(start_, n, [&](FaultFileSystem& fs) { trigger.run(fs, &out.committed); });
    out.fired = cut.fired;
    out.rows = cut.rows;
    return out;
  }

  Files start_;
  ErrorReporter before_reporter_;
};

// One run without a cut gives the rows expected afterwards; then the cut moves one write further
// each time, until a run ends without reaching it. That last n is one more than the number of cut
// points.
TEST_P(GatheredPowerCutTest, ACutLosesOnlyWhatWasNotCommitted) {
  const Trigger& trigger = GetParam();
  const Rows before = Run({"nothing", [](FaultFileSystem&, bool*) {}}, 0).rows;
  const Outcome done = Run(trigger, 0);
  ASSERT_TRUE(done.committed);
  // If the trigger changed nothing, the comparison with either state below would prove nothing.
  ASSERT_NE(done.rows, before);
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(std::string(trigger.name) + ", cut at write " + std::to_string(n));
    const Outcome out = Run(trigger, n);
    if (!out.fired) break;
    // The batch has to be there whole or not at all; some of its records without the others fail
    // the test.
    EXPECT_TRUE(out.rows == before || out.rows == done.rows)
        << "before: " << Describe(before).substr(0, 200)
        << "\nfound:  " << Describe(out.rows).substr(0, 200);
    EXPECT_FALSE(out.committed) << "a commit returned, yet the cut came later";
    if (HasFailure()) break;
  }
  EXPECT_GT(n, 1) << "no write to cut";
  std::printf("[ gathered cut ] %s: %d cut points\n", trigger.name, n - 1);
}

INSTANTIATE_TEST_SUITE_P(EveryFlushTrigger, GatheredPowerCutTest, ::testing::ValuesIn(Triggers()),
                         [](const ::testing::TestParamInfo<Trigger>& info) {
                           // Test names may not hold blanks, so "read of a gathered record"
                           // becomes "readofagatheredrecord".
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             if (c != ' ') name += c;
                           }
                           return name;
                         });

// What was committed survives a cut in the writes that follow it: appends, a commit, more
// appends, then closing, with the power cut at every write after the commit.
TEST(GatheredCommit, ACommittedRecordSurvivesLaterCuts) {
  ErrorReporter before_reporter = SetErrorReporter([](const ErrorReport&) {});
  const Files start = BuildStart();
  // Each call starts from the same files and returns whether the cut fired, which ends the loop
  // below.
  auto run = [&](int n, Rows* rows) {
    FaultFileSystem fs;
    for (const auto& [path, bytes] : start) fs.memory()->SetContents(path, bytes);
    InitEngine(&fs);
    EXPECT_TRUE(OpenAsAtStart());
    SwitchesOff();
    AppendBrews(4, 0, 200);
    Commit();
    EXPECT_EQ(ErrorCode(), 0);
    // The cut is set only after the first commit has succeeded, so those four records must be
    // found whatever n is.
    if (n > 0) fs.CutPower(n);
    AppendBrews(4, 4, 200);
    CloseAllAreas();
    const bool fired = fs.fault_fired();
    // Whatever was not synced is dropped before the files are opened again, as a real power cut
    // could lose it.
    fs.DropUnsyncedData();
    InitEngine(&fs);
    EXPECT_TRUE(OpenAsAtStart());
    EXPECT_TRUE(ReadRows(rows));
    EXPECT_TRUE(IndexesAgreeWithTable());
    // fs ends with this call, so the engine must let go of it first.
    InitEngine(nullptr);
    return fired;
  };
  Rows all;
  run(0, &all);
  // Taking the last four rows off the full result leaves what the first commit had saved.
  Rows committed(all.begin(), all.end() - 4);
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE("cut at write " + std::to_string(n));
    Rows rows;
    if (!run(n, &rows)) break;
    EXPECT_TRUE(rows == committed || rows == all) << Describe(rows);
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(n, 1);
  SetErrorReporter(before_reporter);
}

// --- The same triggers with failing writes and a full disk (as write_failure_test.cpp) ---

TEST_P(GatheredPowerCutTest, AFailedFlushLeavesBeforeOrAfter) {
  const Trigger& trigger = GetParam();
  if (std::string(trigger.name) == "bound") GTEST_SKIP() << "covered by the cut loop";
  const Rows before = Run({"nothing", [](FaultFileSystem&, bool*) {}}, 0).rows;
  const Rows after = Run(trigger, 0).rows;
  for (int kind = 0; kind < 3; ++kind) {
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE(std::string(trigger.name) + " fault " + std::to_string(kind) + " at " +
                   std::to_string(n));
      FaultFileSystem fs;
      for (const auto& [path, bytes] : start_) fs.memory()->SetContents(path, bytes);
      InitEngine(&fs);
      ASSERT_TRUE(OpenAsAtStart());
      SetHaltOnError(false);
      if (kind == 0) fs.FailWrite(n, FaultFileSystem::Persistence::kTransient);
      if (kind == 1) fs.FailWrite(n, FaultFileSystem::Persistence::kPersistent);
      // The room grows by 256 bytes a round, starting from none: 0 for n = 1, 1024 for n = 5.
      if (kind == 2) fs.SetDiskSpace(static_cast<uint64_t>(n - 1) * 256);
      bool committed = false;
      trigger.run(fs, &committed);
      // This is read before CloseAllAreas, so that it speaks of the trigger alone.
      const bool reported = ErrorCode() != 0;
      CloseAllAreas();
      const bool fired = fs.fault_fired();
      // The faults are lifted before the files are opened again, so the check sees what was left
      // on disk and meets no new error.
      fs.ClearFaults();
      InitEngine(&fs);
      ASSERT_TRUE(OpenAsAtStart());
      Rows rows;
      EXPECT_TRUE(ReadRows(&rows));
      EXPECT_TRUE(IndexesAgreeWithTable());
      InitEngine(nullptr);
      EXPECT_TRUE(rows == before || rows == after) << Describe(rows);
      // Without a successful commit either state will do, but after one only the full result is
      // right.
      if (committed) {
        EXPECT_EQ(rows, after) << "committed, yet not saved";
      }
      // Both are asked because Flush can report a full disk from its free space check, before it
      // tries a write.
      if (!fired && !reported) break;
      if (HasFailure()) return;
    }
  }
}

}  // namespace
}  // namespace diduv::testing
