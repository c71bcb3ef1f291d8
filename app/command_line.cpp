// The command line of diduv (see command_line.h).
#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <iostream>
#include <vector>

#include "app/exchange_command.h"
#include "app/print_command.h"
#include "app/program_body.h"

namespace diduv {

namespace {

// The exchange commands: their arguments with the data directory already chosen.
int RunExchangeSubcommand(const char* name, const SubcommandRun& run) {
  // The directory the program's rules chose comes first, so a --data-dir among the command's own
  // arguments still wins.
  std::vector<std::string> args{name, "--data-dir", run.data_directory.toLocal8Bit().toStdString()};
  for (const QString& argument : run.arguments)
    args.push_back(argument.toLocal8Bit().toStdString());
  return RunExchangeCommand(args, std::cout, std::cerr);
}

// One row a subcommand, in the order --help lists them.
const std::vector<Subcommand> kSubcommands = {
    {"export", "[--text | --beerxml] FILE",
     "Write the recipes to FILE: a ZXF exchange file, a text file, or BeerXML.",
     [](const SubcommandRun& run) { return RunExchangeSubcommand("export", run); }},
    {"import", "FILE", "Add the recipes of a ZXF exchange file, or of FILE.xml in BeerXML.",
     [](const SubcommandRun& run) { return RunExchangeSubcommand("import", run); }},
    {"print",
     "recipe ID [--no-text] [--no-statistics] [--log-entries] | log ID |\n"
     "        judging LOGID TASTING [--notes] | labels LOGID [--count N]\n"
     "        with --pdf FILE.pdf and/or --text FILE.txt",
     "Print a report as a PDF file and/or as its lines in a text file.", &RunPrintSubcommand},
};

// Qt's own options of the windowed program, read by its application object: those followed by a
// value, then those that stand alone. Either may be written with one dash or two.
constexpr const char* kQtValueOptions[] = {
    "platform",    "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "style",  "stylesheet",
    "display",     "geometry",           "title",         "name",   "qmljsdebugger"};
constexpr const char* kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

// The name of an option argument ("-style=x" gives "style"), "" when it is no option.
QString OptionName(const QString& argument) {
  if (!argument.startsWith('-') || argument == QLatin1String("-") ||
      argument == QLatin1String("--")) {
    return QString();
  }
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
  QStringList kept;
  bool in_command = false;
  for (qsizetype i = 0; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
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
      if (!argument.contains('=')) ++i;  // its value
      continue;
    }
    if (OneOf(name, kQtFlagOptions)) continue;
    kept << argument;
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

std::span<const Subcommand> Subcommands() { return kSubcommands; }

CommandLineRequest ReadCommandLine(const QStringList& arguments,
                                   std::span<const Subcommand> subcommands) {
  CommandLineRequest request;
  QCommandLineParser parser;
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
  if (parser.isSet(help_option)) {
    request.kind = CommandLineRequest::kHelp;
    return request;
  }
  if (parser.isSet(version_option)) {
    request.kind = CommandLineRequest::kVersion;
    return request;
  }
  if (parser.isSet(data_dir_option) && request.data_dir.isEmpty()) {
    request.kind = CommandLineRequest::kMistake;
    request.mistake = QStringLiteral("--data-dir needs a directory.");
    return request;
  }
  const QStringList positional = parser.positionalArguments();
  if (positional.isEmpty()) return request;
  for (const Subcommand& command : subcommands) {
    if (positional.first() == QLatin1String(command.name)) {
      request.kind = CommandLineRequest::kSubcommand;
      request.command = &command;
      request.command_arguments = positional.mid(1);
      return request;
    }
  }
  request.kind = CommandLineRequest::kMistake;
  request.mistake = QStringLiteral("Unknown command '%1'.").arg(positional.first());
  return request;
}

std::string CommandLineHelp(std::span<const Subcommand> subcommands) {
  std::string text =
      "Usage: diduv [--data-dir DIR]\n"
      "       diduv [--data-dir DIR] COMMAND [ARGUMENTS]\n"
      "DiduV - Brewer's database: beer recipes and the log of every batch brewed from them.\n"
      "\n"
      "Options:\n"
      "  -h, --help        Show this help.\n"
      "  -v, --version     Show the version.\n"
      "  --data-dir DIR    Keep the tables and the settings in DIR instead of the usual place:\n"
      "                    the program's own directory when it holds the tables or a file named\n"
      "                    \"portable\", else ~/.local/share/DiduV/.\n";
  if (!subcommands.empty()) {
    text += "\nCommands:\n";
    for (const Subcommand& command : subcommands) {
      std::string head = std::string("  ") + command.name;
      if (*command.synopsis != '\0') head += std::string(" ") + command.synopsis;
      text += head + "\n      " + command.summary + "\n";
    }
  }
  return text;
}

std::optional<int> RunCommandLine(int argc, char** argv, QString* data_dir,
                                  std::span<const Subcommand> subcommands) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const CommandLineRequest request = ReadCommandLine(arguments, subcommands);
  switch (request.kind) {
    case CommandLineRequest::kWindows:
      *data_dir = request.data_dir;
      return std::nullopt;
    case CommandLineRequest::kHelp:
      Print(stdout, CommandLineHelp(subcommands));
      return 0;
    case CommandLineRequest::kVersion:
      Print(stdout, std::string("DiduV ") + kProgramVersion + "\n");
      return 0;
    case CommandLineRequest::kMistake:
      Print(stderr, "diduv: " + request.mistake.toStdString() + "\n" +
                        "Try 'diduv --help' for more information.\n");
      return 2;
    case CommandLineRequest::kSubcommand: {
      SubcommandRun run;
      run.arguments = request.command_arguments;
      run.program_directory = ProgramDirectory();
      run.data_directory = ComputeDataDirectory(run.program_directory, request.data_dir);
      run.argc = argc;
      run.argv = argv;
      return request.command->run(run);
    }
  }
  return 2;
}

std::optional<std::string> OptionValueAt(std::string_view option,
                                         const std::vector<std::string>& args, size_t* i,
                                         bool* missing) {
  const std::string& arg = args[*i];
  const std::string prefix = std::string(option) + "=";
  if (arg.rfind(prefix, 0) == 0) return arg.substr(prefix.size());
  if (arg != option) return std::nullopt;
  if (*i + 1 >= args.size()) {
    *missing = true;
    return std::string();
  }
  ++*i;
  return args[*i];
}

ConsoleReports::ConsoleReports(std::ostream& err)
    : reporter_(SetErrorReporter([&err](const ErrorReport& report) {
        err << report.caption << " " << report.message << "\n";
      })),
      boxes_(SetMsgBoxHandler([&err](const std::string& text, const std::string&, MsgStyle style) {
        err << text << "\n";
        return DefaultAnswer(style.buttons);
      })) {}

ConsoleReports::~ConsoleReports() {
  SetErrorReporter(reporter_);
  SetMsgBoxHandler(boxes_);
}

}  // namespace diduv
