// The program body: where the data lives, seeding a new data directory, ending on a signal
// through the normal path, the lock against a second copy, and the program run as a user runs
// it.
#include "app/program_body.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <csignal>
#include <memory>

#include "database/data_lock.h"
#include "database/screen_seams.h"
#include "database/settings.h"
#include "app/application.h"
#include "app/program_data.h"
#include "testing/shell_kit.h"
#include "shell/status_dialog.h"
#include "app/termination.h"
#include "storage/engine.h"

extern char** environ;

namespace diduv {
namespace {

void Touch(const QString& path, const QByteArray& bytes = "x") {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

QByteArray Read(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DataDirectoryTest, OverrideThenProgramDirectoryThenUserLocation) {
  TempDir program;
  EXPECT_EQ(ComputeDataDirectory(program.path(), program.path() + "/../x/"),
            QDir(program.path() + "/../x").absolutePath() + "/");
  EXPECT_EQ(ComputeDataDirectory(program.path(), ""), program.path() + "/");
  // A program directory that cannot be written (here: one that does not exist).
  EXPECT_EQ(ComputeDataDirectory(program.path() + "/gone", ""),
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/");
  EXPECT_TRUE(ComputeDataDirectory(program.path() + "/gone", "").endsWith("/DiduV/"));
}

TEST(DataDirectoryTest, ANewDataDirectoryIsSeededFromTheProgramDirectory) {
  TempDir program;
  TempDir home;
  Touch(program.path() + "/ZYMSMALT.SDF", "malts");
  Touch(program.path() + "/zymsaha.sdf", "styles");
  const QString data = home.path() + "/share/DiduV/";
  std::string message;
  ASSERT_TRUE(PrepareDataDirectory(data, program.path(), &message)) << message;
  EXPECT_EQ(Read(data + "ZYMSMALT.SDF"), "malts");
  EXPECT_EQ(Read(data + "ZYMSAHA.SDF"), "styles");
  // Seed files already there are the user's: never replaced.
  Touch(data + "ZYMSMALT.SDF", "my malts");
  ASSERT_TRUE(PrepareDataDirectory(data, program.path(), &message));
  EXPECT_EQ(Read(data + "ZYMSMALT.SDF"), "my malts");
  Touch(home.path() + "/file");
  EXPECT_FALSE(PrepareDataDirectory(home.path() + "/file/sub", program.path(), &message));
  EXPECT_NE(message.find("cannot be created"), std::string::npos);
}

TEST(DataDirectoryTest, ASecondCopyIsRefused) {
  TempDir data;
  SetProgramDataDirectory(data.slash_path());
  DataDirectoryLock other;  // the other copy of the program
  ASSERT_EQ(other.Acquire(data.slash_path()), "");
  std::string message;
  EXPECT_FALSE(LockProgramDataDirectory(&message));
  EXPECT_NE(message.find("already running"), std::string::npos);
  other.Release();
  EXPECT_TRUE(LockProgramDataDirectory(&message)) << message;
  UnlockProgramDataDirectory();
}

TEST(ScreenSeamsTest, TheUpgradeShowsAStatusDialogAndTheListsTheHourglass) {
  InstallScreenSeams();
  ASSERT_TRUE(UpgradeStatus().Open("Upgrade", "Converting recipes"));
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
  for (int i = 0; i < 100 && requests == 0; ++i) {
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
  }
  EXPECT_EQ(requests, 1);
}

class TerminationRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitEngine();
    ResetSettings();
    SetProgramDataDirectory(data_.slash_path());
    app_ = std::make_unique<ZivuApplication>(MainWindowDeps{&launcher_, &help_});
    ASSERT_TRUE(app_->Start());
    app_->mainWindow()->SetClosedHook([this] { closed_ = true; });
  }
  void TearDown() override {
    app_.reset();
    CloseProgramTables();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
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
  ASSERT_EQ(QApplication::activeModalWidget(), &question);
  w->RequestTermination();
  EXPECT_FALSE(question.isVisible());
  EXPECT_FALSE(closed_);
  QCoreApplication::sendPostedEvents();
  EXPECT_TRUE(closed_);
}

// Runs the program with args and SIGTERM blocked from its start, so a signal sent at once waits
// until the program is ready for it. Returns the pid.
pid_t SpawnProgram(const QStringList& args) {
  const std::string program = (QCoreApplication::applicationDirPath() + "/diduv").toStdString();
  std::vector<std::string> storage = {program};
  for (const QString& a : args) storage.push_back(a.toStdString());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(s.data());
  argv.push_back(nullptr);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t blocked;
  sigemptyset(&blocked);
  sigaddset(&blocked, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &blocked);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  return rc == 0 ? pid : -1;
}

TEST(ProgramTest, SigtermEndsTheProgramThroughTheNormalPath) {
  TempDir data;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  const pid_t pid = SpawnProgram({"--data-dir", data.path()});
  ASSERT_GT(pid, 0);
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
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
}

TEST(ProgramTest, VersionAndHelp) {
  QProcess program;
  program.start(QCoreApplication::applicationDirPath() + "/diduv", {"--version"});
  ASSERT_TRUE(program.waitForFinished());
  EXPECT_EQ(program.exitCode(), 0);
  EXPECT_TRUE(program.readAllStandardOutput().contains("3.1"));
  program.start(QCoreApplication::applicationDirPath() + "/diduv", {"--help"});
  ASSERT_TRUE(program.waitForFinished());
  EXPECT_TRUE(program.readAllStandardOutput().contains("--data-dir"));
}

}  // namespace
}  // namespace diduv
