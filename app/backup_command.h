// Keeping the data safe from the command line: backups, restoring one, and the data check.
//
//   diduv backup [--to DIR]       every data file in a new zip, DIR/DiduV-YYYYMMDD-HHMMSS.zip
//                                 (DIR: the data directory's backups/ folder, where the newest
//                                 backups.keep are kept); prints its path
//   diduv restore FILE.zip        the data of a backup put in place of the data directory's,
//                                 after a backup of the data as it is (its path printed)
//   diduv check [--repair]        one line per finding naming the file and the record, then a
//                                 summary; --repair backs up first, then mends what is mechanical
//
// each with --data-dir DIR (the program's data directory rules). Each takes the data lock, so it
// is refused while the program (or another command) uses the data; none opens the tables (the
// check reads their files as they are). Exit status: backup and restore 0 when done, 1 when not,
// the reason on standard error in the one form of command_line.h (nothing is changed by a
// restore that is refused); check 0 when no damage is found (warnings aside), 1 when damage
// remains, 2 when it cannot run (no tables, the data in use, a backup before a repair that
// failed). A command line a command does not understand is 2. No window is made.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace diduv {

struct SubcommandRun;

// The rows of the program's subcommands: run's arguments after the command's name, its data
// directory unless they name one with --data-dir; standard output and error.
int RunBackupSubcommand(const SubcommandRun& run);
int RunRestoreSubcommand(const SubcommandRun& run);
int RunCheckSubcommand(const SubcommandRun& run);

// The commands themselves: args are the arguments after the command's name; data_directory is
// the directory by the program's rules, used unless args hold --data-dir. Leave the tables closed
// and the data directory unlocked.
int RunBackupCommand(const std::vector<std::string>& args, const std::string& data_directory,
                     std::ostream& out, std::ostream& err);
int RunRestoreCommand(const std::vector<std::string>& args, const std::string& data_directory,
                      std::ostream& out, std::ostream& err);
int RunCheckCommand(const std::vector<std::string>& args, const std::string& data_directory,
                    std::ostream& out, std::ostream& err);

}  // namespace diduv
