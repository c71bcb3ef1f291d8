// Scratch directories, file copies and sizes, and peak memory for the benchmarks.
#include "bench/bench_util.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace diduv::bench {

namespace fs = std::filesystem;

namespace {

// Keeps one scratch root per process, made on first use, and hands out numbered directories below
// it; other helpers copy, measure and preload directories and read memory figures from /proc. The
// root string is the shared state: empty means that no root exists. Directory names end in "/", so
// callers can append a file name directly.
std::string& RootValue() {
  static std::string root;
  return root;
}

// A "Name:   1234 kB" line of /proc/self/status.
uint64_t StatusValueKib(const std::string& name) {
  std::ifstream in("/proc/self/status");
  std::string line;
  while (std::getline(in, line)) {
    // The colon and the match at position 0 make sure the whole field name is compared. The number
    // parser then skips the blanks and stops before "kB".
    if (line.rfind(name + ":", 0) == 0)
      return std::strtoull(line.c_str() + name.size() + 1, nullptr, 10);
  }
  return 0;
}

}  // namespace

const std::string& ScratchRoot() {
  std::string& root = RootValue();
  if (root.empty()) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/diduv-bench-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real name afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    root = pattern + "/";
  }
  return root;
}

void RemoveScratchRoot() {
  std::string& root = RootValue();
  if (root.empty()) return;
  std::error_code ec;
  fs::remove_all(root, ec);
  // Emptied so that the next ScratchRoot call makes a new root.
  root.clear();
}

std::string FreshDir(const std::string& tag) {
  static int counter = 0;
  // The first call with the tag "load" gives "load-1/" under the root; the counter is shared by
  // all tags.
  const std::string dir = ScratchRoot() + tag + "-" + std::to_string(++counter) + "/";
  RemoveDir(dir);
  fs::create_directories(dir);
  return dir;
}

void RemoveDir(const std::string& dir) {
  std::error_code ec;
  fs::remove_all(dir, ec);
}

void CopyDir(const std::string& from, const std::string& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& e : fs::directory_iterator(from)) {
    // Subdirectories are skipped, so only a flat directory is copied in full.
    if (!e.is_regular_file()) continue;
    const fs::path copy = fs::path(to) / e.path().filename();
    fs::copy_file(e.path(), copy, fs::copy_options::overwrite_existing);
    // On disk before the timed part, so that a workload's first fsync does not write the copy.
    const int fd = ::open(copy.c_str(), O_RDONLY);
    if (fd >= 0) {
      (void)::fsync(fd);
      ::close(fd);
    }
  }
}

uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  // A missing file counts as 0, the same as an empty one.
  return ec ? 0 : static_cast<uint64_t>(size);
}

uint64_t DirSize(const std::string& dir) {
  uint64_t total = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (e.is_regular_file()) total += static_cast<uint64_t>(e.file_size());
  }
  return total;
}

void WarmDir(const std::string& dir) {
  std::string buffer(1 << 20, '\0');
  for (const fs::directory_entry& e : fs::directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    const int fd = ::open(e.path().c_str(), O_RDONLY);
    if (fd < 0) continue;
    // The data is thrown away; reading it brings the files into the page cache.
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
}

bool ResetPeakMemory() {
  std::ofstream out("/proc/self/clear_refs");
  // On Linux, writing 5 sets the peak resident size back to the current one.
  out << "5";
  // Forces the write now, so that a refusal shows in the stream state returned below.
  out.flush();
  return static_cast<bool>(out);
}

uint64_t PeakMemoryKib() { return StatusValueKib("VmHWM"); }
uint64_t CurrentMemoryKib() { return StatusValueKib("VmRSS"); }

}  // namespace diduv::bench
