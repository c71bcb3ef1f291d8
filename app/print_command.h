// The reports on the command line, for scripts and for checking layouts: the pages a Print
// command of the windows would print, written as a PDF file and/or as the report's lines in a
// text file, without a window.
//
//   diduv print recipe ID [--no-text] [--no-statistics] [--log-entries]
//   diduv print log ID
//   diduv print judging LOGID TASTING [--notes]
//   diduv print labels LOGID [--count N]
//
// each with --pdf FILE.pdf and/or --text FILE.txt, and --data-dir DIR (the program's data
// directory rules and its lock against a running copy). The PDF holds the pages the preview on
// screen shows: the report page of the installed printer, or A4/Letter by the locale. The text
// file holds each line the report wrote, its TABs replaced by the report's tab text and without
// the left margin, and a line holding only a form feed for each new page the report asked for
// (the page ejects of the printing layer at the bottom of a device page are left out, since they
// depend on the paper); UTF-8, LF after each line. DIDUV_NOW="MM/DD/CCYY HH:MM" fixes the clock
// the page headers show, for output that does not change from run to run.
//
// Exit status 0 when the outputs were written, 1 with a one-line message on standard error when
// the report could not be made (no tables in the data directory, no such recipe, a file that
// cannot be written, a locked data directory), 2 for a command line it does not understand (the
// forms of command_line.h: TellFailure, TellUsageMistake). Every option's value may follow it as
// "--pdf FILE" or "--pdf=FILE". No window
// is made: a Qt GUI application object on the offscreen platform supplies the fonts and the PDF
// writer, so no display is needed.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace diduv {

// Runs the print command of args ("print", the report's name, its IDs and options): what was
// written goes to out, failures to err. Returns the exit status. Leaves the tables closed and the
// data directory unlocked.
int RunPrintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// The "print" row of the program's subcommands: run's arguments after "print", its data
// directory unless they name one with --data-dir; standard output and error.
struct SubcommandRun;
int RunPrintSubcommand(const SubcommandRun& run);

}  // namespace diduv
