// Zip files through the file seam: a writer that puts whole files at the root of a new zip, and
// a reader that walks the entries of one. libarchive does the zip format (deflate, the central
// directory, ZIP64 for large files); every byte goes through a FileSystem, so the tests' fault
// file systems see and break the zip's reads and writes as they do the tables'.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "storage/file_system.h"
#include "storage/status.h"

struct archive;

namespace diduv {

class ZipWriter {
 public:
  ZipWriter() = default;
  ZipWriter(const ZipWriter&) = delete;
  ZipWriter& operator=(const ZipWriter&) = delete;
  // A zip not finished is left as it is (incomplete); its file is closed.
  ~ZipWriter();

  // Creates (or truncates) the file at path for a new zip.
  Status Create(FileSystem* fs, const std::string& path);
  // Adds the size bytes of source as the file name at the zip's root, deflated, with mtime as its
  // time. A source that gives fewer bytes than size is an error.
  // REQUIRES: Create succeeded; name holds no "/".
  Status AddFile(const std::string& name, File* source, uint64_t size, std::time_t mtime);
  // Writes the zip's central directory and syncs the file. Nothing may be added afterwards.
  Status Finish();

 private:
  static ssize_t Write(archive* a, void* self, const void* buffer, size_t length);
  Status Failure(const std::string& what);

  archive* archive_ = nullptr;
  std::unique_ptr<File> file_;
  std::string path_;
  uint64_t offset_ = 0;
  Status write_failure_;  // the seam's own failure, kept for the message
};

// One entry of a zip as the reader sees it.
struct ZipEntry {
  std::string name;      // the path stored in the zip, as stored
  bool regular = false;  // a file (not a folder, link or device)
  int64_t size = -1;     // its size when the zip tells it, else -1
};

class ZipReader {
 public:
  ZipReader() = default;
  ZipReader(const ZipReader&) = delete;
  ZipReader& operator=(const ZipReader&) = delete;
  ~ZipReader();

  // Opens the zip at path for reading; Corruption when it is not a zip libarchive can read.
  Status Open(FileSystem* fs, const std::string& path);
  // Moves to the next entry: true with *entry filled, false at the end or on failure (then
  // status() tells which).
  bool Next(ZipEntry* entry);
  // The bytes of the current entry, in pieces, to sink; a sink that fails stops the reading with
  // its status. At most limit bytes are taken: an entry that holds more is Corruption.
  Status ReadData(const std::function<Status(std::string_view piece)>& sink, uint64_t limit);
  // The failure that ended Next early; OK at a clean end.
  const Status& status() const { return status_; }

 private:
  static ssize_t Read(archive* a, void* self, const void** buffer);
  static int64_t Seek(archive* a, void* self, int64_t offset, int whence);
  Status Failure(const std::string& what);

  archive* archive_ = nullptr;
  std::unique_ptr<File> file_;
  std::string path_;
  uint64_t size_ = 0;
  uint64_t position_ = 0;
  std::string buffer_;
  Status read_failure_;
  Status status_;
};

}  // namespace diduv
