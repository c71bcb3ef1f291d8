// The advisory lock on the data directory (flock on a lock file, POSIX).
#include "database/data_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace diduv {

namespace {

std::string WithoutTrailingSlash(std::string_view dir) {
  std::string d(dir);
  while (d.size() > 1 && d.back() == '/') d.pop_back();
  return d;
}

}  // namespace

DataDirectoryLock::~DataDirectoryLock() { Release(); }

std::string DataDirectoryLock::Acquire(std::string_view dir) {
  if (held()) return "";
  const std::string shown = WithoutTrailingSlash(dir);
  const std::string path = (shown.empty() ? std::string(".") : shown) + (shown == "/" ? "" : "/") +
                           std::string(kLockFileName);
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
    // A lock file another user's copy created is not ours to write; the lock needs only a
    // descriptor, which reading gives.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    return "DiduV cannot use the data in " + shown + ": the lock file " + path +
           " cannot be opened (" + std::strerror(errno) + ").";
  }
  int rc;
  do {
    rc = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return "DiduV is already running with the data in " + shown + ".";
    return "DiduV cannot lock the data in " + shown + " (" + std::strerror(err) + ").";
  }
  fd_ = fd;
  return "";
}

void DataDirectoryLock::Release() {
  if (fd_ < 0) return;
  ::flock(fd_, LOCK_UN);
  ::close(fd_);
  fd_ = -1;
}

}  // namespace diduv
