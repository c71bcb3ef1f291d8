// Replays the settings files the fuzzer once found troublesome (testdata/fuzz-regressions/settings)
// and the fuzzer's seeds through the fuzz target's body: each must read without a fault, and what
// the program writes must read back as itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/settings_harness.h"

namespace diduv {
namespace {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

TEST(SettingsFuzzRegression, EveryKeptInputReadsAndWritesBackAsItself) {
  std::vector<std::filesystem::path> files =
      FilesIn(std::filesystem::path(DIDUV_TESTDATA) / "fuzz-regressions" / "settings");
  const std::vector<std::filesystem::path> seeds =
      FilesIn(std::filesystem::path(DIDUV_SOURCE_DIR) / "fuzz" / "seeds" / "settings");
  files.insert(files.end(), seeds.begin(), seeds.end());
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_TRUE(fuzz::RunSettings(Bytes(file)));
  }
}

}  // namespace
}  // namespace diduv
