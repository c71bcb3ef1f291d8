// The exchange commands of the command line (see exchange_command.h).
#include "app/exchange_command.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <optional>

#include "app/command_line.h"
#include "app/program_body.h"
#include "app/program_data.h"
#include "base/msgbox.h"
#include "interchange/beerxml_import.h"
#include "interchange/zxf_reader.h"
#include "interchange/zxf_writer.h"
#include "storage/country.h"
#include "storage/cp437.h"
#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv {

namespace {

constexpr char kDataDirOption[] = "--data-dir";

struct Request {
  std::string command;  // "export" or "import"
  bool text = false;
  bool beerxml = false;  // export --beerxml, or import of a file ending in .xml
  std::string file;
  std::string data_dir;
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
      if (arg == "--text" && request.command == "export") {
        request.text = true;
        continue;
      }
      if (arg == "--beerxml" && request.command == "export") {
        request.beerxml = true;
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
  if (request.command == "import") {
    const std::string& f = request.file;
    request.beerxml = f.size() >= 4 && (f.compare(f.size() - 4, 4, ".xml") == 0 ||
                                        f.compare(f.size() - 4, 4, ".XML") == 0);
  }
  return request;
}

// True when dir holds the recipe table, in any letter case.
bool HoldsRecipeTable(const QString& dir) {
  const QDir d(dir);
  for (const QString& entry : d.entryList(QDir::Files)) {
    if (entry.compare(QStringLiteral("ZYMSRCP.DBF"), Qt::CaseInsensitive) == 0) return true;
  }
  return false;
}

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

// Names are code page 437 bytes in the tables; the terminal reads UTF-8.
std::string Shown(const std::string& cp437) { return Cp437ToUtf8(cp437); }

int Export(const Request& request, std::ostream& out, std::ostream& err) {
  const ExportFormat format = request.text ? ExportFormat::kText : ExportFormat::kZxf;
  const ExportResult result = ZxfExport(request.file, format, [&out](const ExchangeStep& step) {
    out << "Exported: " << Shown(step.name) << "\n";
    return true;
  });
  if (result.status != ExportResult::Status::kDone) {
    // "Invalid filename entered." says little without the name.
    if (result.status == ExportResult::Status::kCannotCreate) {
      err << "Cannot create " << request.file << ": " << result.reason << "\n";
    } else {
      err << Shown(result.message) << "\n";
    }
    return 1;
  }
  out << Plural(result.written, " recipe", " recipes") << " written to " << request.file << ".\n";
  if (result.with_commas > 0) out << CommaNotice(result.with_commas) << "\n";
  return 0;
}

int Import(const Request& request, std::ostream& out, std::ostream& err) {
  const ImportResult result = ZxfImport(request.file, [&out](const ExchangeStep& step) {
    if (step.kind == ExchangeStep::Kind::kImported) {
      out << "Imported: " << Shown(step.name) << "\n";
    } else {
      out << "Skipped: " << Shown(step.name) << " (" << step.reason << ")\n";
    }
    return true;
  });
  if (result.status != ImportResult::Status::kNotZxf &&
      result.status != ImportResult::Status::kCannotOpen) {
    out << Plural(result.imported, " recipe", " recipes") << " imported, " << result.skipped
        << " skipped.\n";
  }
  // The new categories and methods join the pick lists the settings file keeps.
  if (result.imported > 0) WriteProgramSettings();
  if (result.status != ImportResult::Status::kDone) {
    err << Shown(result.message) << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

bool IsExchangeCommand(const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    bool missing = false;
    if (OptionValueAt(kDataDirOption, args, &i, &missing)) continue;
    return args[i] == "export" || args[i] == "import";
  }
  return false;
}

std::string ExchangeCommandHelp() {
  return "Commands for scripts and backups (no window is shown):\n"
         "  diduv export FILE.ZXF          write the recipes to a ZXF exchange file\n"
         "  diduv export --text FILE.TXT   write the recipes to a text file\n"
         "  diduv export --beerxml FILE.xml  write the recipes to a BeerXML file\n"
         "  diduv import FILE.ZXF          add the recipes of a ZXF exchange file\n"
         "  diduv import FILE.xml          add the recipes of a BeerXML file\n"
         "Each takes --data-dir DIR as well.";
}

int RunExchangeCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Request> request = Parse(args, &error);
  if (!request) {
    err << "diduv: " << error << "\n" << ExchangeCommandHelp() << "\n";
    return 2;
  }
  ConsoleReports reports(err);
  InitCountryAndCentury();
  InitEngine();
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
      err << "There are no recipe tables in " << data_directory.toStdString() << ".\n";
      return 1;
    }
  } else if (!PrepareDataDirectory(data_directory, program_directory, &message)) {
    err << message << "\n";
    return 1;
  }
  SetProgramDataDirectory(data_directory.toStdString());
  if (!LockProgramDataDirectory(&message)) {
    err << message << "\n";
    return 1;
  }
  int status = 1;
  if (OpenProgramTables(&message)) {
    CreateProgramLists();
    ReadProgramSettings();
    if (request->beerxml) {
      status = request->command == "export" ? RunBeerXmlExport(request->file, out, err)
                                            : RunBeerXmlImport(request->file, out, err);
      if (status == 0 && request->command == "import") WriteProgramSettings();
    } else {
      status =
          request->command == "export" ? Export(*request, out, err) : Import(*request, out, err);
    }
    DisposeProgramLists();
  } else {
    err << message << "\n";
  }
  CloseProgramTables();
  UnlockProgramDataDirectory();
  out.flush();
  return status;
}

}  // namespace diduv
