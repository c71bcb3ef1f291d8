// The file seam: every byte the engine reads or writes goes through a FileSystem. The POSIX one is
// the real one; tests hand the engine a fault-injecting one (fault_file_system.h) that fails the
// n-th write, returns short reads, reports a full disk or drops everything not yet synced.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/status.h"

namespace diduv {

class File {
 public:
  virtual ~File() = default;

  // Reads up to n bytes at offset into scratch; *bytes_read tells how many came (fewer at the end
  // of the file, which is not an error).
  virtual Status Read(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) = 0;
  // Writes all of data at offset, growing the file when needed. A write that comes up short is
  // an error (DiskFull when the disk is full).
  virtual Status Write(uint64_t offset, std::string_view data) = 0;
  virtual Status Truncate(uint64_t size) = 0;
  virtual Status Size(uint64_t* size) = 0;
  // Makes everything written so far durable (fsync).
  virtual Status Sync() = 0;
};

// What a file system keeps of a file beside its bytes. Every write sets both times to the moment
// it happened, and so does every change of the times themselves (the change time, which no
// program can set back); a file put in place by a rename has another inode.
struct FileStamp {
  uint64_t device = 0;
  uint64_t inode = 0;
  uint64_t size = 0;
  int64_t modified_ns = 0;  // the modification time, ns since 1970 (UTC)
  int64_t changed_ns = 0;   // the status change time, ns since 1970 (UTC)
  bool operator==(const FileStamp&) const = default;
};

enum class OpenMode : uint8_t {
  kReadWrite,  // an existing file, for reading and writing
  kReadOnly,   // an existing file, for reading
  kCreate,     // created, or truncated when it exists; for reading and writing
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  virtual Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) = 0;
  virtual bool Exists(const std::string& path) = 0;
  virtual Status Delete(const std::string& path) = 0;
  // Replaces `to` when it exists (as rename(2) does).
  virtual Status Rename(const std::string& from, const std::string& to) = 0;
  // The names (without directory) of the regular, non-hidden files in dir.
  virtual Status List(const std::string& dir, std::vector<std::string>* names) = 0;
  virtual Status FreeSpace(const std::string& dir, uint64_t* bytes) = 0;
  // Makes renames and deletions in dir durable.
  virtual Status SyncDir(const std::string& dir) = 0;
  // Creates the directory dir (its parent must exist); a directory already there is no error.
  virtual Status CreateDir(const std::string& dir) = 0;
  // Removes the empty directory dir.
  virtual Status DeleteDir(const std::string& dir) = 0;
  // The stamp of the regular file at path. A file system that keeps no such times (the tests'
  // memory one) fails: its files are told apart by their bytes only.
  virtual Status Stamp(const std::string& path, FileStamp* stamp);
};

// The process's POSIX file system.
FileSystem* DefaultFileSystem();

// Forwards everything to another file system, so a fake overrides only what it breaks.
class FileSystemWrapper : public FileSystem {
 public:
  explicit FileSystemWrapper(FileSystem* target) : target_(target) {}
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    return target_->Open(path, mode, file);
  }
  bool Exists(const std::string& path) override { return target_->Exists(path); }
  Status Delete(const std::string& path) override { return target_->Delete(path); }
  Status Rename(const std::string& from, const std::string& to) override {
    return target_->Rename(from, to);
  }
  Status List(const std::string& dir, std::vector<std::string>* names) override {
    return target_->List(dir, names);
  }
  Status FreeSpace(const std::string& dir, uint64_t* bytes) override {
    return target_->FreeSpace(dir, bytes);
  }
  Status SyncDir(const std::string& dir) override { return target_->SyncDir(dir); }
  Status CreateDir(const std::string& dir) override { return target_->CreateDir(dir); }
  Status DeleteDir(const std::string& dir) override { return target_->DeleteDir(dir); }
  Status Stamp(const std::string& path, FileStamp* stamp) override {
    return target_->Stamp(path, stamp);
  }
  FileSystem* target() const { return target_; }

 private:
  FileSystem* target_;
};

// Makes bytes the whole contents of path by way of temp, a new file in the same folder: temp is
// written and synced, then renamed over path (and the folder synced), so a failure or a power
// cut leaves path either as it was or whole with the new bytes. temp is removed on failure.
Status ReplaceFile(FileSystem* fs, const std::string& path, const std::string& temp,
                   std::string_view bytes);

// New bytes of a file at offset.
struct FilePiece {
  uint64_t offset = 0;
  std::string_view bytes;
};

// Writes pieces into file in their order. Pieces that follow in rising order at most 4 KiB apart
// are joined into one write of up to 1 MiB, the bytes between them read from the file, so that
// many small scattered writes (a node or a number in every record) cost a few large ones; the
// file gets the bytes writing each piece alone gives. A span whose bytes between cannot all be
// read (a failed or short read) is written piece by piece.
Status WriteJoined(File* file, const std::vector<FilePiece>& pieces);

// Finds path in its folder whatever the letter case of its last component: the path itself when
// it exists, else the one file of the folder whose name matches ignoring ASCII case, else path
// unchanged. Directory parts are used as given; a bare name is looked for in the working
// directory.
std::string ResolveCase(FileSystem* fs, const std::string& path);

}  // namespace diduv
