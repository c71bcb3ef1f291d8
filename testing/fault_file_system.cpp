// The memory file system and the fault-injecting file system used by the storage tests.
#include "testing/fault_file_system.h"

#include <algorithm>
#include <cstring>

namespace diduv {
namespace {

// The folder part of a path as List() is asked for it ("" for a bare name, "/" for the root).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  // A slash at index 0 is kept, so "/a" gives "/" while "x/a" gives "x".
  return path.substr(0, slash == 0 ? 1 : slash);
}

// Brings a folder name to the form FolderOf() yields, so the two can be compared as strings: "x//"
// becomes "x", "/" stays, and "." becomes "", the folder of bare names.
std::string WithoutTrailingSlash(std::string dir) {
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir == "." ? "" : dir;
}

// An open handle on one buffer of MemoryFileSystem. The buffer is shared with the file table and
// with other handles on the file, so a write through one is seen by all, and it outlives a Delete
// for as long as a handle holds it.
class MemoryFile : public File {
 public:
  MemoryFile(std::shared_ptr<std::string> data, bool writable)
      : data_(std::move(data)), writable_(writable) {}

  Status Read(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) override {
    *bytes_read = 0;
    // Reading at or past the end succeeds with zero bytes. The test also keeps the subtraction
    // below from wrapping around.
    if (offset >= data_->size()) return Status::OK();
    // With 10 bytes held, a read of 5 at offset 8 yields 2.
    const size_t count = std::min<uint64_t>(n, data_->size() - offset);
    std::memcpy(scratch, data_->data() + offset, count);
    *bytes_read = count;
    return Status::OK();
  }

  Status Write(uint64_t offset, std::string_view data) override {
    if (!writable_) return Status::IoError("file opened for reading only", 5);
    // A write past the end fills the gap with zero bytes: 2 bytes written at offset 6 of a 4-byte
    // file make it 8 long, with bytes 4 and 5 zero.
    if (data_->size() < offset + data.size()) data_->resize(offset + data.size(), '\0');
    std::memcpy(data_->data() + offset, data.data(), data.size());
    return Status::OK();
  }

  Status Truncate(uint64_t size) override {
    if (!writable_) return Status::IoError("file opened for reading only", 5);
    data_->resize(size, '\0');
    return Status::OK();
  }

  Status Size(uint64_t* size) override {
    *size = data_->size();
    return Status::OK();
  }

  Status Sync() override { return Status::OK(); }

 private:
  std::shared_ptr<std::string> data_;
  bool writable_;
};

}  // namespace

// --- MemoryFileSystem ---

Status MemoryFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) {
  auto it = files_.find(path);
  if (mode == OpenMode::kCreate) {
    if (it == files_.end()) {
      it = files_.emplace(path, std::make_shared<std::string>()).first;
    } else {
      it->second->clear();  // truncated in place, as O_TRUNC does to an open file
    }
  } else if (it == files_.end()) {
    return Status::NotFound(path + ": no such file");
  }
  *file = std::make_unique<MemoryFile>(it->second, mode != OpenMode::kReadOnly);
  return Status::OK();
}

bool MemoryFileSystem::Exists(const std::string& path) { return files_.count(path) > 0; }

Status MemoryFileSystem::Delete(const std::string& path) {
  if (files_.erase(path) == 0) return Status::NotFound(path + ": no such file");
  return Status::OK();
}

Status MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) return Status::NotFound(from + ": no such file");
  // This reference keeps the bytes alive while the old entry goes. It also makes a rename onto the
  // same name work, since the entry is erased and then made again.
  std::shared_ptr<std::string> data = it->second;
  files_.erase(it);
  // Replaces the pointer and not the bytes, so a handle open on the old target file keeps the old
  // contents, while handles on the renamed file go on sharing its buffer.
  files_[to] = std::move(data);
  return Status::OK();
}

Status MemoryFileSystem::List(const std::string& dir, std::vector<std::string>* names) {
  names->clear();
  const std::string folder = WithoutTrailingSlash(dir);
  for (const auto& [path, data] : files_) {
    // Only direct children match; a file in a subfolder has a longer folder part.
    if (FolderOf(path) != folder) continue;
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (!name.empty() && name[0] != '.') names->push_back(std::move(name));
  }
  return Status::OK();
}

std::map<std::string, std::string> MemoryFileSystem::FilesIn(const std::string& dir) {
  std::vector<std::string> names;
  (void)List(dir, &names);
  const std::string folder = WithoutTrailingSlash(dir) + "/";
  std::map<std::string, std::string> files;
  for (const std::string& name : names) files[folder + name] = Contents(folder + name);
  return files;
}

Status MemoryFileSystem::FreeSpace(const std::string&, uint64_t* bytes) {
  *bytes = uint64_t{1} << 40;
  return Status::OK();
}

Status MemoryFileSystem::SyncDir(const std::string&) { return Status::OK(); }

Status MemoryFileSystem::CreateDir(const std::string&) { return Status::OK(); }

Status MemoryFileSystem::DeleteDir(const std::string& dir) {
  // The slash at the end keeps "data" from matching "database/x". Unlike List(), the prefix test
  // also finds files in subfolders and names that start with a dot.
  const std::string prefix = WithoutTrailingSlash(dir) + "/";
  for (const auto& [path, data] : files_) {
    if (path.compare(0, prefix.size(), prefix) == 0) {
      return Status::IoError(dir + ": the folder is not empty", 5);
    }
  }
  return Status::OK();
}

std::string MemoryFileSystem::Contents(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : *it->second;
}

void MemoryFileSystem::SetContents(const std::string& path, std::string bytes) {
  // An existing buffer is overwritten in place, so handles already open on the file see the new
  // bytes.
  auto it = files_.find(path);
  if (it == files_.end()) {
    files_.emplace(path, std::make_shared<std::string>(std::move(bytes)));
  } else {
    *it->second = std::move(bytes);
  }
}

// --- FaultFileSystem ---

class FaultFile : public File {
 public:
  FaultFile(FaultFileSystem* fs, std::string path, std::unique_ptr<File> inner)
      : fs_(fs), path_(std::move(path)), inner_(std::move(inner)) {}

  Status Read(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) override {
    *bytes_read = 0;
    if (fs_->power_off_) return fs_->PowerOffError();
    // The read is counted before the schedule is asked, so the first read has number 1 and a
    // failing one uses up its number too.
    const int count = ++fs_->reads_;
    if (fs_->short_read_.Hits(count)) {
      fs_->fired_ = true;
      // Halves the request and not the result: asking for 7 bytes reads at most 3, but asking for
      // 100 of a 40-byte file still gets all 40.
      n /= 2;
    }
    return inner_->Read(offset, n, scratch, bytes_read);
  }

  Status Write(uint64_t offset, std::string_view data) override {
    if (fs_->power_off_) return fs_->PowerOffError();
    const int count = ++fs_->writes_;
    // The cut is tested before the other write faults, so it wins when both fall on the same
    // write. Resetting cut_at_ makes it fire once; from then on power_off_ stops the operations.
    if (fs_->cut_at_ > 0 && count == fs_->cut_at_) {
      fs_->fired_ = true;
      fs_->power_off_ = true;
      fs_->cut_at_ = 0;
      const size_t torn = std::min(fs_->torn_bytes_, data.size());
      // The torn part goes straight to the inner file. It is not synced, so it stays readable on
      // the target only until DropUnsyncedData() puts the durable bytes back.
      if (torn > 0) (void)inner_->Write(offset, data.substr(0, torn));
      return fs_->PowerOffError();
    }
    if (fs_->fail_write_.Hits(count)) {
      fs_->fired_ = true;
      return Status::IoError(path_ + ": injected write failure", 29);
    }
    if (fs_->has_space_limit_) {
      uint64_t size = 0;
      Status s = inner_->Size(&size);
      if (!s.ok()) return s;
      const uint64_t end = offset + data.size();
      // Only bytes beyond the present end use up space; overwriting is free.
      const uint64_t growth = end > size ? end - size : 0;
      if (growth > fs_->space_left_) {
        fs_->fired_ = true;
        // The furthest end the file can still reach. With size 100, 10 bytes left and 30 bytes
        // written at offset 90, growth is 20 and limit is 110, so 20 bytes are written before
        // DiskFull. Nothing is written when the offset already lies at or past the limit.
        const uint64_t limit = size + fs_->space_left_;
        fs_->space_left_ = 0;
        if (limit > offset) (void)inner_->Write(offset, data.substr(0, limit - offset));
        return Status::DiskFull(path_ + ": disk full");
      }
      fs_->space_left_ -= growth;
    }
    return inner_->Write(offset, data);
  }

  Status Truncate(uint64_t size) override {
    if (fs_->power_off_) return fs_->PowerOffError();
    // Shares the counter with Write(), so a scheduled write fault or power cut can land on a
    // truncation. A cut here leaves the file as it was, as there are no bytes to tear.
    const int count = ++fs_->writes_;
    if (fs_->cut_at_ > 0 && count == fs_->cut_at_) {
      fs_->fired_ = true;
      fs_->power_off_ = true;
      fs_->cut_at_ = 0;
      return fs_->PowerOffError();
    }
    if (fs_->fail_write_.Hits(count)) {
      fs_->fired_ = true;
      return Status::IoError(path_ + ": injected truncate failure", 29);
    }
    uint64_t before = 0;
    // The old size must be taken before the file shrinks. If it can't be had, 0 means that no
    // space is given back.
    if (fs_->has_space_limit_ && !inner_->Size(&before).ok()) before = 0;
    Status s = inner_->Truncate(size);
    if (s.ok() && before > size) fs_->GiveBackSpace(before - size);
    return s;
  }

  Status Size(uint64_t* size) override {
    if (fs_->power_off_) return fs_->PowerOffError();
    return inner_->Size(size);
  }

  Status Sync() override {
    if (fs_->power_off_) return fs_->PowerOffError();
    const int count = ++fs_->syncs_;
    if (fs_->fail_sync_.Hits(count)) {
      fs_->fired_ = true;
      return Status::IoError(path_ + ": injected sync failure", 29);
    }
    // The durable copy is renewed only after the inner sync succeeds; after an injected or real
    // failure the earlier copy remains what a power cut restores.
    Status s = inner_->Sync();
    if (!s.ok()) return s;
    // What the file holds now survives a power cut.
    FaultFileSystem::Durable& d = fs_->durable_[path_];
    d.exists = true;
    d.contents.clear();
    uint64_t size = 0;
    s = inner_->Size(&size);
    if (!s.ok()) return s;
    d.contents.resize(size);
    size_t got = 0;
    // Reads through inner_, so taking the copy neither counts as a read nor meets a short-read
    // fault.
    s = inner_->Read(0, size, d.contents.data(), &got);
    d.contents.resize(got);
    return s;
  }

 private:
  FaultFileSystem* fs_;
  std::string path_;
  std::unique_ptr<File> inner_;
};

FaultFileSystem::FaultFileSystem(FileSystem* target)
    : FaultFileSystem(target, target ? nullptr : std::make_unique<MemoryFileSystem>()) {}

// The base class is initialized before memory_, so memory.get() is still valid when the base takes
// the pointer; the move that follows changes the owner but not the address.
FaultFileSystem::FaultFileSystem(FileSystem* target, std::unique_ptr<MemoryFileSystem> memory)
    : FileSystemWrapper(target ? target : memory.get()), memory_(std::move(memory)) {}

FaultFileSystem::~FaultFileSystem() = default;

void FaultFileSystem::FailWrite(int n, Persistence persistence) {
  // The schedule holds an absolute count: after 4 writes, FailWrite(1) sets 5, the number the next
  // write gets. A new request replaces the earlier one of its kind, and fired_, shared by all
  // faults, starts afresh.
  fail_write_ = {writes_ + n, persistence};
  fired_ = false;
}

void FaultFileSystem::FailSync(int n, Persistence persistence) {
  fail_sync_ = {syncs_ + n, persistence};
  fired_ = false;
}

void FaultFileSystem::ShortRead(int n, Persistence persistence) {
  short_read_ = {reads_ + n, persistence};
  fired_ = false;
}

void FaultFileSystem::SetDiskSpace(uint64_t bytes) {
  has_space_limit_ = true;
  space_left_ = bytes;
  fired_ = false;
}

void FaultFileSystem::CutPower(int n, size_t torn_bytes) {
  cut_at_ = writes_ + n;
  torn_bytes_ = torn_bytes;
  fired_ = false;
}

void FaultFileSystem::ClearFaults() {
  fail_write_ = {};
  fail_sync_ = {};
  short_read_ = {};
  cut_at_ = 0;
  has_space_limit_ = false;
  fired_ = false;
}

void FaultFileSystem::DropUnsyncedData() {
  // Works on the target directly, so the restoring writes are not counted and meet no fault, even
  // while the power is off. Files that were deleted have no entry here and stay deleted.
  for (const auto& [path, d] : durable_) {
    if (!d.exists) {
      (void)target()->Delete(path);
      continue;
    }
    std::unique_ptr<File> file;
    if (target()->Open(path, OpenMode::kCreate, &file).ok()) {
      (void)file->Write(0, d.contents);
    }
  }
  power_off_ = false;
  // A cut that was scheduled but not yet reached is cancelled as well; the other faults stay
  // scheduled.
  cut_at_ = 0;
}

Status FaultFileSystem::PowerOffError() const { return Status::IoError("the power is off", 21); }

std::string FaultFileSystem::ReadWhole(const std::string& path) {
  std::unique_ptr<File> file;
  if (!target()->Open(path, OpenMode::kReadOnly, &file).ok()) return "";
  uint64_t size = 0;
  if (!file->Size(&size).ok()) return "";
  std::string bytes(size, '\0');
  size_t got = 0;
  if (!file->Read(0, size, bytes.data(), &got).ok()) return "";
  bytes.resize(got);
  return bytes;
}

void FaultFileSystem::Track(const std::string& path) {
  // Only the first sight counts. Recording again later would take unsynced bytes for durable ones.
  if (durable_.count(path)) return;
  Durable d;
  d.exists = target()->Exists(path);
  if (d.exists) d.contents = ReadWhole(path);
  durable_.emplace(path, std::move(d));
}

uint64_t FaultFileSystem::SizeOf(const std::string& path) {
  std::unique_ptr<File> file;
  uint64_t size = 0;
  if (!target()->Exists(path) || !target()->Open(path, OpenMode::kReadOnly, &file).ok() ||
      !file->Size(&size).ok()) {
    return 0;
  }
  return size;
}

void FaultFileSystem::GiveBackSpace(uint64_t bytes) {
  if (has_space_limit_) space_left_ += bytes;
}

Status FaultFileSystem::Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) {
  if (power_off_) return PowerOffError();
  // Must come before the target opens the file, because kCreate empties it. The old contents then
  // come back after a cut unless the new ones were synced.
  Track(path);
  // Measured before the open empties the file, and credited only once the open has succeeded.
  const uint64_t replaced = mode == OpenMode::kCreate && has_space_limit_ ? SizeOf(path) : 0;
  std::unique_ptr<File> inner;
  Status s = target()->Open(path, mode, &inner);
  if (!s.ok()) return s;
  GiveBackSpace(replaced);
  *file = std::make_unique<FaultFile>(this, path, std::move(inner));
  return Status::OK();
}

bool FaultFileSystem::Exists(const std::string& path) { return target()->Exists(path); }

Status FaultFileSystem::Delete(const std::string& path) {
  if (power_off_) return PowerOffError();
  const uint64_t size = has_space_limit_ ? SizeOf(path) : 0;
  Status s = target()->Delete(path);
  if (s.ok()) {
    durable_.erase(path);
    GiveBackSpace(size);
  }
  return s;
}

Status FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  if (power_off_) return PowerOffError();
  // Makes sure that durable_ has an entry for the source, since the extract() below must return a
  // node whose key can be set.
  Track(from);
  // Renaming a file onto itself replaces nothing, so it frees no space.
  const uint64_t replaced = has_space_limit_ && from != to ? SizeOf(to) : 0;
  Status s = target()->Rename(from, to);
  if (!s.ok()) return s;
  GiveBackSpace(replaced);
  auto node = durable_.extract(from);
  node.key() = to;
  // Inserting a node does not overwrite an existing key, so the replaced file's entry must go
  // first. The moved entry keeps its synced state: a file renamed without ever being synced is
  // removed under its new name by DropUnsyncedData().
  durable_.erase(to);
  durable_.insert(std::move(node));
  return s;
}

Status FaultFileSystem::List(const std::string& dir, std::vector<std::string>* names) {
  if (power_off_) return PowerOffError();
  return target()->List(dir, names);
}

Status FaultFileSystem::FreeSpace(const std::string& dir, uint64_t* bytes) {
  if (power_off_) return PowerOffError();
  Status s = target()->FreeSpace(dir, bytes);
  if (s.ok() && has_space_limit_) *bytes = std::min(*bytes, space_left_);
  return s;
}

Status FaultFileSystem::SyncDir(const std::string& dir) {
  if (power_off_) return PowerOffError();
  return target()->SyncDir(dir);
}

Status FaultFileSystem::CreateDir(const std::string& dir) {
  if (power_off_) return PowerOffError();
  return target()->CreateDir(dir);
}

Status FaultFileSystem::DeleteDir(const std::string& dir) {
  if (power_off_) return PowerOffError();
  return target()->DeleteDir(dir);
}

}  // namespace diduv
