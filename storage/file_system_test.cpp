// Tests of the file seam: the POSIX and memory file systems keep the same contract, ResolveCase
// finds names whatever their letter case, and the fault-injecting file system breaks exactly
// where it is told to.
#include "storage/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "testing/fault_file_system.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

using diduv::testing::TempDirectory;

// Takes the size first and then reads that many bytes in one call, cutting the result to what
// arrived, so a short read shows up as a shorter string.
std::string ReadAll(File* file) {
  uint64_t size = 0;
  EXPECT_TRUE(file->Size(&size).ok());
  std::string bytes(size, '\0');
  size_t got = 0;
  EXPECT_TRUE(file->Read(0, size, bytes.data(), &got).ok());
  bytes.resize(got);
  return bytes;
}

// Returns a marker instead of failing, so that a comparison tells a file that cannot be opened
// from an empty one.
std::string ReadAll(FileSystem* fs, const std::string& path) {
  std::unique_ptr<File> file;
  if (!fs->Open(path, OpenMode::kReadOnly, &file).ok()) return "<missing>";
  return ReadAll(file.get());
}

// The ASSERT macros leave only this helper, not the test that called it. The file is closed on
// return but not synced.
void WriteAll(FileSystem* fs, const std::string& path, const std::string& bytes) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs->Open(path, OpenMode::kCreate, &file).ok());
  ASSERT_TRUE(file->Write(0, bytes).ok());
}

// The same contract, on disk and in memory.
class FileSystemContractTest : public ::testing::TestWithParam<bool> {
 protected:
  // The parameter picks the file system: true is the real disk in a temporary folder, false the
  // memory one. Tests must build their names with Path so that they work under either root.
  void SetUp() override {
    if (GetParam()) {
      fs_ = DefaultFileSystem();
      root_ = dir_.path();
    } else {
      fs_ = &memory_;
      root_ = "/mem";
    }
  }
  std::string Path(const std::string& name) const { return root_ + "/" + name; }

  TempDirectory dir_;
  MemoryFileSystem memory_;
  FileSystem* fs_ = nullptr;
  std::string root_;
};

TEST_P(FileSystemContractTest, ReadsWritesAndTruncates) {
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs_->Open(Path("A.DBF"), OpenMode::kCreate, &file).ok());
  ASSERT_TRUE(file->Write(0, "hello").ok());
  // "hello" ends at 5 and the write starts at 8, so three zero bytes fill the gap and the size is
  // 8 + 2 = 10.
  ASSERT_TRUE(file->Write(8, "XY").ok());  // past the end: the gap reads as zero bytes
  uint64_t size = 0;
  ASSERT_TRUE(file->Size(&size).ok());
  EXPECT_EQ(size, 10u);
  // The explicit length 10 is needed because a plain C string would end at the first zero byte,
  // after "hello".
  EXPECT_EQ(ReadAll(file.get()), std::string("hello\0\0\0XY", 10));
  char buf[8];
  // Starts at a value no read here can give, so a Read that leaves the count unset is caught. From
  // offset 7 of 10 bytes, 3 remain.
  size_t got = 99;
  ASSERT_TRUE(file->Read(7, 8, buf, &got).ok());  // the end of the file is not an error
  EXPECT_EQ(got, 3u);
  // Starting wholly past the end is no error either and gives zero bytes.
  ASSERT_TRUE(file->Read(20, 8, buf, &got).ok());
  EXPECT_EQ(got, 0u);
  ASSERT_TRUE(file->Truncate(4).ok());
  ASSERT_TRUE(file->Sync().ok());
  EXPECT_EQ(ReadAll(file.get()), "hell");
  file.reset();
  ASSERT_TRUE(fs_->Open(Path("A.DBF"), OpenMode::kCreate, &file).ok());  // truncates
  EXPECT_EQ(ReadAll(file.get()), "");
}

// kCreate is left out because it would make the file. Rename is checked too: its missing source
// must give the same code 2 as a failed open or delete.
TEST_P(FileSystemContractTest, MissingFilesAreCode2) {
  std::unique_ptr<File> file;
  for (OpenMode mode : {OpenMode::kReadWrite, OpenMode::kReadOnly}) {
    Status s = fs_->Open(Path("NONE.DBF"), mode, &file);
    EXPECT_TRUE(s.IsNotFound());
    EXPECT_EQ(s.code(), 2);
  }
  EXPECT_EQ(fs_->Delete(Path("NONE.DBF")).code(), 2);
  EXPECT_EQ(fs_->Rename(Path("NONE.DBF"), Path("B.DBF")).code(), 2);
  EXPECT_FALSE(fs_->Exists(Path("NONE.DBF")));
}

TEST_P(FileSystemContractTest, ListsRenamesAndDeletes) {
  WriteAll(fs_, Path("B.DBF"), "b");
  WriteAll(fs_, Path("a.ind"), "a");
  WriteAll(fs_, Path(".hidden"), "h");
  std::vector<std::string> names;
  ASSERT_TRUE(fs_->List(root_, &names).ok());
  // The interface promises no order for List, so the test sorts before comparing. The hidden file
  // must be absent from the result.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"B.DBF", "a.ind"}));
  ASSERT_TRUE(fs_->Rename(Path("a.ind"), Path("B.DBF")).ok());  // replaces
  EXPECT_EQ(ReadAll(fs_, Path("B.DBF")), "a");
  EXPECT_FALSE(fs_->Exists(Path("a.ind")));
  ASSERT_TRUE(fs_->Delete(Path("B.DBF")).ok());
  EXPECT_FALSE(fs_->Exists(Path("B.DBF")));
  uint64_t free_bytes = 0;
  EXPECT_TRUE(fs_->FreeSpace(root_, &free_bytes).ok());
  EXPECT_GT(free_bytes, 0u);
  EXPECT_TRUE(fs_->SyncDir(root_).ok());
}

// Covers a lower-case file asked for in upper case, an exact match, and the reverse, an upper-case
// file asked for in lower case. A name with no match comes back unchanged, which lets a caller
// create it.
TEST_P(FileSystemContractTest, ResolveCaseFindsTheNameInItsFolder) {
  WriteAll(fs_, Path("zymsrcp.dbf"), "x");
  WriteAll(fs_, Path("RCPID.IND"), "x");
  EXPECT_EQ(ResolveCase(fs_, Path("ZYMSRCP.DBF")), Path("zymsrcp.dbf"));
  EXPECT_EQ(ResolveCase(fs_, Path("RCPID.IND")), Path("RCPID.IND"));
  EXPECT_EQ(ResolveCase(fs_, Path("rcpid.ind")), Path("RCPID.IND"));
  EXPECT_EQ(ResolveCase(fs_, Path("NEW.DBF")), Path("NEW.DBF"));  // created as written
  // The folder is used as given, never searched for another case.
  EXPECT_EQ(ResolveCase(fs_, root_ + "/SUB/ZYMSRCP.DBF"), root_ + "/SUB/ZYMSRCP.DBF");
}

// Bool() runs each contract test twice, and the lambda names the runs Memory and Posix so a
// failure shows which side broke.
INSTANTIATE_TEST_SUITE_P(DiskAndMemory, FileSystemContractTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Posix" : "Memory"; });

// Uses a folder whose name looks like a data file. Opening it for writing must give code 5, and
// neither Exists nor List may show it.
TEST(PosixFileSystemTest, DirectoriesAreNotFiles) {
  TempDirectory dir;
  std::filesystem::create_directory(dir / "SUB.DBF");
  std::unique_ptr<File> file;
  EXPECT_EQ(DefaultFileSystem()->Open(dir / "SUB.DBF", OpenMode::kReadWrite, &file).code(), 5);
  EXPECT_FALSE(DefaultFileSystem()->Exists(dir / "SUB.DBF"));
  std::vector<std::string> names;
  ASSERT_TRUE(DefaultFileSystem()->List(dir.path(), &names).ok());
  EXPECT_TRUE(names.empty());
}

// The FIFO has no writer, so an ordinary read-only open would hang the test; /dev/zero would open
// at once but never end. Both must be refused with the same code and message.
TEST(PosixFileSystemTest, OnlyRegularFilesOpenForReading) {
  TempDirectory dir;
  const std::string fifo = dir / "PIPE.ZXF";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Neither waits for a writer nor reads forever.
  for (const std::string& path : {fifo, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    std::unique_ptr<File> file;
    const Status s = DefaultFileSystem()->Open(path, OpenMode::kReadOnly, &file);
    EXPECT_EQ(s.code(), 5);
    EXPECT_EQ(s.message(), path + ": Not a regular file");
  }
  // The refusal must not catch ordinary files: a regular one still opens read-only and gives back
  // its bytes.
  std::unique_ptr<File> file;
  ASSERT_TRUE(DefaultFileSystem()->Open(dir / "F.TXT", OpenMode::kCreate, &file).ok());
  ASSERT_TRUE(file->Write(0, "abc").ok());
  file.reset();
  ASSERT_TRUE(DefaultFileSystem()->Open(dir / "F.TXT", OpenMode::kReadOnly, &file).ok());
  EXPECT_EQ(ReadAll(file.get()), "abc");
}

// --- FaultFileSystem ---

class FaultFileSystemTest : public ::testing::Test {
 protected:
  // Leaves a ten-byte file that is synced, so it is the durable state a later power cut falls back
  // to, and keeps it open in file_ for the tests.
  void SetUp() override {
    WriteAll(&fault_, "/d/T.DBF", "0123456789");
    ASSERT_TRUE(fault_.Open("/d/T.DBF", OpenMode::kReadWrite, &file_).ok());
    ASSERT_TRUE(file_->Sync().ok());
  }
  // Looks at the memory file system beneath the faults, so it works even while the power is off
  // and uses up none of the counted reads.
  std::string Now() { return fault_.memory()->Contents("/d/T.DBF"); }

  FaultFileSystem fault_;
  std::unique_ptr<File> file_;
};

TEST_F(FaultFileSystemTest, FailsTheNthWrite) {
  const struct {
    const char* name;
    FaultFileSystem::Persistence persistence;
    std::vector<bool> ok;  // writes 1..4
  } kCases[] = {
      {"transient", FaultFileSystem::Persistence::kTransient, {true, false, true, true}},
      {"persistent", FaultFileSystem::Persistence::kPersistent, {true, false, false, false}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The count starts when the fault is set: the writes made in SetUp do not matter, and the
    // second one from here fails.
    fault_.FailWrite(2, c.persistence);
    for (size_t i = 0; i < c.ok.size(); ++i) {
      const std::string before = Now();
      // Alternates writes and truncations to show that both count as writes. The injected failure
      // at i = 1 hits a Truncate; in the persistent case the Write at i = 2 and the Truncate at i
      // = 3 fail as well. Truncating to 10 keeps the length the file already has.
      Status s = i % 2 ? file_->Truncate(10) : file_->Write(0, "ab");
      EXPECT_EQ(s.ok(), c.ok[i]) << i;
      if (!s.ok()) {
        EXPECT_EQ(s.code(), 29);
        EXPECT_EQ(Now(), before);  // a failed write touches nothing
      }
    }
    EXPECT_TRUE(fault_.fault_fired());
    fault_.ClearFaults();
  }
}

// A short read succeeds with half of what was asked, 5 of 10 bytes, and the next read is whole
// again. The failed sync likewise happens once.
TEST_F(FaultFileSystemTest, ShortReadsAndFailedSyncs) {
  fault_.ShortRead(1);
  char buf[10];
  size_t got = 0;
  ASSERT_TRUE(file_->Read(0, 10, buf, &got).ok());
  EXPECT_EQ(got, 5u);
  ASSERT_TRUE(file_->Read(0, 10, buf, &got).ok());
  EXPECT_EQ(got, 10u);
  fault_.FailSync(1);
  EXPECT_EQ(file_->Sync().code(), 29);
  EXPECT_TRUE(file_->Sync().ok());
}

// Only growth uses up the 3 bytes of space. Overwriting all 10 bytes is free, but 7 bytes at
// offset 8 would end at 15, and the file can reach just 13. So "ABCDE" lands after "overwrit" and
// the write reports DiskFull. Offset 12 is then still inside the file, while offset 13 would need
// a byte more.
TEST_F(FaultFileSystemTest, FullDiskWritesWhatFits) {
  fault_.SetDiskSpace(3);
  uint64_t free_bytes = 0;
  ASSERT_TRUE(fault_.FreeSpace("/d", &free_bytes).ok());
  EXPECT_EQ(free_bytes, 3u);
  EXPECT_TRUE(file_->Write(0, "overwrite!").ok());  // no growth
  Status s = file_->Write(8, "ABCDEFG");
  EXPECT_TRUE(s.IsDiskFull());
  EXPECT_EQ(s.code(), 101);
  EXPECT_EQ(Now(), "overwritABCDE");
  EXPECT_TRUE(file_->Write(12, "Z").ok());  // an overwrite still fits
  EXPECT_FALSE(file_->Write(13, "Z").ok());
}

TEST_F(FaultFileSystemTest, PowerCutDropsWhatWasNotSynced) {
  ASSERT_TRUE(file_->Write(0, "AB").ok());
  ASSERT_TRUE(file_->Sync().ok());  // "AB23456789" is durable
  ASSERT_TRUE(file_->Write(2, "CD").ok());
  std::unique_ptr<File> fresh;
  ASSERT_TRUE(fault_.Open("/d/NEW.DBF", OpenMode::kCreate, &fresh).ok());
  ASSERT_TRUE(fresh->Write(0, "never synced").ok());
  // The next write is torn after 3 bytes: "EFG" of "EFGHIJ" lands at offset 4, turning
  // "ABCD456789" into "ABCDEFG789". From then on writes and opens fail.
  fault_.CutPower(1, 3);
  EXPECT_EQ(file_->Write(4, "EFGHIJ").code(), 21);
  EXPECT_TRUE(fault_.power_off());
  EXPECT_EQ(Now(), "ABCDEFG789");  // the torn write reached the file
  EXPECT_FALSE(file_->Write(0, "x").ok());
  std::unique_ptr<File> other;
  EXPECT_FALSE(fault_.Open("/d/T.DBF", OpenMode::kReadOnly, &other).ok());
  // Goes back to the last sync, which drops "CD" as well as the torn "EFG", and removes NEW.DBF
  // because it was never synced. The power is on again afterwards.
  fault_.DropUnsyncedData();
  EXPECT_FALSE(fault_.power_off());
  EXPECT_EQ(Now(), "AB23456789");
  EXPECT_FALSE(fault_.Exists("/d/NEW.DBF"));
  EXPECT_EQ(ReadAll(file_.get()), "AB23456789");  // an open file sees the restored bytes
}

// The same fallback over real files: "before" was written outside the fault layer and counts as
// durable, while "after!" reaches the disk through it without a sync and is undone.
TEST(FaultFileSystemOverDiskTest, PowerCutRestoresRealFiles) {
  TempDirectory dir;
  testing::WriteBytes(dir / "T.DBF", "before");
  FaultFileSystem fault(DefaultFileSystem());
  std::unique_ptr<File> file;
  ASSERT_TRUE(fault.Open(dir / "T.DBF", OpenMode::kReadWrite, &file).ok());
  ASSERT_TRUE(file->Write(0, "after!").ok());
  EXPECT_EQ(testing::ReadBytes(dir / "T.DBF"), "after!");
  fault.DropUnsyncedData();
  EXPECT_EQ(testing::ReadBytes(dir / "T.DBF"), "before");
}

}  // namespace
}  // namespace diduv
