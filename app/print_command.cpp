// The reports on the command line (see print_command.h).
#include "app/print_command.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QString>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>

#include "app/command_line.h"
#include "app/command_tables.h"
#include "app/figure_options.h"
#include "app/program_body.h"
#include "brewing/formulation_model.h"
#include "database/listings.h"
#include "database/recipe_store.h"
#include "database/session.h"
#include "database/tasting_store.h"
#include "printing/current_printer.h"
#include "printing/print_job.h"
#include "recipes/formulator_window.h"
#include "reports/formulator_report.h"
#include "reports/judging_report.h"
#include "reports/label_sheet.h"
#include "reports/log_report.h"
#include "reports/recipe_report.h"
#include "shell/message_box.h"
#include "shell/print_preview.h"
#include "storage/country.h"
#include "storage/cp437.h"
#include "storage/dates.h"
#include "storage/file_system.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr char kCommand[] = "print";
constexpr char kDataDirOption[] = "--data-dir";
constexpr char kClockVariable[] = "DIDUV_NOW";

// What a command line asks for.
struct Request {
  std::string report;                 // "recipe", "log", "judging", "labels"
  std::vector<std::string> operands;  // the IDs after the report's name
  std::string pdf;
  std::string text;
  std::string data_dir;
  std::vector<std::string> flags;    // the report's own switches, as given ("--no-text")
  std::optional<std::string> count;  // --count N
  FigureOptions figures;             // --ibu-method, --color-method, --ebc
  bool Has(std::string_view flag) const {
    for (const std::string& f : flags) {
      if (f == flag) return true;
    }
    return false;
  }
};

// Prints the report a request names through the program's print job, on the printer named
// device. Returns 0 when it was printed, else 1 with the reason told on err.
using ReportRunner = int (*)(const Request& request, std::string_view device, std::ostream& err);

// One report the command prints.
struct ReportKind {
  const char* name;
  const char* operands;  // for the usage text: "ID"
  int operand_count;
  std::vector<std::string> switches;  // its own options without a value
  bool takes_count;                   // --count N
  ReportRunner run;
};

int PrintRecipe(const Request& request, std::string_view device, std::ostream& err) {
  const int32_t id = *IdArgument(request.operands[0]);
  RecipeData recipe;
  if (!LoadRecipe(id, &recipe)) {
    return TellFailure(err, "There is no recipe with the ID " + std::to_string(id) +
                                ". diduv list recipes shows the IDs.");
  }
  PrintOptions options;
  options.text = !request.Has("--no-text");
  options.statistics = !request.Has("--no-statistics");
  options.log_entries = request.Has("--log-entries");
  if (!options.any()) {
    return TellFailure(err,
                       "--no-text and --no-statistics leave nothing to print; add --log-entries.");
  }
  if (recipe.type == "F") {
    return PrintFormulatorReport(device, OpenedFormulation(recipe, CurrentSession()), options) ? 0
                                                                                               : 1;
  }
  RecipeReport report = RecipeReportOf(recipe);
  report.ibu_method = CurrentSession().figure_methods.ibu;
  if (options.log_entries) report.log_entries = LogEntriesOfRecipe(id);
  return PrintRecipeReport(device, report, options) ? 0 : 1;
}

// The date and time the brewing log's reports print in their headers.
std::string PrintedAt() { return TodayText() + " " + TimeText(); }

// The records of log entry id for the log's printouts; false, with the reason on err, when there
// is no such entry.
bool LoadEntry(int32_t id, LogPrintRecords* records, std::ostream& err) {
  *records = LoadLogPrintRecords(id, 0);
  if (records->log_found) return true;
  TellFailure(err, "There is no log entry with the ID " + std::to_string(id) +
                       ". diduv list logs shows the IDs.");
  return false;
}

int PrintLog(const Request& request, std::string_view device, std::ostream& err) {
  LogPrintRecords records;
  if (!LoadEntry(*IdArgument(request.operands[0]), &records, err)) return 1;
  return PrintLogReport(records, PrintedAt(), device, CurrentSession().figure_methods.ibu) ? 0 : 1;
}

// A stored tasting printed as the judging dialog opened on it prints it: its judge, date and
// ratings (a rating off its scale shows as 1, as the dialog checks it), the total as the dialog
// shows it, and with --notes the stored notes, as if the Notes button had been used.
int PrintJudging(const Request& request, std::string_view device, std::ostream& err) {
  const int32_t id_log = *IdArgument(request.operands[0]);
  const int32_t n = *IdArgument(request.operands[1]);
  LogPrintRecords records;
  if (!LoadEntry(id_log, &records, err)) return 1;
  TastingData tasting;
  if (!LoadTasting(id_log, n, &tasting)) {
    return TellFailure(err, "Log entry " + std::to_string(id_log) + " has no tasting " +
                                std::to_string(n) + ". diduv list tastings " +
                                std::to_string(id_log) + " shows them.");
  }
  RatingsAsJudged(&tasting);
  JudgingReportData judging;
  judging.judged_by = tasting.judge;
  judging.judged_on = tasting.date.substr(0, 10);
  judging.tasting = tasting;
  judging.total_text = StrInt(TotalScore(tasting), 3);
  judging.has_notes = request.Has("--notes");
  if (judging.has_notes) judging.notes = TastingNotes(id_log, n);
  return PrintJudgingReport(judging, records, PrintedAt(), device) ? 0 : 1;
}

// The labels of a log entry as the label dialog proposes them: its default text and, unless
// --count says otherwise, the proposed number.
int PrintLabels(const Request& request, std::string_view device, std::ostream& err) {
  LogPrintRecords records;
  if (!LoadEntry(*IdArgument(request.operands[0]), &records, err)) return 1;
  const int count = request.count ? std::stoi(*request.count)
                                  : ProposeLabels(records.batch_quantity, records.batch_unit).count;
  const SplitLabel label = SplitLabelText(LabelText(DefaultLabelLines(records)));
  return PrintLabelSheet(label.lines, count, device, records.recipe_name) ? 0 : 1;
}

const std::vector<ReportKind>& ReportKinds() {
  static const std::vector<ReportKind> kinds = {
      {"recipe", "ID", 1, {"--no-text", "--no-statistics", "--log-entries"}, false, PrintRecipe},
      {"log", "ID", 1, {}, false, PrintLog},
      {"judging", "LOGID TASTING", 2, {"--notes"}, false, PrintJudging},
      {"labels", "LOGID", 1, {}, true, PrintLabels},
  };
  return kinds;
}

const ReportKind* KindNamed(const std::string& name) {
  for (const ReportKind& kind : ReportKinds()) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}

std::optional<Request> Parse(const std::vector<std::string>& args, std::string* error) {
  Request request;
  bool command_seen = false;
  const ReportKind* kind = nullptr;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    bool missing = false;
    bool matched = false;
    for (auto [option, target] :
         {std::pair{kDataDirOption, &request.data_dir}, std::pair{"--pdf", &request.pdf},
          std::pair{"--text", &request.text}}) {
      if (std::optional<std::string> value = OptionValueAt(option, args, &i, &missing)) {
        if (missing || value->empty()) {
          *error = std::string(option) + " needs " +
                   (option == std::string_view(kDataDirOption) ? "a directory." : "a file name.");
          return std::nullopt;
        }
        *target = *value;
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (kind != nullptr && kind->takes_count) {
      if (std::optional<std::string> value = OptionValueAt("--count", args, &i, &missing)) {
        if (missing) {
          *error = "--count needs a number of labels.";
          return std::nullopt;
        }
        request.count = *value;
        continue;
      }
    }
    if (ReadFigureOptionAt(args, &i, &request.figures, error)) {
      if (!error->empty()) return std::nullopt;
      continue;
    }
    if (arg.size() > 1 && arg[0] == '-') {
      if (kind != nullptr) {
        bool known = false;
        for (const std::string& s : kind->switches) known = known || s == arg;
        if (known) {
          request.flags.push_back(arg);
          continue;
        }
      }
      *error = "Unknown option " + arg +
               (kind != nullptr ? " for print " + std::string(kind->name) + "." : ".");
      return std::nullopt;
    }
    if (!command_seen) {
      command_seen = arg == kCommand;
      if (!command_seen) {
        *error = "Unknown command " + arg + ".";
        return std::nullopt;
      }
    } else if (kind == nullptr) {
      kind = KindNamed(arg);
      if (kind == nullptr) {
        *error = "There is no report " + arg + " to print.";
        return std::nullopt;
      }
      request.report = arg;
    } else {
      request.operands.push_back(arg);
    }
  }
  if (kind == nullptr) {
    *error = "Name the report to print.";
    return std::nullopt;
  }
  if (static_cast<int>(request.operands.size()) != kind->operand_count) {
    *error = "print " + std::string(kind->name) + " needs " + kind->operands + ".";
    return std::nullopt;
  }
  for (const std::string& operand : request.operands) {
    if (!IdArgument(operand)) {
      *error = operand + " is not an ID (a whole number from 1 to 99999).";
      return std::nullopt;
    }
  }
  if (request.count) {
    const std::string& text = *request.count;
    if (text.empty() || text.size() > 2 ||
        text.find_first_not_of("0123456789") != std::string::npos) {
      *error = "--count must be a number of labels from 0 to " + std::to_string(kMaxLabels) +
               ", not " + text + ".";
      return std::nullopt;
    }
  }
  if (request.pdf.empty() && request.text.empty()) {
    *error = "Name the output: --pdf FILE.pdf, --text FILE.txt or both.";
    return std::nullopt;
  }
  return request;
}

// DIDUV_NOW="MM/DD/CCYY HH:MM" as the clock's reading; nothing when text is not of that form or
// names no real date and time.
std::optional<std::tm> ReadClock(std::string_view text) {
  if (text.size() != 16 || text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':') {
    return std::nullopt;
  }
  const auto number = [text](size_t at, size_t length) -> int {
    int n = 0;
    for (size_t k = at; k < at + length; ++k) {
      if (text[k] < '0' || text[k] > '9') return -1;
      n = n * 10 + (text[k] - '0');
    }
    return n;
  };
  const int month = number(0, 2), day = number(3, 2), year = number(6, 4);
  const int hour = number(11, 2), minute = number(14, 2);
  constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || year < 1 || day < 1 || day > kDays[month - 1] ||
      (month == 2 && day == 29 && !IsLeapYear(year)) || hour < 0 || hour > 23 || minute < 0 ||
      minute > 59) {
    return std::nullopt;
  }
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_wday = (JulianDay(year, month, day) + 1) % 7;
  return tm;
}

// A GUI application object on the offscreen platform for the fonts and the PDF writer, made when
// the process has none yet (the command runs before any other is made); never a window.
class OffscreenGui {
 public:
  OffscreenGui() {
    if (QCoreApplication::instance() != nullptr) return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app_ = std::make_unique<QGuiApplication>(argc_, argv_);
    QCoreApplication::setApplicationName(QStringLiteral("DiduV"));
  }

 private:
  int argc_ = 1;
  char name_[6] = "diduv";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QGuiApplication> app_;
};

// While it lives, the program's print job lays out every document on the report page of the
// preview and keeps its pages and its transcript: the lines the report wrote and "\f" for each
// page it asked for.
class CapturedPrint {
 public:
  CapturedPrint() {
    ProgramPrintJob().SetDeviceFactory([this](std::string_view) -> std::unique_ptr<PrinterDevice> {
      return std::make_unique<PreviewPrinterDevice>(
          [this](const PreviewPages& pages) { pages_ = pages; });
    });
    ProgramPrintJob().SetTranscript([this](std::string_view line) { lines_.emplace_back(line); });
  }
  ~CapturedPrint() {
    ProgramPrintJob().SetTranscript(nullptr);
    ProgramPrintJob().SetDeviceFactory(nullptr);
  }
  CapturedPrint(const CapturedPrint&) = delete;
  CapturedPrint& operator=(const CapturedPrint&) = delete;

  const PreviewPages& pages() const { return pages_; }
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  PreviewPages pages_;
  std::vector<std::string> lines_;
};

// The new file a report is written to before it takes the name asked for: a failure half-way
// leaves no part of a report under that name, and a file there as it was.
std::string TempOf(const std::string& file) { return file + ".$$$"; }

bool IsFolder(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why file cannot be written, as the system says it: its folder cannot be written, it is a
// folder, or the disk is full; "" when none of these is why.
std::string WriteFailureReason(const std::string& file) {
  const std::string::size_type slash = file.rfind('/');
  const std::string dir =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : file.substr(0, slash));
  if (IsFolder(file)) return std::strerror(EISDIR);
  if (::access(dir.c_str(), W_OK) != 0) return std::strerror(errno);
  struct statvfs fs {};
  if (::statvfs(dir.c_str(), &fs) == 0 && fs.f_bavail == 0) return std::strerror(ENOSPC);
  return "";
}

// The report's lines (UTF-8) as the whole of file; false with *reason (may be empty) when not.
bool WriteTranscript(const std::string& file, const std::vector<std::string>& lines,
                     std::string* reason) {
  if (IsFolder(file)) {
    *reason = WriteFailureReason(file);
    return false;
  }
  std::string bytes;
  for (const std::string& line : lines) bytes += Cp437ToUtf8(line) + '\n';
  const Status s = ReplaceFile(DefaultFileSystem(), file, TempOf(file), bytes);
  if (s.ok()) return true;
  // The system's reason, without the name of the file it was written to first.
  const std::string& text = s.message();
  const std::string::size_type at = text.rfind(": ");
  *reason = at == std::string::npos ? WriteFailureReason(file) : text.substr(at + 2);
  return false;
}

// Whether the file at path is a whole PDF file, on disk: it ends with the end mark of its
// trailer. Qt's PDF writer tells nothing of a write that failed (a full disk leaves an empty or
// cut file behind it).
Status CheckWholePdf(FileSystem* fs, const std::string& path) {
  std::unique_ptr<File> file;
  Status s = fs->Open(path, OpenMode::kReadWrite, &file);
  uint64_t size = 0;
  if (s.ok()) s = file->Size(&size);
  std::string tail(std::min<uint64_t>(size, 64), '\0');
  size_t got = 0;
  if (s.ok()) s = file->Read(size - tail.size(), tail.size(), tail.data(), &got);
  if (s.ok() && tail.substr(0, got).find("%%EOF") == std::string::npos) {
    return Status::IoError(path + ": the PDF file was not written whole", 29);
  }
  if (s.ok()) s = file->Sync();
  return s;
}

// The pages as a PDF file, by way of a new file beside it; false with *reason (may be empty)
// when not.
bool WritePdf(const std::string& file, const PreviewPages& pages, std::string* reason) {
  if (IsFolder(file)) {
    *reason = WriteFailureReason(file);
    return false;
  }
  FileSystem* fs = DefaultFileSystem();
  const std::string temp = TempOf(file);
  Status s = SavePreviewPdf(pages, QString::fromLocal8Bit(temp.c_str()))
                 ? CheckWholePdf(fs, temp)
                 : Status::IoError(temp + ": ", 29);
  if (s.ok()) s = fs->Rename(temp, file);
  if (s.ok()) return true;
  // Asked while the new file still takes its room on the disk.
  *reason = WriteFailureReason(file);
  static_cast<void>(fs->Delete(temp));
  return false;
}

std::string Plural(size_t n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

// "Cannot write FILE: REASON."
std::string CannotWrite(const std::string& file, const std::string& reason) {
  return "Cannot write " + file + (reason.empty() ? "" : ": " + reason) + ".";
}

// Runs the command of args; without --data-dir the data directory is default_directory, or the
// program's by its rule when that is empty.
int RunPrint(const std::vector<std::string>& args, const QString& default_directory,
             std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<Request> request = Parse(args, &error);
  if (!request) return TellUsageMistake(err, error);
  std::optional<std::tm> clock;
  if (const char* now = std::getenv(kClockVariable); now != nullptr && *now != '\0') {
    clock = ReadClock(now);
    if (!clock) {
      return TellUsageMistake(err, std::string(kClockVariable) +
                                       " must be a date and time as MM/DD/CCYY HH:MM, not \"" +
                                       now + "\".");
    }
  }

  OffscreenGui gui;
  QString data_directory = default_directory;
  if (!request->data_dir.empty() || data_directory.isEmpty()) {
    data_directory =
        ComputeDataDirectory(ProgramDirectory(), QString::fromLocal8Bit(request->data_dir.c_str()));
  }
  int status = 1;
  std::optional<CapturedPrint> print;
  {
    CommandTables tables(data_directory, err);
    if (!tables.opened()) return 1;
    const FigureMethodsForRun methods(request->figures, &CurrentSession().figure_methods);
    // The clock is this command's only while it runs.
    if (clock) SetClock([tm = *clock] { return tm; });
    print.emplace();
    status = KindNamed(request->report)->run(*request, kPreviewDeviceName, err);
    SetClock(nullptr);
  }

  std::string reason;
  if (status == 0 && !request->text.empty() &&
      !WriteTranscript(request->text, print->lines(), &reason)) {
    status = TellFailure(err, CannotWrite(request->text, reason));
  }
  if (status == 0 && !request->pdf.empty() && !WritePdf(request->pdf, print->pages(), &reason)) {
    status = TellFailure(err, CannotWrite(request->pdf, reason));
  }
  if (status == 0) {
    const std::string pages = Plural(print->pages().pages.size(), " page", " pages");
    if (!request->pdf.empty()) out << pages << " written to " << request->pdf << ".\n";
    if (!request->text.empty()) {
      out << Plural(print->lines().size(), " line", " lines") << " written to " << request->text
          << ".\n";
    }
  }
  out.flush();
  return status;
}

}  // namespace

int RunPrintCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunPrint(args, QString(), out, err);
}

int RunPrintSubcommand(const SubcommandRun& run) {
  std::vector<std::string> args = {kCommand};
  for (const QString& argument : run.arguments)
    args.push_back(argument.toLocal8Bit().toStdString());
  return RunPrint(args, run.data_directory, std::cout, std::cerr);
}

}  // namespace diduv
