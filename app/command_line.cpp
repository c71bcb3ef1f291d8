// The command line of diduv (see command_line.h).
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/backup_command.h"
#include "app/exchange_command.h"
#include "app/list_command.h"
#include "app/print_command.h"
#include "app/program_body.h"

namespace diduv {

namespace {

// The exchange commands: their arguments with the data directory already chosen.
int RunExchangeSubcommand(const char* name, const SubcommandRun& run) {
  // The directory the program's rules chose comes first, so a --data-dir among the command's own
  // arguments still wins.
  std::vector<std::string> args{name, "--data-dir", run.data_directory.toLocal8Bit().toStdString()};
  // The result reads like the command's own argument list with its name in front: "export --text
  // a.txt" becomes {"export", "--data-dir", DIR, "--text", "a.txt"}.
  for (const QString& argument : run.arguments)
    args.push_back(argument.toLocal8Bit().toStdString());
  return RunExchangeCommand(args, std::cout, std::cerr);
}

// One row a subcommand, in the order --help lists them.
const std::vector<Subcommand> kSubcommands = {
    {"export", "[--text | --beerxml] FILE [METHODS]",
     "Write the recipes to FILE: a ZXF exchange file, a text file, or BeerXML.",
     [](const SubcommandRun& run) { return RunExchangeSubcommand("export", run); }},
    {"import", "FILE",
     "Add the recipes of FILE, a ZXF exchange file or BeerXML (told by what it holds).",
     [](const SubcommandRun& run) { return RunExchangeSubcommand("import", run); }},
    {"print",
     "recipe ID [--no-text] [--no-statistics] [--log-entries] | log ID |\n"
     "        judging LOGID TASTING [--notes] | labels LOGID [--count N]\n"
     "        with --pdf FILE.pdf and/or --text FILE.txt [METHODS]\n"
     "        METHODS (for print and export --beerxml): --ibu-method table|tinseth|rager,\n"
     "        --color-method sum|morey|daniels, --ebc or --srm",
     "Print a report as a PDF file and/or as its lines in a text file.", &RunPrintSubcommand},
    {"list", "recipes | logs [RECIPE_ID] | tastings LOGID  [--json]",
     "List the recipes, log entries or tastings, one line each with its ID first.",
     &RunListSubcommand},
    {"info", "[--json]",
     "Show the version, the data directory in use and why, and how many records it holds.",
     &RunInfoSubcommand},
    {"backup", "[--to DIR]",
     "Back up every data file into a new zip file in DIR (the data's backups folder).",
     &RunBackupSubcommand},
    {"restore", "FILE.zip",
     "Put the data of a backup in place, after backing up the data as it is.",
     &RunRestoreSubcommand},
    {"check", "[--repair]",
     "Check the tables, memos and indexes for damage; --repair mends what it can.",
     &RunCheckSubcommand},
};

// Qt's own options of the windowed program, read by its application object: those followed by a
// value, then those that stand alone. Either may be written with one dash or two.
constexpr const char* kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "name",   "qmljsdebugger"};
// These take no value, so WithoutQtOptions drops just the one argument and still reads the next
// one itself.
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The name of an option argument ("-style=x" gives "style"), "" when it is no option.
QString OptionName(const QString& argument) {
  // A lone "-" or "--" counts as no option, so WithoutQtOptions stops filtering there and passes
  // it and everything after it on unchanged.
  if (!argument.startsWith('-') || argument == QLatin1String("-") ||
      argument == QLatin1String("--")) {
    return QString();
  }
  // Cuts the dashes first and then everything from the first "=", so "--style=a=b" also gives
  // "style".
  QString name = argument.mid(argument.startsWith(QLatin1String("--")) ? 2 : 1);
  return name.section('=', 0, 0);
}

bool OneOf(const QString& name, std::span<const char* const> names) {
  for (const char* n : names) {
    if (name == QLatin1String(n)) return true;
  }
  return false;
}

// The arguments without Qt's own options, up to the subcommand's name (what follows it is the
// subcommand's).
QStringList WithoutQtOptions(const QStringList& arguments) {
  // For example "-style fusion --data-dir /d list --json" comes out as "--data-dir /d list
  // --json". What is removed here would otherwise reach the parser in ReadCommandLine, which
  // rejects options it does not know.
  QStringList kept;
  bool in_command = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    // Past the first non-option nothing is filtered, so a subcommand may have options with the
    // same names as Qt's.
    if (in_command) {
      kept << argument;
      continue;
    }
    const QString name = OptionName(argument);
    if (name.isEmpty()) {
      // The first argument that is not an option: a subcommand's name, or a mistake.
      in_command = true;
      kept << argument;
      continue;
    }
    if (OneOf(name, kQtValueOptions)) {
      // "-style fusion" loses both arguments, "-style=fusion" just the one. When the option comes
      // last, the index passes the end and the loop stops.
      if (!argument.contains('=')) ++i;  // its value
      continue;
    }
    if (OneOf(name, kQtFlagOptions)) continue;
    kept << argument;
    // The directory has to travel with its option. Read on its own it would pass for the first
    // non-option, and Qt options after it would no longer be removed. With no argument left, the
    // option is kept alone and the parser reports the missing value.
    if (name == QLatin1String("data-dir") && !argument.contains('=')) {
      if (i + 1 < arguments.size()) kept << arguments[++i];
    }
  }
  return kept;
}

void Print(std::FILE* stream, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace

// A view of the constant table, which lives as long as the program, so pointers to its rows stay
// valid.
std::span<const Subcommand> Subcommands() { return kSubcommands; }

// The request starts as kWindows, and each check that applies changes it and returns. The order
// decides which answer wins: parse errors, help, version, an empty --data-dir, a subcommand, a
// file, and last an unknown command.
CommandLineRequest ReadCommandLine(const QStringList& arguments,
                                   std::span<const Subcommand> subcommands) {
  CommandLineRequest request;
  QCommandLineParser parser;
  // Without this mode the parser would take "--json" in "list --json" for an option of its own and
  // fail. This way it stays in the positional arguments and reaches the subcommand.
  parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
  const QCommandLineOption help_option(
      QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
  const QCommandLineOption version_option(
      QStringList{QStringLiteral("v"), QStringLiteral("version")});
  const QCommandLineOption data_dir_option(QStringLiteral("data-dir"), QString(),
                                           QStringLiteral("DIR"));
  parser.addOptions({help_option, version_option, data_dir_option});
  // The parser takes the program's name first.
  if (!parser.parse(QStringList{QStringLiteral("diduv")} + WithoutQtOptions(arguments))) {
    request.kind = CommandLineRequest::kMistake;
    request.mistake = parser.errorText();
    return request;
  }
  request.data_dir = parser.value(data_dir_option);
  // Tested before the version and before the empty directory, so "--help --version" and
  // "--data-dir= --help" both show the help.
  if (parser.isSet(help_option)) {
    request.kind = CommandLineRequest::kHelp;
    return request;
  }
  if (parser.isSet(version_option)) {
    request.kind = CommandLineRequest::kVersion;
    return request;
  }
  // "--data-dir=" parses without an error but gives an empty value, which later code could not
  // tell from an option that was not given.
  if (parser.isSet(data_dir_option) && request.data_dir.isEmpty()) {
    request.kind = CommandLineRequest::kMistake;
    request.mistake = QStringLiteral("--data-dir needs a directory.");
    return request;
  }
  const QStringList positional = parser.positionalArguments();
  // With nothing but options the request stays kWindows, carrying the data directory and no file.
  if (positional.isEmpty()) return request;
  const QString& first = positional.first();
  // Subcommands are matched before files, so a file called "list" in the current directory has to
  // be given as "./list".
  for (const Subcommand& command : subcommands) {
    if (first == QLatin1String(command.name)) {
      request.kind = CommandLineRequest::kSubcommand;
      // Points into the caller's table, which must therefore outlive the request.
      request.command = &command;
      request.command_arguments = positional.mid(1);
      return request;
    }
  }
  // A file handed to the program, as a desktop does on a double-click.
  const QFileInfo file(first);
  // An existing file is accepted whatever its name looks like; the "/" and "." tests matter for
  // names that do not exist. So "missing.zxf" is told as a file that cannot be opened (status 1),
  // while "exprot" falls through to the unknown command (status 2).
  if (file.exists() || first.contains('/') || first.contains('.')) {
    if (positional.size() > 1) {
      request.kind = CommandLineRequest::kMistake;
      request.mistake =
          QStringLiteral("Only one file can be opened: %1 is one too many.").arg(positional.at(1));
    } else if (!file.exists()) {
      request.kind = CommandLineRequest::kFailure;
      request.mistake = QStringLiteral("Cannot open %1: No such file or directory.").arg(first);
    } else if (file.isDir()) {
      request.kind = CommandLineRequest::kFailure;
      request.mistake = QStringLiteral(
                            "Cannot open %1: it is a directory; name a ZXF or "
                            "BeerXML file, or the data directory with --data-dir.")
                            .arg(first);
    } else {
      // Made absolute so that the path no longer depends on the current directory.
      request.open_file = file.absoluteFilePath();
    }
    return request;
  }
  request.kind = CommandLineRequest::kMistake;
  request.mistake = QStringLiteral("Unknown command '%1'.").arg(first);
  return request;
}

std::string CommandLineHelp(std::span<const Subcommand> subcommands) {
  std::string text =
      "Usage: diduv [--data-dir DIR] [FILE]\n"
      "       diduv [--data-dir DIR] COMMAND [ARGUMENTS]\n"
      "DiduV - Brewer's database: beer recipes and the log of every batch brewed from them.\n"
      "With a FILE (a ZXF exchange file or BeerXML), the window opens and imports it.\n"
      "\n"
      "Options (each value as --option VALUE or --option=VALUE):\n"
      "  -h, --help        Show this help.\n"
      "  -v, --version     Show the version and the licence.\n"
      "  --data-dir DIR    Keep the tables and the settings in DIR instead of the usual place:\n"
      "                    the program's own directory when it holds the tables or a file named\n"
      "                    \"portable\", else ~/.local/share/DiduV/.\n";
  if (!subcommands.empty()) {
    text += "\nCommands:\n";
    for (const Subcommand& command : subcommands) {
      // A synopsis of several lines brings its own line breaks and indentation; here just the
      // first line is indented.
      std::string head = std::string("  ") + command.name;
      if (*command.synopsis != '\0') head += std::string(" ") + command.synopsis;
      text += head + "\n      " + command.summary + "\n";
    }
  }
  text +=
      "\nExit status: 0 done, 1 failed (the reason on standard error), 2 a command line that\n"
      "is not understood. The manual page diduv(1) tells more.\n";
  return text;
}

std::string VersionText() {
  return std::string("DiduV ") + kProgramVersion +
         "\n"
         "Copyright (C) 2026 The DiduV developers\n"
         "License GPL-3.0-or-later: GNU GPL version 3 or later "
         "<https://gnu.org/licenses/gpl.html>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

std::optional<int> RunCommandLine(int argc, char** argv, WindowStart* start,
                                  std::span<const Subcommand> subcommands) {
  QStringList arguments;
  // Starts at 1 because ReadCommandLine puts a program name of its own in front for the parser.
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLineRequest request = ReadCommandLine(arguments, subcommands);
  if (request.kind == CommandLineRequest::kWindows) {
    // *start is written on this path alone; when an exit status is returned it is left as it was.
    start->data_dir = request.data_dir;
    start->open_file = request.open_file;
    return std::nullopt;
  }
  // Created after the return for the windows, so Qt's messages are silenced for terminal answers
  // and not for the windowed program. It lasts until the function returns, so it covers the whole
  // run of a subcommand.
  QuietQt quiet;
  switch (request.kind) {
    case CommandLineRequest::kWindows:
      break;
    case CommandLineRequest::kHelp:
      Print(stdout, CommandLineHelp(subcommands));
      return 0;
    case CommandLineRequest::kVersion:
      Print(stdout, VersionText());
      return 0;
    case CommandLineRequest::kMistake:
      return TellUsageMistake(std::cerr, request.mistake.toStdString());
    case CommandLineRequest::kFailure:
      return TellFailure(std::cerr, request.mistake.toStdString());
    case CommandLineRequest::kSubcommand: {
      SubcommandRun run;
      run.arguments = request.command_arguments;
      run.program_directory = ProgramDirectory();
      const DataDirectoryChoice choice =
          ChooseDataDirectory(run.program_directory, request.data_dir);
      run.data_directory = choice.directory;
      run.data_directory_reason = choice.reason;
      run.argc = argc;
      run.argv = argv;
      // The command pointer is set whenever the kind is kSubcommand, so it needs no test here.
      const int status = request.command->run(run);
      std::cout.flush();
      return status;
    }
  }
  // Not reached in practice, since kWindows has returned above and the other cases return by
  // themselves.
  return kUsageStatus;
}

namespace {

// text on one line: each line break and the blanks around it become one blank.
std::string OneLine(std::string_view text) {
  // The blank is held back until a further character comes: "a  \n  b" gives "a b" and "a\n" gives
  // "a". Text of line breaks alone gives "", which TellFailure relies on.
  std::string line;
  bool pending_blank = false;
  for (char c : text) {
    if (c == '\n' || c == '\r') {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      // A break before any text leaves no blank at the start of the line.
      pending_blank = !line.empty();
      continue;
    }
    if (pending_blank) {
      if (c == ' ') continue;
      line += ' ';
      pending_blank = false;
    }
    line += c;
  }
  return line;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // The unsigned value matters: where char is signed, the bytes of a UTF-8 letter are negative
    // and would all count as below 0x20. As it is, bytes from 0x80 up pass unchanged.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte < 0x20 && c != '\n' && c != '\t') || byte == 0x7F) c = '?';
  }
  return shown;
}

int TellUsageMistake(std::ostream& err, std::string_view what) {
  // OneLine has to run first; TerminalText would keep "\n" and turn "\r" into "?".
  std::string line = TerminalText(OneLine(what));
  // The final period makes way for the hint: "Unknown command 'x'." is told as "diduv: Unknown
  // command 'x'; see diduv --help."
  if (!line.empty() && line.back() == '.') line.pop_back();
  err << "diduv: " << line << "; see diduv --help.\n";
  err.flush();
  return kUsageStatus;
}

int TellFailure(std::ostream& err, std::string_view what) {
  // Nothing to add to what the engine's report has told already.
  const std::string line = TerminalText(OneLine(what));
  if (line.empty()) return kFailureStatus;
  err << "diduv: " << line << "\n";
  err.flush();
  return kFailureStatus;
}

std::optional<int32_t> IdArgument(std::string_view text) {
  // Five digits at most keep the value within 99999, so the sum below cannot overflow. Leading
  // zeros count as digits: "00012" gives 12, "000012" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int32_t id = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // "407" builds up as 4, 40, 407.
    id = id * 10 + (c - '0');
  }
  if (id < 1) return std::nullopt;
  return id;
}

namespace {

void DropQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message) {
  // Qt ends the program itself once the handler returns from a fatal message, so the reason has to
  // be written here.
  if (type == QtFatalMsg) TellFailure(std::cerr, message.toStdString());
}

}  // namespace

// Installing a handler returns the one before it, which the destructor puts back. Nested objects
// must therefore end in the reverse order of their creation.
QuietQt::QuietQt() : before_(qInstallMessageHandler(DropQtMessage)) {}

QuietQt::~QuietQt() { qInstallMessageHandler(before_); }

std::optional<std::string> OptionValueAt(std::string_view option,
                                         const std::vector<std::string>& args, size_t* i,
                                         bool* missing) {
  // *i must be a valid index. Afterwards it rests on the last argument used, so the caller's loop
  // steps on as usual.
  const std::string& arg = args[*i];
  const std::string prefix = std::string(option) + "=";
  // Everything after the first "=" is the value: "--pdf=a=b" gives "a=b", and "--pdf=" gives an
  // empty value without setting *missing.
  if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
  if (arg != option) return std::nullopt;
  if (*i + 1 >= args.size()) {
    *missing = true;
    // An empty string rather than nothing, because the option was recognised. The caller must look
    // at *missing, which is never cleared here and so has to start as false.
    return std::string();
  }
  ++*i;
  // Taken as it stands, even when it begins with a dash.
  return args[*i];
}

ConsoleReports::ConsoleReports(std::ostream& err)
    : reporter_(SetErrorReporter([&err](const ErrorReport& report) {
        // Both handlers keep a reference to err, so the stream must outlive this object.
        TellFailure(err, report.caption + " " + report.message);
      })),
      boxes_(SetMsgBoxHandler([&err](const std::string& text, const std::string&, MsgStyle style) {
        // An empty text writes no line, but the box is still answered.
        TellFailure(err, text);
        return DefaultAnswer(style.buttons);
      })) {}

ConsoleReports::~ConsoleReports() {
  // Puts back what the constructor's calls returned, so objects of this class must also end in
  // reverse order.
  SetErrorReporter(reporter_);
  SetMsgBoxHandler(boxes_);
}

}  // namespace diduv
