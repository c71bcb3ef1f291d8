// The backup, restore and check commands as a script runs them: what they print, their exit
// status, and that a restore refused (the data in use, a damaged zip) changes nothing.
#include "app/backup_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "database/backup.h"
#include "database/data_lock.h"
#include "storage/country.h"
#include "testing/database_fixture.h"
#include "testing/program_state.h"
#include "testing/temp_files.h"

namespace diduv {
namespace {

using testing::ReadBytes;
using testing::WriteBytes;

// Runs the three commands in-process against a small set of real tables, capturing status,
// standard output and standard error. SetUp writes the tables and closes them again, because each
// command takes the data lock itself and reads the files on disk. Every call goes through Run,
// which sets the clock one second further on, so the names of the zips can be predicted from the
// number of runs so far. DataFiles takes a snapshot of the directory that the restore tests
// compare before and after.
class BackupCommandTest : public testing::DatabaseTest {
 protected:
  void SetUp() override {
    Open();
    AddRecipe(1, "Amber Ale");
    AddLog(1, 1, "03/01/2024");
    // Gives the check a lasting warning: no recipe 40 is added, so even a repaired directory still
    // reports this entry, which is the second log and stands at record 3.
    AddLog(2, 40, "03/02/2024");  // of a recipe that does not exist
    Close();
  }

  struct Ran {
    int status;
    std::string out;
    std::string err;
  };
  using Command = int (*)(const std::vector<std::string>&, const std::string&, std::ostream&,
                          std::ostream&);
  // Passes the fixture's directory as the default one, which a --data-dir in args overrides.
  Ran Run(Command command, const std::vector<std::string>& args) {
    // Counts up before use, so a test's first run is at 09:30:01 and its fourth names a zip ending
    // in 093004. Refused runs use up a second too, so adding a run to a test shifts the names
    // expected after it.
    SetClock(testing::FixedClock(2024, 3, 14, 9, 30, ++second_));
    std::ostringstream out, err;
    const int status = command(args, dir(), out, err);
    return {status, out.str(), err.str()};
  }

  // The data files with a digest of their bytes.
  std::map<std::string, size_t> DataFiles() {
    std::map<std::string, size_t> files;
    // Does not descend into subfolders, so zips added to the backups folder never make two
    // snapshots differ.
    for (const auto& entry : std::filesystem::directory_iterator(dir())) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && IsDataFileName(name)) {
        files[name] = std::hash<std::string>()(ReadBytes(entry.path()));
      }
    }
    return files;
  }

  // Swaps one key for another of the same nine characters, so the index keeps its size and layout
  // and only the key disagrees with the table. The tables must be closed. If the name is not in
  // the file, replace throws and the test fails.
  void DamageRecipeIndex() {
    std::string bytes = ReadBytes(File("RCPNAM.IND"));
    bytes.replace(bytes.find("Amber Ale"), 9, "Amber Axe");
    WriteBytes(File("RCPNAM.IND"), bytes);
  }

  int second_ = 0;
};

TEST_F(BackupCommandTest, BackupPrintsItsPathAndKeepsTheNewestOfTheBackupsFolder) {
  // With two kept, the third run has to drop the oldest zip, leaving those of 09:30:02 and
  // 09:30:03.
  WriteBytes(File("DIDUV.INI"), "backups.keep=2\n");
  std::vector<std::string> printed;
  for (int i = 0; i < 3; ++i) {
    const Ran ran = Run(&RunBackupCommand, {});
    ASSERT_EQ(ran.status, 0) << ran.err;
    printed.push_back(ran.out);
  }
  EXPECT_EQ(printed[2], BackupFolderOf(dir()) + "DiduV-20240314-093003.zip\n");
  EXPECT_EQ(BackupsIn(BackupFolderOf(dir())).size(), 2u);

  testing::TempDirectory elsewhere;
  // Neither usb nor stick exists in the new temporary directory, so the command has to create the
  // whole path.
  const Ran to = Run(&RunBackupCommand, {"--to", elsewhere.path() + "/usb/stick"});
  ASSERT_EQ(to.status, 0) << to.err;
  EXPECT_EQ(to.out, elsewhere.path() + "/usb/stick/DiduV-20240314-093004.zip\n");
}

TEST_F(BackupCommandTest, RestorePutsABackupBackAfterBackingUpTheDataAsItIs) {
  const Ran backup = Run(&RunBackupCommand, {});
  ASSERT_EQ(backup.status, 0) << backup.err;
  // Cuts the newline off the printed line to get the bare path that restore takes as its argument.
  const std::string zip = backup.out.substr(0, backup.out.size() - 1);
  // Taken before Bock is added, so the final comparison holds only if the restore removes that
  // recipe again, byte for byte.
  const auto backed_up = DataFiles();
  Open();
  AddRecipe(2, "Bock");
  Close();

  const Ran restore = Run(&RunRestoreCommand, {zip});
  ASSERT_EQ(restore.status, 0) << restore.err;
  EXPECT_EQ(restore.out, "The data as it was is backed up in " + BackupFolderOf(dir()) +
                             "DiduV-20240314-093002.zip.\nThe data in " + dir() +
                             " is restored from " + zip + ".\n");
  EXPECT_EQ(DataFiles(), backed_up);
}

TEST_F(BackupCommandTest, ARestoreThatIsRefusedChangesNothing) {
  const std::string zip = Run(&RunBackupCommand, {}).out;
  const auto before = DataFiles();
  // Written after the snapshot, yet the comparisons below still expect equality, so this file must
  // not count as a data file.
  WriteBytes(File("notes.zip"), "no zip");
  // Plays the running program: while it holds the lock, the command must be refused even though
  // both are in the same process.
  DataDirectoryLock running;
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool in_use;
    int status;
    const char* err;
  };
  const Case cases[] = {
      {"the data in use", {zip.substr(0, zip.size() - 1)}, true, 1, "already running"},
      {"a file that is no zip", {File("notes.zip")}, false, 1, "not a zip file DiduV can read"},
      {"no such file", {File("none.zip")}, false, 1, "There is no file "},
      {"no file named", {}, false, 2, "diduv: Name the backup to restore"},
      {"two files", {File("a.zip"), File("b.zip")}, false, 2, "diduv: restore takes one file"},
      {"--data-dir without a directory",
       {zip.substr(0, zip.size() - 1), "--data-dir="},
       false,
       2,
       "diduv: --data-dir needs a directory; see diduv --help.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.in_use) {
      ASSERT_EQ(running.Acquire(dir()), "");
    }
    const Ran ran = Run(&RunRestoreCommand, c.args);
    // Releases after each run, so that the lock of the first case cannot be the reason a later one
    // is refused.
    running.Release();
    EXPECT_EQ(ran.status, c.status);
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(DataFiles(), before);
    // The one zip is the backup made at the top; a refused restore must not leave a safety backup
    // behind either.
    EXPECT_EQ(BackupsIn(BackupFolderOf(dir())).size(), 1u);
  }
}

TEST_F(BackupCommandTest, CheckExitsWithWhatItFound) {
  const std::string orphan =
      "ZYMSLOG.DBF: record 3: warning: log entry 2 belongs to recipe 40, which does not exist\n";
  const std::string wrong_key =
      "RCPNAM.IND: record 2: its key is \"Amber Axe\" where the record gives \"Amber Ale\"\n";
  DataDirectoryLock running;
  struct Case {
    const char* name;
    std::function<void()> before;
    std::vector<std::string> args;
    int status;
    std::string out;
    const char* err;
  };
  // The order matters, since each case starts from what the last one left: the damage of the
  // second is still there for the repair in the fourth, whose before step first gives up the lock
  // taken in the third. The repair is also the fourth run, hence 093004 in its zip's name, and it
  // exits with 0 because only the orphan warning remains.
  const Case cases[] = {
      {"warnings only",
       [] {},
       {},
       0,
       orphan + "No damage found in 6 tables and 9 indexes; 1 warning.\n",
       ""},
      {"damage",
       [&] { DamageRecipeIndex(); },
       {},
       1,
       wrong_key + orphan +
           "1 problem found in 6 tables and 9 indexes (1 can be mended by a repair); 1 warning.\n",
       ""},
      {"the data in use",
       [&] { ASSERT_EQ(running.Acquire(dir()), ""); },
       {},
       2,
       "",
       "already running"},
      {"repaired",
       [&] { running.Release(); },
       {"--repair"},
       0,
       wrong_key + orphan +
           "1 problem found in 6 tables and 9 indexes (1 can be mended by a repair); 1 warning.\n"
           "Backed up to " +
           BackupFolderOf(dir()) +
           "DiduV-20240314-093004.zip before repairing.\n"
           "RCPNAM.IND: built again from ZYMSRCP.DBF\n"
           "Checked again after the repair:\n" +
           orphan + "No damage found in 6 tables and 9 indexes; 1 warning.\n",
       ""},
      {"an unknown option",
       [] {},
       {"--fix"},
       2,
       "",
       "diduv: Unknown option --fix for check; see diduv --help.\n"},
      {"no tables",
       [] {},
       {"--data-dir=" + dir() + "typo"},
       2,
       "",
       "diduv: There are no recipe tables in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.before();
    const Ran ran = Run(&RunCheckCommand, c.args);
    EXPECT_EQ(ran.status, c.status);
    // Compares the whole output, so the order of the findings counts as well: the index damage
    // comes before the log warning.
    EXPECT_EQ(ran.out, c.out);
    EXPECT_NE(ran.err.find(c.err), std::string::npos) << ran.err;
  }
}

}  // namespace
}  // namespace diduv
