// The exchange commands of the command line (see exchange_command.h).
#include "app/exchange_command.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <optional>
#include <sstream>

#include "app/command_line.h"
#include "app/command_tables.h"
#include "app/figure_options.h"
#include "app/program_body.h"
#include "app/program_data.h"
#include "base/msgbox.h"
#include "database/preferences.h"
#include "database/session.h"
#include "interchange/beerxml_import.h"
#include "interchange/exchange_file.h"
#include "interchange/zxf_reader.h"
#include "interchange/zxf_writer.h"
#include "storage/country.h"
#include "storage/cp437.h"
#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv {

namespace {

// Carries out a recipe export or import given on the command line and turns its outcome into an
// exit status. RunExchangeCommand has Parse turn the arguments into a Request, works out and locks
// the data directory, opens the tables, then passes the request to Export, Import or a BeerXML
// function. The tables, lists and settings are state of the whole program, so the setup steps
// depend on their order and are undone in reverse before the return.
constexpr char kDataDirOption[] = "--data-dir";

struct Request {
  std::string command;  // "export" or "import"
  bool text = false;
  bool beerxml = false;  // export --beerxml, or import of a file ending in .xml
  std::string file;
  std::string data_dir;
  FigureOptions figures;  // export --beerxml: --ibu-method, --color-method, --ebc
  bool figures_given = false;
};

// The request of args, or nothing with *error for the user.
std::optional<Request> Parse(const std::vector<std::string>& args, std::string* error) {
  Request request;
  bool options_end = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool missing = false;
    if (!options_end) {
      if (std::optional<std::string> dir = OptionValueAt(kDataDirOption, args, &i, &missing)) {
        if (missing || dir->empty()) {
          *error = "--data-dir needs a directory.";
          return std::nullopt;
        }
        request.data_dir = *dir;
        continue;
      }
      if (arg == "--") {
        options_end = true;
        continue;
      }
      // The export's format, with the file after it or as its value ("--text=FILE").
      bool format = false;
      for (auto [option, flag] :
           {std::pair{"--text", &request.text}, std::pair{"--beerxml", &request.beerxml}}) {
        const std::string with_value = std::string(option) + "=";
        if (request.command != "export") break;
        if (arg == option) {
          *flag = format = true;
        } else if (arg.rfind(with_value, 0) == 0) {
          *flag = format = true;
          if (!request.file.empty() || arg.size() == with_value.size()) {
            *error = std::string(option) + "= needs the one file to export to.";
            return std::nullopt;
          }
          request.file = arg.substr(with_value.size());
        }
      }
      if (format) continue;
      if (request.command == "export" && ReadFigureOptionAt(args, &i, &request.figures, error)) {
        if (!error->empty()) return std::nullopt;
        request.figures_given = true;
        continue;
      }
      if (arg.size() > 1 && arg[0] == '-' && !request.command.empty()) {
        *error = "Unknown option " + arg + " for " + request.command + ".";
        return std::nullopt;
      }
    }
    if (request.command.empty()) {
      request.command = arg;
    } else if (request.file.empty()) {
      request.file = arg;
    } else {
      *error = "Only one file can be named: " + arg + " is one too many.";
      return std::nullopt;
    }
  }
  if (request.command != "export" && request.command != "import") {
    *error = "Unknown command " + request.command + ".";
    return std::nullopt;
  }
  if (request.file.empty()) {
    *error = "Name the file to " + request.command + (request.command == "export" ? " to." : ".");
    return std::nullopt;
  }
  if (request.text && request.beerxml) {
    *error = "Choose --text or --beerxml, not both.";
    return std::nullopt;
  }
  if (request.figures_given && !request.beerxml) {
    *error = "The methods of the figures go with export --beerxml, whose file holds them.";
    return std::nullopt;
  }
  // An import reads the file by what it holds, whatever its name.
  if (request.command == "import") {
    request.beerxml = ExchangeKindOfFile(request.file) == ExchangeFileKind::kBeerXml;
  }
  return request;
}

// The words bring their own leading space: 1 gives "1 recipe", 0 and 2 give "0 recipes" and "2
// recipes".
std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

// Names are code page 437 bytes in the tables; the terminal reads UTF-8, without the control
// characters a file may have put in a name.
std::string Shown(const std::string& cp437) { return TerminalText(Cp437ToUtf8(cp437)); }

int Export(const Request& request, std::ostream& out, std::ostream& err) {
  const ExportFormat format = request.text ? ExportFormat::kText : ExportFormat::kZxf;
  const ExportResult result = ZxfExport(request.file, format, [&out](const ExchangeStep& step) {
    out << "Exported: " << Shown(step.name) << "\n";
    return true;
  });
  if (result.status != ExportResult::Status::kDone) {
    // "Invalid filename entered." says little without the name.
    if (result.status == ExportResult::Status::kCannotCreate) {
      return TellFailure(err, "Cannot create " + request.file + ": " + result.reason + ".");
    }
    return TellFailure(err, Shown(result.message));
  }
  out << Plural(result.written, " recipe", " recipes") << " written to " << request.file << ".\n";
  if (result.with_commas > 0) out << CommaNotice(result.with_commas) << "\n";
  return 0;
}

int Import(const Request& request, std::ostream& out, std::ostream& err) {
  // Each line goes out at once: the import tells of a recipe once it is on disk, so whatever
  // stops the program, every line printed names a recipe the table holds.
  const ImportResult result = ZxfImport(request.file, [&out](const ExchangeStep& step) {
    out << Shown(ImportStepLine(step)) << std::endl;
    return true;
  });
  if (result.status != ImportResult::Status::kNotZxf &&
      result.status != ImportResult::Status::kCannotOpen) {
    out << ImportSummary(result.imported, result.skipped) << "\n";
  }
  // The new categories and methods join the pick lists the settings file keeps.
  if (result.imported > 0) WriteProgramSettings();
  if (result.status != ImportResult::Status::kDone) return TellFailure(err, Shown(result.message));
  return 0;
}

}  // namespace

// Looks at the first word left after skipping --data-dir and its value. A missing value is ignored
// here because Parse reports it.
bool IsExchangeCommand(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    bool missing = false;
    if (OptionValueAt(kDataDirOption, args, &i, &missing)) continue;
    return args[i] == "export" || args[i] == "import";
  }
  return false;
}

int RunExchangeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Request> request = Parse(args, &error);
  if (!request) return TellUsageMistake(err, error);
  ConsoleReports reports(err);
  InitCountryAndCentury();
  InitEngine(EngineFileSystem());  // the file system the engine has (a test may give it another)
  SetCentury(true);
  RaiseOpenFileLimit(35);
  QCoreApplication::setApplicationName(QStringLiteral("DiduV"));
  const QString program_directory = ProgramDirectory();
  const QString data_directory =
      ComputeDataDirectory(program_directory, QString::fromLocal8Bit(request->data_dir.c_str()));

  std::string message;
  if (request->command == "export") {
    // A mistyped directory must not pass for an empty database.
    if (!HoldsRecipeTable(data_directory)) {
      return TellFailure(err, "There are no recipe tables in " + data_directory.toStdString() +
                                  "; name the data directory with --data-dir.");
    }
  } else if (!PrepareDataDirectory(data_directory, program_directory, &message)) {
    return TellFailure(err, message);
  }
  SetProgramDataDirectory(data_directory.toStdString());
  if (!LockProgramDataDirectory(&message)) return TellFailure(err, message);
  int status = 1;
  if (OpenProgramTables(&message)) {
    CreateProgramLists();
    ReadProgramSettings();
    ReadPreferences();  // the brewer's choice of the figures' methods
    const FigureMethodsForRun methods(request->figures, &CurrentSession().figure_methods);
    if (request->beerxml) {
      // The BeerXML runners' reasons, in the one form of the command's messages.
      std::ostringstream report, reason;
      int imported = 0;
      status = request->command == "export"
                   ? RunBeerXmlExport(request->file, report, reason)
                   : RunBeerXmlImport(request->file, report, reason, &imported);
      out << TerminalText(report.str());
      if (!reason.str().empty()) TellFailure(err, reason.str());
      // The new categories and methods join the pick lists the settings file keeps.
      if (imported > 0) WriteProgramSettings();
    } else {
      status =
          request->command == "export" ? Export(*request, out, err) : Import(*request, out, err);
    }
    DisposeProgramLists();
  } else {
    TellFailure(err, message);
  }
  CloseProgramTables();
  UnlockProgramDataDirectory();
  out.flush();
  return status;
}

}  // namespace diduv
