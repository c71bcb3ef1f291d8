// Replays the settings and preferences files and the backup zips the fuzzer once found troublesome
// (testdata/fuzz-regressions/settings, preferences, backup) and the fuzzer's seeds through the
// fuzz targets' bodies: each must read without a fault, and what the program writes must read
// back as itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/safekeeping_harness.h"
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

// The kept inputs and the seeds of one fuzz target.
std::vector<std::filesystem::path> InputsOf(const char* target) {
  std::vector<std::filesystem::path> files =
      FilesIn(std::filesystem::path(DIDUV_TESTDATA) / "fuzz-regressions" / target);
  const std::vector<std::filesystem::path> seeds =
      FilesIn(std::filesystem::path(DIDUV_SOURCE_DIR) / "fuzz" / "seeds" / target);
  files.insert(files.end(), seeds.begin(), seeds.end());
  return files;
}

TEST(PreferencesFuzzRegression, EveryKeptInputReadsAndWritesBackAsItself) {
  const std::vector<std::filesystem::path> files = InputsOf("preferences");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    EXPECT_TRUE(fuzz::RunPreferences(Bytes(file)));
  }
}

TEST(BackupFuzzRegression, EveryKeptZipIsRestoredOrRefusedWithoutAFault) {
  const std::vector<std::filesystem::path> files = InputsOf("backup");
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.string());
    fuzz::RunRestore(Bytes(file));
  }
}

}  // namespace
}  // namespace diduv
