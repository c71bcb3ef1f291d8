// File systems for tests. MemoryFileSystem keeps whole files in memory (fast tests, no disk).
// FaultFileSystem sits in front of another file system (or its own memory one) and breaks on
// request: it fails the n-th write, transiently or from then on; returns short reads; runs out
// of disk space after a number of bytes; or cuts the power at the n-th write, after which
// DropUnsyncedData() turns every file back to what it held at its last Sync, as a machine that
// lost power would find it.
//
// Counting: every File::Write and File::Truncate is one write, every File::Sync one sync, every
// File::Read one read; the counters run from construction. A fault asked for with n fires at the
// n-th operation counted from the moment it is asked for.
//
// The power-cut model: file contents are durable only up to their last Sync (a file first seen
// through this file system counts as synced as it was then); a file created and never synced is
// gone after the cut. Deletions and renames are durable at once.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "storage/file_system.h"

namespace diduv {

class MemoryFileSystem : public FileSystem {
 public:
  MemoryFileSystem() = default;
  MemoryFileSystem(const MemoryFileSystem&) = delete;
  MemoryFileSystem& operator=(const MemoryFileSystem&) = delete;

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool Exists(const std::string& path) override;
  Status Delete(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status List(const std::string& dir, std::vector<std::string>* names) override;
  Status FreeSpace(const std::string& dir, uint64_t* bytes) override;
  Status SyncDir(const std::string& dir) override;
  // Folders are implicit: every folder exists; DeleteDir refuses one that holds a file.
  Status CreateDir(const std::string& dir) override;
  Status DeleteDir(const std::string& dir) override;

  // Direct access for tests: the bytes of a file ("" when missing), and setting them.
  std::string Contents(const std::string& path) const;
  void SetContents(const std::string& path, std::string bytes);
  // Every file of the folder dir (as List names them) by its path, with its bytes.
  std::map<std::string, std::string> FilesIn(const std::string& dir);

 private:
  std::map<std::string, std::shared_ptr<std::string>> files_;
};

class FaultFileSystem : public FileSystemWrapper {
 public:
  // Breaks target; with no target, a MemoryFileSystem of its own.
  explicit FaultFileSystem(FileSystem* target = nullptr);
  FaultFileSystem(const FaultFileSystem&) = delete;
  FaultFileSystem& operator=(const FaultFileSystem&) = delete;
  ~FaultFileSystem() override;

  enum class Persistence : uint8_t {
    kTransient,   // only the n-th operation fails
    kPersistent,  // the n-th and every later one fail
  };

  // The n-th write from now fails without touching the file (IoError, code 29 "Device write
  // fault").
  void FailWrite(int n, Persistence persistence = Persistence::kTransient);
  // The n-th sync from now fails (IoError, code 29).
  void FailSync(int n, Persistence persistence = Persistence::kTransient);
  // The n-th read from now returns only half of the bytes asked for, without an error.
  void ShortRead(int n, Persistence persistence = Persistence::kTransient);
  // The disk holds `bytes` more bytes of file growth: the write that goes beyond writes what fits
  // and fails with DiskFull (code 101); FreeSpace reports what is left. What a truncation, a
  // deletion or a file replaced (created over, renamed over) frees is room again.
  void SetDiskSpace(uint64_t bytes);
  // The n-th write from now writes only its first torn_bytes bytes, then the power is off:
  // every later operation fails (IoError, code 21 "Drive not ready") until DropUnsyncedData().
  void CutPower(int n, size_t torn_bytes = 0);
  // After a cut (or at any time): every file seen is set back to its last synced contents and
  // files never synced are removed; then the power is on again. Files still open through this
  // file system see the restored bytes.
  void DropUnsyncedData();
  // Removes every scheduled fault and the disk limit (the power stays as it is).
  void ClearFaults();

  // Whether a scheduled fault has fired since it was asked for.
  bool fault_fired() const { return fired_; }
  bool power_off() const { return power_off_; }
  int writes() const { return writes_; }
  int syncs() const { return syncs_; }
  int reads() const { return reads_; }

  // The memory file system behind this one when it made its own (else null).
  MemoryFileSystem* memory() const { return memory_.get(); }

  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool Exists(const std::string& path) override;
  Status Delete(const std::string& path) override;
  Status Rename(const std::string& from, const std::string& to) override;
  Status List(const std::string& dir, std::vector<std::string>* names) override;
  Status FreeSpace(const std::string& dir, uint64_t* bytes) override;
  Status SyncDir(const std::string& dir) override;
  Status CreateDir(const std::string& dir) override;
  Status DeleteDir(const std::string& dir) override;

 private:
  friend class FaultFile;

  FaultFileSystem(FileSystem* target, std::unique_ptr<MemoryFileSystem> memory);

  struct Schedule {
    int at = 0;  // the operation count that fails first; 0: none
    Persistence persistence = Persistence::kTransient;
    // Whether operation number `count` is hit.
    bool Hits(int count) const {
      return at > 0 && (count == at || (persistence == Persistence::kPersistent && count > at));
    }
  };
  struct Durable {
    bool exists = false;
    std::string contents;
  };

  Status PowerOffError() const;
  // Records what a file held before this file system first touched it.
  void Track(const std::string& path);
  // The current bytes of a file as the target holds them.
  std::string ReadWhole(const std::string& path);
  // The size of a file of the target; 0 when it is missing.
  uint64_t SizeOf(const std::string& path);
  // Room again on a disk with a space limit.
  void GiveBackSpace(uint64_t bytes);

  std::unique_ptr<MemoryFileSystem> memory_;
  Schedule fail_write_, fail_sync_, short_read_;
  int cut_at_ = 0;
  size_t torn_bytes_ = 0;
  bool has_space_limit_ = false;
  uint64_t space_left_ = 0;
  bool fired_ = false;
  bool power_off_ = false;
  int writes_ = 0, syncs_ = 0, reads_ = 0;
  std::map<std::string, Durable> durable_;
};

}  // namespace diduv
