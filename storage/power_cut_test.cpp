// Power cuts during every storage operation that writes. For n = 1, 2, 3 ..., the power goes off
// at the n-th write of the operation (that write torn half the time), everything not yet synced
// is lost, and the files are opened again the way the program opens them at start: the table, its
// memo file, and each index opened or, when it cannot be, built afresh. After every cut the table
// must open, hold exactly the records it held before the operation or exactly those it holds
// after it, with their memo texts, and every index must cover every record once, in key order.
// The loop ends with the first run in which the cut never came, because the operation made fewer
// writes; that run must leave the result on disk at once (nothing reported as done that a cut
// right afterwards would undo).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "storage/fault_test_util.h"

namespace diduv::testing {
namespace {

using Outcome = CutOutcome;

class PowerCutTest : public ::testing::TestWithParam<Operation> {
 protected:
  PowerCutTest() {
    before_reporter_ = SetErrorReporter([](const ErrorReport&) {});
    start_ = BuildStart();
  }
  ~PowerCutTest() override {
    InitEngine(nullptr);
    SetErrorReporter(before_reporter_);
  }

  // Runs op on a copy of the start files with the power cut at its n-th write (never with 0),
  // then drops what was not synced and opens the files again as at start.
  Outcome Run(const std::function<void()>& op, int n) {
    return RunWithPowerCut(start_, n, [&op](FaultFileSystem&) { op(); });
  }

  Files start_;
  ErrorReporter before_reporter_;
};

TEST_P(PowerCutTest, EveryCutLeavesTheRecordsOfBeforeOrAfter) {
  const Operation& op = GetParam();
  const Rows before = Run([] {}, 0).rows;
  const Rows after = Run(op.run, 0).rows;
  EXPECT_NE(before, after) << op.name << ": the operation changed nothing";
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(std::string(op.name) + ", cut at write " + std::to_string(n));
    const Outcome out = Run(op.run, n);
    if (!out.fired) break;
    EXPECT_TRUE(out.rows == before || out.rows == after)
        << "before: " << Describe(before) << "\nafter:  " << Describe(after)
        << "\nfound:  " << Describe(out.rows);
    if (HasFailure()) break;
  }
  EXPECT_GT(n, 1) << "no write to cut";
  std::printf("[ power cut ] %s: %d cut points%s\n", op.name, n - 1,
              HasFailure() ? "" : ", each survived with nothing lost");
}

// The same with the program killed at each write instead: what it wrote stays, synced or not, and
// the next open must cut what no commit covers (records past the header's count, memo texts past
// the last one a record refers to) so that the table shows the records of before or after.
TEST_P(PowerCutTest, EveryKillLeavesTheRecordsOfBeforeOrAfter) {
  const Operation& op = GetParam();
  const Rows before = Run([] {}, 0).rows;
  const Rows after = Run(op.run, 0).rows;
  int n = 1;
  for (;; ++n) {
    SCOPED_TRACE(std::string(op.name) + ", killed at write " + std::to_string(n));
    const Outcome out =
        RunWithCrash(start_, n, Crash::kKill, [&op](FaultFileSystem&) { op.run(); });
    if (!out.fired) break;
    EXPECT_TRUE(out.rows == before || out.rows == after)
        << "before: " << Describe(before) << "\nafter:  " << Describe(after)
        << "\nfound:  " << Describe(out.rows);
    if (HasFailure()) break;
  }
  std::printf("[ kill ] %s: %d kill points%s\n", op.name, n - 1,
              HasFailure() ? "" : ", each left the records of before or after");
}

// The covered count in an index header (bytes 13 to 16).
uint32_t CoveredCount(const std::string& ind) {
  uint32_t n = 0;
  for (int i = 3; i >= 0; --i)
    n = (n << 8) | static_cast<uint8_t>(ind[13 + static_cast<size_t>(i)]);
  return n;
}

// A Replace that changes a key marks the index's header on disk as one no open accepts before the
// table is written, and puts the true header back with the index's write-back: at once with
// IndexCommit, on closing without it. A Replace that changes no key writes nothing to the index.
TEST(IndexHeaderDuringReplace, MarkedUntilTheIndexHasTheNewKey) {
  const Files start = BuildStart();
  FaultFileSystem fs;
  for (const auto& [path, bytes] : start) fs.memory()->SetContents(path, bytes);
  InitEngine(&fs);
  ASSERT_TRUE(OpenAsAtStart());
  const uint32_t count = static_cast<uint32_t>(RecCount());
  ASSERT_EQ(CoveredCount(fs.memory()->Contents(kNameIndex)), count);

  GO(2);
  Name() = "Zwickel";
  Replace();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  EXPECT_EQ(CoveredCount(fs.memory()->Contents(kNameIndex)), count) << "IndexCommit on";

  const std::string number_index = fs.memory()->Contents(kNumberIndex);
  GO(3);
  Name() = "Altbier";  // the number stays: its index is not touched
  const int writes = fs.writes();
  Replace();
  EXPECT_EQ(fs.memory()->Contents(kNumberIndex), number_index);
  EXPECT_GT(fs.writes(), writes);

  SetIndexCommit(false);
  GO(4);
  Name() = "Kellerbier";
  Replace();
  EXPECT_EQ(CoveredCount(fs.memory()->Contents(kNameIndex)), 0xFFFFFFFFu) << "IndexCommit off";
  CloseAllAreas();
  EXPECT_EQ(CoveredCount(fs.memory()->Contents(kNameIndex)), count) << "after closing";
  InitEngine(nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryWritingOperation, PowerCutTest, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             if (c != ' ' && c != '_') name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace diduv::testing
