// The preview on screen (see print_preview.h).
#include "shell/print_preview.h"

#include <QFontMetrics>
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
#include <QToolButton>
#include <QVBoxLayout>

#include "controls/program_text.h"
#include "shell/printer_device_qt.h"
#include "shell/seams.h"
#include "storage/msgbox.h"

namespace diduv {

namespace {

// A report page is laid out as on a 300-dots-per-inch printer, so the left offset and the line
// spacing, which are counted in device units, keep the proportions reports were made for.
constexpr int kReportResolution = 300;
// A printer cannot print to the very edge of the paper; a page keeps the quarter inch a laser
// printer leaves unprinted, which is where the line positions count from.
constexpr double kUnprintableMm = 6.35;

}  // namespace

void ConfigureReportPage(QPrinter* printer) {
  printer->setOutputFormat(QPrinter::PdfFormat);
  printer->setResolution(kReportResolution);
  const QPrinterInfo installed = QPrinterInfo::defaultPrinter();
  if (!installed.isNull()) {
    const QPrinter paper(installed);
    printer->setPageLayout(paper.pageLayout());
    return;
  }
  const bool inches = QLocale::system().measurementSystem() != QLocale::MetricSystem;
  printer->setPageSize(QPageSize(inches ? QPageSize::Letter : QPageSize::A4));
  printer->setPageMargins(QMarginsF(kUnprintableMm, kUnprintableMm, kUnprintableMm, kUnprintableMm),
                          QPageLayout::Millimeter);
}

bool PaintPreviewPages(const PreviewPages& pages, QPrinter* printer) {
  QPainter painter;
  if (!painter.begin(printer)) return false;
  painter.setFont(ReportFont());
  const double scale = pages.resolution > 0
                           ? static_cast<double>(printer->resolution()) / pages.resolution
                           : 1.0;
  bool first = true;
  for (const std::vector<PreviewPages::Line>& page : pages.pages) {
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
  printer.setDocName(Cp437ToQString(pages.job_name));
  return PaintPreviewPages(pages, &printer);
}

PreviewPrinterDevice::PreviewPrinterDevice(Presenter present) : present_(std::move(present)) {}

PreviewPrinterDevice::~PreviewPrinterDevice() = default;

int PreviewPrinterDevice::BeginDocument(std::string_view job_name) {
  page_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
  ConfigureReportPage(page_.get());
  pages_ = PreviewPages();
  pages_.job_name = std::string(job_name);
  pages_.resolution = page_->resolution();
  pages_.pages.emplace_back();
  eject_pending_ = false;
  return 1;
}

int PreviewPrinterDevice::CharacterHeight() {
  return page_ ? QFontMetrics(ReportFont(), page_.get()).height() : 0;
}

int PreviewPrinterDevice::PrintableHeight() { return page_ ? page_->height() : 0; }

void PreviewPrinterDevice::DrawText(int x, int y, std::string_view text) {
  if (eject_pending_) {
    eject_pending_ = false;
    pages_.pages.emplace_back();
  }
  pages_.pages.back().push_back({x, y, std::string(text)});
}

int PreviewPrinterDevice::NewPage() {
  // As on paper: the eject takes effect when the next page gets a line, so a report ending on a
  // full page gains no empty one, while two ejects in a row leave the empty page they stand for.
  if (eject_pending_) pages_.pages.emplace_back();
  eject_pending_ = true;
  return 1;
}

void PreviewPrinterDevice::EndDocument() {
  eject_pending_ = false;
  if (present_) present_(pages_);
}

PrintPreviewDialog::PrintPreviewDialog(PreviewPages pages, QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), printer_(std::make_unique<QPrinter>()) {
  setWindowTitle(QStringLiteral("Print Preview"));
  ConfigureReportPage(printer_.get());
  view_ = new QPrintPreviewWidget(printer_.get(), this);
  connect(view_, &QPrintPreviewWidget::paintRequested, this,
          [this](QPrinter* printer) { PaintPreviewPages(pages_, printer); });
  connect(view_, &QPrintPreviewWidget::previewChanged, this, &PrintPreviewDialog::updatePageLabel);

  auto tool = [this](const QString& text, const QString& tip, const QKeySequence& key) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(tip + (key.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(key.toString(QKeySequence::NativeText))));
    if (!key.isEmpty()) button->setShortcut(key);
    return button;
  };
  QToolButton* previous = tool(QStringLiteral("<"), QStringLiteral("Previous page"),
                               QKeySequence(Qt::Key_PageUp));
  QToolButton* next = tool(QStringLiteral(">"), QStringLiteral("Next page"),
                           QKeySequence(Qt::Key_PageDown));
  QToolButton* zoom_in = tool(QStringLiteral("+"), QStringLiteral("Zoom in"), QKeySequence::ZoomIn);
  QToolButton* zoom_out =
      tool(QStringLiteral("-"), QStringLiteral("Zoom out"), QKeySequence::ZoomOut);
  QToolButton* fit = tool(QStringLiteral("Fit"), QStringLiteral("Whole page"), QKeySequence());
  page_label_ = new QLabel(this);
  page_label_->setTextFormat(Qt::PlainText);
  auto* print_button = new QPushButton(QStringLiteral("&Print..."), this);
  print_button->setToolTip(QStringLiteral("Print these pages on a printer"));
  auto* pdf_button = new QPushButton(QStringLiteral("Save as &PDF..."), this);
  pdf_button->setToolTip(QStringLiteral("Save these pages as a PDF file"));
  auto* close_button = new QPushButton(QStringLiteral("Close"), this);
  close_button->setDefault(true);

  connect(previous, &QToolButton::clicked, this,
          [this] { view_->setCurrentPage(view_->currentPage() - 1); updatePageLabel(); });
  connect(next, &QToolButton::clicked, this,
          [this] { view_->setCurrentPage(view_->currentPage() + 1); updatePageLabel(); });
  connect(zoom_in, &QToolButton::clicked, view_, [this] { view_->zoomIn(); });
  connect(zoom_out, &QToolButton::clicked, view_, [this] { view_->zoomOut(); });
  connect(fit, &QToolButton::clicked, view_, &QPrintPreviewWidget::fitInView);
  connect(print_button, &QPushButton::clicked, this, &PrintPreviewDialog::print);
  connect(pdf_button, &QPushButton::clicked, this, &PrintPreviewDialog::saveAs);
  connect(close_button, &QPushButton::clicked, this, &QDialog::accept);

  auto* bar = new QHBoxLayout;
  for (QWidget* w : std::initializer_list<QWidget*>{previous, next, page_label_, zoom_out, zoom_in,
                                                     fit}) {
    bar->addWidget(w);
  }
  bar->addStretch();
  bar->addWidget(print_button);
  bar->addWidget(pdf_button);
  bar->addWidget(close_button);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(view_, 1);
  resize(760, 900);
  view_->updatePreview();
  updatePageLabel();
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

int PrintPreviewDialog::pageCount() const { return static_cast<int>(pages_.pages.size()); }

void PrintPreviewDialog::updatePageLabel() {
  page_label_->setText(QStringLiteral("Page %1 of %2")
                           .arg(std::max(1, view_->currentPage()))
                           .arg(pageCount()));
}

void PrintPreviewDialog::print() {
  QPrinter printer(QPrinter::HighResolution);
  ConfigureQPrinter(CurrentPrinter(), &printer);
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("Print"));
  if (RunModal(dialog) != QDialog::Accepted) return;
  if (!PaintPreviewPages(pages_, &printer)) {
    MsgBox("The printer could not be opened.", "Print", kMbOk | kMbIconExclamation);
  }
}

bool PrintPreviewDialog::savePdf(const QString& file_name) {
  if (SavePreviewPdf(pages_, file_name)) return true;
  MsgBox("Cannot write " + file_name.toStdString(), "Save as PDF", kMbOk | kMbIconExclamation);
  return false;
}

void PrintPreviewDialog::saveAs() {
  FileRequest request;
  request.parent = this;
  request.caption = QStringLiteral("Save as PDF");
  request.filter = QStringLiteral("PDF files (*.pdf)");
  request.file = QString::fromStdString(DefaultPdfFileName());
  request.save = true;
  QString file = ChooseFile(request);
  if (file.isEmpty()) return;
  if (!file.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) file += QStringLiteral(".pdf");
  savePdf(file);
}

void ShowPrintPreview(const PreviewPages& pages, QWidget* parent) {
  PrintPreviewDialog dialog(pages, parent);
  RunModal(dialog);
}

}  // namespace diduv
