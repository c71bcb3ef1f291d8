// The line printer's page arithmetic over a PrinterDevice.
#include "printing/print_job.h"

#include <memory>
#include <utility>

#include "base/msgbox.h"
#include "base/process_wide.h"

namespace diduv {

namespace {

// The line height used when the font's measure leaves no room between lines.
constexpr int kFallbackLineHeight = 10;

}  // namespace

// Turns a report's lines into positions on pages. PrinterBegin gets a device from the factory and
// measures it, PrinterWriteLine advances the line and draws, and new pages are requested only in
// EjectPage. The free functions at the end share one job, so settings made by one report reach the
// next.
PrintJob::PrintJob(PrinterDeviceFactory factory) : factory_(std::move(factory)) {}

PrintJob::~PrintJob() {
  if (device_) device_->Release();
}

void PrintJob::SetDeviceFactory(PrinterDeviceFactory factory) { factory_ = std::move(factory); }

std::string DocumentTitle(std::string_view report, std::string_view name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string(report);
  const size_t last = name.find_last_not_of(' ');
  return std::string(report) + " - " + std::string(name.substr(first, last - first + 1));
}

bool PrintJob::PrinterBegin(std::string_view job_name, std::string_view device_name,
                            std::string_view title) {
  // One document at a time: a job left open is finished before the next one starts, so its
  // pages are not lost.
  if (printing_) PrinterEnd();

  device_ = factory_ ? factory_(device_name) : nullptr;
  printing_ = false;
  if (device_) {
    page_status_ = device_->BeginDocument(job_name, title);
    printing_ = page_status_ > 0;
    if (!printing_) device_.reset();
  }
  if (!printing_) {
    MsgBox(std::string(kPrinterInitFailedText), std::string(kPrinterInitFailedCaption),
           {MsgButtons::kOk, MsgIcon::kExclamation});
    return false;
  }

  line_height_ = LineHeightFor(device_->CharacterHeight());
  lines_per_page_ = device_->PrintableHeight() / line_height_;
  if (lines_per_page_ < minimum_lines_) lines_per_page_ = minimum_lines_;
  current_line_ = top_margin_;
  return true;
}

void PrintJob::PrinterSetMargins(uint8_t top, uint8_t bottom, uint8_t left) {
  top_margin_ = top;
  bottom_margin_ = bottom;
  left_offset_ = left;
  minimum_lines_ = top + bottom + 1;
  current_line_ = top_margin_;
}

void PrintJob::PrinterSetTabText(std::string_view text) {
  tab_expansion_ = true;
  tab_text_ = std::string(text);
}

void PrintJob::PrinterWriteLine(std::string_view text) {
  // Advanced before drawing, so position top_margin_ itself stays empty.
  ++current_line_;
  std::string printed;
  if (tab_expansion_ && !text.empty()) {
    printed.reserve(text.size());
    for (char c : text) {
      if (c == '\t') {
        printed += tab_text_;
      } else {
        printed += c;
      }
    }
  } else {
    printed = std::string(text);
  }
  if (printing_ && transcript_) transcript_(printed);
  if (device_) device_->DrawText(left_offset_, current_line_ * line_height_, printed);
  // With 43 lines per page and a bottom margin of 3, the line at position 40 is the last.
  if (current_line_ >= lines_per_page_ - bottom_margin_) EjectPage();
}

void PrintJob::PrinterNewPage() {
  if (printing_ && transcript_) transcript_("\f");
  EjectPage();
}

void PrintJob::EjectPage() {
  if (printing_ && page_status_ > 0) page_status_ = device_->NewPage();
  current_line_ = top_margin_;
}

void PrintJob::PrinterEnd() {
  if (!printing_) return;
  // A line just written at the bottom margin has already ejected its page, so a full page is not
  // followed by a blank one.
  if (current_line_ > top_margin_) EjectPage();
  if (page_status_ > 0) device_->EndDocument();
  device_->Release();
  device_.reset();
  printing_ = false;
}

int LineHeightFor(int character_height) {
  // Integer division: 5 gives 5 + 2 - 7 = 0 and falls back to 10, while 6 gives 6 + 3 - 7 = 2.
  const int height = character_height + character_height / 2 - 7;
  return height > 0 ? height : kFallbackLineHeight;
}

PrintJob& ProgramPrintJob() {
  // Never destroyed, so a job still open when the program ends is never torn down under the
  // printer it prints on; the reset of the process-wide state releases its printer and forgets it.
  static auto* job =
      new ProcessWide<std::unique_ptr<PrintJob>>("the program's print job", ResetPhase::kClosing);
  if (**job == nullptr) **job = std::make_unique<PrintJob>();
  return ***job;
}

bool PrinterBegin(std::string_view job_name, std::string_view device_name, std::string_view title) {
  return ProgramPrintJob().PrinterBegin(job_name, device_name, title);
}
void PrinterSetMargins(uint8_t top, uint8_t bottom, uint8_t left) {
  ProgramPrintJob().PrinterSetMargins(top, bottom, left);
}
void PrinterSetTabText(std::string_view text) { ProgramPrintJob().PrinterSetTabText(text); }
void PrinterWriteLine(std::string_view text) { ProgramPrintJob().PrinterWriteLine(text); }
void PrinterNewPage() { ProgramPrintJob().PrinterNewPage(); }
void PrinterEnd() { ProgramPrintJob().PrinterEnd(); }

}  // namespace diduv
