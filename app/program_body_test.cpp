// The program body: where the data lives, seeding a new data directory, ending on a signal
// through the normal path, the lock against a second copy, and the program run as a user runs
// it.
#include "app/program_body.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <memory>

#include "app/app_test_util.h"
#include "app/application.h"
#include "app/program_data.h"
#include "app/termination.h"
#include "database/data_lock.h"
#include "database/screen_seams.h"
#include "database/settings.h"
#include "shell/status_dialog.h"
#include "storage/engine.h"
#include "testing/program_state.h"
#include "testing/shell_kit.h"

// Checks how the program chooses, fills and locks its data directory, and how it starts and ends.
// The first tests call the functions directly on temporary directories, in this process. The
// fixture tests build the real main window and ask it to terminate while something is still open.
// The ProgramTest cases mostly run the built binary as a child process and judge it by exit
// status, output and the files it leaves. Those that send SIGTERM rely on it being blocked across
// the spawn, so that a signal sent immediately stays pending instead of killing a half-started
// program.
extern char** environ;

namespace diduv {
namespace {

// An existing file is truncated, so the call also replaces content. The assertion returns from
// Touch only: a failure is recorded, but the calling test runs on.
void Touch(const QString& path, const QByteArray& bytes = "x") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// A file that cannot be opened and an empty file both give an empty array, so callers that must
// tell them apart check the size or the content. Paths starting with ":/" read the resources built
// into the binary.
QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ComputeDataDirectory for a user who cannot write program_directory: the directory made read-only
// and, when the test runs as root (who writes anywhere), the rule evaluated in a child process
// that has given root up.
QString ComputeForReadOnly(const QString& program_directory) {
  // The copy keeps the bytes alive for both chmod calls, the one that takes the write permission
  // away and the one that gives it back so the temporary directory can be removed.
  const std::string dir = program_directory.toStdString();
  ::chmod(dir.c_str(), 0555);
  QString result;
  if (::geteuid() != 0) {
    result = ComputeDataDirectory(program_directory, "");
  } else {
    // The child works on its own copy of the memory, so its answer has to come back through a
    // pipe.
    int fds[2];
    if (::pipe(fds) != 0) return "no pipe";
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      // The group goes first: once the user id is no longer root's, the process may not change its
      // group. _exit is used throughout the child so that it does not run the exit handlers and
      // static destructors copied from the test process.
      if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
      const QByteArray chosen = ComputeDataDirectory(program_directory, "").toUtf8();
      const bool written = ::write(fds[1], chosen.data(), chosen.size()) == chosen.size();
      ::_exit(written ? 0 : 4);
    }
    ::close(fds[1]);
    QByteArray bytes;
    char buffer[256];
    // Reads until end of file, which comes only when every write end is closed. That is why the
    // parent closes its own fds[1] before this loop; with it open, read would wait forever after
    // the child had ended.
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) bytes.append(buffer, n);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A failed child yields a text that is no directory, so the comparison in the caller fails
    // visibly instead of matching a path by accident.
    result = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? QString::fromUtf8(bytes)
                                                           : QStringLiteral("child failed");
  }
  ::chmod(dir.c_str(), 0755);
  return result;
}

TEST(DataDirectoryTest, PortableOnlyWithTheTablesOrTheMarkerElseTheUserLocation) {
  // The cases name a place rather than a path, because the temporary directory differs for each of
  // them; the switch at the end of the loop turns the name into the path expected.
  enum Where { kProgram, kUser, kOverride };
  using R = DataDirectoryReason;
  struct Case {
    const char* name;
    std::vector<const char*> files;  // beside the program
    bool read_only = false;
    bool data_dir_given = false;
    Where want;
    R reason;  // as diduv info tells it
  };
  const std::vector<Case> cases = {
      {"an empty writable program directory", {}, false, false, kUser, R::kUserLocation},
      // The build tree and an installed program look like this: programs, seeds, help.
      {"programs and seed files only",
       {"diduv", "ZYMSMALT.SDF", "DIDUV.HLP"},
       false,
       false,
       kUser,
       R::kUserLocation},
      {"one holding the tables",
       {"ZYMSRCP.DBF", "ZYMSRCP.DBT"},
       false,
       false,
       kProgram,
       R::kProgramTables},
      {"the tables in lower case", {"zymsrcp.dbf"}, false, false, kProgram, R::kProgramTables},
      {"the portable marker", {"portable"}, false, false, kProgram, R::kPortableMarker},
      {"the marker and the tables",
       {"portable", "ZYMSRCP.DBF"},
       false,
       false,
       kProgram,
       R::kPortableMarker},
      {"a read-only one with the marker", {"portable"}, true, false, kUser, R::kPortableReadOnly},
      {"a read-only one with the tables",
       {"ZYMSRCP.DBF"},
       true,
       false,
       kUser,
       R::kPortableReadOnly},
      {"--data-dir over the tables", {"ZYMSRCP.DBF"}, false, true, kOverride, R::kDataDirOption},
      {"--data-dir over nothing", {}, false, true, kOverride, R::kDataDirOption},
  };
  // Qt gives this location without a trailing slash, while ComputeDataDirectory returns its
  // directories with one. The check after it makes sure the application name is part of the path,
  // on which every kUser case relies.
  const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/";
  ASSERT_TRUE(user.endsWith("/DiduV/")) << qPrintable(user);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new directory for each case, so that tables or a marker from one case cannot decide the
    // next.
    TempDir top;
    ::chmod(top.path().toStdString().c_str(), 0755);  // others may look inside
    const QString program = top.path() + "/bin";
    ASSERT_TRUE(QDir().mkpath(program));
    // The files have to be in place before ComputeForReadOnly takes the write permission off the
    // directory.
    for (const char* file : c.files) Touch(program + "/" + file);
    // The path contains ".." on purpose: the choice must come back absolute and cleaned. With top
    // at /tmp/a, the option /tmp/a/../elsewhere/ has to give /tmp/elsewhere/.
    const QString override_dir = c.data_dir_given ? top.path() + "/../elsewhere/" : QString();
    const QString chosen =
        c.read_only ? ComputeForReadOnly(program) : ComputeDataDirectory(program, override_dir);
    // As root the directory is writable whatever its mode: the reason of a read-only one only
    // for a user.
    if (!c.read_only || ::geteuid() != 0) {
      // ComputeForReadOnly has already put the mode back to 0755, so it is taken away once more
      // for this second call.
      if (c.read_only) ::chmod(program.toStdString().c_str(), 0555);
      EXPECT_EQ(ChooseDataDirectory(program, override_dir).reason, c.reason);
      ::chmod(program.toStdString().c_str(), 0755);
    }
    switch (c.want) {
      case kProgram:
        EXPECT_EQ(chosen, program + "/");
        break;
      case kUser:
        EXPECT_EQ(chosen, user);
        break;
      case kOverride:
        EXPECT_EQ(chosen, QDir(top.path() + "/../elsewhere").absolutePath() + "/");
        break;
    }
  }
  // A program directory that does not exist.
  EXPECT_EQ(ComputeDataDirectory("/nonexistent/bin", ""), user);
}

TEST(DataDirectoryTest, ANewDataDirectoryGetsTheSeedsBesideTheProgramElseTheBuiltInOnes) {
  const QByteArray built_in_malts = Read(":/seeds/ZYMSMALT.SDF");
  const QByteArray built_in_styles = Read(":/seeds/ZYMSAHA.SDF");
  // Read returns nothing for a missing resource, and the cases below would then compare empty with
  // empty and pass. The size checks rule that out.
  ASSERT_GT(built_in_malts.size(), 1000);
  ASSERT_GT(built_in_styles.size(), 1000);
  struct Case {
    const char* name;
    // Contents of the files put beside the program before the call; an empty one means the file is
    // not created at all.
    QByteArray malts_beside, styles_beside;  // "" for none
    QByteArray malts_in_data;                // the user's own, "" for none
    bool portable = false;                   // the data directory is the program's
    QByteArray want_malts, want_styles;
  };
  const std::vector<Case> cases = {
      {"seeds beside the program win", "malts", "styles", "", false, "malts", "styles"},
      {"nothing beside the program", "", "", "", false, built_in_malts, built_in_styles},
      {"one beside, one built in", "", "styles", "", false, built_in_malts, "styles"},
      {"the user's seed file stays", "malts", "", "my malts", false, "my malts", built_in_styles},
      {"a portable directory without seeds", "", "", "", true, built_in_malts, built_in_styles},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir program;
    TempDir home;
    // The seed file beside the program is found whatever its letter case.
    if (!c.malts_beside.isEmpty()) Touch(program.path() + "/ZYMSMALT.SDF", c.malts_beside);
    if (!c.styles_beside.isEmpty()) Touch(program.path() + "/zymsaha.sdf", c.styles_beside);
    // Outside the portable case neither share nor DiduV exists yet under home, so
    // PrepareDataDirectory has to create the whole chain, unless the case puts a seed file of the
    // user's there first.
    const QString data = c.portable ? program.path() + "/" : home.path() + "/share/DiduV/";
    if (!c.malts_in_data.isEmpty()) {
      ASSERT_TRUE(QDir().mkpath(data));
      Touch(data + "ZYMSMALT.SDF", c.malts_in_data);
    }
    std::string message;
    ASSERT_TRUE(PrepareDataDirectory(data, program.path(), &message)) << message;
    // The style seed beside the program has a lower-case name and the built-in one an upper-case
    // name. The test accepts either spelling for the copy, since only the content matters here.
    const QString styles =
        QFile::exists(data + "ZYMSAHA.SDF") ? data + "ZYMSAHA.SDF" : data + "zymsaha.sdf";
    EXPECT_EQ(Read(data + "ZYMSMALT.SDF"), c.want_malts);
    EXPECT_EQ(Read(styles), c.want_styles);
    // The copies are the user's files: they may be replaced or deleted.
    EXPECT_TRUE(QFileInfo(data + "ZYMSMALT.SDF").isWritable());
  }
  TempDir home;
  // A regular file stands where a parent directory would be needed, so creating the directory
  // fails even for root, whom permissions would not stop.
  Touch(home.path() + "/file");
  std::string message;
  EXPECT_FALSE(PrepareDataDirectory(home.path() + "/file/sub", home.path(), &message));
  EXPECT_NE(message.find("cannot be created"), std::string::npos);
}

TEST(DataDirectoryTest, ASecondCopyIsRefused) {
  testing::FreshProgramState fresh;
  TempDir data;
  SetProgramDataDirectory(data.slash_path());
  // A second lock object in the same process is enough to play the other copy, as
  // LockProgramDataDirectory uses the lock of the current session.
  DataDirectoryLock other;  // the other copy of the program
  // Acquire returns the message for the user; an empty one means the lock is held.
  ASSERT_EQ(other.Acquire(data.slash_path()), "");
  std::string message;
  EXPECT_FALSE(LockProgramDataDirectory(&message));
  EXPECT_NE(message.find("already running"), std::string::npos);
  other.Release();
  // The same call succeeds once the other holder is gone, so the refused attempt left nothing
  // behind that blocks a later one.
  EXPECT_TRUE(LockProgramDataDirectory(&message)) << message;
  UnlockProgramDataDirectory();
}

TEST(ScreenSeamsTest, TheUpgradeShowsAStatusDialogAndTheListsTheHourglass) {
  testing::FreshProgramState fresh;
  InstallScreenSeams();
  // The call goes through the seam just installed: it creates the dialog, pushes the wait cursor
  // and returns false if no dialog could be opened.
  ASSERT_TRUE(UpgradeStatus().Open("Upgrade", "Converting recipes"));
  // The seam owns the dialog and does not hand it out. As it is opened without a parent, it can be
  // found among the visible top-level widgets.
  StatusDialog* shown = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (auto* dialog = dynamic_cast<StatusDialog*>(widget); dialog && dialog->isVisible()) {
      shown = dialog;
    }
  }
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->windowTitle(), "Upgrade");
  EXPECT_EQ(shown->line1(), "Converting recipes");
  EXPECT_TRUE(shown->CancelShown());
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  UpgradeStatus().Close();
  // Qt keeps override cursors on a stack. A null cursor here shows that Close popped exactly what
  // Open pushed; one left over would keep the hourglass for the rest of the run.
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_FALSE(StatusDialog::AnyShown());

  ShowBusyCursor(true);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ShowBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  RemoveScreenSeams();
}

TEST(TerminationTest, ASignalBecomesARequestOnTheEventLoop) {
  QObject owner;
  int requests = 0;
  ASSERT_TRUE(InstallTerminationSignals(&owner, [&] { ++requests; }));
  ::raise(SIGHUP);
  // The request arrives through the event loop and not inside raise, so events are processed until
  // the counter moves. The limit of 100 passes turns a lost signal into a failed check instead of
  // a hang.
  for (int i = 0; i < 100 && requests == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  EXPECT_EQ(requests, 1);
}

// Runs a started application on an empty data directory and records in closed_ when its main
// window closes. The application holds pointers to launcher_ and help_, so app_ is declared after
// them and is also reset first in TearDown, before the tables are closed and data_ goes.
class TerminationRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Start, as the tables are opened in the directory set here.
    SetProgramDataDirectory(data_.slash_path());
    app_ = std::make_unique<ZivuApplication>(MainWindowDeps{&launcher_, &help_});
    ASSERT_TRUE(app_->Start());
    app_->mainWindow()->SetClosedHook([this] { closed_ = true; });
  }
  void TearDown() override {
    app_.reset();
    CloseProgramTables();
    // Objects given to deleteLater wait for an event loop, and none runs between tests. They are
    // deleted here so that they do not reach into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  testing::FreshProgramState fresh_;
  TempDir data_;
  RecordingLauncher launcher_;
  RecordingHelp help_;
  ScriptedDialogs dialogs_;
  std::unique_ptr<ZivuApplication> app_;
  bool closed_ = false;
};

TEST_F(TerminationRequestTest, AnOperationInProgressIsLetFinish) {
  ZivuMainWindow* w = app_->mainWindow();
  StatusDialog* status = w->MainStatusDialog(false);
  status->SetStatusLine1("Packing ZIVU database");
  w->RequestTermination();
  // Delivers whatever the request may have posted. That the window is still open afterwards shows
  // the close is really held back by the status dialog, not merely queued.
  QCoreApplication::sendPostedEvents();
  EXPECT_FALSE(closed_);
  status->HideStatusDialog();
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(closed_);
  StatusDialog::SetAllHiddenHook(nullptr);
}

TEST_F(TerminationRequestTest, AModalDialogIsDismissedFirst) {
  ZivuMainWindow* w = app_->mainWindow();
  QDialog question(w);
  question.setWindowModality(Qt::ApplicationModal);
  question.show();
  // The test means something only if Qt sees the dialog as the active modal one, so this is
  // checked before the request.
  ASSERT_EQ(QApplication::activeModalWidget(), &question);
  w->RequestTermination();
  // The dialog is gone as soon as RequestTermination returns, but the window is not: it closes
  // when the posted events are delivered. This lets the code that was waiting on the dialog unwind
  // first.
  EXPECT_FALSE(question.isVisible());
  EXPECT_FALSE(closed_);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(closed_);
}

// Runs the program with args and SIGTERM blocked from its start, so a signal sent at once waits
// until the program is ready for it. Returns the pid.
pid_t SpawnProgram(const QStringList& args) {
  const std::string program = (QCoreApplication::applicationDirPath() + "/diduv").toStdString();
  // Owns the bytes that argv points to. It is filled completely before any pointer is taken,
  // because a growing vector moves its strings, and the characters of short ones move with them.
  std::vector<std::string> storage = {program};
  for (const QString& a : args) storage.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  // The new program finds the end of its arguments by this null pointer.
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &blocked);
  // Without this flag the mask set above is ignored and the child inherits the mask of the test
  // process.
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  // The path is complete, so PATH is not searched. The child gets the environment of the test as
  // it is now, including what a test has set with qputenv. Errors come back as the return value,
  // not in errno.
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -1;
}

TEST(ProgramTest, SigtermEndsTheProgramThroughTheNormalPath) {
  TempDir data;
  // Set in this process and inherited by the child, which can then create its windows without a
  // display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const pid_t pid = SpawnProgram({"--data-dir", data.path()});
  // Has to stop the test on -1: kill takes that number to mean every process it may signal.
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // A program that was killed by the signal, instead of handling it, fails here and the message
  // names the signal.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The tables were created and the settings written at the end.
  EXPECT_TRUE(QFile::exists(data.path() + "/ZYMSRCP.DBF"));
  const QByteArray settings = Read(data.path() + "/ZYMSHST.DAT");
  EXPECT_TRUE(settings.startsWith("S0\r\nTH\r\nEWRITE.EXE\r\nB  5g\r\n"))
      << settings.left(40).data();
  // The lock went with the program.
  DataDirectoryLock lock;
  EXPECT_EQ(lock.Acquire(data.slash_path()), "");
  // Nothing lies beside the program in the build tree: the built-in seeds filled the malt and
  // style lists (the record count of a DBF is the 32-bit word at offset 4).
  for (const char* table : {"/ZYMSMALT.DBF", "/ZYMSAHA.DBF"}) {
    const QByteArray dbf = Read(data.path() + table);
    // The count takes up bytes 4 to 7, so the file must be long enough before they are indexed.
    ASSERT_GT(dbf.size(), 8) << table;
    // Lowest byte first: 2A 01 00 00 gives 0x2A + 0x01 * 256 = 298. The casts to uint8_t stop a
    // byte of 0x80 or more from being sign-extended where char is signed, and the top byte is
    // widened to uint32_t so that its shift cannot run into the sign bit of an int.
    const uint32_t records = uint8_t(dbf[4]) | uint8_t(dbf[5]) << 8 | uint8_t(dbf[6]) << 16 |
                             uint32_t(uint8_t(dbf[7])) << 24;
    EXPECT_GT(records, 20u) << table;
  }
}

TEST(ProgramTest, EachStartBacksUpDataThatChangedSinceTheNewestBackup) {
  TempDir data;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Starts the program and ends it; the number of backups then.
  auto start = [&]() -> qsizetype {
    const pid_t pid = SpawnProgram({"--data-dir", data.path()});
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void and this lambda returns the count.
    EXPECT_GT(pid, 0);
    EXPECT_EQ(::kill(pid, SIGTERM), 0);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Counted after the child has been waited for, so no backup can still be in the making.
    return QDir(data.path() + "/backups").entryList({"DiduV-*.zip"}, QDir::Files).size();
  };
  // The backup at the start is made before any table is opened, so each run saves what the run
  // before it left. The first finds no data, and the tables it creates are first backed up by the
  // second.
  EXPECT_EQ(start(), 0) << "a new data directory has nothing to back up";
  EXPECT_TRUE(Read(data.path() + "/DIDUV.INI").contains("backups.keep=10\n"));
  EXPECT_EQ(start(), 1) << "the tables the first run made";
  // The second run opened the tables and ended normally, and that alone must not count as a
  // change; otherwise every start would add a backup and push out an older one.
  EXPECT_EQ(start(), 1) << "nothing changed";
  Touch(data.path() + "/ZYMSNOTE.DAT");
  EXPECT_EQ(start(), 2) << "a data file more";
}

// Waits up to 30 s for pid to end; kills it when it does not. The wait status, or -1.
int WaitEnded(pid_t pid) {
  int status = 0;
  // 3000 passes with a pause of 10 ms make up the 30 s. WNOHANG lets waitpid return at once while
  // the child still runs.
  for (int i = 0; i < 3000; ++i) {
    if (::waitpid(pid, &status, WNOHANG) == pid) return status;
    ::usleep(10000);
  }
  ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  // No ended child has this wait status, so the caller can tell a timeout from any real ending.
  // The child has been killed and reaped by now, so it does not linger.
  return -1;
}

TEST(ProgramTest, SigtermEndsTheProgramWhileAStartMessageIsShown) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  TempDir data;
  // A plain file, so that the directory file/sub of the second case cannot be created below it.
  Touch(data.path() + "/file");
  DataDirectoryLock other;  // another copy of the program on the data directory
  // Held for the whole test, so the first case meets a locked directory.
  ASSERT_EQ(other.Acquire(data.slash_path()), "");
  const std::vector<std::pair<const char*, QString>> cases = {
      {"a second copy is refused", data.path()},
      {"the data directory cannot be created", data.path() + "/file/sub"},
  };
  for (const auto& [name, data_dir] : cases) {
    SCOPED_TRACE(name);
    const pid_t pid = SpawnProgram({"--data-dir", data_dir});
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    // A plain waitpid would hang the test if the program kept waiting for someone to answer its
    // message.
    const int status = WaitEnded(pid);
    ASSERT_NE(status, -1) << "still waiting for an answer after SIGTERM";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    // The signal dismisses the message, but the start has still failed, so the status is 1 and not
    // the 0 of a normal end.
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
}

TEST(ProgramTest, TheCommandLineIsAnsweredWithoutADisplay) {
  // No display of any kind: a GUI application object would abort the program.
  struct Case {
    QStringList arguments;
    std::vector<std::pair<QString, QString>> env;
    int status;
    const char* out;  // a text the standard output holds
    std::string err;  // the whole standard error
  };
  // Status 0 goes with an answered question, 2 with a command line that is not understood and 1
  // with a window that cannot be shown. Help is given even when other options come before it.
  const std::vector<Case> cases = {
      {{"--version"}, {}, 0, "DiduV 3.1\nCopyright", ""},
      {{"-v"}, {}, 0, "License GPL-3.0-or-later", ""},
      {{"--help"}, {}, 0, "--data-dir DIR", ""},
      {{"--data-dir", "/tmp", "-h"}, {}, 0, "Usage: diduv", ""},
      {{"-platform", "xcb", "--help"}, {}, 0, "Usage: diduv", ""},
      {{"--frobnicate"}, {}, 2, "", "diduv: Unknown option 'frobnicate'; see diduv --help.\n"},
      {{"brew"}, {}, 2, "", "diduv: Unknown command 'brew'; see diduv --help.\n"},
      {{"--data-dir"}, {}, 2, "", "diduv: Missing value after '--data-dir'; see diduv --help.\n"},
      // The window program says in one line that it has nowhere to show its window.
      {{},
       {},
       1,
       "",
       "diduv: There is no display to show the window on (DISPLAY is not set). The commands need "
       "none: see diduv --help.\n"},
      {{"-platform", "xcb"},
       {{"DISPLAY", ":97"}},
       1,
       "",
       "diduv: Cannot show the window: could not connect to display :97.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(qPrintable(c.arguments.join(' ')));
    const ProgramRun run = RunBuiltProgram(c.arguments, c.env);
    EXPECT_EQ(run.status, c.status);
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    // Compared as a whole, so an additional line, such as a warning printed by a library, fails
    // the case too.
    EXPECT_EQ(run.err, c.err);
  }
}

TEST(ProgramTest, AWindowIsTriedOnlyWhereADisplayCanBe) {
  struct Case {
    std::vector<const char*> argv;
    const char* qpa_platform;
    const char* display;
    const char* wayland_display;
    bool missing;
  };
  // A platform on the command line outranks the environment: "-platform offscreen" needs no
  // display although the variable says xcb, and "-platform=xcb" needs one although it says
  // offscreen. For xcb a Wayland display does not count, but a display named with -display does.
  // Options are recognised with one or two dashes and with "=" or a separate value.
  const std::vector<Case> cases = {
      {{"diduv"}, "", "", "", true},
      {{"diduv"}, "", ":0", "", false},
      {{"diduv"}, "", "", "wayland-0", false},
      {{"diduv"}, "xcb", "", "wayland-0", true},
      {{"diduv"}, "wayland;xcb", ":0", "", false},
      {{"diduv"}, "wayland", ":0", "", false},  // Qt finds a compositor by itself
      {{"diduv"}, "offscreen", "", "", false},
      {{"diduv"}, "vnc:size=800x600", "", "", false},
      {{"diduv", "-platform", "offscreen"}, "xcb", "", "", false},
      {{"diduv", "-platform=xcb"}, "offscreen", "", "", true},
      {{"diduv", "--platform", "minimal"}, "", "", "", false},
      {{"diduv", "-display", ":1"}, "", "", "", false},
      {{"diduv", "-platform", "xcb", "--display=:1"}, "", "", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.qpa_platform) + " " + c.display + " " + c.wayland_display + " " +
                 c.argv.back());
    std::vector<char*> argv;
    for (const char* a : c.argv) argv.push_back(const_cast<char*>(a));
    // MissingDisplay returns the message for the user, and an empty one means a window may be
    // tried. Only whether there is a message is compared here; its wording is checked by the test
    // that runs the program.
    EXPECT_EQ(MissingDisplay(static_cast<int>(argv.size()), argv.data(), c.qpa_platform, c.display,
                             c.wayland_display)
                  .empty(),
              !c.missing);
  }
}

}  // namespace
}  // namespace diduv
