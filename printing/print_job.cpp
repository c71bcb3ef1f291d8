// The line printer's page arithmetic over a PrinterDevice.
#include "printing/print_job.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/msgbox.h"
#include "base/process_wide.h"

namespace diduv {

namespace {

// The line height used when the font's measure leaves no room between lines.
constexpr int kFallbackLineHeight = 10;

}  // namespace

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
  printable_width_ = device_->PrintableWidth();
  character_width_ = device_->CharacterWidth();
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

std::string PrintJob::Expanded(std::string_view text) const {
  if (!tab_expansion_ || text.empty()) return std::string(text);
  std::string printed;
  printed.reserve(text.size());
  for (char c : text) {
    if (c == '\t') {
      printed += tab_text_;
    } else {
      printed += c;
    }
  }
  return printed;
}

int PrintJob::columns() const {
  if (!printing_ || printable_width_ <= 0 || character_width_ <= 0) return 0;
  // A page narrower than a character still holds one to a line.
  return std::max(1, static_cast<int>((printable_width_ - left_offset_) / character_width_));
}

int PrintJob::PrinterWriteLine(std::string_view text) {
  const std::string printed = Expanded(text);
  // The text output keeps the report's line whole.
  if (printing_ && transcript_) transcript_(printed);
  const std::vector<std::string> lines = BreakPrintedLine(printed, columns());
  for (const std::string& line : lines) {
    ++current_line_;
    if (device_) device_->DrawText(left_offset_, current_line_ * line_height_, line);
    if (current_line_ >= lines_per_page_ - bottom_margin_) EjectPage();
  }
  return static_cast<int>(lines.size());
}

int PrintJob::PrinterLinesFor(std::string_view text) const {
  return static_cast<int>(BreakPrintedLine(Expanded(text), columns()).size());
}

void PrintJob::PrinterNewPage() {
  if (printing_ && transcript_) transcript_("\f");
  EjectPage();
}

void PrintJob::EjectPage() {
  if (printing_ && page_status_ > 0) page_status_ = device_->NewPage();
  current_line_ = top_margin_;
}

bool PrintJob::PrinterEnd() {
  if (!printing_) return true;
  if (current_line_ > top_margin_) EjectPage();
  const bool ended = page_status_ > 0;
  const std::string failure = ended ? device_->EndDocument() : "";
  device_->Release();
  device_.reset();
  printing_ = false;
  // Told once the printer is let go of (its wait cursor gone).
  if (!failure.empty()) {
    MsgBox(failure, std::string(kPrinterEndFailedCaption),
           {MsgButtons::kOk, MsgIcon::kExclamation});
  }
  return ended && failure.empty();
}

std::vector<std::string> BreakPrintedLine(std::string_view text, int columns) {
  const size_t width = columns > 0 ? static_cast<size_t>(columns) : 0;
  const auto visible = [](std::string_view line) {
    const size_t last = line.find_last_not_of(' ');
    return last == std::string_view::npos ? 0 : last + 1;
  };
  if (width == 0 || visible(text) <= width) return {std::string(text)};
  const size_t own = std::min(text.find_first_not_of(' '), text.size());
  const size_t indent = std::min(own + kContinuationIndent, width / 2);
  std::vector<std::string> lines;
  std::string line(text);
  for (;;) {
    const size_t start = line.find_first_not_of(' ');
    if (visible(line) <= width) {
      lines.push_back(std::move(line));
      break;
    }
    // The last blank after the line's first word that leaves its part within the width (a blank
    // right at the width ends a part of exactly the width).
    size_t cut = width;
    size_t rest = width;
    const size_t blank = line.rfind(' ', width);
    if (blank != std::string::npos && blank > start) {
      cut = line.find_last_not_of(' ', blank) + 1;
      rest = line.find_first_not_of(' ', blank);
    }
    lines.push_back(line.substr(0, cut));
    line = std::string(indent, ' ') + line.substr(rest);
  }
  return lines;
}

int LineHeightFor(int character_height) {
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
int PrinterWriteLine(std::string_view text) { return ProgramPrintJob().PrinterWriteLine(text); }
int PrinterLinesFor(std::string_view text) { return ProgramPrintJob().PrinterLinesFor(text); }
void PrinterNewPage() { ProgramPrintJob().PrinterNewPage(); }
bool PrinterEnd() { return ProgramPrintJob().PrinterEnd(); }

}  // namespace diduv
