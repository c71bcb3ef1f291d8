// The tables of a data directory opened for a command of the command line, as the program with
// its windows opens them, and closed again.
#pragma once

#include <QString>
#include <optional>
#include <ostream>

#include "app/command_line.h"

namespace diduv {

// True when dir holds the recipe table ZYMSRCP.DBF, in any letter case.
bool HoldsRecipeTable(const QString& dir);

// While it lives: the engine's reports and the message boxes go to err (ConsoleReports); the
// table engine is made ready as the program needs it (InitProgramEngine: a failure of the tables
// ends the command through the program's end path, its message on err); and, when the data
// directory holds the recipe table (a mistyped directory must not pass for an empty database, nor
// be given new tables), the directory is locked against a running copy, the tables are opened,
// the lists made and the settings and the preferences read. What cannot be done is told on err
// (TellFailure). At its end the lists are disposed, the tables closed and committed, the lock
// released.
class CommandTables {
 public:
  CommandTables(const QString& data_directory, std::ostream& err);
  ~CommandTables();
  CommandTables(const CommandTables&) = delete;
  CommandTables& operator=(const CommandTables&) = delete;

  bool opened() const { return opened_; }

 private:
  ConsoleReports reports_;
  bool locked_ = false;
  bool opened_ = false;
};

}  // namespace diduv
