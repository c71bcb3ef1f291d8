// Tests of the register of process-wide state: the reset gives each object its fresh value, those
// that close what they hold first.
#include "base/process_wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace diduv {
namespace {

std::vector<std::string>& ResetOrder() {
  static std::vector<std::string> order;
  return order;
}

struct OpenTables {
  int open = 0;
};

TEST(ProcessWideTest, TheResetGivesEveryObjectItsFreshValueTheOpenFilesFirst) {
  // Made in this order: a value, a hook, and tables, whose reset must still run first.
  static ProcessWide<int> counter(
      "a test counter", ResetPhase::kValues,
      [](int& value) {
        ResetOrder().push_back("counter");
        value = 0;
      },
      nullptr);
  static ProcessWide<std::function<void()>> hook("a test hook");
  static ProcessWide<OpenTables> tables(
      "the test's open tables", ResetPhase::kClosing,
      [](OpenTables& t) {
        ResetOrder().push_back("tables");
        t.open = 0;
      },
      [](const OpenTables& t) { return t.open == 0; });
  const std::vector<ProcessWideEntry*>& entries = ProcessWideEntries();
  for (const ProcessWideEntry* made :
       {static_cast<ProcessWideEntry*>(&counter), static_cast<ProcessWideEntry*>(&hook),
        static_cast<ProcessWideEntry*>(&tables)}) {
    EXPECT_NE(std::find(entries.begin(), entries.end(), made), entries.end()) << made->name();
  }

  *counter = 3;
  *hook = [] {};
  tables->open = 2;
  EXPECT_FALSE(counter.Fresh());
  EXPECT_FALSE(hook.Fresh());
  EXPECT_FALSE(tables.Fresh());

  ResetOrder().clear();
  ResetProcessWide();
  EXPECT_TRUE(counter.Fresh());
  EXPECT_TRUE(hook.Fresh());
  EXPECT_TRUE(tables.Fresh());
  EXPECT_EQ(ResetOrder(), (std::vector<std::string>{"tables", "counter"}));
}

}  // namespace
}  // namespace diduv
