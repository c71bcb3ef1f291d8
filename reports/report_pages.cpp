// ReportPages (see report_pages.h).
#include "reports/report_pages.h"

#include "printing/print_job.h"

namespace diduv {

void ReportPages::Header() {
  ++page_;
  // The writer's result replaces the counter, so the count of the page before is dropped.
  counter_ = header_(page_);
}

void ReportPages::Write(std::string_view text) { PrinterWriteLine(text); }

void ReportPages::TextLine(std::string_view text) {
  PrinterWriteLine(text);
  ++counter_;
  // Tested after printing: the line that makes 56 still stands on the old page.
  if (counter_ > kReportLinesPerPage) Break();
}

void ReportPages::KeepTogether(int lines) {
  if (counter_ + lines > kReportLinesPerPage) Break();
}

void ReportPages::Break() {
  PrinterNewPage();
  Header();
}

}  // namespace diduv
