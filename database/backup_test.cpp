// Tests of backups and restoring them, on real data directories: a backup restored after changes
// gives the data back byte for byte; a zip that is no sound backup is refused with nothing
// changed; a power cut anywhere in a restore leaves the old data or the new at the next start;
// the backups folder keeps the newest N; the start's backup is made only when the data changed.
#include "database/backup.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "database/data_check.h"
#include "database/records.h"
#include "database/tables.h"
#include "database/zip_archive.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/memo.h"
#include "testing/database_fixture.h"
#include "testing/fault_file_system.h"
#include "testing/program_state.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

using testing::DatabaseTest;
using testing::Exists;
using testing::FixedClock;
using testing::ReadBytes;
using testing::TempDirectory;
using testing::WriteBytes;

using Files = std::map<std::string, std::string>;

// Every regular file directly in dir with its bytes.
Files FilesOf(const std::string& dir) {
  Files files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file()) {
      files[entry.path().filename().string()] = ReadBytes(entry.path().string());
    }
  }
  return files;
}

std::vector<std::string> NamesIn(const std::string& dir) {
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class BackupTest : public DatabaseTest {
 protected:
  BackupTest() { SetClock(FixedClock(2024, 3, 14, 9, 30, 5)); }

  // A brewer's data: two recipes with their texts, a log entry with a hop addition and a tasting.
  void SetUp() override {
    CopySeedFiles();
    Open();
    AddRecipeWithText(1, "Amber Ale", "Pale malt 8 lb\r\nCascade 1 oz");
    AddRecipeWithText(2, "Bock", "Munich malt 10 lb");
    AddLog(1, 1, "03/01/2024");
    AddHop(1, "Cascade", 60, 5.5);
    AddTasting(1, 1, "03/10/2024");
    Close();
  }

  // Changes every kind of file: a new recipe, a log entry deleted, an index gone, a file the
  // backup does not have.
  void ChangeTheData() {
    Open();
    AddRecipeWithText(3, "Cider", "Apples");
    DeleteLog(1);
    Close();
    std::filesystem::remove(File("HOPNAM.IND"));
    WriteBytes(File("ZYMSNEW.DAT"), "not in the backup");
  }

  std::string Backup() {
    std::string path;
    const Status s = MakeBackup(dir(), BackupFolderOf(dir()), &path);
    EXPECT_TRUE(s.ok()) << s.message();
    return path;
  }

  // The data files of the data directory (the backups folder and the lock file aside).
  Files DataFiles() {
    Files files = FilesOf(dir());
    for (auto it = files.begin(); it != files.end();) {
      it = IsDataFileName(it->first) ? std::next(it) : files.erase(it);
    }
    return files;
  }
};

TEST_F(BackupTest, ABackupHoldsEveryDataFileAtItsRootAndNothingElse) {
  WriteBytes(File("diduv"), "the program of a portable install");
  WriteBytes(File("notes.txt"), "the brewer's own file");
  const std::string path = Backup();
  EXPECT_EQ(path, BackupFolderOf(dir()) + "DiduV-20240314-093005.zip");

  ZipReader zip;
  ASSERT_TRUE(zip.Open(EngineFileSystem(), path).ok());
  Files held;
  ZipEntry entry;
  while (zip.Next(&entry)) {
    std::string bytes;
    ASSERT_TRUE(zip.ReadData(
                       [&](std::string_view piece) {
                         bytes.append(piece);
                         return Status::OK();
                       },
                       UINT64_MAX)
                    .ok());
    held[entry.name] = bytes;
  }
  EXPECT_TRUE(zip.status().ok());
  EXPECT_EQ(held, DataFiles());
  EXPECT_TRUE(held.count("ZYMSRCP.DBT") && held.count("RCPLID.IND") && held.count("ZYMSAHA.SDF"));
  EXPECT_FALSE(held.count("diduv") || held.count("notes.txt"));
  // A second backup within the same second gets a name of its own.
  EXPECT_EQ(Backup(), BackupFolderOf(dir()) + "DiduV-20240314-093005-2.zip");
}

TEST_F(BackupTest, RestoreAfterChangesGivesTheDataBackByteForByte) {
  const Files before = DataFiles();
  const std::string zip = Backup();
  ChangeTheData();
  const Files changed = DataFiles();

  std::string refusal;
  ASSERT_TRUE(StageRestore(zip, dir(), &refusal)) << refusal;
  std::string safety;
  const Status s = RestoreStaged(dir(), 10, zip, &safety);
  ASSERT_TRUE(s.ok()) << s.message();

  EXPECT_EQ(DataFiles(), before);
  EXPECT_FALSE(std::filesystem::exists(File(std::string(kRestoreFolderName))));
  // The data as it was before the restore is a backup of its own, which restores the changes.
  ASSERT_FALSE(safety.empty());
  EXPECT_NE(safety, zip);
  ASSERT_TRUE(StageRestore(safety, dir(), &refusal)) << refusal;
  ASSERT_TRUE(RestoreStaged(dir(), 10, safety, &safety).ok());
  EXPECT_EQ(DataFiles(), changed);
  Open();
}

TEST_F(BackupTest, AZipThatIsNoSoundBackupIsRefusedWithNothingChanged) {
  const std::string good = Backup();
  TempDirectory other;
  const std::string other_dir = other.path() + "/";
  int copies = 0;
  // A zip of a copy of the data, after damage done to the copy (in the folder it is given).
  auto zip_of_other = [&](const std::function<void(const std::string& copy)>& damage) {
    const std::string copy = other_dir + "copy" + std::to_string(++copies) + "/";
    std::filesystem::create_directory(copy);
    for (const auto& [name, bytes] : DataFiles()) WriteBytes(copy + name, bytes);
    damage(copy);
    std::string path;
    EXPECT_TRUE(MakeBackup(copy, other_dir + "zips", &path).ok());
    return path;
  };
  struct Case {
    const char* name;
    std::function<std::string()> make;
    const char* says;
  };
  const Case cases[] = {
      {"not a zip",
       [&] {
         WriteBytes(other_dir + "junk.zip", "PK but not really a zip at all");
         return other_dir + "junk.zip";
       },
       "not a zip file DiduV can read"},
      {"cut in half",
       [&] {
         const std::string bytes = ReadBytes(good);
         WriteBytes(other_dir + "half.zip", bytes.substr(0, bytes.size() / 2));
         return other_dir + "half.zip";
       },
       "cannot be restored"},
      {"lacks the log table",
       [&] {
         return zip_of_other(
             [](const std::string& copy) { std::filesystem::remove(copy + "ZYMSLOG.DBF"); });
       },
       "lacks ZYMSLOG.DBF"},
      {"a memo reference past the end",
       [&] {
         return zip_of_other([](const std::string& copy) {
           std::string rcp = ReadBytes(copy + "ZYMSRCP.DBF");
           // Record 2's TXT_RCP, the last field: its 10 bytes end where the record does.
           const size_t hl =
               static_cast<unsigned char>(rcp[8]) | (static_cast<unsigned char>(rcp[9]) << 8);
           const size_t rl =
               static_cast<unsigned char>(rcp[10]) | (static_cast<unsigned char>(rcp[11]) << 8);
           rcp.replace(hl + 2 * rl - 10, 10, "      9001");
           WriteBytes(copy + "ZYMSRCP.DBF", rcp);
         });
       },
       // Each finding a sentence of its own, also when the message is shown on one line.
       "ZYMSRCP.DBF: record 2: memo block 9001 is past the end of ZYMSRCP.DBT."},
  };
  const Files before = DataFiles();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string zip = c.make();
    std::string refusal;
    EXPECT_FALSE(StageRestore(zip, dir(), &refusal));
    EXPECT_NE(refusal.find(c.says), std::string::npos) << refusal;
    EXPECT_TRUE(refusal.ends_with(" Nothing was changed.") ||
                refusal.ends_with(".\nNothing was changed."))
        << refusal;
    EXPECT_EQ(refusal.find("\n "), std::string::npos) << "a line starts with a blank: " << refusal;
    EXPECT_EQ(DataFiles(), before);
    EXPECT_EQ(NamesIn(dir() + std::string(kRestoreFolderName)), std::vector<std::string>{});
    EXPECT_EQ(BackupsIn(BackupFolderOf(dir())).size(), 1u);
  }
}

// A disk too full for the backup: the message names the backup that could not be made, not the
// file it was being written to, and nothing of it is left.
TEST_F(BackupTest, ABackupOnAFullDiskNamesTheBackupItCouldNotMake) {
  FaultFileSystem full(EngineFileSystem());
  InitEngine(&full);
  full.SetDiskSpace(1000);
  std::string path;
  const Status s = MakeBackup(dir(), BackupFolderOf(dir()), &path);
  InitEngine(nullptr);
  ASSERT_FALSE(s.ok());
  EXPECT_EQ(path, "");
  const std::string backup = BackupFolderOf(dir()) + "DiduV-20240314-093005.zip";
  EXPECT_EQ(s.message().rfind(backup + ": ", 0), 0u) << s.message();
  EXPECT_EQ(s.message().find(".part"), std::string::npos) << s.message();
  EXPECT_EQ(NamesIn(BackupFolderOf(dir())), std::vector<std::string>{});
}

TEST_F(BackupTest, APowerCutAnywhereInARestoreLeavesTheOldDataOrTheNew) {
  TempDirectory zips;
  std::string zip;
  ASSERT_TRUE(MakeBackup(dir(), zips.path(), &zip).ok());
  ChangeTheData();
  Open();
  ExpectBeforeOrAfterAtEveryPowerCut(
      [&] {
        Close();
        std::string refusal;
        std::string safety;
        if (StageRestore(zip, dir(), &refusal)) {
          static_cast<void>(RestoreStaged(dir(), 10, zip, &safety));
        }
      },
      [&] {
        std::string message;
        EXPECT_TRUE(FinishInterruptedRestore(dir(), &message)) << message;
        EXPECT_FALSE(std::filesystem::exists(File(std::string(kRestoreFolderName))));
      });
}

TEST_F(BackupTest, AnIndexThatDisagreesWithItsTableIsNotRestoredAndBuiltAtTheNextStart) {
  std::string index = ReadBytes(File("RCPNAM.IND"));
  index.replace(index.find("Bock"), 4, "Bork");
  WriteBytes(File("RCPNAM.IND"), index);
  TempDirectory zips;
  std::string zip;
  ASSERT_TRUE(MakeBackup(dir(), zips.path(), &zip).ok());
  ChangeTheData();

  std::string refusal;
  ASSERT_TRUE(StageRestore(zip, dir(), &refusal)) << refusal;
  std::string safety;
  ASSERT_TRUE(RestoreStaged(dir(), 10, zip, &safety).ok());
  EXPECT_FALSE(Exists(File("RCPNAM.IND")));
  EXPECT_TRUE(Exists(File("HOPNAM.IND")));
  Open();
  Close();
  EXPECT_EQ(CheckData(dir()).damage(), 0);
}

// The program killed between two renames or deletions of a restore (a power cut cannot fall
// there, since they write nothing, but a crash can): the next start finds the data as it was or,
// once the plan is in place, finishes the restore, byte for byte.
TEST_F(BackupTest, ARestoreKilledBetweenItsRenamesIsFinishedOrUndoneAtTheNextStart) {
  struct Killed {};
  class KillingFileSystem : public FileSystemWrapper {
   public:
    KillingFileSystem(FileSystem* target, int steps) : FileSystemWrapper(target), left_(steps) {}
    Status Rename(const std::string& from, const std::string& to) override {
      if (left_-- == 0) throw Killed{};
      return target()->Rename(from, to);
    }
    Status Delete(const std::string& path) override {
      if (left_-- == 0) throw Killed{};
      return target()->Delete(path);
    }

   private:
    int left_;
  };
  TempDirectory zips;
  std::string zip;
  ASSERT_TRUE(MakeBackup(dir(), zips.path(), &zip).ok());
  const Files restored = DataFiles();
  ChangeTheData();
  const Files changed = DataFiles();
  bool finished_by_the_start = false;
  for (int steps = 0;; ++steps) {
    SCOPED_TRACE("killed after " + std::to_string(steps) + " renames and deletions");
    for (const std::string& name : NamesIn(dir())) std::filesystem::remove_all(File(name));
    for (const auto& [name, bytes] : changed) WriteBytes(File(name), bytes);
    KillingFileSystem killing(DefaultFileSystem(), steps);
    InitEngine(&killing);
    bool killed = false;
    try {
      std::string refusal;
      std::string safety;
      ASSERT_TRUE(StageRestore(zip, dir(), &refusal)) << refusal;
      ASSERT_TRUE(RestoreStaged(dir(), 10, zip, &safety).ok());
    } catch (const Killed&) {
      killed = true;
    }
    InitEngine(nullptr);  // the program is gone; it starts again
    std::string message;
    ASSERT_TRUE(FinishInterruptedRestore(dir(), &message)) << message;
    const Files now = DataFiles();
    EXPECT_TRUE(now == changed || now == restored);
    finished_by_the_start = finished_by_the_start || (killed && now == restored);
    EXPECT_FALSE(std::filesystem::exists(File(std::string(kRestoreFolderName))));
    if (!killed || HasFailure()) break;
  }
  EXPECT_TRUE(finished_by_the_start);
}

TEST_F(BackupTest, TheBackupsFolderKeepsTheNewestN) {
  const std::string folder = BackupFolderOf(dir());
  const int seconds[] = {1, 2, 3, 3, 4};  // the second backup at 3 s is "-2"
  for (int second : seconds) {
    SetClock(FixedClock(2024, 3, 14, 9, 30, second));
    Backup();
  }
  WriteBytes(folder + "DiduV-20240101-000000.zip.part", "a backup never finished");
  WriteBytes(folder + "my-own-copy.zip", "the brewer's");
  const std::vector<std::string> all = BackupsIn(folder);
  ASSERT_EQ(all.size(), 5u);
  EXPECT_EQ(all[0], folder + "DiduV-20240314-093004.zip");
  EXPECT_EQ(all[1], folder + "DiduV-20240314-093003-2.zip");
  EXPECT_EQ(all[2], folder + "DiduV-20240314-093003.zip");

  struct Case {
    const char* name;
    int keep;
    std::string protect;
    size_t left;
  };
  const Case cases[] = {
      {"keep as many as there are", 5, "", 5},
      {"one too few", 4, "", 4},
      {"the oldest left protected", 2, all[3], 3},
      {"one", 1, "", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveOldBackups(folder, c.keep, c.protect);
    const std::vector<std::string> left = BackupsIn(folder);
    ASSERT_EQ(left.size(), c.left);
    EXPECT_EQ(left[0], all[0]);
  }
  EXPECT_EQ(NamesIn(folder),
            (std::vector<std::string>{"DiduV-20240314-093004.zip", "my-own-copy.zip"}));
}

// Backups made within one second, the oldest removed meanwhile: the next takes a number above
// every one left, so it is the newest and the rotation keeps it.
TEST_F(BackupTest, ABackupInTheSameSecondAsOthersIsTheNewest) {
  const std::string folder = BackupFolderOf(dir());
  SetClock(FixedClock(2024, 3, 14, 9, 30, 5));
  const std::string first = Backup();
  const std::string second = Backup();
  RemoveOldBackups(folder, 1, second);
  ASSERT_EQ(BackupsIn(folder), std::vector<std::string>{second});
  const std::string third = Backup();
  EXPECT_EQ(third, folder + "DiduV-20240314-093005-3.zip");
  EXPECT_EQ(BackupsIn(folder), (std::vector<std::string>{third, second}));
  RemoveOldBackups(folder, 1, third);
  EXPECT_EQ(BackupsIn(folder), std::vector<std::string>{third});
  EXPECT_NE(first, third);
}

TEST_F(BackupTest, TheStartBacksUpOnlyDataThatChangedSinceTheNewestBackup) {
  std::string path;
  ASSERT_TRUE(BackUpIfChanged(dir(), 10, &path).ok());
  EXPECT_FALSE(path.empty()) << "no backup yet";

  struct Case {
    const char* name;
    std::function<void()> change;
    bool changed;
  };
  const Case cases[] = {
      {"nothing", [] {}, false},
      {"a file that is no data", [&] { WriteBytes(File("notes.txt"), "hops to buy"); }, false},
      {"the tables opened and closed",
       [&] {
         Open();
         Close();
       },
       false},
      {"one byte of a table",
       [&] {
         std::string bytes = ReadBytes(File("ZYMSTST.DBF"));
         bytes[bytes.size() - 3] ^= 1;
         WriteBytes(File("ZYMSTST.DBF"), bytes);
       },
       true},
      {"a data file more", [&] { WriteBytes(File("ZYMSNEW.DAT"), "x"); }, true},
      {"a data file gone", [&] { std::filesystem::remove(File("AHAID.IND")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.change();
    EXPECT_EQ(DataChangedSinceNewestBackup(dir(), BackupFolderOf(dir())), c.changed);
    SetClock(FixedClock(2024, 3, 15, 8, 0, 0));
    ASSERT_TRUE(BackUpIfChanged(dir(), 10, &path).ok());
    EXPECT_EQ(path.empty(), !c.changed);
    EXPECT_FALSE(DataChangedSinceNewestBackup(dir(), BackupFolderOf(dir())));
  }
}

// Counts the opens of zip files: the backups read.
class CountingZipOpens : public FileSystemWrapper {
 public:
  using FileSystemWrapper::FileSystemWrapper;
  Status Open(const std::string& path, OpenMode mode, std::unique_ptr<diduv::File>* file) override {
    if (path.size() > 4 && path.substr(path.size() - 4) == ".zip") ++opens;
    return target()->Open(path, mode, file);
  }
  int opens = 0;
};

// The start trusts a data file's stamp (size, times, inode) recorded while its bytes were the
// newest backup's, and reads the zip only for files whose stamps differ. Every case starts from a
// backup of files last written an hour before.
TEST_F(BackupTest, TheStartComparesOnlyTheFilesWhoseStampsChangedSinceTheNewestBackup) {
  const std::string fingerprint = File(".diduv-backup");
  auto age = [&](const std::string& name) {
    std::filesystem::last_write_time(
        File(name), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
  };
  auto age_all = [&] {
    for (const auto& [name, bytes] : DataFiles()) age(name);
  };
  // One byte of a file changed, its size and modification time kept (as a copy that keeps times).
  auto flip_byte_keeping_time = [&](const std::string& name) {
    const auto time = std::filesystem::last_write_time(File(name));
    std::string bytes = ReadBytes(File(name));
    bytes[bytes.size() / 2] ^= 1;
    WriteBytes(File(name), bytes);
    std::filesystem::last_write_time(File(name), time);
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    bool changed;
    bool zip_read;
  };
  const Case cases[] = {
      {"nothing", [] {}, false, false},
      {"one byte, the time kept", [&] { flip_byte_keeping_time("ZYMSRCP.DBF"); }, true, true},
      {"the same bytes written again",
       [&] {
         WriteBytes(File("ZYMSHOP.DBF"), ReadBytes(File("ZYMSHOP.DBF")));
         age("ZYMSHOP.DBF");
       },
       false, true},
      {"the same bytes renamed over, the time kept",
       [&] {
         const auto time = std::filesystem::last_write_time(File("ZYMSLOG.DBF"));
         WriteBytes(File("copy.tmp"), ReadBytes(File("ZYMSLOG.DBF")));
         std::filesystem::last_write_time(File("copy.tmp"), time);
         std::filesystem::rename(File("copy.tmp"), File("ZYMSLOG.DBF"));
       },
       false, true},
      {"a data file more", [&] { WriteBytes(File("ZYMSNEW.DAT"), "x"); }, true, false},
      {"a data file gone", [&] { std::filesystem::remove(File("AHAID.IND")); }, true, false},
      {"the fingerprint damaged",
       [&] {
         std::string bytes = ReadBytes(fingerprint);
         bytes[bytes.size() / 2] ^= 1;
         WriteBytes(fingerprint, bytes);
       },
       false, true},
      {"the fingerprint damaged and one byte changed",
       [&] {
         WriteBytes(fingerprint, ReadBytes(fingerprint).substr(0, 40));
         flip_byte_keeping_time("ZYMSTST.DBT");
       },
       true, true},
      {"the fingerprint gone", [&] { std::filesystem::remove(fingerprint); }, false, true},
      {"a newer backup the fingerprint does not name",
       [&] {
         std::filesystem::copy_file(BackupsIn(BackupFolderOf(dir())).front(),
                                    BackupFolderOf(dir()) + "DiduV-20990101-000000.zip");
       },
       false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(BackupFolderOf(dir()));
    age_all();
    Backup();
    ASSERT_TRUE(Exists(fingerprint));
    c.change();
    CountingZipOpens counting(DefaultFileSystem());
    InitEngine(&counting);
    EXPECT_EQ(DataChangedSinceNewestBackup(dir(), BackupFolderOf(dir())), c.changed);
    EXPECT_EQ(counting.opens > 0, c.zip_read);
    if (!c.changed) {
      // The comparison that found the same bytes recorded the stamps: the next start reads
      // nothing of the zip.
      counting.opens = 0;
      EXPECT_FALSE(DataChangedSinceNewestBackup(dir(), BackupFolderOf(dir())));
      EXPECT_EQ(counting.opens, 0);
    }
    InitEngine(nullptr);
  }
}

// A file written within a second of the moment its stamp is taken could be written again within
// the same tick of the clock and keep its stamp: the start compares it with the zip until it is
// older.
TEST_F(BackupTest, AStampTakenRightAfterAWriteIsNotTrusted) {
  Backup();  // the fixture's files were all written just now
  CountingZipOpens counting(DefaultFileSystem());
  InitEngine(&counting);
  EXPECT_FALSE(DataChangedSinceNewestBackup(dir(), BackupFolderOf(dir())));
  EXPECT_GT(counting.opens, 0);
  InitEngine(nullptr);
}

TEST_F(BackupTest, AFolderWithoutTablesIsNotBackedUpAtTheStart) {
  TempDirectory empty;
  WriteBytes(empty / "ZYMSMALT.SDF", "seed rows only");
  std::string path;
  ASSERT_TRUE(BackUpIfChanged(empty.path(), 10, &path).ok());
  EXPECT_EQ(path, "");
  EXPECT_FALSE(std::filesystem::exists(empty / "backups"));
}

// The start's backup of tables an earlier version left is taken before they are converted: a
// brewer whose upgrade went wrong restores it, and the next start converts the tables again.
class UpgradeBackupTest : public DatabaseTest {};

TEST_F(UpgradeBackupTest, TheBackupBeforeAnUpgradeRestoresTheTablesOfTheEarlierLayout) {
  CreateDbf(File("ZYMSRCP"), testing::OldRecipeFields());
  CreateDbf(File("ZYMSHOP"), testing::OldHopFields());
  CreateLogTable();
  CreateTastingTable();
  CreateMaltTable();
  CreateStyleTable();
  Select(kRecipeArea);
  USE(File("ZYMSRCP"));
  ClearRecord();
  FieldAddress(1).integer() = 1;
  FieldAddress(2).text() = "Old Ale";
  Append();
  USE("");
  ASSERT_EQ(ErrorCode(), 0);
  const std::string earlier = ReadBytes(File("ZYMSRCP.DBF"));
  std::string zip;
  ASSERT_TRUE(BackUpIfChanged(dir(), 10, &zip).ok());
  ASSERT_FALSE(zip.empty());

  Open();  // the upgrade
  Close();
  ASSERT_TRUE(Exists(File("ZYMORCP.DBF")));
  std::string refusal;
  ASSERT_TRUE(StageRestore(zip, dir(), &refusal)) << refusal;
  std::string safety;
  ASSERT_TRUE(RestoreStaged(dir(), 10, zip, &safety).ok());
  EXPECT_EQ(ReadBytes(File("ZYMSRCP.DBF")), earlier);
  EXPECT_FALSE(Exists(File("ZYMORCP.DBF"))) << "the converted tables' backups go with them";

  Open();  // converted again
  Select(kRecipeArea);
  GO(1);
  EXPECT_EQ(Recipe().NAM_RCP.str().substr(0, 7), "Old Ale");
  EXPECT_EQ(Recipe().CDE_TYPE, "T");
}

}  // namespace
}  // namespace diduv
