// Tests of the lock on the data directory: a second holder is refused with a clear message until
// the first lets go, in this process and from another one.
#include "database/data_lock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace diduv {
namespace {

class DataLockTest : public ::testing::Test {
 protected:
  DataLockTest() {
    std::string pattern = ::testing::TempDir() + "diduv-lock-XXXXXX";
    EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  ~DataLockTest() override {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string dir_;
};

TEST_F(DataLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  DataDirectoryLock first;
  EXPECT_EQ(first.Acquire(dir_ + "/"), "");
  EXPECT_TRUE(first.held());
  EXPECT_EQ(first.Acquire(dir_), "");  // again: still held, no change

  DataDirectoryLock second;
  EXPECT_EQ(second.Acquire(dir_ + "/"), "DiduV is already running with the data in " + dir_ + ".");
  EXPECT_FALSE(second.held());

  first.Release();
  EXPECT_EQ(second.Acquire(dir_), "");
}

TEST_F(DataLockTest, AnotherProgramIsRefused) {
  DataDirectoryLock mine;
  ASSERT_EQ(mine.Acquire(dir_), "");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    DataDirectoryLock theirs;
    const bool refused = theirs.Acquire(dir_).find("already running") != std::string::npos;
    ::_exit(refused ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DataLockTest, LockFileOfAnotherUserCanStillBeLocked) {
  {
    DataDirectoryLock theirs;  // leaves the lock file behind
    ASSERT_EQ(theirs.Acquire(dir_), "");
  }
  const std::string lock_file = dir_ + "/" + std::string(kLockFileName);
  if (::geteuid() != 0) {
    ASSERT_EQ(::chmod(lock_file.c_str(), 0444), 0);
    DataDirectoryLock mine;
    EXPECT_EQ(mine.Acquire(dir_), "");
    EXPECT_TRUE(mine.held());
    return;
  }
  // As root, the other user is this process and the lock is taken by an ordinary user.
  ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(lock_file.c_str(), 0644), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    DataDirectoryLock mine;
    ::_exit(mine.Acquire(dir_).empty() && mine.held() ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST_F(DataLockTest, MissingDirectoryGivesAMessage) {
  DataDirectoryLock lock;
  const std::string message = lock.Acquire(dir_ + "/no/such/dir");
  EXPECT_NE(message.find("cannot"), std::string::npos) << message;
  EXPECT_FALSE(lock.held());
}

}  // namespace
}  // namespace diduv
