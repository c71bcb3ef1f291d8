// The lists and the summary of the command line, for scripts that print and export by ID:
//
//   diduv list recipes [--json]             every recipe: ID, name, category, method, starting
//                                           and ending gravity, "text" or "formulated"
//   diduv list logs [RECIPE_ID] [--json]    the log entries (of one recipe): ID, brew day,
//                                           bottling day, recipe ID, recipe name
//   diduv list tastings LOGID [--json]      the tastings of a log entry: number, date, judge,
//                                           total score
//   diduv info [--json]                     the version, the data directory in use and why it
//                                           was chosen, and how many recipes, log entries and
//                                           tastings it holds
//
// each with --data-dir DIR (or --data-dir=DIR). A list prints one line per row, its fields
// separated by TABs (a TAB or line break inside a field becomes a blank), in the order of the
// program's selection lists; with --json, a JSON array of objects with the same fields. Texts are
// UTF-8; an empty date is an empty field. Exit status 0, 1 with one line on standard error when
// the data directory holds no tables, is in use by a running copy, or holds no such recipe or log
// entry, 2 for a command line it does not understand. No window is made.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace diduv {

struct SubcommandRun;

// Run with the arguments after "list" or "info"; what they print goes to out, failures to err.
// Without --data-dir among args the data directory is run's.
int RunList(const SubcommandRun& run, std::ostream& out, std::ostream& err);
int RunInfo(const SubcommandRun& run, std::ostream& out, std::ostream& err);

// The "list" and "info" rows of the program's subcommands: standard output and error.
int RunListSubcommand(const SubcommandRun& run);
int RunInfoSubcommand(const SubcommandRun& run);

}  // namespace diduv
