// The exchange commands (see exchange_commands.h).
#include "recipes/exchange_commands.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <string>

#include "base/msgbox.h"
#include "interchange/zxf_reader.h"
#include "interchange/zxf_writer.h"
#include "shell/seams.h"
#include "shell/services.h"
#include "shell/status_dialog.h"

namespace diduv {

namespace {

constexpr char kFileError[] = "File error";
constexpr MsgStyle kExclamation{MsgButtons::kOk, MsgIcon::kExclamation};
constexpr MsgStyle kInformation{MsgButtons::kOk, MsgIcon::kInformation};
// The recipes an import's report box names; the others are counted.
constexpr int kNamesShown = 20;

// The status window of one run: shown with its title and first line at the first recipe (a file
// refused at once shows no window), the recipe on its second line, hidden at the end; the wait
// cursor for the whole run.
class RunStatus {
 public:
  RunStatus(ShellServices& shell, std::string title, std::string line1)
      : shell_(shell), title_(std::move(title)), line1_(std::move(line1)) {
    // Qt keeps override cursors on a stack, so this call needs exactly one restoreOverrideCursor()
    // to match it; the destructor makes it on every way out of the block.
    QApplication::setOverrideCursor(Qt::WaitCursor);
  }
  ~RunStatus() {
    if (dialog_ != nullptr) dialog_->HideStatusDialog();
    QApplication::restoreOverrideCursor();
  }
  // A copy would restore the cursor a second time and could hide the window while the run goes on.
  RunStatus(const RunStatus&) = delete;
  RunStatus& operator=(const RunStatus&) = delete;

  // The progress of interchange/: false once the user pressed Cancel.
  bool Step(const ExchangeStep& step) {
    if (!shown_) {
      // Set before the window is asked for, so a null answer is not followed by a new request at
      // the next recipe.
      shown_ = true;
      dialog_ = shell_.MainStatusDialog(true);
      if (dialog_ != nullptr) {
        dialog_->SetStatusTitle(title_);
        dialog_->SetStatusLine1(line1_);
      }
    }
    // Without a window, or once it has been deleted and the QPointer has turned null, the run goes
    // on with no progress shown and no way to cancel.
    if (dialog_ == nullptr) return true;
    dialog_->SetStatusLine2(step.line);
    return dialog_->StatusContinue();
  }

 private:
  ShellServices& shell_;
  std::string title_;
  std::string line1_;
  bool shown_ = false;
  QPointer<StatusDialog> dialog_;
};

QString Chosen(ShellServices& shell, const QString& caption, const QString& filter, bool save) {
  FileRequest request;
  request.parent = shell.MainWidget();
  request.caption = caption;
  request.filter = filter;
  request.save = save;
  return ChooseFile(request);
}

void Export(ShellServices& shell, ExportFormat format) {
  const bool zxf = format == ExportFormat::kZxf;
  const QString chosen = Chosen(
      shell, zxf ? QStringLiteral("Export to ZXF file") : QStringLiteral("Export to text file"),
      zxf ? QStringLiteral("ZXF files (*.ZXF *.zxf)") : QStringLiteral("Text files (*.TXT *.txt)"),
      true);
  if (chosen.isEmpty()) return;
  std::string path;
  if (!ExportFileName(QFile::encodeName(chosen).toStdString(), format, &path)) {
    MsgBox("Filename must end with .ZXF", kFileError, kExclamation);
    return;
  }
  ExportResult result;
  {
    RunStatus status(shell, "DIDUV Export", "Exporting...");
    result =
        ZxfExport(path, format, [&status](const ExchangeStep& step) { return status.Step(step); });
  }
  switch (result.status) {
    case ExportResult::Status::kDone:
      if (result.with_commas > 0) {
        MsgBox(CommaNotice(result.with_commas), "DIDUV Export",
               {MsgButtons::kOk, MsgIcon::kInformation});
      }
      break;
    case ExportResult::Status::kCancelled:
      MsgBox(result.message, "DIDUV Export", {MsgButtons::kOk, MsgIcon::kInformation});
      break;
    case ExportResult::Status::kCannotCreate:
    case ExportResult::Status::kFailed:
      MsgBox(result.message, kFileError, kExclamation);
      break;
  }
}

}  // namespace

void ExportRecipesToZxf(ShellServices& shell) { Export(shell, ExportFormat::kZxf); }

void ExportRecipesToText(ShellServices& shell) { Export(shell, ExportFormat::kText); }

void ImportZxfRecipes(ShellServices& shell) {
  const QString chosen = Chosen(shell, QStringLiteral("Import ZXF file"),
                                QStringLiteral("ZXF files (*.ZXF *.zxf)"), false);
  if (chosen.isEmpty()) return;
  ImportResult result;
  // The box names the first recipes, as every import's report does; the command line lists all.
  std::string names;
  int named = 0;
  {
    RunStatus status(shell, "DIDUV Import", "Importing...");
    result = ZxfImport(QFile::encodeName(chosen).toStdString(), [&](const ExchangeStep& step) {
      if (named++ < kNamesShown) names += ImportStepLine(step) + "\n";
      return status.Step(step);
    });
  }
  if (named > kNamesShown) names += "... and " + std::to_string(named - kNamesShown) + " more.\n";
  const std::string report = names + ImportSummary(result.imported, result.skipped);
  switch (result.status) {
    case ImportResult::Status::kDone:
      MsgBox(report, "DIDUV Import", kInformation);
      break;
    case ImportResult::Status::kCancelled:
      MsgBox(result.message + "\n" + report, "DIDUV Import", kInformation);
      break;
    case ImportResult::Status::kFailed:
      // What was imported before the failure is stored: the report says what.
      MsgBox(result.message + "\n" + report, "DIDUV Import", kExclamation);
      break;
    case ImportResult::Status::kCannotOpen:
    case ImportResult::Status::kNotZxf:
      MsgBox(result.message, kFileError, kExclamation);
      break;
  }
}

}  // namespace diduv
