// Helpers for the storage tests: a fresh temporary directory per test (removed at its end unless
// DIDUV_KEEP_TEST_FILES asks to keep them), whole-file reads and writes for damaging files, and a
// recorder that stands in for the "Program halted." message box.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv::testing {

// Whether the tests keep the files they make, for inspection: DIDUV_KEEP_TEST_FILES set to
// anything but "" or "0" (the test command's temporary directories are otherwise all removed).
inline bool KeepTestFiles() {
  const char* keep = std::getenv("DIDUV_KEEP_TEST_FILES");
  return keep != nullptr && *keep != '\0' && std::string_view(keep) != "0";
}

// A directory of its own under the test temporary directory, removed at the end (unless
// KeepTestFiles()).
class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern = ::testing::TempDir() + "diduv-XXXXXX";
    char* made = ::mkdtemp(pattern.data());
    EXPECT_NE(made, nullptr);
    path_ = pattern;
  }
  ~TempDirectory() {
    if (KeepTestFiles()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::string& path() const { return path_; }
  // path() + "/" + name
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// The directories MakeTempDir made, removed when the test program ends (unless KeepTestFiles()),
// by the process that made them: a forked child that exits leaves them to its parent.
class TempDirectoriesOfTheRun {
 public:
  static void Add(const std::string& path) {
    static TempDirectoriesOfTheRun run;
    run.paths_.push_back(path);
  }
  ~TempDirectoriesOfTheRun() {
    if (KeepTestFiles() || ::getpid() != owner_) return;
    for (const std::string& path : paths_) {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  }

 private:
  TempDirectoriesOfTheRun() : owner_(::getpid()) {}
  pid_t owner_;
  std::vector<std::string> paths_;
};

// A new directory under the test temporary directory whose name starts with prefix, returned
// with its trailing "/" so file names can be appended; it stays for the rest of the test program
// (a test may look at it after the fixture that made it is gone) and is removed at its end.
inline std::string MakeTempDir(const std::string& prefix) {
  std::string pattern = ::testing::TempDir() + prefix + "XXXXXX";
  char* made = ::mkdtemp(pattern.data());
  EXPECT_NE(made, nullptr);
  if (made != nullptr) TempDirectoriesOfTheRun::Add(pattern);
  return pattern + "/";
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The regular files of dir (none when it does not exist), such as the kept fuzz inputs.
inline std::vector<std::filesystem::path> FilesIn(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  if (!std::filesystem::is_directory(dir)) return files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  return files;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Collects what the engine would show in its message box while HaltOnError is on.
class ErrorRecorder {
 public:
  ErrorRecorder() {
    before_ = SetErrorReporter([this](const ErrorReport& r) { reports_.push_back(r); });
  }
  ~ErrorRecorder() { SetErrorReporter(before_); }
  ErrorRecorder(const ErrorRecorder&) = delete;
  ErrorRecorder& operator=(const ErrorRecorder&) = delete;

  const std::vector<ErrorReport>& reports() const { return reports_; }
  void clear() { reports_.clear(); }

 private:
  ErrorReporter before_;
  std::vector<ErrorReport> reports_;
};

}  // namespace diduv::testing
