// The printer devices of this platform: an installed printer or a PDF file, both through
// QPrinter, and the glue between them and CurrentPrinter (the default printer at start-up, the
// printer-setup dialog, the factory the program's print job opens its devices with).
//
// A QPrinter starts a new page at once when asked, while the line printer's new-page request
// only ejects the page it finished. The device therefore keeps the eject pending and starts the
// next page when something is drawn on it, so that a report ending on a full page does not gain
// an empty one; two ejects in a row still give the empty page they stand for.
#pragma once

#include <QFont>
#include <QPrinter>
#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "printing/current_printer.h"
#include "printing/printer_device.h"

class QPaintDevice;
class QPainter;
class QPrinterInfo;
class QWidget;

namespace diduv {

// The fixed-pitch font every report is printed in, at points (10 unless a page needs smaller).
QFont ReportFont(double points = 10.0);
// The size of the report font on a page whose printable area is printable_height units of device
// high: the largest from 10 points down (in half points, 7 at the least) at which the page holds
// 66 line positions, as fanfold paper at six lines to the inch did. The reports break their pages
// after 55 counted lines; with the margins and the lines they do not count that fills such a
// page, so the printing layer does not eject a page of its own in the middle of a report page
// (a page without the report's header, and page numbers one behind the sheets).
double ReportFontPoints(QPaintDevice* device, int printable_height);
// Draws one line of a report (code page 437 text) with the top-left corner of its character cell
// at (x, y) device units: what every device of this platform draws a line with.
void DrawReportLine(QPainter& painter, int x, int y, std::string_view text);

class QtPrinterDevice : public PrinterDevice {
 public:
  // A device on an installed printer, its page measured at the report page's resolution.
  static std::unique_ptr<QtPrinterDevice> ForPrinter(const QPrinterInfo& info);
  // A device that writes its document as a PDF file named file_name, on the report page
  // (ConfigureReportPage) that the preview shows.
  static std::unique_ptr<QtPrinterDevice> ForPdfFile(const QString& file_name);

  ~QtPrinterDevice() override;

  int BeginDocument(std::string_view job_name, std::string_view title) override;
  int CharacterHeight() override;
  int PrintableHeight() override;
  void DrawText(int x, int y, std::string_view text) override;
  int NewPage() override;
  void EndDocument() override;
  void Release() override;

 private:
  explicit QtPrinterDevice(std::unique_ptr<QPrinter> printer);

  std::unique_ptr<QPrinter> printer_;
  std::unique_ptr<QPainter> painter_;
  QFont font_;
  bool eject_pending_ = false;  // the page was ejected; the next one starts at the next line
  bool failed_ = false;         // the printer refused a new page
  bool busy_cursor_ = false;
};

// The current printer at start-up: the system's default printer, or the preview on screen when
// none is installed.
CurrentPrinter DefaultCurrentPrinter();

// The file a PDF choice proposes when none was given: DiduV.pdf in the user's documents folder
// (the home folder when there is none).
std::string DefaultPdfFileName();

// The PDF file a document titled title (code page 437, DocumentTitle) is proposed under: the
// title made safe as a file name, ".pdf", in the same folder ("Recipe - Irish Red Ale.pdf");
// DefaultPdfFileName for an empty title.
QString ProposedPdfFileName(const std::string& title);

// name as one file name of every file system the program meets: "/", "\", ":", "*", "?", '"',
// "<", ">", "|" and control characters become "-", runs of blanks one blank, dots and blanks at
// either end go (no hidden file, no ".."), and the name is cut to 120 characters; "DiduV" when
// nothing is left.
QString SafeFileName(const QString& name);

// One entry of the printers a user can choose from.
struct PrinterChoice {
  CurrentPrinter::Kind kind = CurrentPrinter::Kind::kPrinter;
  std::string device_name;  // the printer's name, kPreviewDeviceName or kPdfDeviceName
  std::string label;        // what the list shows: the name, "(default)" after the default
};

// The printers to choose from: the preview on screen, the default printer, the other installed
// printers, then the PDF file.
std::vector<PrinterChoice> PrinterChoices();

// Sets up printer for the current printer: the installed printer it names, or PDF output to its
// file. With nothing chosen, the default printer, or PDF output to DefaultPdfFileName() when no
// printer is installed.
void ConfigureQPrinter(const CurrentPrinter& current, QPrinter* printer);

// Printer setup: shows the "Printer Setup" dialog over parent with the printer choices, the one
// of *current selected, and a PDF file's name with a Browse button; on OK makes the selected
// choice the current printer. A PDF file without a name is refused with a message. Returns true
// when the user confirmed.
bool RunPrinterSetup(QWidget* parent, CurrentPrinter* current);

// The device factory of the program's print job: the name of a PDF choice of *current (which
// must outlive the factory) opens its PDF file, the preview's name the preview on screen (shown
// over the active window once the print command has returned to the event loop, its Print button
// starting from *current), any other name the installed printer of
// that name; an unknown name gives no device.
PrinterDeviceFactory QtPrinterDeviceFactory(const CurrentPrinter* current);

}  // namespace diduv
