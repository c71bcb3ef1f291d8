// The lock that keeps a second copy of the program away from a data directory in use: an advisory
// lock (flock) on a small hidden file in the directory, held for as long as the lock object
// lives and released by the system when the program ends in any way. Two programs never write
// the same tables.
#pragma once

#include <string>
#include <string_view>

namespace diduv {

// The lock file inside the data directory.
inline constexpr std::string_view kLockFileName = ".diduv.lock";

class DataDirectoryLock {
 public:
  DataDirectoryLock() = default;
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;
  ~DataDirectoryLock();

  // Takes the lock on dir (with or without its trailing "/"); a lock file this user may not write
  // (another user's copy made it) is opened for reading, which is enough to lock it. Returns ""
  // on success; otherwise
  // a message for the user, "DiduV is already running with the data in <dir>." when another
  // program holds it. Taking it again while held changes nothing and succeeds.
  std::string Acquire(std::string_view dir);
  // Gives the lock up; nothing when not held.
  void Release();
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace diduv
