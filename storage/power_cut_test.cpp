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

struct Outcome {
  bool fired = false;
  Rows rows;
};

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
    Outcome out;
    FaultFileSystem fs;
    for (const auto& [path, bytes] : start_) fs.memory()->SetContents(path, bytes);
    InitEngine(&fs);
    EXPECT_TRUE(OpenAsAtStart());
    if (n > 0) fs.CutPower(n, n % 2 == 0 ? 5 : 0);
    op();
    out.fired = fs.fault_fired();
    fs.DropUnsyncedData();
    InitEngine(&fs);  // the program is gone: nothing more is written
    const ::testing::AssertionResult opened = OpenAsAtStart();
    EXPECT_TRUE(opened) << "cut at write " << n;
    if (opened) {
      EXPECT_TRUE(ReadRows(&out.rows)) << "cut at write " << n;
      EXPECT_TRUE(IndexesAgreeWithTable()) << "cut at write " << n;
    }
    InitEngine(nullptr);
    return out;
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
