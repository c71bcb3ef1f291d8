// Replays the files the fuzzers once found troublesome (testdata/fuzz-regressions/<target>) and
// the fuzzers' seeds (fuzz/seeds/<target>) through the fuzz targets' bodies, so a fault fixed once
// stays fixed in the normal test run (and under the sanitizer build, where it would show). The
// seeds are also checked to be what they claim: valid files the engine opens without an error.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "testing/storage_harness.h"

namespace diduv {
namespace {

std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() != ".py") files.push_back(entry.path());
  }
  return files;
}

std::string Bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Target {
  const char* name;
  std::function<void(std::string_view)> run;
};

TEST(StorageFuzzRegression, EveryKeptInputAndSeedRunsThrough) {
  const Target targets[] = {
      {"dbf", [](std::string_view d) { fuzz::RunDbf(d); }},
      {"dbt", [](std::string_view d) { fuzz::RunDbt(d); }},
      {"ind", [](std::string_view d) { fuzz::RunInd(d); }},
      {"sdf", [](std::string_view d) { fuzz::RunSdf(d); }},
  };
  for (const Target& target : targets) {
    std::vector<std::filesystem::path> files =
        FilesIn(std::filesystem::path(DIDUV_TESTDATA) / "fuzz-regressions" / target.name);
    const std::vector<std::filesystem::path> seeds =
        FilesIn(std::filesystem::path(DIDUV_SOURCE_DIR) / "fuzz" / "seeds" / target.name);
    ASSERT_FALSE(seeds.empty()) << target.name;
    files.insert(files.end(), seeds.begin(), seeds.end());
    for (const auto& file : files) {
      SCOPED_TRACE(file.string());
      target.run(Bytes(file));
    }
  }
}

// The index seed must open on the harness's table, or the fuzzer would start from a file the
// engine refuses at once and reach little of the tree code.
TEST(StorageFuzzRegression, IndexSeedOpensOnTheHarnessTable) {
  fuzz::Session session;
  fuzz::MakeIndexedTable();
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  session.fs().SetContents(
      fuzz::Session::Path("I.IND"),
      Bytes(std::filesystem::path(DIDUV_SOURCE_DIR) / "fuzz/seeds/ind/twelve_keys.ind"));
  SET_INDEX_TO(fuzz::Session::Path("I.IND"), fuzz::KeyOfCurrent, 1);
  ASSERT_EQ(ErrorCode(), 0) << ErrorText();
  std::vector<std::string> keys;
  for (GoTop(); !dEOF(); SKIP(1)) keys.push_back(fuzz::KeyOfCurrent());
  ASSERT_EQ(keys.size(), 12u);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

// Each table seed opens without an error (the seeds are valid files of their kind).
TEST(StorageFuzzRegression, TableSeedsOpen) {
  for (const auto& file :
       FilesIn(std::filesystem::path(DIDUV_SOURCE_DIR) / "fuzz" / "seeds" / "dbf")) {
    SCOPED_TRACE(file.string());
    fuzz::Session session;
    session.fs().SetContents(fuzz::Session::Path("T.DBF"), Bytes(file));
    session.fs().SetContents(fuzz::Session::Path("T.DBT"), fuzz::EmptyMemoFile());
    USE(fuzz::Session::Path("T"));
    EXPECT_EQ(ErrorCode(), 0) << ErrorText();
    EXPECT_NE(CurrentBuffer(), nullptr);
    USE("");
  }
}

}  // namespace
}  // namespace diduv
