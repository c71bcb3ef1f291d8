// Small tools the benchmarks share: scratch directories on the real disk, copying a table's files
// from a prepared master, file sizes, a stopwatch, and the process's peak memory (the high-water
// mark of its resident set, which Linux lets a process reset, so each workload gets its own).
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace diduv::bench {

// The directory all scratch directories of this run live in: a fresh one under TMPDIR (or
// /tmp), removed with everything in it by RemoveScratchRoot. Made on first use.
const std::string& ScratchRoot();
void RemoveScratchRoot();

// A fresh, empty directory under ScratchRoot, its path ending in "/". `tag` names it.
std::string FreshDir(const std::string& tag);
// Removes a directory and everything in it.
void RemoveDir(const std::string& dir);
// Copies every file of one directory into another (made when missing); both end in "/". Each
// copy is synced, so the workload that follows starts with nothing of it left to write.
void CopyDir(const std::string& from, const std::string& to);

// The size of one file in bytes (0 when it is missing), and of every file of a directory.
uint64_t FileSize(const std::string& path);
uint64_t DirSize(const std::string& dir);
// Reads every file of dir once, so that a workload over it finds its pages in the system's cache
// whatever the machine did meanwhile: the lookups are timed, not the disk.
void WarmDir(const std::string& dir);

// Resets the peak resident set to the current one (false when the kernel does not allow it), and
// reads the peak and the current resident set in KiB (0 when unknown).
bool ResetPeakMemory();
uint64_t PeakMemoryKib();
uint64_t CurrentMemoryKib();

class Stopwatch {
 public:
  Stopwatch() : start_(std::chrono::steady_clock::now()) {}
  double Seconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace diduv::bench
