// The POSIX file system behind the file seam, and ResolveCase, which finds the program's
// upper-case file names (ZYMSRCP.DBF) in folders whose files carry another letter case.
#include "storage/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace diduv {
namespace {

// Sorts a failed call's errno into the kinds callers can test for: a missing file or folder
// becomes NotFound, a full disk or used-up quota becomes DiskFull, and everything else becomes an
// IoError carrying the code from SystemCodeFromErrno. The err argument must be taken before
// another system call can overwrite errno.
Status ErrnoStatus(const std::string& what, int err) {
  if (err == ENOENT) return Status::NotFound(what + ": " + std::strerror(err));
  if (err == ENOSPC || err == EDQUOT) return Status::DiskFull(what + ": " + std::strerror(err));
  return Status::IoError(what + ": " + std::strerror(err), SystemCodeFromErrno(err));
}

// Owns one open descriptor from construction until the destructor closes it. Copying is deleted
// because two objects holding the same fd would close it twice, and the second close could hit an
// unrelated file that had been given the number.
class PosixFile : public File {
 public:
  PosixFile(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;
  ~PosixFile() override { ::close(fd_); }

  // pread may return fewer bytes than asked for, so the loop continues from where it stopped until
  // n bytes are in or the file ends. Reading 8 bytes at offset 7 of a 10-byte file gets 3, then 0
  // at offset 10, and reports 3 with OK. On an error *bytes_read still tells how many bytes of
  // scratch were filled.
  Status Read(uint64_t offset, size_t n, char* scratch, size_t* bytes_read) override {
    size_t done = 0;
    while (done < n) {
      ssize_t r = ::pread(fd_, scratch + done, n - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        *bytes_read = done;
        return ErrnoStatus(path_, errno);
      }
      if (r == 0) break;  // end of file
      done += static_cast<size_t>(r);
    }
    *bytes_read = done;
    return Status::OK();
  }

  // Continues after a partial pwrite until all of data is out; empty data makes no system call and
  // succeeds. When a later round fails, the bytes of the earlier rounds are already in the file,
  // so an error does not mean that the file is unchanged.
  Status Write(uint64_t offset, std::string_view data) override {
    size_t done = 0;
    while (done < data.size()) {
      ssize_t r =
          ::pwrite(fd_, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
      if (r < 0) {
        if (errno == EINTR) continue;
        return ErrnoStatus(path_, errno);
      }
      // Bytes were still left to write here, so trying again after a zero result could loop
      // without end; it is reported as a full disk instead.
      if (r == 0) return Status::DiskFull(path_ + ": nothing written");
      done += static_cast<size_t>(r);
    }
    return Status::OK();
  }

  // Works in both directions: a size below the current one cuts the file, and a larger one extends
  // it with zero bytes.
  Status Truncate(uint64_t size) override {
    while (::ftruncate(fd_, static_cast<off_t>(size)) != 0) {
      if (errno != EINTR) return ErrnoStatus(path_, errno);
    }
    return Status::OK();
  }

  Status Size(uint64_t* size) override {
    struct stat st;
    if (::fstat(fd_, &st) != 0) return ErrnoStatus(path_, errno);
    *size = static_cast<uint64_t>(st.st_size);
    return Status::OK();
  }

  Status Sync() override {
    while (::fsync(fd_) != 0) {
      if (errno != EINTR) return ErrnoStatus(path_, errno);
    }
    return Status::OK();
  }

 private:
  std::string path_;
  int fd_;
};

class PosixFileSystem : public FileSystem {
 public:
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override {
    // Close-on-exec keeps the descriptor from being inherited by a program this process starts
    // with exec.
    int flags = O_CLOEXEC;
    switch (mode) {
      // Without O_CREAT a missing file fails with ENOENT, which ErrnoStatus turns into NotFound;
      // kReadOnly behaves the same way.
      case OpenMode::kReadWrite:
        flags |= O_RDWR;
        break;
      case OpenMode::kReadOnly:
        flags |= O_RDONLY;
        break;
      case OpenMode::kCreate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
    }
    // A FIFO would hold the open until some other program writes to it.
    if (mode == OpenMode::kReadOnly) flags |= O_NONBLOCK;
    int fd;
    do {
      // The permission bits 0644 matter only when O_CREAT makes a new file, and the process's
      // umask is taken off them.
      fd = ::open(path.c_str(), flags, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return ErrnoStatus(path, errno);
    // A directory opens read-only on Linux; it is not a file of ours.
    struct stat st;
    // The modes that ask for writing already fail in open with EISDIR, so giving that same error
    // here makes a directory look alike in every mode.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
      ::close(fd);
      return ErrnoStatus(path, EISDIR);
    }
    if (mode == OpenMode::kReadOnly) {
      // What is read comes from a file: a FIFO, a device (/dev/zero) or a socket may never end
      // or never answer, and a reader of outside files would wait for it or read it forever.
      if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Status::IoError(path + ": Not a regular file", SystemCodeFromErrno(EACCES));
      }
      (void)::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    }
    *file = std::make_unique<PosixFile>(path, fd);
    return Status::OK();
  }

  // stat follows symbolic links, so a link counts by its target and a dangling one does not exist.
  // A stat failure of another kind, such as a folder that may not be searched, also gives false.
  bool Exists(const std::string& path) override {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
  }

  Status Delete(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) return ErrnoStatus(path, errno);
    return Status::OK();
  }

  Status Rename(const std::string& from, const std::string& to) override {
    // The message names from even when the trouble lies with to, for example when the target's
    // folder is missing.
    if (::rename(from.c_str(), to.c_str()) != 0) return ErrnoStatus(from, errno);
    return Status::OK();
  }

  Status List(const std::string& dir, std::vector<std::string>* names) override {
    names->clear();
    // An empty dir means the working directory; opendir would reject an empty string with ENOENT.
    const std::string folder = dir.empty() ? "." : dir;
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return ErrnoStatus(folder, errno);
    while (struct dirent* e = ::readdir(d)) {
      if (e->d_name[0] == '.') continue;  // hidden, "." and ".."
      bool regular = e->d_type == DT_REG;
      // Some file systems do not fill in d_type, and for a link it describes the link itself. Both
      // cases need a stat, which follows the link, so a link to a regular file is listed and one
      // to a folder or to nothing is not.
      if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
        struct stat st;
        const std::string full = folder + "/" + e->d_name;
        regular = ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
      }
      if (regular) names->emplace_back(e->d_name);
    }
    ::closedir(d);
    // readdir gives no useful order. Sorting is by byte value, so upper case comes before lower
    // case: B.DBF stands before a.ind.
    std::sort(names->begin(), names->end());
    return Status::OK();
  }

  // Uses f_bavail, the blocks open to unprivileged users, rather than all free blocks. It counts
  // in units of f_frsize: 1000 blocks of 4096 bytes give 4096000. The cast makes the product 64
  // bits wide.
  Status FreeSpace(const std::string& dir, uint64_t* bytes) override {
    struct statvfs st;
    const std::string folder = dir.empty() ? "." : dir;
    if (::statvfs(folder.c_str(), &st) != 0) return ErrnoStatus(folder, errno);
    *bytes = static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
    return Status::OK();
  }

  Status SyncDir(const std::string& dir) override {
    const std::string folder = dir.empty() ? "." : dir;
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return ErrnoStatus(folder, errno);
    Status s;
    // The status is built before close runs, since close may change errno.
    if (::fsync(fd) != 0) s = ErrnoStatus(folder, errno);
    ::close(fd);
    return s;
  }

  Status CreateDir(const std::string& dir) override {
    if (::mkdir(dir.c_str(), 0755) == 0) return Status::OK();
    // The errno of mkdir is saved because the stat below may overwrite it. EEXIST is also what
    // mkdir reports when a plain file has the name, so only a stat that finds a directory turns it
    // into success.
    const int err = errno;
    struct stat st;
    if (err == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return Status::OK();
    return ErrnoStatus(dir, err);
  }

  Status DeleteDir(const std::string& dir) override {
    if (::rmdir(dir.c_str()) != 0) return ErrnoStatus(dir, errno);
    return Status::OK();
  }

  Status Stamp(const std::string& path, FileStamp* stamp) override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return ErrnoStatus(path, errno);
    if (!S_ISREG(st.st_mode)) {
      return Status::IoError(path + ": Not a regular file", SystemCodeFromErrno(EACCES));
    }
    // Widens the seconds to 64 bits before multiplying: 2 s and 5 ns become 2000000005.
    auto ns = [](const struct timespec& t) {
      return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
    };
    *stamp = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino),
              static_cast<uint64_t>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
    return Status::OK();
  }
};

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Adding 32 turns 'A' (65) into 'a' (97). Other bytes stay as they are whatever the locale, so
    // accented letters must match exactly.
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

// The default for file systems without times: it fails and leaves the stamp untouched, so a caller
// must check the status before using it.
Status FileSystem::Stamp(const std::string& path, FileStamp*) {
  return Status::IoError(path + ": this file system keeps no file times",
                         SystemCodeFromErrno(ENOTSUP));
}

FileSystem* DefaultFileSystem() {
  // Built on the first call and shared by all callers, who must not delete the pointer they get.
  static PosixFileSystem fs;
  return &fs;
}

Status WriteJoined(File* file, const std::vector<FilePiece>& pieces) {
  constexpr uint64_t kMaxGap = 4096;
  constexpr uint64_t kMaxSpan = uint64_t{1} << 20;
  Status s;
  // Every byte of a span is read from the file or laid from a piece: it needs no fill.
  std::unique_ptr<char[]> span;
  size_t span_capacity = 0;
  size_t i = 0;
  while (i < pieces.size() && s.ok()) {
    const uint64_t start = pieces[i].offset;
    uint64_t end = start + pieces[i].bytes.size();
    size_t last = i;
    // Grows the span from piece i while the next piece starts at or after its end, within 4096
    // bytes of it, and keeps the whole within 1 MiB. A piece that overlaps or goes backwards
    // starts a new span, so later pieces still overwrite earlier ones; testing that first also
    // keeps next.offset - end from wrapping below zero. The size limit applies only when adding,
    // so a single larger piece is written whole.
    while (last + 1 < pieces.size()) {
      const FilePiece& next = pieces[last + 1];
      const uint64_t next_end = next.offset + next.bytes.size();
      if (next.offset < end || next.offset - end > kMaxGap || next_end - start > kMaxSpan) break;
      end = next_end;
      ++last;
    }
    bool joined = false;
    if (last > i) {
      const size_t span_size = static_cast<size_t>(end - start);
      // The buffer is kept from one span to the next and replaced only when too small, so its tail
      // may hold old bytes; each span must fill its own span_size bytes.
      if (span_size > span_capacity) {
        span.reset(new char[span_size]);
        span_capacity = span_size;
      }
      size_t got = 0;
      // The bytes between pieces must all be the file's: the last piece starts within the read.
      joined =
          file->Read(start, span_size, span.get(), &got).ok() && pieces[last].offset - start <= got;
      if (joined) {
        // Lays the new bytes over those just read, leaving the file's own bytes in the gaps. With
        // 4-byte pieces at 0 and 100 the span is 104 bytes, and a file of 100 bytes is enough,
        // because the last 4 come from the second piece.
        for (size_t p = i; p <= last; ++p) {
          std::memcpy(span.get() + (pieces[p].offset - start), pieces[p].bytes.data(),
                      pieces[p].bytes.size());
        }
        s = file->Write(start, std::string_view(span.get(), span_size));
      }
    }
    // Runs for a lone piece or a span that could not be read. A joined write that failed is not
    // tried again here: joined stays true, and s ends the outer loop.
    for (size_t p = i; !joined && p <= last && s.ok(); ++p) {
      s = file->Write(pieces[p].offset, pieces[p].bytes);
    }
    i = last + 1;
  }
  return s;
}

// Each step runs only if the one before it succeeded. The sync must come before the rename, or a
// power cut could leave path naming a file whose bytes never reached the disk.
Status ReplaceFile(FileSystem* fs, const std::string& path, const std::string& temp,
                   std::string_view bytes) {
  std::unique_ptr<File> file;
  Status s = fs->Open(temp, OpenMode::kCreate, &file);
  if (s.ok()) s = file->Write(0, bytes);
  if (s.ok()) s = file->Sync();
  // Closes temp before it is renamed or deleted.
  file.reset();
  if (s.ok()) s = fs->Rename(temp, path);
  if (!s.ok()) {
    static_cast<void>(fs->Delete(temp));  // path is untouched
    return s;
  }
  // The new file is complete either way; the folder's sync only makes the rename durable sooner.
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  static_cast<void>(fs->SyncDir(folder));
  return Status::OK();
}

// An exact match wins before the folder is listed, so a file in the asked-for case is preferred to
// one that differs only in case.
std::string ResolveCase(FileSystem* fs, const std::string& path) {
  if (fs->Exists(path)) return path;
  const size_t slash = path.rfind('/');
  // Keeps the slash when it is the first character: /A.DBF is looked for in /, while /d/A.DBF is
  // looked for in /d.
  const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.empty()) return path;
  std::vector<std::string> names;
  // A folder that cannot be listed is no error here; the unchanged path lets the caller's own open
  // report what is wrong.
  if (!fs->List(dir, &names).ok()) return path;
  // Names come sorted, so two files differing only in case resolve the same way every time.
  std::sort(names.begin(), names.end());
  for (const std::string& candidate : names) {
    if (EqualIgnoringAsciiCase(candidate, name)) {
      // A bare name comes back bare, without the "." used for listing.
      if (slash == std::string::npos) return candidate;
      return path.substr(0, slash + 1) + candidate;
    }
  }
  return path;
}

}  // namespace diduv
