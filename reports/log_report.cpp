// The log report (see log_report.h).
#include "reports/log_report.h"

#include "brewing/gravity.h"
#include "brewing/units.h"
#include "printing/print_job.h"
#include "reports/report_pages.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Title and blanks fill 39 columns, two more than the judging report's, so "Page: " starts two
// columns further right here.
const std::string kLogTitle = "ZIVU Log Report" + Spaces(24);
constexpr std::string_view kLogGap = "   ";
constexpr int kHeaderNameWidth = 60;
constexpr int kHeaderLines = 4;

}  // namespace

// Three lines are written but the count returned is 4. The page breaks of both reports start from
// that value, so changing it moves every break.
int PrintLogReportHeader(std::string_view title, std::string_view gap,
                         const std::string& recipe_name, const std::string& printed_at, int page) {
  PrinterWriteLine(Spaces(30) + std::string(title) + "Page: " + StrInt(page, 3));
  // The name is centred with its trailing blanks, so names padded to the same width start in the
  // same column whatever their length.
  PrinterWriteLine(printed_at + std::string(gap) + CenterText(recipe_name, kHeaderNameWidth));
  PrinterWriteLine("");
  return kHeaderLines;
}

bool PrintLogReport(const LogPrintRecords& records, const std::string& printed_at,
                    std::string_view device, IbuMethod ibu_method) {
  if (!PrinterBegin(kJobLog, device, DocumentTitle("Log", records.recipe_name))) return false;
  PrinterSetMargins(3, 3, 10);
  PrinterSetTabText(Spaces(8));
  // The callback runs for the first header and again at each page break, and it holds references
  // to the parameters, which outlive pages.
  ReportPages pages([&](int page) {
    return PrintLogReportHeader(kLogTitle, kLogGap, records.recipe_name, printed_at, page);
  });
  pages.Header();
  if (records.log_found) {
    pages.Write("   Date Started     : " + records.date_started);
    pages.Write("   Date Bottled     : " + records.date_bottled);
    pages.Write("   Starting Gravity : " + StrReal(records.starting_gravity, 4, 3));
    pages.Write("   Ending Gravity   : " + StrReal(records.finishing_gravity, 4, 3));
    // A gravity of 0 means none was recorded for this purpose, and no percentage is worked out
    // from it.
    if (records.starting_gravity != 0 && records.finishing_gravity != 0) {
      // The percentage as a whole number: 4.9 prints as 5.
      pages.Write(
          "   Alcohol content  : " +
          StrReal(AlcoholPercent(records.starting_gravity, records.finishing_gravity), 1, 0) + "%");
      pages.Count(1);
    }
    if (records.hop_ibus > 0) {
      // The label is padded to 17 characters before the colon. "Hop IBUs (Tinseth)" has 18 and so
      // pushes its colon one column right.
      pages.Write("   " + FigureLineLabel(IbuLabel("Hop IBUs", ibu_method), 17, ": ") +
                  StrReal(records.hop_ibus, 5, 1));
      pages.Count(1);
    }
    pages.Write("");
    // This stands for the five lines above that are printed in any case. With the header's 4 the
    // notes start at 11, or at 13 when the alcohol and bitterness lines are printed.
    pages.Count(7);
    // TextLine counts each line itself and breaks the page after the one that takes the count
    // above 55.
    for (const std::string& line : records.notes) pages.TextLine(line);
  }
  PrinterEnd();
  return true;
}

}  // namespace diduv
