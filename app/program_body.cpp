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
#include <QTimer>
#include <iostream>
#include <vector>

#include "app/application.h"
#include "app/command_line.h"
#include "app/open_file.h"
#include "app/program_data.h"
#include "app/termination.h"
#include "base/msgbox.h"
#include "database/session.h"
#include "shell/message_box.h"
#include "shell/wait_cursor.h"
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

DataDirectoryChoice ChooseDataDirectory(const QString& program_directory,
                                        const QString& dir_override) {
  using Reason = DataDirectoryReason;
  if (!dir_override.isEmpty()) {
    return {WithSlash(QDir(dir_override).absolutePath()), Reason::kDataDirOption};
  }
  const bool tables = !FindNoCase(program_directory, QLatin1String(kRecipeTable)).isEmpty();
  const bool marker = !FindNoCase(program_directory, QLatin1String(kPortableMarker)).isEmpty();
  const QString user = WithSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  if (!tables && !marker) return {user, Reason::kUserLocation};
  if (!DirectoryWritable(program_directory)) return {user, Reason::kPortableReadOnly};
  return {WithSlash(QDir(program_directory).absolutePath()),
          marker ? Reason::kPortableMarker : Reason::kProgramTables};
}

QString ComputeDataDirectory(const QString& program_directory, const QString& dir_override) {
  return ChooseDataDirectory(program_directory, dir_override).directory;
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

std::string MissingDisplay(int argc, char** argv, const QByteArray& qpa_platform,
                           const QByteArray& display, const QByteArray& wayland_display) {
  // The platform asked for: -platform NAME (or =NAME), else QT_QPA_PLATFORM, else Qt's default;
  // the X display: -display NAME, else DISPLAY.
  QByteArray platform = qpa_platform;
  QByteArray x_display = display;
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    for (auto [option, value] :
         {std::pair{"platform", &platform}, std::pair{"display", &x_display}}) {
      for (const QByteArray& form : {"-" + QByteArray(option), "--" + QByteArray(option)}) {
        if (argument == form && i + 1 < argc) *value = argv[i + 1];
        if (argument.startsWith(form + "=")) *value = argument.mid(form.size() + 1);
      }
    }
  }
  // QT_QPA_PLATFORM may list platforms to try in turn ("wayland;xcb"), each with its options
  // ("vnc:size=800x600"). Only X needs a display named before Qt is asked; a Wayland compositor
  // Qt finds by itself, and the other platforms need no display server.
  bool can_try = false;
  if (platform.isEmpty()) {
    can_try = !x_display.isEmpty() || !wayland_display.isEmpty();
  } else {
    for (const QByteArray& name : platform.split(';')) {
      const qsizetype colon = name.indexOf(':');
      const QByteArray plugin = colon < 0 ? name : name.left(colon);
      if (plugin.isEmpty()) continue;
      can_try = can_try || plugin != "xcb" || !x_display.isEmpty();
    }
  }
  if (can_try) return "";
  return "There is no display to show the window on (DISPLAY is not set). The commands need none: "
         "see diduv --help.";
}

namespace {

// Qt's messages while the application object is made, kept: a display that cannot be opened ends
// the program with one line of ours instead of Qt's lines and an abort.
std::vector<QString>& StartMessages() {
  static std::vector<QString> messages;
  return messages;
}

void KeepStartMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (type != QtFatalMsg) {
    StartMessages().push_back(message);
    return;
  }
  // Qt's own reason ("could not connect to display :5") says more than its closing words.
  QString reason = message.section('.', 0, 0);
  for (const QString& kept : StartMessages()) {
    if (kept.contains(QLatin1String("display"))) reason = kept;
  }
  TellFailure(std::cerr, "Cannot show the window: " + reason.toStdString() + ".");
  std::_Exit(1);
}

}  // namespace

int RunProgram(int argc, char** argv) {
  // The program's state, for the subcommands as for the windows.
  ProgramSession session;
  QCoreApplication::setApplicationName(QStringLiteral("DiduV"));
  QCoreApplication::setApplicationVersion(QLatin1String(kProgramVersion));

  // Help, version and the subcommands: answered on the terminal, with no display needed.
  WindowStart start;
  if (const std::optional<int> status = RunCommandLine(argc, argv, &start)) return *status;

  // The window program without a display says so, before Qt would abort.
  const std::string no_display = MissingDisplay(argc, argv, qgetenv("QT_QPA_PLATFORM"),
                                                qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
  if (!no_display.empty()) return TellFailure(std::cerr, no_display);
  const QtMessageHandler before = qInstallMessageHandler(KeepStartMessage);
  QApplication qt_app(argc, argv);
  qInstallMessageHandler(before);
  StartMessages().clear();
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
  const QString data_directory = ComputeDataDirectory(program_directory, start.data_dir);
  std::string message;
  if (!OpenDataDirectory(data_directory, program_directory, &message)) {
    MsgBox(message, "DiduV", {MsgButtons::kOk, MsgIcon::kStop});
    return 1;
  }
  // The data as the last run left it is backed up before anything (an upgrade of the tables
  // among it) can change it.
  bool backed_up = false;
  {
    WaitCursor busy;
    backed_up = BackUpProgramDataAtStart(&message);
  }
  if (!backed_up) MsgBox(message, "DiduV", {MsgButtons::kOk, MsgIcon::kExclamation});

  // The application.
  int status = 0;
  {
    ZivuApplication app;
    running_application = &app;
    if (app.Start()) {
      if (termination_requested) app.mainWindow()->RequestTermination();
      // A file handed to the program is imported once the loop runs.
      if (!start.open_file.isEmpty()) {
        QTimer::singleShot(0, app.mainWindow(), [&app, &start] {
          OpenFileInWindows(*app.mainWindow(), start.open_file);
        });
      }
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
