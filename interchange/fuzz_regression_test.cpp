// Replays the ZXF files the fuzzer once found troublesome (testdata/fuzz-regressions/zxf) and the
// fuzzer's seeds (fuzz/seeds/zxf) through the fuzz target's body: each must import and export
// without a fault, and what the program writes must read back as itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "interchange/zxf_fuzz_test_util.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

TEST(ZxfFuzzRegression, EveryKeptInputAndSeedReadsBackAsItself) {
  std::vector<std::filesystem::path> files =
      testing::FilesIn(std::filesystem::path(DIDUV_TESTDATA) / "fuzz-regressions" / "zxf");
  const std::vector<std::filesystem::path> seeds =
      testing::FilesIn(std::filesystem::path(DIDUV_SOURCE_DIR) / "fuzz" / "seeds" / "zxf");
  ASSERT_FALSE(seeds.empty());
  files.insert(files.end(), seeds.begin(), seeds.end());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_TRUE(fuzz::RunZxf(testing::ReadBytes(file.string())));
  }
}

}  // namespace
}  // namespace diduv
