// Failing writes and a full disk during every storage operation that writes. For n = 1, 2, 3 ...
// the n-th write of the operation fails (once, or from then on), or the disk fills up after n
// steps of 256 bytes; the operation runs with HaltOnError on, as in normal work, and the program
// then ends the way a halt ends it (every table closed, which writes what it still can). The next
// start must find the records of before or of after the operation, never a mixture, with every
// index in agreement; a failure must have reached the user as the engine's message (and with it
// the halt, which the test's reporter plays: the end path runs from inside the failing operation,
// and the operation is never returned to); and when no message came, the operation's result must
// be there in full.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "storage/fault_test_util.h"

namespace diduv::testing {
namespace {

enum class Fault { kTransientWrite, kPersistentWrite, kDiskFull };

const char* FaultName(Fault f) {
  switch (f) {
    case Fault::kTransientWrite:
      return "one failing write";
    case Fault::kPersistentWrite:
      return "failing writes";
    case Fault::kDiskFull:
      return "full disk";
  }
  return "";
}

// Thrown by the test's reporter to leave the operation as the halted program leaves it.
struct Halted {};

struct Outcome {
  bool fired = false;
  std::vector<ErrorReport> reports;
  Rows rows;
};

// rows are before followed by the first few of the records after adds.
bool IsPrefixOfSteps(const Rows& before, const Rows& after, const Rows& rows) {
  if (rows.size() < before.size() || rows.size() > after.size()) return false;
  return std::equal(rows.begin(), rows.end(), after.begin());
}

class WriteFailureTest : public ::testing::TestWithParam<Operation> {
 protected:
  WriteFailureTest() { start_ = BuildStart(); }
  ~WriteFailureTest() override { InitEngine(nullptr); }

  // The operation on a copy of the start files with fault number n (none with 0); then the
  // program's end path, and the files opened again with the fault gone.
  Outcome Run(const std::function<void()>& op, Fault fault, int n) {
    Outcome out;
    FaultFileSystem fs;
    for (const auto& [path, bytes] : start_) fs.memory()->SetContents(path, bytes);
    InitEngine(&fs);
    ErrorReporter before = SetErrorReporter([](const ErrorReport&) {});
    EXPECT_TRUE(OpenAsAtStart());
    // As the program's halt: the message, then the end path (every table closed) from inside
    // the failing operation, which is never returned to.
    SetErrorReporter([&out](const ErrorReport& r) {
      out.reports.push_back(r);
      SetHaltOnError(false);
      CloseAllAreas();
      throw Halted{};
    });
    SetHaltOnError(true);
    if (n > 0) {
      switch (fault) {
        case Fault::kTransientWrite:
          fs.FailWrite(n, FaultFileSystem::Persistence::kTransient);
          break;
        case Fault::kPersistentWrite:
          fs.FailWrite(n, FaultFileSystem::Persistence::kPersistent);
          break;
        case Fault::kDiskFull:
          fs.SetDiskSpace(static_cast<uint64_t>(n - 1) * 256);
          break;
      }
    }
    try {
      op();
      CloseAllAreas();  // the program's normal end
    } catch (const Halted&) {
    }
    out.fired = fs.fault_fired();
    SetErrorReporter([](const ErrorReport&) {});
    fs.ClearFaults();
    InitEngine(&fs);
    const ::testing::AssertionResult opened = OpenAsAtStart();
    EXPECT_TRUE(opened) << (out.reports.empty() ? "" : out.reports.front().message);
    if (opened) {
      EXPECT_TRUE(ReadRows(&out.rows));
      EXPECT_TRUE(IndexesAgreeWithTable());
    }
    InitEngine(nullptr);
    SetErrorReporter(before);
    return out;
  }

  Files start_;
};

TEST_P(WriteFailureTest, AFailedWriteLeavesBeforeOrAfterAndIsReported) {
  const Operation& op = GetParam();
  const Rows before = Run([] {}, Fault::kTransientWrite, 0).rows;
  const Rows after = Run(op.run, Fault::kTransientWrite, 0).rows;
  for (Fault fault : {Fault::kTransientWrite, Fault::kPersistentWrite, Fault::kDiskFull}) {
    int n = 1;
    for (;; ++n) {
      SCOPED_TRACE(std::string(op.name) + ", " + FaultName(fault) + " at " + std::to_string(n));
      const Outcome out = Run(op.run, fault, n);
      // A full disk may be found before anything is written (the free space is checked first).
      if (!out.fired && out.reports.empty()) break;
      EXPECT_TRUE(out.rows == before || out.rows == after ||
                  (op.stepwise && !out.reports.empty() && IsPrefixOfSteps(before, after, out.rows)))
          << "before: " << Describe(before) << "\nafter:  " << Describe(after)
          << "\nfound:  " << Describe(out.rows);
      if (out.reports.empty()) {
        EXPECT_EQ(out.rows, after) << "nothing reported, but not saved either";
      } else {
        const ErrorReport& r = out.reports.front();
        EXPECT_NE(r.code, 0);
        EXPECT_EQ(r.caption, kHaltCaption);
        EXPECT_EQ(r.message.rfind(ErrorDescription(r.code) + " (Error # ", 0), 0u) << r.message;
      }
      if (HasFailure()) break;
    }
    std::printf("[ write fault ] %s, %s: %d fault points%s\n", op.name, FaultName(fault), n - 1,
                HasFailure() ? "" : ", each left the records whole");
    if (HasFailure()) break;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryWritingOperation, WriteFailureTest, ::testing::ValuesIn(Operations()),
                         [](const ::testing::TestParamInfo<Operation>& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             if (c != ' ' && c != '_') name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace diduv::testing
