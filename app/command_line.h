// The command line of diduv. It is read before any application object exists, so everything it
// answers on the terminal works on a machine without a display:
//
//   diduv [--data-dir DIR]                    the program with its windows
//   diduv --help | --version                  printed on standard output; exit status 0
//   diduv [--data-dir DIR] COMMAND [ARGS...]  a subcommand of the table in command_line.cpp
//
// The first argument that is not an option names the subcommand; everything after it is the
// subcommand's own (its options too). A mistake (an unknown option or command, --data-dir without
// a directory) is told on standard error with exit status 2. The options Qt's application object
// reads for the windows (-platform, -style, -display, ...) are left to it.
//
// Adding a subcommand is adding a row to the table (kSubcommands in command_line.cpp): its name,
// its synopsis and one line for --help, and the function that runs it. The function gets a
// SubcommandRun and returns the exit status. No application object exists when it runs: one that
// needs an event loop makes a QCoreApplication, one that paints makes a QGuiApplication on the
// offscreen platform, never a QApplication. To work on the tables it calls InitProgramEngine,
// OpenDataDirectory and OpenProgramTables (program_body.h, program_data.h) and ends with
// CloseDataDirectory; failures the table engine reports go to standard error.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/msgbox.h"
#include "storage/error_state.h"

namespace diduv {

struct SubcommandRun {
  QStringList arguments;      // after the subcommand's name
  QString data_directory;     // by the data-directory rule (--data-dir honoured), not yet created
  QString program_directory;  // the directory of the program file
  int argc = 0;               // the process's own arguments, for an application object
  char** argv = nullptr;
};

struct Subcommand {
  const char* name;      // "export"
  const char* synopsis;  // its arguments for --help: "[--zxf] FILE"
  const char* summary;   // one line for --help
  int (*run)(const SubcommandRun& run);
};

// The subcommands of diduv, in the order --help lists them.
std::span<const Subcommand> Subcommands();

// What a command line asks for.
struct CommandLineRequest {
  enum Kind { kWindows, kHelp, kVersion, kSubcommand, kMistake } kind = kWindows;
  QString data_dir;                     // --data-dir's value, "" when not given
  const Subcommand* command = nullptr;  // kSubcommand
  QStringList command_arguments;        // kSubcommand: the arguments after its name
  QString mistake;                      // kMistake: what is wrong, for the user
};

// Reads arguments (without the program's name) against the subcommands.
CommandLineRequest ReadCommandLine(const QStringList& arguments,
                                   std::span<const Subcommand> subcommands);

// The text of --help, listing the subcommands.
std::string CommandLineHelp(std::span<const Subcommand> subcommands);

// The first thing the program body asks: when the command line is answered on the terminal (help,
// version, a mistake, a subcommand), does so and returns the exit status. Otherwise returns
// nothing and *data_dir holds --data-dir's value for the program with its windows. subcommands
// is the program's table unless a test gives its own.
std::optional<int> RunCommandLine(int argc, char** argv, QString* data_dir,
                                  std::span<const Subcommand> subcommands = Subcommands());

// For the subcommands' own arguments: the value of an option that takes one ("--pdf FILE" or
// "--pdf=FILE") at args[*i], moving *i past it; nothing when args[*i] is not that option.
// *missing is set when the value is missing.
std::optional<std::string> OptionValueAt(std::string_view option,
                                         const std::vector<std::string>& args, size_t* i,
                                         bool* missing);

// While it lives, the table engine's error reports and the message boxes go to err as plain
// lines (a message box answers with its default button); the handlers of before come back at
// its end. What a subcommand tells goes to the terminal, never to a window.
class ConsoleReports {
 public:
  explicit ConsoleReports(std::ostream& err);
  ~ConsoleReports();
  ConsoleReports(const ConsoleReports&) = delete;
  ConsoleReports& operator=(const ConsoleReports&) = delete;

 private:
  ErrorReporter reporter_;
  MsgBoxHandler boxes_;
};

}  // namespace diduv
