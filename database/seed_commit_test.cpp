// On a first start every table the start fills (the placeholder records, the seeded malt and
// style lists) is committed once it is filled: its header on disk already counts the records
// while the program runs, so a reader that opens the files meanwhile sees them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "database/open_database.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "testing/database_fixture.h"

namespace diduv::testing {
namespace {

// The record count in the header of a DBF file on disk (bytes 4 to 7).
uint32_t CountOnDisk(const std::string& path) {
  const std::string bytes = ReadBytes(path);
  if (bytes.size() < 8) return 0;
  uint32_t n = 0;
  for (int i = 7; i >= 4; --i) n = (n << 8) | static_cast<uint8_t>(bytes[static_cast<size_t>(i)]);
  return n;
}

class SeedCommitTest : public DatabaseTest {};

TEST_F(SeedCommitTest, TheTablesFilledAtAFirstStartAreOnDiskWhileTheProgramRuns) {
  CopySeedFiles();
  Open();
  const struct {
    int area;
    std::string_view table;
  } tables[] = {{kRecipeArea, kRecipeTable},   {kLogArea, kLogTable},   {kHopArea, kHopTable},
                {kTastingArea, kTastingTable}, {kMaltArea, kMaltTable}, {kStyleArea, kStyleTable}};
  for (const auto& t : tables) {
    SCOPED_TRACE(std::string(t.table));
    Select(t.area);
    const int32_t count = RecCount();
    EXPECT_GT(count, 0);
    EXPECT_EQ(CountOnDisk(File(std::string(t.table) + ".DBF")), static_cast<uint32_t>(count));
  }
  Select(kMaltArea);
  EXPECT_GT(RecCount(), 1) << "the malt list is seeded";
}

}  // namespace
}  // namespace diduv::testing
