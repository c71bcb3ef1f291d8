// The preview on screen (see print_preview.h).
#include "shell/print_preview.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "base/msgbox.h"
#include "controls/program_text.h"
#include "shell/printer_device_qt.h"
#include "shell/screen_fit.h"
#include "shell/seams.h"

namespace diduv {

namespace {

// A printer cannot print to the very edge of the paper; a page keeps the quarter inch a laser
// printer leaves unprinted, which is where the line positions count from.
constexpr double kUnprintableMm = 6.35;

}  // namespace

// Sets the one page that the preview device, the preview window, SavePreviewPdf and the PDF device
// share. A change here moves the page breaks of all of them together.
void ConfigureReportPage(QPrinter* printer) {
  printer->setOutputFormat(QPrinter::PdfFormat);
  // Page sizes come back in these units: a printable height of 10.5 inches is 3150.
  printer->setResolution(kReportResolution);
  const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
  if (!installed.isNull()) {
    // This printer only lends its paper size and margins; the output stays PDF, so nothing is sent
    // to it.
    const QPrinter paper(installed);
    printer->setPageLayout(paper.pageLayout());
    return;
  }
  const bool inches = QLocale::system().measurementSystem() != QLocale::MetricSystem;
  printer->setPageSize(QPageSize(inches ? QPageSize::Letter : QPageSize::A4));
  // Margins apply on all four sides. Letter, 11 inches tall, keeps 10.5 printable inches, which is
  // 3150 units at 300 dots per inch.
  printer->setPageMargins(QMarginsF(kUnprintableMm, kUnprintableMm, kUnprintableMm, kUnprintableMm),
                          QPageLayout::Millimeter);
}

// The screen view, the PDF and the print button all draw through here. Opening the painter already
// starts the first page, so an empty page list still gives one blank page. False also comes back
// when a later page cannot be started, and the pages before it have been drawn by then.
bool PaintPreviewPages(const PreviewPages& pages, QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) return false;
  painter.setFont(ReportFont(pages.font_points));
  // Only positions are scaled, since the font size is in points and fits any resolution. A line
  // recorded at x 75 on a 300 unit page lands at 300 on a 1200 unit printer (scale 4.0). A
  // resolution of 0 leaves positions as they are.
  const double scale =
      pages.resolution > 0 ? static_cast<double>(printer->resolution()) / pages.resolution : 1.0;
  bool first = true;
  for (const std::vector<PreviewPages::Line>& page : pages.pages) {
    // A new page is asked for between pages, not before the first. A page without lines still gets
    // its sheet, which keeps deliberate blank pages.
    if (!first && !printer->newPage()) {
      painter.end();
      return false;
    }
    first = false;
    for (const PreviewPages::Line& line : page) {
      DrawReportLine(painter, static_cast<int>(line.x * scale), static_cast<int>(line.y * scale),
                     line.text);
    }
  }
  painter.end();
  return true;
}

bool SavePreviewPdf(const PreviewPages& pages, const QString& file_name) {
  QPrinter printer(QPrinter::HighResolution);
  ConfigureReportPage(&printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file_name);
  // The job name stands in when the document has no title.
  printer.setDocName(Cp437ToQString(pages.title.empty() ? pages.job_name : pages.title));
  return PaintPreviewPages(pages, &printer);
}

PreviewPrinterDevice::PreviewPrinterDevice(Presenter present) : present_(std::move(present)) {}

PreviewPrinterDevice::~PreviewPrinterDevice() = default;

// Drops the pages of any earlier document, so one device can take several in turn. The report page
// must be set up before its resolution and height are read. Nothing here reports failure, hence
// the fixed 1.
int PreviewPrinterDevice::BeginDocument(std::string_view job_name, std::string_view title) {
  page_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  ConfigureReportPage(page_.get());
  pages_ = PreviewPages();
  pages_.job_name = std::string(job_name);
  pages_.title = std::string(title);
  pages_.resolution = page_->resolution();
  // The size is chosen once, here, and travels with the pages, so every later drawing uses the
  // font the lines were spaced for.
  pages_.font_points = ReportFontPoints(page_.get(), page_->height());
  // DrawText adds to the last page, so one must exist before the first line arrives.
  pages_.pages.emplace_back();
  eject_pending_ = false;
  return 1;
}

// Measured on the report page, not the screen, so the line spacing is that of the paper. It is 0
// before the first BeginDocument.
int PreviewPrinterDevice::CharacterHeight() {
  return page_ ? QFontMetrics(ReportFont(pages_.font_points), page_.get()).height() : 0;
}

int PreviewPrinterDevice::PrintableHeight() { return page_ ? page_->height() : 0; }

// Opens the page that an earlier NewPage only announced, then records the line with its position
// unchanged. It needs a BeginDocument first, because the page list is empty until then.
void PreviewPrinterDevice::DrawText(int x, int y, std::string_view text) {
  if (eject_pending_) {
    eject_pending_ = false;
    pages_.pages.emplace_back();
  }
  pages_.pages.back().push_back({x, y, std::string(text)});
}

// Example: line, NewPage, NewPage, line. The first eject is only noted, the second adds an empty
// page 2, and the last line opens page 3.
int PreviewPrinterDevice::NewPage() {
  // As on paper: the eject takes effect when the next page gets a line, so a report ending on a
  // full page gains no empty one, while two ejects in a row leave the empty page they stand for.
  if (eject_pending_) pages_.pages.emplace_back();
  eject_pending_ = true;
  return 1;
}

// Forgets an eject that no line followed. The presenter gets a reference to this device's own
// pages, which the next BeginDocument clears, so one that shows them later must copy them.
void PreviewPrinterDevice::EndDocument() {
  eject_pending_ = false;
  if (present_) present_(pages_);
}

// Takes its own copies of the pages and the printer choice, so neither the device nor the setup
// needs to stay unchanged while the window is open. The child widgets belong to the dialog.
PrintPreviewDialog::PrintPreviewDialog(PreviewPages pages, QWidget* parent, CurrentPrinter printer)
    : QDialog(parent),
      pages_(std::move(pages)),
      current_printer_(std::move(printer)),
      printer_(std::make_unique<QPrinter>()) {
  setWindowTitle(pages_.title.empty()
                     ? QStringLiteral("Print Preview")
                     : QStringLiteral("Print Preview - ") + Cp437ToQString(pages_.title));
  // Done before the view is made, since the view shows pages on this printer's paper.
  ConfigureReportPage(printer_.get());
  view_ = new QPrintPreviewWidget(printer_.get(), this);
  view_->setToolTip(QString());
  view_->setAccessibleName(QStringLiteral("Pages"));
  // The view asks for its pages this way whenever it rebuilds them, and hands over the printer to
  // draw on.
  connect(view_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { PaintPreviewPages(pages_, printer); });
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewDialog::updatePageLabel);
  // Scrolling through the pages moves the current page; the label follows it.
  if (auto* area = view_->findChild<QAbstractScrollArea*>()) {
    area->setAccessibleName(QStringLiteral("Pages"));
    // The paper stays white; round it, the desktop's own shade of the window's colours, dark
    // on a dark desktop, instead of Qt's fixed gray.
    if (auto* pages = qobject_cast<QGraphicsView*>(area)) {
      pages->setBackgroundBrush(palette().brush(QPalette::Dark));
    }
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PrintPreviewDialog::updatePageLabel);
  }

  // A button of the tool row: its text, a tooltip naming its keys, and the keys themselves.
  auto tool = [this](const QString& text, const QString& tip,
                     std::initializer_list<QKeySequence> keys) {
    auto* button = new QToolButton(this);
    button->setText(text);
    // The sign on the button is no word to a screen reader.
    button->setAccessibleName(tip);
    button->setAutoRaise(false);
    // Tab reaches the button but a click does not focus it, so the pages keep the keyboard after a
    // mouse click.
    button->setFocusPolicy(Qt::TabFocus);
    QStringList names;
    for (const QKeySequence& key : keys) {
      names << key.toString(QKeySequence::NativeText);
      // The key clicks the button instead of calling the action, so a disabled button disables its
      // key too: Page Up does nothing on page 1.
      auto* shortcut = new QShortcut(key, this);
      connect(shortcut, &QShortcut::activated, button, &QToolButton::click);
    }
    button->setToolTip(names.isEmpty() ? tip : tip + QStringLiteral(" (%1)").arg(names.join(", ")));
    return button;
  };
  previous_ =
      tool(QStringLiteral("<"), QStringLiteral("Previous page"), {QKeySequence(Qt::Key_PageUp)});
  next_ = tool(QStringLiteral(">"), QStringLiteral("Next page"), {QKeySequence(Qt::Key_PageDown)});
  QToolButton* first =
      tool(QStringLiteral("|<"), QStringLiteral("First page"), {QKeySequence(Qt::Key_Home)});
  QToolButton* last =
      tool(QStringLiteral(">|"), QStringLiteral("Last page"), {QKeySequence(Qt::Key_End)});
  // The second key lets Ctrl and the equals key zoom in, for keyboards where plus needs Shift.
  QToolButton* zoom_in =
      tool(QStringLiteral("+"), QStringLiteral("Zoom in"),
           {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
  QToolButton* zoom_out =
      tool(QStringLiteral("-"), QStringLiteral("Zoom out"), {QKeySequence(QKeySequence::ZoomOut)});
  QToolButton* fit_width = tool(QStringLiteral("Width"), QStringLiteral("Fit the page's width"),
                                {QKeySequence(Qt::CTRL | Qt::Key_1)});
  QToolButton* fit_page = tool(QStringLiteral("Page"), QStringLiteral("Show the whole page"),
                               {QKeySequence(Qt::CTRL | Qt::Key_0)});
  page_label_ = new QLabel(this);
  page_label_->setTextFormat(Qt::PlainText);
  // Room for three-digit page numbers, so the buttons beside the label do not shift as the numbers
  // grow.
  page_label_->setMinimumWidth(page_label_->fontMetrics().horizontalAdvance("Page 888 of 888"));
  auto* print_button = new QPushButton(QStringLiteral("&Print..."), this);
  print_button->setToolTip(QStringLiteral("Print these pages on a printer (Ctrl+P)"));
  new QShortcut(QKeySequence::Print, print_button, [print_button] { print_button->click(); });
  auto* pdf_button = new QPushButton(QStringLiteral("&Save as PDF..."), this);
  pdf_button->setToolTip(QStringLiteral("Save these pages as a PDF file (Ctrl+S)"));
  new QShortcut(QKeySequence::Save, pdf_button, [pdf_button] { pdf_button->click(); });
  auto* close_button = new QPushButton(QStringLiteral("Close"), this);
  close_button->setToolTip(QStringLiteral("Close the preview (Esc)"));
  // Enter closes the window unless another push button has the focus, so it does not start a print
  // by accident.
  close_button->setDefault(true);
  status_label_ = new QLabel(this);
  status_label_->setTextFormat(Qt::PlainText);

  // Going one below the first page or one past the last is harmless here, because showPage clamps
  // the number.
  connect(previous_, &QToolButton::clicked, this, [this] { showPage(view_->currentPage() - 1); });
  connect(next_, &QToolButton::clicked, this, [this] { showPage(view_->currentPage() + 1); });
  connect(first, &QToolButton::clicked, this, [this] { showPage(1); });
  connect(last, &QToolButton::clicked, this, [this] { showPage(pageCount()); });
  connect(zoom_in, &QToolButton::clicked, view_, [this] { view_->zoomIn(); });
  connect(zoom_out, &QToolButton::clicked, view_, [this] { view_->zoomOut(); });
  connect(fit_width, &QToolButton::clicked, view_, &QPrintPreviewWidget::fitToWidth);
  connect(fit_page, &QToolButton::clicked, view_, &QPrintPreviewWidget::fitInView);
  connect(print_button, &QPushButton::clicked, this, &PrintPreviewDialog::print);
  connect(pdf_button, &QPushButton::clicked, this, &PrintPreviewDialog::saveAs);
  connect(close_button, &QPushButton::clicked, this, &QDialog::accept);

  auto* bar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{first, previous_, page_label_, next_, last}) {
    bar->addWidget(w);
  }
  bar->addSpacing(12);
  for (QWidget* w : std::initializer_list<QWidget*>{zoom_out, zoom_in, fit_width, fit_page}) {
    bar->addWidget(w);
  }
  bar->addStretch();
  bar->addWidget(print_button);
  bar->addWidget(pdf_button);
  bar->addWidget(close_button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(view_, 1);
  layout->addWidget(status_label_);
  // Tab reads the tool row left to right, then the pages.
  QWidget* previous_stop = first;
  for (QWidget* w :
       std::initializer_list<QWidget*>{previous_, next_, last, zoom_out, zoom_in, fit_width,
                                       fit_page, print_button, pdf_button, close_button, view_}) {
    // Each widget is chained after the one before it, so the list must follow the order in which
    // the row was laid out above.
    setTabOrder(previous_stop, w);
    previous_stop = w;
  }

  // A page as tall as the screen allows, over the window it previews.
  FitOnScreen(this, QSize(780, 960), parent);
  view_->setFocus();
  // This makes the view request its pages, so the paintRequested connection has to be in place by
  // now. The label is set last, once there is a current page to read.
  view_->updatePreview();
  view_->fitToWidth();
  updatePageLabel();
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::pageCount() const { return static_cast<int>(pages_.pages.size()); }

// Held at 1 or more, so the label cannot read page 0.
int PrintPreviewDialog::currentPage() const { return std::max(1, view_->currentPage()); }

QString PrintPreviewDialog::statusText() const { return status_label_->text(); }

// With 7 pages, 0 becomes 1 and 8 becomes 7. The inner max keeps the upper bound at 1 for an empty
// document, since std::clamp is undefined when its bounds are reversed.
void PrintPreviewDialog::showPage(int page) {
  view_->setCurrentPage(std::clamp(page, 1, std::max(1, pageCount())));
  updatePageLabel();
}

// Runs on scrolling, on preview changes and after showPage. Turning the buttons off at either end
// also silences their keys; a one-page document has both off.
void PrintPreviewDialog::updatePageLabel() {
  const int page = currentPage();
  page_label_->setText(QStringLiteral("Page %1 of %2").arg(page).arg(pageCount()));
  previous_->setEnabled(page > 1);
  next_->setEnabled(page < pageCount());
}

// The printer is set up before the dialog opens, so the dialog starts from the current choice.
// What the user picks there applies to this print alone and leaves current_printer_ as it was.
void PrintPreviewDialog::print() {
  QPrinter printer(QPrinter::HighResolution);
  ConfigureQPrinter(current_printer_, &printer);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Print"));
  if (RunModal(dialog) != QDialog::Accepted) return;
  if (!PaintPreviewPages(pages_, &printer)) {
    MsgBox("The printer could not be opened.", "Print", {MsgButtons::kOk, MsgIcon::kExclamation});
    return;
  }
  // Either the current printer or the dialog can have turned the output into a PDF file, so the
  // format decides the wording.
  status_label_->setText(printer.outputFormat() == QPrinter::PdfFormat
                             ? QStringLiteral("Saved as %1").arg(printer.outputFileName())
                             : QStringLiteral("Sent to %1").arg(printer.printerName()));
}

// On failure the status line keeps the text of the last successful print or save.
bool PrintPreviewDialog::savePdf(const QString& file_name) {
  if (!SavePreviewPdf(pages_, file_name)) {
    MsgBox("Cannot write " + file_name.toStdString(), "Save as PDF",
           {MsgButtons::kOk, MsgIcon::kExclamation});
    return false;
  }
  status_label_->setText(QStringLiteral("Saved as %1").arg(file_name));
  return true;
}

void PrintPreviewDialog::saveAs() {
  FileRequest request;
  request.parent = this;
  request.caption = QStringLiteral("Save as PDF");
  request.filter = QStringLiteral("PDF files (*.pdf)");
  // The report and the recipe's name, unless a PDF file was chosen in the printer setup.
  request.file = current_printer_.kind() == CurrentPrinter::Kind::kPdfFile &&
                         !current_printer_.pdf_file().empty()
                     ? QString::fromStdString(current_printer_.pdf_file())
                     : ProposedPdfFileName(pages_.title);
  request.save = true;
  // An empty name means that no file was chosen, so nothing is written.
  QString file = ChooseFile(request);
  if (file.isEmpty()) return;
  // "report" becomes "report.pdf", while "REPORT.PDF" stays as typed.
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  savePdf(file);
}

// The dialog lives on the stack and works on a copy of pages; the call returns once the window is
// closed.
void ShowPrintPreview(const PreviewPages& pages, QWidget* parent, const CurrentPrinter& printer) {
  PrintPreviewDialog dialog(pages, parent, printer);
  RunModal(dialog);
}

}  // namespace diduv
