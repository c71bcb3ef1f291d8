// The program body (see program_body.h).
#include "app/program_body.h"

#include <sys/resource.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <iostream>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/program_data.h"
#include "app/termination.h"
#include "base/msgbox.h"
#include "database/session.h"
#include "shell/message_box.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv {

namespace {

constexpr const char* kSeedFiles[] = {"ZYMSMALT.SDF", "ZYMSAHA.SDF"};
// The table whose presence marks a directory that already holds a database.
constexpr char kRecipeTable[] = "ZYMSRCP.DBF";

QString WithSlash(QString dir) {
  if (!dir.endsWith('/')) dir += '/';
  return dir;
}

// The file name in dir whatever its letter case, or "" when there is none.
QString FindNoCase(const QString& dir, const QString& name) {
  const QDir d(dir);
  for (const QString& entry : d.entryList(QDir::Files)) {
    if (entry.compare(name, Qt::CaseInsensitive) == 0) return d.filePath(entry);
  }
  return QString();
}

// The program's end path after "Program halted.": the settings written as at a normal end, every
// table committed and the lock released. The windows are left alone: the failure may have been
// raised inside one of them, and the process ends here.
void HaltProgram(int code) {
  SetHaltOnError(false);
  // Settings never read would overwrite the user's file with the defaults.
  if (ProgramSettingsRead()) WriteProgramSettings();
  CloseProgramTables();
  UnlockProgramDataDirectory();
  std::fflush(nullptr);
  std::_Exit(ExitStatusOf(code));
}

}  // namespace

QString ProgramDirectory() {
  if (QCoreApplication::instance() != nullptr) return QCoreApplication::applicationDirPath();
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

bool DirectoryWritable(const QString& directory) {
  if (!QFileInfo(directory).isDir()) return false;
  QTemporaryFile probe(WithSlash(directory) + QStringLiteral(".diduv-probe-XXXXXX"));
  return probe.open();
}

QString ComputeDataDirectory(const QString& program_directory, const QString& dir_override) {
  if (!dir_override.isEmpty()) return WithSlash(QDir(dir_override).absolutePath());
  const bool portable = !FindNoCase(program_directory, QLatin1String(kRecipeTable)).isEmpty() ||
                        !FindNoCase(program_directory, QLatin1String(kPortableMarker)).isEmpty();
  if (portable && DirectoryWritable(program_directory)) {
    return WithSlash(QDir(program_directory).absolutePath());
  }
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool PrepareDataDirectory(const QString& directory, const QString& program_directory,
                          std::string* message) {
  message->clear();
  if (!QDir().mkpath(directory)) {
    *message = "The data directory " + directory.toStdString() + " cannot be created.";
    return false;
  }
  for (const char* name : kSeedFiles) {
    if (!FindNoCase(directory, QLatin1String(name)).isEmpty()) continue;
    QString source = FindNoCase(program_directory, QLatin1String(name));
    if (source.isEmpty()) source = QStringLiteral(":/seeds/") + QLatin1String(name);
    const QString target = WithSlash(directory) + QLatin1String(name);
    // Without a seed file the list stays empty; the tables are still created.
    if (QFile::copy(source, target)) {
      // The copy is the user's file; a copy keeps its source's permissions, and the built-in
      // files are read-only.
      QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                        QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
  }
  return true;
}

void RaiseOpenFileLimit(int count) {
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = static_cast<rlim_t>(count);
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < wanted) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? wanted : std::min(wanted, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
  }
}

namespace {

// Installs the run's database session while it lives.
class ProgramSession {
 public:
  ProgramSession() : before_(InstallSession(&session_)) {}
  ~ProgramSession() { InstallSession(before_); }
  ProgramSession(const ProgramSession&) = delete;
  ProgramSession& operator=(const ProgramSession&) = delete;

 private:
  DatabaseSession session_;
  DatabaseSession* before_;
};

}  // namespace

void InitProgramEngine() {
  InitCountryAndCentury();
  InstallHaltingErrorReporter();
  SetHaltAction(HaltProgram);
  InitEngine();
  SetCentury(true);
  RaiseOpenFileLimit(35);
}

bool OpenDataDirectory(const QString& data_directory, const QString& program_directory,
                       std::string* message) {
  if (!PrepareDataDirectory(data_directory, program_directory, message)) return false;
  SetProgramDataDirectory(data_directory.toStdString());
  return LockProgramDataDirectory(message);
}

void CloseDataDirectory() {
  CloseProgramTables();
  UnlockProgramDataDirectory();
}

int RunProgram(int argc, char** argv) {
  // The program's state, for the subcommands as for the windows.
  ProgramSession session;
  QCoreApplication::setApplicationName(QStringLiteral("DiduV"));
  QCoreApplication::setApplicationVersion(QLatin1String(kProgramVersion));

  // Help, version and the subcommands: answered on the terminal, with no display needed.
  QString data_dir_override;
  if (const std::optional<int> status = RunCommandLine(argc, argv, &data_dir_override)) {
    return *status;
  }

  QApplication qt_app(argc, argv);
  ZivuApplication* running_application = nullptr;
  QGuiApplication::setDesktopFileName(QStringLiteral("org.diduv.DiduV"));

  // A request to end that arrives before the main window exists is kept for it; a message box
  // of the start is dismissed, so the program ends instead of waiting for an answer.
  bool termination_requested = false;
  InstallTerminationSignals(&qt_app, [&termination_requested, &running_application] {
    if (running_application != nullptr && running_application->mainWindow() != nullptr) {
      running_application->mainWindow()->RequestTermination();
      return;
    }
    termination_requested = true;
    if (QWidget* modal = QApplication::activeModalWidget()) {
      if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
      } else {
        modal->close();
      }
    }
  });

  // The table engine, its error reporting and the message boxes; the data directory.
  InstallQtMessageBoxes([&running_application]() -> QWidget* {
    return running_application != nullptr ? running_application->mainWindow() : nullptr;
  });
  InitProgramEngine();
  InstallScreenSeams();
  const QString program_directory = ProgramDirectory();
  const QString data_directory = ComputeDataDirectory(program_directory, data_dir_override);
  std::string message;
  if (!OpenDataDirectory(data_directory, program_directory, &message)) {
    MsgBox(message, "DiduV", {MsgButtons::kOk, MsgIcon::kStop});
    return 1;
  }

  // The application.
  int status = 0;
  {
    ZivuApplication app;
    running_application = &app;
    if (app.Start()) {
      if (termination_requested) app.mainWindow()->RequestTermination();
      app.Run();
    } else {
      status = 1;
    }
    app.End();
    running_application = nullptr;
  }

  // The tables.
  CloseDataDirectory();
  RemoveScreenSeams();
  SetHaltAction(nullptr);
  SetErrorReporter(nullptr);
  SetMsgBoxHandler(nullptr);
  return status;
}

}  // namespace diduv
