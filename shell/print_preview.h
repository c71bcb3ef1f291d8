// The preview on screen: a printer device that keeps the pages of a report instead of printing
// them, and the window that shows them, with zoom, page navigation, Print and "Save as PDF...".
// The pages are laid out on the same page as a PDF file of the current printer's paper (the
// installed printer's page size and margins, A4 or Letter by the locale without a printer), and
// the preview, the PDF and the printed pages are drawn by the same code from the same lines, so
// what the preview shows is what prints: same font, same lines per page, same page breaks.
#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printing/current_printer.h"
#include "printing/printer_device.h"

class QPrinter;
class QPrintPreviewWidget;
class QLabel;
class QToolButton;

namespace diduv {

// The pages of one document as the line printer laid them out, in the device units of the page
// it was laid out on (its resolution in dots per inch).
struct PreviewPages {
  struct Line {
    int x = 0;
    int y = 0;
    std::string text;  // code page 437
  };
  std::string job_name;
  std::string title;  // what the document is to a person (DocumentTitle), code page 437
  int resolution = 0;
  double font_points = 10.0;  // the size of the report font on that page
  std::vector<std::vector<Line>> pages;
};

// Every report page is laid out as on a 300-dots-per-inch printer, so the left offset and the line
// spacing, which are counted in device units, keep the proportions reports were made for, and a
// page holds the same lines on the preview, in a PDF file and on paper.
inline constexpr int kReportResolution = 300;

// Sets printer up as the page every report is laid out on: the installed default printer's page
// size and margins, else A4 (Letter where the locale measures in inches) with the quarter-inch
// margins of a laser printer.
void ConfigureReportPage(QPrinter* printer);

// Draws pages onto printer, one page each, scaled from the pages' resolution to the printer's.
// False when the printer could not be opened.
bool PaintPreviewPages(const PreviewPages& pages, QPrinter* printer);

// Writes pages as the PDF file file_name. False when it could not be written.
bool SavePreviewPdf(const PreviewPages& pages, const QString& file_name);

// The device of the preview: it measures with the report page, keeps every line it is given and
// hands the pages to present at the end of the document.
class PreviewPrinterDevice : public PrinterDevice {
 public:
  using Presenter = std::function<void(const PreviewPages& pages)>;
  explicit PreviewPrinterDevice(Presenter present);
  ~PreviewPrinterDevice() override;

  int BeginDocument(std::string_view job_name, std::string_view title) override;
  int CharacterHeight() override;
  int PrintableHeight() override;
  void DrawText(int x, int y, std::string_view text) override;
  int NewPage() override;
  void EndDocument() override;
  void Release() override {}

 private:
  Presenter present_;
  std::unique_ptr<QPrinter> page_;
  PreviewPages pages_;
  bool eject_pending_ = false;
};

// The preview window: the pages, zoom in and out, fit to the width or the whole page, first,
// previous, next and last page (Home, Page Up, Page Down, End), "Print..." (Ctrl+P: the system's
// print dialog set up for the current printer, then the pages on the chosen printer) and
// "Save as PDF..." (Ctrl+S: a file chooser proposing the document's title as the file's name, then
// the PDF). Esc closes it. Its caption names the document. A line under the pages
// tells where the last print or PDF went.
class PrintPreviewDialog : public QDialog {
 public:
  PrintPreviewDialog(PreviewPages pages, QWidget* parent, CurrentPrinter printer = {});
  ~PrintPreviewDialog() override;

  int pageCount() const;
  // The page in view, from 1.
  int currentPage() const;
  // Shows page (from 1; kept within the document).
  void showPage(int page);
  // Saves the pages as file_name and tells the user when that failed. True when written.
  bool savePdf(const QString& file_name);
  // The line under the pages ("Saved as ...").
  QString statusText() const;

 private:
  void print();
  void saveAs();
  void updatePageLabel();

  PreviewPages pages_;
  CurrentPrinter current_printer_;
  std::unique_ptr<QPrinter> printer_;
  QPrintPreviewWidget* view_ = nullptr;
  QLabel* page_label_ = nullptr;
  QLabel* status_label_ = nullptr;
  QToolButton* previous_ = nullptr;
  QToolButton* next_ = nullptr;
};

// Shows the preview of pages over parent (through the modal-dialog seam); its Print button
// starts from printer.
void ShowPrintPreview(const PreviewPages& pages, QWidget* parent,
                      const CurrentPrinter& printer = {});

}  // namespace diduv
