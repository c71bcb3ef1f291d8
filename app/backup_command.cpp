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

// The check's status when it cannot run (no tables, the data in use, no backup before a repair),
// as for a command line it does not understand.
constexpr int kCheckCannotRun = 2;

// A command's own arguments: --data-dir, the options it takes (each with a value or alone) and
// at most `positional` other arguments.
struct Arguments {
  std::string data_directory;
  std::string to;       // backup --to
  bool repair = false;  // check --repair
  std::vector<std::string> positional;
};

// Reads args; nothing, with the mistake told on err (TellUsageMistake), when they are not
// understood.
std::optional<Arguments> Read(const char* command, const std::vector<std::string>& args,
                              const std::string& default_directory, size_t positional,
                              std::ostream& err) {
  Arguments read;
  bool data_dir_given = false;
  for (size_t i = 0; i < args.size(); ++i) {
    bool missing = false;
    if (std::optional<std::string> dir = OptionValueAt("--data-dir", args, &i, &missing)) {
      if (missing || dir->empty()) {
        TellUsageMistake(err, "--data-dir needs a directory.");
        return std::nullopt;
      }
      read.data_directory = *dir;
      data_dir_given = true;
      continue;
    }
    if (std::string_view(command) == "backup") {
      if (std::optional<std::string> to = OptionValueAt("--to", args, &i, &missing)) {
        if (missing || to->empty()) {
          TellUsageMistake(err, "--to needs a directory.");
          return std::nullopt;
        }
        read.to = *to;
        continue;
      }
    }
    if (std::string_view(command) == "check" && args[i] == "--repair") {
      read.repair = true;
    } else if (args[i].size() > 1 && args[i][0] == '-') {
      TellUsageMistake(err, "Unknown option " + args[i] + " for " + command + ".");
      return std::nullopt;
    } else {
      read.positional.push_back(args[i]);
    }
  }
  if (read.positional.size() > positional) {
    TellUsageMistake(err, std::string(command) + " takes " + (positional == 0 ? "no" : "one") +
                              " file, not " + read.positional.back() + ".");
    return std::nullopt;
  }
  read.data_directory =
      data_dir_given ? ComputeDataDirectory(ProgramDirectory(),
                                            QString::fromLocal8Bit(read.data_directory.c_str()))
                           .toLocal8Bit()
                           .toStdString()
                     : default_directory;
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
    TellFailure(err, "There are no recipe tables in " + dir + "; name the data directory with " +
                         "--data-dir.");
    return false;
  }
  SetProgramDataDirectory(dir);
  std::string message;
  if (!LockProgramDataDirectory(&message)) {
    TellFailure(err, message);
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
  if (!request) return kUsageStatus;
  CommandEngine engine(err);
  const std::string& dir = request->data_directory;
  if (!OpenForCommand(dir, err)) return kFailureStatus;
  const bool own_folder = request->to.empty();
  const std::string folder = own_folder ? BackupFolderOf(dir) : Absolute(request->to) + "/";
  std::string path;
  const Status s = MakeBackup(dir, folder, &path);
  if (!s.ok()) return TellFailure(err, "The backup could not be made: " + s.message());
  if (own_folder) RemoveOldBackups(folder, BackupsToKeep(), path);
  out << path << "\n";
  return 0;
}

int RunRestoreCommand(const std::vector<std::string>& args, const std::string& data_directory,
                      std::ostream& out, std::ostream& err) {
  const std::optional<Arguments> request = Read("restore", args, data_directory, 1, err);
  if (!request) return kUsageStatus;
  if (request->positional.empty()) {
    return TellUsageMistake(err, "Name the backup to restore: diduv restore FILE.zip.");
  }
  const std::string zip = Absolute(request->positional.front());
  if (!QFileInfo(QString::fromLocal8Bit(zip.c_str())).isFile()) {
    return TellFailure(err, "There is no file " + zip + ".");
  }
  CommandEngine engine(err);
  InitProgramEngine();
  const std::string& dir = request->data_directory;
  // A brewer on a new machine restores into a data directory that is not there yet; it gets
  // nothing but the backup's files (no seed files of its own, which a refusal would leave).
  if (!QDir().mkpath(QString::fromLocal8Bit(dir.c_str()))) {
    return TellFailure(err, "The data directory " + dir + " cannot be created.");
  }
  SetProgramDataDirectory(dir);
  std::string message;
  if (!LockProgramDataDirectory(&message)) return TellFailure(err, message);
  ReadPreferences();
  if (!StageRestore(zip, dir, &message)) return TellFailure(err, message);
  std::string safety;
  const Status s = RestoreStaged(dir, BackupsToKeep(), zip, &safety);
  if (!safety.empty()) out << "The data as it was is backed up in " << safety << ".\n";
  if (!s.ok()) return TellFailure(err, s.message());
  out << "The data in " << dir << " is restored from " << zip << ".\n";
  return 0;
}

int RunCheckCommand(const std::vector<std::string>& args, const std::string& data_directory,
                    std::ostream& out, std::ostream& err) {
  const std::optional<Arguments> request = Read("check", args, data_directory, 0, err);
  if (!request) return kUsageStatus;
  CommandEngine engine(err);
  const std::string& dir = request->data_directory;
  if (!OpenForCommand(dir, err)) return kCheckCannotRun;
  if (!request->repair) {
    const DataCheckResult check = CheckData(dir);
    Print(out, check.Lines());
    return check.damage() > 0 ? 1 : 0;
  }
  const RepairResult repair = RepairData(dir, BackupsToKeep());
  if (repair.backup.empty() && !repair.failure.empty()) {
    Print(out, repair.before.Lines());
    TellFailure(err, repair.failure);
    return kCheckCannotRun;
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
