// The command line of diduv. It is read before any application object exists, so everything it
// answers on the terminal works on a machine without a display:
//
//   diduv [--data-dir DIR] [FILE]             the program with its windows; a ZXF or BeerXML
//                                             FILE is imported at the start
//   diduv --help | --version                  printed on standard output; exit status 0
//   diduv [--data-dir DIR] COMMAND [ARGS...]  a subcommand of the table in command_line.cpp
//
// The first argument that is not an option names the subcommand (or a file to open); everything
// after a subcommand's name is the subcommand's own (its options too). Every option that takes a
// value takes it as "--option VALUE" or "--option=VALUE". The options Qt's application object
// reads for the windows (-platform, -style, -display, ...) are left to it.
//
// What a command tells on standard error is one line: "diduv: ", what went wrong and, for a
// command line it does not understand, what to do (TellUsageMistake, exit status 2; TellFailure,
// exit status 1). Qt's own messages never reach the terminal of a command.
//
// Adding a subcommand is adding a row to the table (kSubcommands in command_line.cpp): its name,
// its synopsis and one line for --help, and the function that runs it; and its section in the
// manual page (packaging/diduv.1, which a test holds to the table). The function gets a
// SubcommandRun and returns the exit status. No application object exists when it runs: one that
// needs an event loop makes a QCoreApplication, one that paints makes a QGuiApplication on the
// offscreen platform, never a QApplication. To work on the tables it opens them with
// CommandTables (command_tables.h).
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/program_body.h"
#include "base/msgbox.h"
#include "storage/error_state.h"

namespace diduv {

struct SubcommandRun {
  QStringList arguments;   // after the subcommand's name
  QString data_directory;  // by the data-directory rule (--data-dir honoured), not yet created
  DataDirectoryReason data_directory_reason = DataDirectoryReason::kUserLocation;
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
  enum Kind { kWindows, kHelp, kVersion, kSubcommand, kMistake, kFailure } kind = kWindows;
  QString data_dir;                     // --data-dir's value, "" when not given
  QString open_file;                    // kWindows: the file to import at the start, or ""
  const Subcommand* command = nullptr;  // kSubcommand
  QStringList command_arguments;        // kSubcommand: the arguments after its name
  QString mistake;                      // kMistake (usage) and kFailure: what is wrong
};

// Reads arguments (without the program's name) against the subcommands. A first word that is no
// subcommand but an existing file is a file to open in the windows; one that names no file but
// looks like a file name (it holds a "/" or a ".") is a failure, anything else an unknown command.
CommandLineRequest ReadCommandLine(const QStringList& arguments,
                                   std::span<const Subcommand> subcommands);

// The text of --help, listing the subcommands.
std::string CommandLineHelp(std::span<const Subcommand> subcommands);
// The text of --version: the program, its version and its licence.
std::string VersionText();

// What the program with its windows starts with.
struct WindowStart {
  QString data_dir;   // --data-dir's value, "" when not given
  QString open_file;  // a file to import once the main window is shown, or ""
};

// The first thing the program body asks: when the command line is answered on the terminal (help,
// version, a mistake, a subcommand), does so and returns the exit status. Otherwise returns
// nothing and *start holds what the program with its windows starts with. subcommands is the
// program's table unless a test gives its own.
std::optional<int> RunCommandLine(int argc, char** argv, WindowStart* start,
                                  std::span<const Subcommand> subcommands = Subcommands());

// The exit status of a command line a command does not understand, and of a command that failed.
inline constexpr int kUsageStatus = 2;
inline constexpr int kFailureStatus = 1;

// text (UTF-8) as a terminal may show it: every control character but the line end and the TAB
// (an escape sequence a file brought in a recipe's name, a NUL) becomes "?".
std::string TerminalText(std::string_view text);

// The one form of a command's messages on standard error, each a single line (line breaks in
// what become blanks): "diduv: WHAT; see diduv --help." for a command line it does not understand
// (returns kUsageStatus), "diduv: WHAT" for a failure (returns kFailureStatus; no line when WHAT
// is empty, the engine's report having told it).
int TellUsageMistake(std::ostream& err, std::string_view what);
int TellFailure(std::ostream& err, std::string_view what);

// A recipe ID, a log ID or a tasting number as the command line gives it: a whole number from 1
// to 99999; nothing when text is not one.
std::optional<int32_t> IdArgument(std::string_view text);

// While it lives, Qt's messages (warnings of its platform, its painter, its standard paths) are
// not written to standard error: a command tells what went wrong in its own words. A fatal one is
// told in the form of TellFailure before the program ends.
class QuietQt {
 public:
  QuietQt();
  ~QuietQt();
  QuietQt(const QuietQt&) = delete;
  QuietQt& operator=(const QuietQt&) = delete;

 private:
  QtMessageHandler before_;
};

// For the subcommands' own arguments: the value of an option that takes one ("--pdf FILE" or
// "--pdf=FILE") at args[*i], moving *i past it; nothing when args[*i] is not that option.
// *missing is set when the value is missing.
std::optional<std::string> OptionValueAt(std::string_view option,
                                         const std::vector<std::string>& args, size_t* i,
                                         bool* missing);

// While it lives, the table engine's error reports and the message boxes go to err as lines in
// the form of TellFailure (a message box answers with its default button); the handlers of before
// come back at its end. What a subcommand tells goes to the terminal, never to a window.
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
