// The line printer. Every report and the bottle labels are plain lines of text: a report opens
// the printer with PrinterBegin, sets its margins, optionally a text that replaces TABs, writes
// its lines top to bottom and closes with PrinterEnd. The job spaces the lines evenly, ejects a
// page when the bottom margin is reached and keeps every report's layout (headers, page numbers)
// to the report itself. There is one PrintJob for the whole program.
//
// State and invariants:
//  1. The job is idle (printing() false) except between a PrinterBegin that returned true and the
//     following PrinterEnd; only then is a device held.
//  2. Line positions count from 0 at the top of the printable area; line n is drawn at
//     y = n x line height and x = left offset. With margins (3, 3, 10) the first line of a page
//     is at position 4 and a page holds positions 4 to lines per page - 3.
//  3. The page status is the device's answer to the last start-of-document or new-page request;
//     once it is 0 or below no page is ejected and no end-of-document is sent, but lines are
//     still drawn, and the device is released at PrinterEnd all the same.
//  4. Margins persist from one job to the next until the next PrinterSetMargins; the lines per
//     page of a job are measured at PrinterBegin and raised to the minimum (top + bottom + 1) in
//     force at that moment. Tab expansion, once switched on, stays on for the rest of the run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "printing/printer_device.h"

namespace diduv {

// The job names the reports give their documents.
inline constexpr std::string_view kJobRecipe = "PRecipe";  // recipe and formulator reports
inline constexpr std::string_view kJobLog = "PLog";        // log report
inline constexpr std::string_view kJobJudge = "PJudge";    // judging report
inline constexpr std::string_view kJobLabels = "PLabels";  // bottle labels

// What a document is to a person: the report and the recipe's name ("Recipe - Irish Red Ale"),
// the report alone when the name is blank. The title a PDF file of it is proposed under.
std::string DocumentTitle(std::string_view report, std::string_view name);

// What the user is told when the printer cannot be opened.
inline constexpr std::string_view kPrinterInitFailedText = "Printer Initialization failed";
inline constexpr std::string_view kPrinterInitFailedCaption = "Error";

class PrintJob {
 public:
  // The job opens its devices through factory (none: every PrinterBegin fails).
  explicit PrintJob(PrinterDeviceFactory factory = nullptr);
  ~PrintJob();

  PrintJob(const PrintJob&) = delete;
  PrintJob& operator=(const PrintJob&) = delete;

  // Replaces the way devices are made (the program installs the Qt printers at start; tests a
  // recording device). Takes effect at the next PrinterBegin.
  void SetDeviceFactory(PrinterDeviceFactory factory);

  // Hands every line the report writes while printing to transcript, as printed (its TABs
  // replaced by the tab text, no margin), and "\f" for every new page the report asks for; the
  // pages the job ejects by itself at its bottom margin and at the end are not in it, since they
  // depend on the page. Null stops it.
  using Transcript = std::function<void(std::string_view line)>;
  void SetTranscript(Transcript transcript) { transcript_ = std::move(transcript); }

  // Opens the printer named device_name and starts a document named job_name, titled title
  // (DocumentTitle; none when empty). On success the
  // page is measured: line height = character height + character height / 2 - 7 (10 when that
  // is not positive); lines per page = printable height / line height, at least the minimum in
  // force; the current line is put at the top margin. When the printer is unknown, cannot be
  // opened or refuses the document, "Printer Initialization failed" (caption "Error",
  // exclamation icon) is shown through MsgBox and false returned.
  bool PrinterBegin(std::string_view job_name, std::string_view device_name,
                    std::string_view title = {});

  // Sets the margins: top and bottom in lines, left in device units. The minimum lines per page
  // becomes top + bottom + 1 and the current line the top margin.
  void PrinterSetMargins(uint8_t top, uint8_t bottom, uint8_t left);

  // Switches tab expansion on for good: from now on each TAB of a non-empty line is printed as
  // text.
  void PrinterSetTabText(std::string_view text);

  // Prints text at the next line position and ejects the page once the line reached the bottom
  // margin (current line >= lines per page - bottom margin). A line that tab expansion makes
  // longer than 255 characters is printed whole.
  void PrinterWriteLine(std::string_view text);

  // Ejects the page (while printing and the page status is above 0) and puts the current line
  // at the top margin.
  void PrinterNewPage();

  // Ejects the last page when it holds anything, ends the document (when the page status is still
  // above 0) and releases the printer. Does nothing while idle.
  void PrinterEnd();

  bool printing() const { return printing_; }
  int page_status() const { return page_status_; }
  int line_height() const { return line_height_; }
  int lines_per_page() const { return lines_per_page_; }
  int current_line() const { return current_line_; }
  int top_margin() const { return top_margin_; }
  int bottom_margin() const { return bottom_margin_; }
  int minimum_lines_per_page() const { return minimum_lines_; }
  int left_offset() const { return left_offset_; }
  bool tab_expansion() const { return tab_expansion_; }
  const std::string& tab_text() const { return tab_text_; }

 private:
  // Ejects the page (while printing and the page status is above 0) and puts the current line at
  // the top margin.
  void EjectPage();

  PrinterDeviceFactory factory_;
  Transcript transcript_;
  std::unique_ptr<PrinterDevice> device_;  // the open printer; set only while printing
  bool printing_ = false;
  int page_status_ = 0;
  int line_height_ = 10;
  int lines_per_page_ = 0;
  int current_line_ = 0;
  uint8_t top_margin_ = 3;
  uint8_t bottom_margin_ = 3;
  int minimum_lines_ = 7;
  uint8_t left_offset_ = 10;
  bool tab_expansion_ = false;
  std::string tab_text_;
};

// The distance between lines for a font whose character cell is character_height device units
// high: one and a half characters, less the few units the cell already leaves as its own
// spacing; 10 when that leaves no room.
int LineHeightFor(int character_height);

// The program's one print job.
PrintJob& ProgramPrintJob();

// The operations of the program's print job, in the order every report calls them:
// PrinterBegin(job name, device name of the current printer), stopping when it returns false;
// PrinterSetMargins; optionally PrinterSetTabText; PrinterWriteLine and PrinterNewPage; PrinterEnd.
bool PrinterBegin(std::string_view job_name, std::string_view device_name,
                  std::string_view title = {});
void PrinterSetMargins(uint8_t top, uint8_t bottom, uint8_t left);
void PrinterSetTabText(std::string_view text);
void PrinterWriteLine(std::string_view text);
void PrinterNewPage();
void PrinterEnd();

}  // namespace diduv
