// The Qt printer and PDF devices and the current printer's glue to QPrinter.
#include "shell/printer_device_qt.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>
#include <QPointer>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "base/msgbox.h"
#include "controls/program_text.h"
#include "printing/print_job.h"
#include "shell/print_preview.h"
#include "shell/seams.h"

namespace diduv {

namespace {

// The reports align their columns with blanks, so the font must be fixed-pitch, as the
// built-in face of a printer was. DejaVu Sans Mono keeps its lines close for its size; without
// it the system's fixed font serves.
constexpr char kReportFamily[] = "DejaVu Sans Mono";
// ReportFontPoints tries sizes from the largest down and takes the first that fits the wanted
// number of line positions on a page. The smallest is used even when it does not fit.
constexpr double kLargestPoints = 10.0;
constexpr double kSmallestPoints = 7.0;
constexpr int kPagePositions = 66;

}  // namespace

// The family is looked up on the first call and remembered, so a font installed later is not
// noticed until the next start. Qt's font database needs the application object, so this must not
// run before that exists.
QFont ReportFont(double points) {
  static const bool has_family = QFontDatabase::families().contains(kReportFamily);
  QFont font = has_family ? QFont(QString::fromLatin1(kReportFamily))
                          : QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // Both settings steer Qt towards another fixed-pitch face if it has to substitute the font; with
  // a proportional one the report columns would no longer line up.
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPointSizeF(points);
  return font;
}

// Finds the largest size at which the page holds 66 lines, measured on the device that will draw
// them. With a printable height of 3150, a line height of 47 fits (67 lines) and 48 does not (65),
// so the size shrinks until lines are 47 or less.
double ReportFontPoints(QPaintDevice* device, int printable_height) {
  // Tries 10, 9.5 and so on down to 7.5; 7 is returned without a test. Halves are exact in binary,
  // so the steps gather no rounding error.
  for (double points = kLargestPoints; points > kSmallestPoints; points -= 0.5) {
    const int line_height = LineHeightFor(QFontMetrics(ReportFont(points), device).height());
    if (printable_height / line_height >= kPagePositions) return points;
  }
  return kSmallestPoints;
}

// The report font must already be set on the painter, because its ascent gives the shift: y 100
// with an ascent of 38 puts the baseline at 138.
void DrawReportLine(QPainter& painter, int x, int y, std::string_view text) {
  // The line printer places a line by the top of its character cell; QPainter by the baseline.
  painter.drawText(x, y + painter.fontMetrics().ascent(), Cp437ToQString(std::string(text)));
}

QtPrinterDevice::QtPrinterDevice(std::unique_ptr<QPrinter> printer)
    : printer_(std::move(printer)) {}

// Keeps the paper of the chosen printer; only the unit of measure is changed.
std::unique_ptr<QtPrinterDevice> QtPrinterDevice::ForPrinter(const QPrinterInfo& info) {
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // The printer's paper, measured in the units of the report page, so that its lines per page are
  // those of the preview and the PDF.
  printer->setResolution(kReportResolution);
  return std::unique_ptr<QtPrinterDevice>(new QtPrinterDevice(std::move(printer)));
}

// The file name does not decide the format: PDF is set outright, so a name without the .pdf ending
// still gets a PDF.
std::unique_ptr<QtPrinterDevice> QtPrinterDevice::ForPdfFile(const QString& file_name) {
  auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  ConfigureReportPage(printer.get());
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setOutputFileName(file_name);
  return std::unique_ptr<QtPrinterDevice>(new QtPrinterDevice(std::move(printer)));
}

// Covers a caller that never released the device. After an earlier Release this does nothing,
// since the painter is gone and the cursor flag is off.
QtPrinterDevice::~QtPrinterDevice() { Release(); }

// Opens the printer and returns 0 if that fails. The painter is then dropped, and its absence
// makes the measuring of characters, DrawText and NewPage do nothing or return 0. The job name
// becomes the document's name; the title is not used.
int QtPrinterDevice::BeginDocument(std::string_view job_name, std::string_view) {
  printer_->setDocName(Cp437ToQString(std::string(job_name)));
  painter_ = std::make_unique<QPainter>();
  if (!painter_->begin(printer_.get())) {
    painter_.reset();
    return 0;
  }
  // The same rule as in the preview device picks the size, here from this printer's own printable
  // height.
  font_ = ReportFont(ReportFontPoints(printer_.get(), printer_->height()));
  painter_->setFont(font_);
  eject_pending_ = false;
  failed_ = false;
  // Override cursors need a GUI application, so a run with only a core application skips this. The
  // flag tells Release that there is one cursor to restore.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    busy_cursor_ = true;
  }
  return 1;
}

int QtPrinterDevice::CharacterHeight() {
  if (!painter_) return 0;
  return painter_->fontMetrics().height();
}

int QtPrinterDevice::PrintableHeight() { return printer_->height(); }

// Carries out the eject that NewPage put off, then draws. There is no return value, so a page that
// could not be started is remembered in failed_, and the next NewPage reports it with 0.
void QtPrinterDevice::DrawText(int x, int y, std::string_view text) {
  if (!painter_) return;
  if (eject_pending_) {
    eject_pending_ = false;
    if (!failed_ && !printer_->newPage()) failed_ = true;
  }
  DrawReportLine(*painter_, x, y, text);
}

// The first eject is only noted and reaches the printer with the next line or the next eject. Once
// a page has failed, every further call for this document returns 0.
int QtPrinterDevice::NewPage() {
  if (!painter_ || failed_) return 0;
  if (eject_pending_ && !printer_->newPage()) {
    // The page before was ejected without a line on the next one: that empty page goes out now.
    failed_ = true;
    return 0;
  }
  eject_pending_ = true;
  return 1;
}

void QtPrinterDevice::EndDocument() {
  // A pending eject needs no page of its own: the page it finished is the document's last.
  eject_pending_ = false;
  // Ending the painter completes the document. The painter object stays until Release, which sees
  // that it is no longer active and does not abort.
  if (painter_) painter_->end();
}

// May be called at any time and more than once. After EndDocument it only tidies up; in the middle
// of a document it cancels the print job.
void QtPrinterDevice::Release() {
  if (painter_) {
    if (painter_->isActive()) {
      // The abort comes before end, because ending the painter first would complete the unfinished
      // document.
      printer_->abort();  // never ended: the document is abandoned
      painter_->end();
    }
    painter_.reset();
  }
  if (busy_cursor_) {
    QGuiApplication::restoreOverrideCursor();
    busy_cursor_ = false;
  }
}

// With no default printer installed, reports go to the preview, which needs none.
CurrentPrinter DefaultCurrentPrinter() {
  CurrentPrinter current;
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    current.SelectPreview();
  } else {
    current.SelectPrinter(info.printerName().toStdString());
  }
  return current;
}

namespace {

// Counted in UTF-16 units, before ".pdf" is added.
constexpr int kLongestFileName = 120;

// Where PDF files are proposed: the user's documents folder, else the home folder.
QDir PdfFolder() {
  // The system may name no documents folder, or one that does not exist; either way the home
  // folder is taken.
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return QDir(folder);
}

}  // namespace

std::string DefaultPdfFileName() {
  return PdfFolder().filePath(QStringLiteral("DiduV.pdf")).toStdString();
}

// Turns a title into a name that common file systems accept. "..Soup: 1/2 " becomes "..Soup- 1-2 "
// after the replacement, loses its outer blank in simplified, and ends as "Soup- 1-2" without the
// leading dots.
QString SafeFileName(const QString& name) {
  QString safe;
  for (const QChar c : name) {
    const bool forbidden =
        c.unicode() < 0x20 || c.unicode() == 0x7f || QStringLiteral("/\\:*?\"<>|").contains(c);
    safe += forbidden ? QChar('-') : c;
  }
  safe = safe.simplified();
  while (!safe.isEmpty() && (safe.front() == '.' || safe.front() == ' ')) safe.remove(0, 1);
  // The cut comes before the trimming of the end, since it can leave a blank or a dot as the last
  // character.
  safe.truncate(kLongestFileName);
  while (!safe.isEmpty() && (safe.back() == '.' || safe.back() == ' ')) safe.chop(1);
  // A title made only of dots or blanks leaves nothing, so a fixed name takes its place.
  return safe.isEmpty() ? QStringLiteral("DiduV") : safe;
}

// The ending is added after the title has been shortened, so a long title cannot cut it off.
QString ProposedPdfFileName(const std::string& title) {
  if (title.empty()) return QString::fromStdString(DefaultPdfFileName());
  return PdfFolder().filePath(SafeFileName(Cp437ToQString(title)) + QStringLiteral(".pdf"));
}

// RunPrinterSetup uses list rows as indexes into this vector. The preview must stay first, because
// row 0 is what it falls back to.
std::vector<PrinterChoice> PrinterChoices() {
  using Kind = CurrentPrinter::Kind;
  std::vector<PrinterChoice> choices;
  choices.push_back({Kind::kPreview, std::string(kPreviewDeviceName),
                     "Preview on screen (print or save as PDF from there)"});
  const QString default_name = QPrinterInfo::defaultPrinterName();
  if (!default_name.isEmpty()) {
    choices.push_back(
        {Kind::kPrinter, default_name.toStdString(), default_name.toStdString() + " (default)"});
  }
  for (const QString& name : QPrinterInfo::availablePrinterNames()) {
    // The default printer already has its own row, so it is left out here.
    if (name != default_name)
      choices.push_back({Kind::kPrinter, name.toStdString(), name.toStdString()});
  }
  choices.push_back({Kind::kPdfFile, std::string(kPdfDeviceName), "PDF file"});
  return choices;
}

// Sets printer up for the choice in current. The preview and no choice at all name nothing that
// can print, so they fall through to the default printer, or to a PDF file when there is none.
void ConfigureQPrinter(const CurrentPrinter& current, QPrinter* printer) {
  switch (current.kind()) {
    case CurrentPrinter::Kind::kPrinter:
      printer->setOutputFormat(QPrinter::NativeFormat);
      printer->setPrinterName(QString::fromStdString(current.DeviceName()));
      return;
    case CurrentPrinter::Kind::kPdfFile:
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(QString::fromStdString(
          current.pdf_file().empty() ? DefaultPdfFileName() : current.pdf_file()));
      return;
    case CurrentPrinter::Kind::kPreview:
    case CurrentPrinter::Kind::kNone:
      break;
  }
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (!info.isNull()) {
    printer->setOutputFormat(QPrinter::NativeFormat);
    printer->setPrinterName(info.printerName());
  } else {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(QString::fromStdString(DefaultPdfFileName()));
  }
}

// Changes *current only after OK; on Cancel it returns false and leaves it alone. current must not
// be null.
bool RunPrinterSetup(QWidget* parent, CurrentPrinter* current) {
  const std::vector<PrinterChoice> choices = PrinterChoices();
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Printer Setup"));
  auto* caption = new QLabel(QStringLiteral("&Print reports to:"), &dialog);
  auto* list = new QListWidget(&dialog);
  list->setObjectName(QStringLiteral("printers"));
  list->setToolTip(QStringLiteral("Where Print sends every report"));
  caption->setBuddy(list);
  // Stays at the preview when the current printer is no longer in the list, for instance after it
  // was removed.
  int selected = 0;
  for (size_t i = 0; i < choices.size(); ++i) {
    list->addItem(QString::fromStdString(choices[i].label));
    // Printers share one kind, so they are told apart by name as well; the preview and the PDF
    // file have a single row each.
    const bool same =
        choices[i].kind == current->kind() && (choices[i].kind != CurrentPrinter::Kind::kPrinter ||
                                               choices[i].device_name == current->DeviceName());
    if (same) selected = static_cast<int>(i);
  }
  list->setCurrentRow(selected);
  auto* file_label = new QLabel(QStringLiteral("PDF &file:"), &dialog);
  auto* file = new QLineEdit(&dialog);
  file->setObjectName(QStringLiteral("pdfFile"));
  file->setToolTip(QStringLiteral("The file each printed report is written to (it is replaced)"));
  file->setText(QString::fromStdString(current->pdf_file().empty() ? DefaultPdfFileName()
                                                                   : current->pdf_file()));
  file_label->setBuddy(file);
  auto* browse = new QPushButton(QStringLiteral("&Browse..."), &dialog);
  browse->setToolTip(QStringLiteral("Choose the PDF file"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  // Holds choices by reference, which works because the dialog runs and ends inside this function.
  // The row is -1 when nothing is selected.
  const auto is_pdf = [&choices, list] {
    const int row = list->currentRow();
    return row >= 0 && choices[static_cast<size_t>(row)].kind == CurrentPrinter::Kind::kPdfFile;
  };
  const auto update = [=] {
    file->setEnabled(is_pdf());
    browse->setEnabled(is_pdf());
  };
  // Called by hand once, because the row was set before the signal was connected.
  update();
  QObject::connect(list, &QListWidget::currentRowChanged, &dialog, update);
  // Goes through the OK button, so a double click on the PDF row meets the same check for an empty
  // file name.
  QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog,
                   [buttons] { buttons->button(QDialogButtonBox::Ok)->click(); });
  QObject::connect(browse, &QPushButton::clicked, &dialog, [&dialog, file] {
    FileRequest request;
    request.parent = &dialog;
    request.caption = QStringLiteral("PDF file");
    request.filter = QStringLiteral("PDF files (*.pdf)");
    request.file = file->text();
    request.save = true;
    // An empty answer keeps the name that was in the field.
    const QString chosen = ChooseFile(request);
    if (!chosen.isEmpty()) file->setText(chosen);
  });
  // OK with the PDF row and a blank name leaves the dialog open and puts the cursor in the field.
  // For other rows the field is ignored.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&dialog, file, is_pdf] {
    if (is_pdf() && file->text().trimmed().isEmpty()) {
      MsgBox("Name the PDF file the reports are written to.", "Printer Setup",
             {MsgButtons::kOk, MsgIcon::kExclamation});
      file->setFocus();
      return;
    }
    dialog.accept();
  });
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* file_row = new QHBoxLayout;
  file_row->addWidget(file_label);
  file_row->addWidget(file, 1);
  file_row->addWidget(browse);
  auto* layout = new QVBoxLayout(&dialog);
  layout->addWidget(caption);
  layout->addWidget(list, 1);
  if (QPrinterInfo::availablePrinterNames().isEmpty()) {
    auto* none = new QLabel(
        QStringLiteral("No printer is installed. The preview shows every report; save it as a "
                       "PDF file from there, or print it once a printer is set up."),
        &dialog);
    none->setTextFormat(Qt::PlainText);
    none->setWordWrap(true);
    layout->addWidget(none);
  }
  layout->addLayout(file_row);
  layout->addWidget(buttons);
  dialog.resize(480, 320);
  list->setFocus();
  if (RunModal(dialog) != QDialog::Accepted) return false;
  // The dialog object still exists after it closes, so its widgets can be read here. A missing
  // selection (-1) becomes row 0, the preview.
  const PrinterChoice& choice = choices[static_cast<size_t>(std::max(0, list->currentRow()))];
  switch (choice.kind) {
    case CurrentPrinter::Kind::kPreview:
      current->SelectPreview();
      break;
    case CurrentPrinter::Kind::kPdfFile: {
      // " reports " is stored as "reports.pdf"; an ending already there is kept in whatever case
      // it was typed.
      QString name = file->text().trimmed();
      if (!name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name += QStringLiteral(".pdf");
      current->SelectPdfFile(name.toStdString());
      break;
    }
    default:
      // PrinterChoices makes three kinds of entry, so what reaches this point is an installed
      // printer.
      current->SelectPrinter(choice.device_name);
      break;
  }
  return true;
}

// The factory keeps the pointer, not a copy, so a later change in the printer setup affects the
// next report. The object must therefore outlive the factory. With a null pointer the PDF case is
// skipped, and the preview and printers still work.
PrinterDeviceFactory QtPrinterDeviceFactory(const CurrentPrinter* current) {
  return [current](std::string_view device_name) -> std::unique_ptr<PrinterDevice> {
    if (current != nullptr && current->kind() == CurrentPrinter::Kind::kPdfFile &&
        device_name == current->DeviceName()) {
      // When the setup names no file, the default name is a temporary; binding it to a const
      // reference keeps it alive until the return.
      const std::string& file =
          current->pdf_file().empty() ? DefaultPdfFileName() : current->pdf_file();
      return QtPrinterDevice::ForPdfFile(QString::fromStdString(file));
    }
    if (device_name == kPreviewDeviceName) {
      return std::make_unique<PreviewPrinterDevice>([current](const PreviewPages& pages) {
        // The preview opens when the print command has ended and hidden its print status, over
        // the window that printed.
        QPointer<QWidget> parent = QApplication::activeWindow();
        // Copied now, so the preview keeps the printer that was current when the report was made.
        const CurrentPrinter printer = current != nullptr ? *current : CurrentPrinter();
        // The call runs later from the event loop, when the device may be gone, so the pages are
        // captured by value. If the window has been closed by then, the QPointer is null and the
        // preview opens without a parent.
        QMetaObject::invokeMethod(
            qApp, [pages, parent, printer] { ShowPrintPreview(pages, parent.data(), printer); },
            Qt::QueuedConnection);
      });
    }
    if (device_name.empty()) return nullptr;
    const QPrinterInfo info =
        QPrinterInfo::printerInfo(QString::fromUtf8(device_name.data(), device_name.size()));
    // A name that matches no installed printer gives no device, as an empty name does, so callers
    // must expect null.
    if (info.isNull()) return nullptr;
    return QtPrinterDevice::ForPrinter(info);
  };
}

}  // namespace diduv
