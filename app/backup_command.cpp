// The backup, restore and check commands (see backup_command.h).
#include "app/backup_command.h"

#include <QDir>
#include <QFileInfo>
#include <iostream>
#include <optional>

#include "app/command_line.h"
#include "app/program_body.h"
#include "app/program_data.h"
#include "database/backup.h"
#include "database/data_check.h"
#include "database/preferences.h"
#include "shell/message_box.h"
#include "storage/error_state.h"

namespace diduv {

namespace {

// A command's own arguments: --data-dir, the options it takes (each with a value or alone) and
// at most `positional` other arguments.
struct Arguments {
  std::string data_directory;
  std::string to;       // backup --to
  bool repair = false;  // check --repair
  std::vector<std::string> positional;
};

std::optional<Arguments> Read(const char* command, const std::vector<std::string>& args,
                              const std::string& default_directory, size_t positional,
                              std::ostream& err) {
  Arguments read;
  bool data_dir_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    bool missing = false;
    if (std::optional<std::string> dir = OptionValueAt("--data-dir", args, &i, &missing)) {
      read.data_directory = *dir;
      data_dir_given = true;
    } else if (std::string_view(command) == "backup") {
      if (std::optional<std::string> to = OptionValueAt("--to", args, &i, &missing)) {
        read.to = *to;
      } else {
        read.positional.push_back(args[i]);
      }
    } else if (std::string_view(command) == "check" && args[i] == "--repair") {
      read.repair = true;
    } else {
      read.positional.push_back(args[i]);
    }
    if (missing) {
      err << "diduv: " << args[i] << " needs a directory.\n";
      return std::nullopt;
    }
  }
  for (const std::string& arg : read.positional) {
    if (arg.size() > 1 && arg[0] == '-') {
      err << "diduv: Unknown option " << arg << " for " << command << ".\n";
      return std::nullopt;
    }
  }
  if (read.positional.size() > positional) {
    err << "diduv: " << command << " takes " << (positional == 0 ? "no" : "one") << " file, not "
        << read.positional.back() << ".\n";
    return std::nullopt;
  }
  if (data_dir_given) {
    if (read.data_directory.empty()) {
      err << "diduv: --data-dir needs a directory.\n";
      return std::nullopt;
    }
    read.data_directory = ComputeDataDirectory(ProgramDirectory(),
                                               QString::fromLocal8Bit(read.data_directory.c_str()))
                              .toStdString();
  } else {
    read.data_directory = default_directory;
  }
  return read;
}

std::string Absolute(const std::string& path) {
  return QFileInfo(QString::fromLocal8Bit(path.c_str())).absoluteFilePath().toStdString();
}

// The table engine as the program has it, the data directory locked; false with the message on
// err when it is in use or holds no tables.
bool OpenForCommand(const std::string& dir, std::ostream& err) {
  InitProgramEngine();
  if (!HoldsDataTables(dir)) {
    err << "There are no DiduV tables in " << dir << ".\n";
    return false;
  }
  SetProgramDataDirectory(dir);
  std::string message;
  if (!LockProgramDataDirectory(&message)) {
    err << message << "\n";
    return false;
  }
  ReadPreferences();
  return true;
}

// The program's end path and error reporting are the command's only while it runs.
struct CommandEngine {
  explicit CommandEngine(std::ostream& err) : reports(err) {}
  ~CommandEngine() {
    UnlockProgramDataDirectory();
    SetHaltAction(nullptr);
  }
  ConsoleReports reports;
};

std::vector<std::string> ArgumentsOf(const SubcommandRun& run) {
  std::vector<std::string> args;
  for (const QString& argument : run.arguments)
    args.push_back(argument.toLocal8Bit().toStdString());
  return args;
}

void Print(std::ostream& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out << line << "\n";
}

}  // namespace

int RunBackupCommand(const std::vector<std::string>& args, const std::string& data_directory,
                     std::ostream& out, std::ostream& err) {
  const std::optional<Arguments> request = Read("backup", args, data_directory, 0, err);
  if (!request) return 2;
  CommandEngine engine(err);
  const std::string& dir = request->data_directory;
  if (!OpenForCommand(dir, err)) return 1;
  const bool own_folder = request->to.empty();
  const std::string folder = own_folder ? BackupFolderOf(dir) : Absolute(request->to) + "/";
  std::string path;
  const Status s = MakeBackup(dir, folder, &path);
  if (!s.ok()) {
    err << "The backup could not be made: " << s.message() << "\n";
    return 1;
  }
  if (own_folder) RemoveOldBackups(folder, BackupsToKeep(), path);
  out << path << "\n";
  return 0;
}

int RunRestoreCommand(const std::vector<std::string>& args, const std::string& data_directory,
                      std::ostream& out, std::ostream& err) {
  const std::optional<Arguments> request = Read("restore", args, data_directory, 1, err);
  if (!request) return 2;
  if (request->positional.empty()) {
    err << "diduv: Name the backup to restore: diduv restore FILE.zip\n";
    return 2;
  }
  const std::string zip = Absolute(request->positional.front());
  if (!QFileInfo(QString::fromLocal8Bit(zip.c_str())).isFile()) {
    err << "There is no file " << zip << ".\n";
    return 1;
  }
  CommandEngine engine(err);
  InitProgramEngine();
  const std::string& dir = request->data_directory;
  // A brewer on a new machine restores into a data directory that is not there yet; it gets
  // nothing but the backup's files (no seed files of its own, which a refusal would leave).
  if (!QDir().mkpath(QString::fromLocal8Bit(dir.c_str()))) {
    err << "The data directory " << dir << " cannot be created.\n";
    return 1;
  }
  SetProgramDataDirectory(dir);
  std::string message;
  if (!LockProgramDataDirectory(&message)) {
    err << message << "\n";
    return 1;
  }
  ReadPreferences();
  if (!StageRestore(zip, dir, &message)) {
    err << message << "\n";
    return 1;
  }
  std::string safety;
  const Status s = RestoreStaged(dir, BackupsToKeep(), zip, &safety);
  if (!safety.empty()) out << "The data as it was is backed up in " << safety << ".\n";
  if (!s.ok()) {
    err << s.message() << "\n";
    return 1;
  }
  out << "The data in " << dir << " is restored from " << zip << ".\n";
  return 0;
}

int RunCheckCommand(const std::vector<std::string>& args, const std::string& data_directory,
                    std::ostream& out, std::ostream& err) {
  const std::optional<Arguments> request = Read("check", args, data_directory, 0, err);
  if (!request) return 2;
  CommandEngine engine(err);
  const std::string& dir = request->data_directory;
  if (!OpenForCommand(dir, err)) return 2;
  if (!request->repair) {
    const DataCheckResult check = CheckData(dir);
    Print(out, check.Lines());
    return check.damage() > 0 ? 1 : 0;
  }
  const RepairResult repair = RepairData(dir, BackupsToKeep());
  if (repair.backup.empty() && !repair.failure.empty()) {
    Print(out, repair.before.Lines());
    err << repair.failure << "\n";
    return 2;
  }
  Print(out, repair.Lines());
  return repair.after.damage() > 0 ? 1 : 0;
}

int RunBackupSubcommand(const SubcommandRun& run) {
  return RunBackupCommand(ArgumentsOf(run), run.data_directory.toLocal8Bit().toStdString(),
                          std::cout, std::cerr);
}

int RunRestoreSubcommand(const SubcommandRun& run) {
  return RunRestoreCommand(ArgumentsOf(run), run.data_directory.toLocal8Bit().toStdString(),
                           std::cout, std::cerr);
}

int RunCheckSubcommand(const SubcommandRun& run) {
  return RunCheckCommand(ArgumentsOf(run), run.data_directory.toLocal8Bit().toStdString(),
                         std::cout, std::cerr);
}

}  // namespace diduv
