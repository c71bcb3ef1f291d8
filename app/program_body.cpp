// The program body (see program_body.h).
#include "app/program_body.h"

#include <sys/resource.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <iostream>
#include <vector>

#include "app/application.h"
#include "app/print_command.h"
#include "shell/message_box.h"
#include "app/program_data.h"
#include "app/termination.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/msgbox.h"

namespace diduv {

namespace {

constexpr const char* kSeedFiles[] = {"ZYMSMALT.SDF", "ZYMSAHA.SDF"};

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

ZivuApplication* running_application = nullptr;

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

bool DirectoryWritable(const QString& directory) {
  if (!QFileInfo(directory).isDir()) return false;
  QTemporaryFile probe(WithSlash(directory) + QStringLiteral(".diduv-probe-XXXXXX"));
  return probe.open();
}

QString ComputeDataDirectory(const QString& program_directory, const QString& dir_override) {
  if (!dir_override.isEmpty()) return WithSlash(QDir(dir_override).absolutePath());
  if (DirectoryWritable(program_directory))
    return WithSlash(QDir(program_directory).absolutePath());
  return WithSlash(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

bool PrepareDataDirectory(const QString& directory, const QString& program_directory,
                          std::string* message) {
  message->clear();
  if (!QDir().mkpath(directory)) {
    *message = "The data directory " + directory.toStdString() + " cannot be created.";
    return false;
  }
  if (QDir(directory).absolutePath() == QDir(program_directory).absolutePath()) return true;
  for (const char* name : kSeedFiles) {
    const QString target = WithSlash(directory) + QLatin1String(name);
    if (!FindNoCase(directory, QLatin1String(name)).isEmpty()) continue;
    const QString source = FindNoCase(program_directory, QLatin1String(name));
    // A missing seed file leaves the list empty; the tables are still created.
    if (!source.isEmpty()) QFile::copy(source, target);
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

int RunProgram(int argc, char** argv) {
  // The reports of the command line run without a window, so before anything of the GUI is made.
  if (const std::vector<std::string> args(argv + 1, argv + argc); IsPrintCommand(args)) {
    return RunPrintCommand(args, std::cout, std::cerr);
  }
  QApplication qt_app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("DiduV"));
  QApplication::setApplicationVersion(QStringLiteral("3.1"));

  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("DiduV - Brewer's database\n\n") +
                                   QString::fromStdString(PrintCommandHelp()));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption data_dir_option(
      QStringList{QStringLiteral("data-dir")},
      QStringLiteral("Keep the tables and the settings in DIR instead of the program's "
                     "directory or the user's data location."),
      QStringLiteral("DIR"));
  parser.addOption(data_dir_option);
  parser.process(qt_app);

  // A request to end that arrives before the main window exists is kept for it.
  bool termination_requested = false;
  InstallTerminationSignals(&qt_app, [&termination_requested] {
    if (running_application != nullptr && running_application->mainWindow() != nullptr) {
      running_application->mainWindow()->RequestTermination();
    } else {
      termination_requested = true;
    }
  });

  // The table engine, its error reporting and the message boxes.
  InitCountryAndCentury();
  InstallQtMessageBoxes([]() -> QWidget* {
    return running_application != nullptr ? running_application->mainWindow() : nullptr;
  });
  InstallHaltingErrorReporter();
  SetHaltAction(HaltProgram);
  InitEngine();
  InstallScreenSeams();
  const QString program_directory = QCoreApplication::applicationDirPath();
  const QString data_directory =
      ComputeDataDirectory(program_directory, parser.value(data_dir_option));
  SetCentury(true);

  // Open files.
  RaiseOpenFileLimit(35);

  // The data directory.
  std::string message;
  if (!PrepareDataDirectory(data_directory, program_directory, &message)) {
    MsgBox(message, "DiduV", kMbOk | kMbIconStop);
    return 1;
  }
  SetProgramDataDirectory(data_directory.toStdString());
  if (!LockProgramDataDirectory(&message)) {
    MsgBox(message, "DiduV", kMbOk | kMbIconStop);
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
  CloseProgramTables();
  UnlockProgramDataDirectory();
  RemoveScreenSeams();
  SetHaltAction(nullptr);
  SetErrorReporter(nullptr);
  SetMsgBoxHandler(nullptr);
  return status;
}

}  // namespace diduv
