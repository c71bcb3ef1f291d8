// The tables opened for a command (see command_tables.h).
#include "app/command_tables.h"

#include "app/program_body.h"
#include "app/program_data.h"
#include "database/backup.h"
#include "database/preferences.h"
#include "shell/message_box.h"

namespace diduv {

bool HoldsRecipeTable(const QString& dir) {
  return HoldsDataTables(dir.toLocal8Bit().toStdString());
}

CommandTables::CommandTables(const QString& data_directory, std::ostream& err) : reports_(err) {
  InitProgramEngine();
  if (!HoldsRecipeTable(data_directory)) {
    TellFailure(err, "There are no recipe tables in " + data_directory.toStdString() +
                         "; name the data directory with --data-dir.");
    return;
  }
  SetProgramDataDirectory(data_directory.toStdString());
  std::string message;
  locked_ = LockProgramDataDirectory(&message);
  if (!locked_) {
    TellFailure(err, message);
    return;
  }
  opened_ = OpenProgramTables(&message);
  if (!opened_) {
    TellFailure(err, message);
    return;
  }
  CreateProgramLists();
  ReadProgramSettings();
  // The brewer's choice of the figures' methods, which a command's options may replace.
  ReadPreferences();
}

CommandTables::~CommandTables() {
  if (opened_) DisposeProgramLists();
  if (locked_) CloseDataDirectory();
  // The program's end path is this command's only while it runs.
  SetHaltAction(nullptr);
}

}  // namespace diduv
