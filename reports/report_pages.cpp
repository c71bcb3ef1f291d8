// ReportPages (see report_pages.h).
#include "reports/report_pages.h"

#include "printing/print_job.h"

namespace diduv {

void ReportPages::Header() {
  ++page_;
  counter_ = header_(page_);
}

void ReportPages::Print(std::string_view text) {
  const int lines = PrinterLinesFor(text);
  // At counter 54 a line that takes two gives 56 and stays, while one that takes three gives 57
  // and moves to a new page. Lines that fit are left to TextLine and KeepTogether.
  if (lines > 1 && counter_ + lines > kReportLinesPerPage + 1) Break();
  counter_ += PrinterWriteLine(text) - 1;
}

void ReportPages::Write(std::string_view text) { Print(text); }

void ReportPages::TextLine(std::string_view text) {
  Print(text);
  ++counter_;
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
