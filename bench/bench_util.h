// Small tools the benchmarks share: scratch directories on the real disk, copying a table's files
// from a prepared master, file sizes, a stopwatch, and the process's peak memory (the high-water
// mark of its resident set, which Linux lets a process reset, so each workload gets its own).
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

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

// The run of median time among runs of one workload (each with seconds, peak_kib and error), with
// the peak of memory of the first run (later runs start from what the process's heap kept of the
// earlier ones) and the first error of all runs.
// REQUIRES: runs is not empty.
template <typename Figure>
Figure MedianRun(std::vector<Figure> runs) {
  const uint64_t peak = runs.front().peak_kib;
  std::string error;
  for (const Figure& f : runs) {
    if (error.empty()) error = f.error;
  }
  std::sort(runs.begin(), runs.end(),
            [](const Figure& a, const Figure& b) { return a.seconds < b.seconds; });
  Figure median = runs[runs.size() / 2];
  median.peak_kib = peak;
  median.error = error;
  return median;
}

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
