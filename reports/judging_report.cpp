// The judging report (see judging_report.h).
#include "reports/judging_report.h"

#include "printing/print_job.h"
#include "reports/log_report.h"
#include "reports/report_pages.h"
#include "storage/dates.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The 18 blanks belong to the title: 30 leading blanks, 19 characters and these 18 put "Page: "
// after column 67 of the first header line.
const std::string kJudgingTitle = "ZIVU Judging Report" + Spaces(18);
constexpr std::string_view kJudgingGap = "     ";
// Longer text from the dialog's fields is cut by substr, which returns a shorter or empty string
// whole, so no length check is needed.
constexpr size_t kJudgedByLength = 80;
constexpr size_t kDateLength = 10;

// Right-aligned in two places, so 4 prints as " 4" under 10.
std::string Rating(int n) { return StrInt(n, 2); }

}  // namespace

// Writes and Count calls go separately to pages: a line written without a Count does not bring the
// page break nearer. Before the comments the count stands at 26 (header 4, entry 3, ratings 19),
// or 27 with the age line.
bool PrintJudgingReport(const JudgingReportData& judging, const LogPrintRecords& records,
                        const std::string& printed_at, std::string_view device) {
  if (!PrinterBegin(kJobJudge, device, DocumentTitle("Judging", records.recipe_name))) {
    return false;
  }
  PrinterSetMargins(3, 3, 10);
  PrinterSetTabText(Spaces(8));
  ReportPages pages([&](int page) {
    return PrintLogReportHeader(kJudgingTitle, kJudgingGap, records.recipe_name, printed_at, page);
  });
  pages.Header();
  const std::string judged_on = judging.judged_on.substr(0, kDateLength);
  pages.Write("   Category        : " + records.category);
  pages.Write("   Judged by       : " + judging.judged_by.substr(0, kJudgedByLength));
  pages.Write("   Judged on       : " + judged_on);
  pages.Count(3);
  // Both dates must be valid before they are subtracted; an empty "On" field just leaves the age
  // line out.
  if (ValidDate(judged_on) && ValidDate(records.date_bottled)) {
    const int32_t days = DateDiff(judged_on, records.date_bottled);
    // Judged 04/11/1994 and bottled 03/28/1994 gives 14 days. A tasting on or before the bottling
    // day prints no age.
    if (days > 0) {
      pages.Write("   Age when tasted : " + TrimLeft(StrInt(days, 5)) + " days");
      pages.Count(1);
    }
  }
  const auto& r = judging.tasting.ratings;
  // Ratings are taken by position, so their order in TastingData must match these labels.
  const std::string lines[] = {
      "",
      "   Appearance (14%)",
      "     Clarity       : " + Rating(r[0]),
      "     Head Retention: " + Rating(r[1]),
      "",
      "   Aroma/Bouquet (16%)",
      "     Aroma/Bouquet : " + Rating(r[2]),
      "",
      "   Taste (50%)",
      "     Balance       : " + Rating(r[3]),
      "     Aftertaste    : " + Rating(r[4]),
      "     Bubbles       : " + Rating(r[5]),
      "     Body          : " + Rating(r[6]),
      "",
      "   Overall (20%)",
      "     Drinkability  : " + Rating(r[7]),
      "",
      "   Total           :" + judging.total_text,
      "",
  };
  for (const std::string& line : lines) pages.Write(line);
  // Must equal the number of entries in lines, blank ones included; change both together.
  pages.Count(19);
  if (judging.has_notes) {
    pages.Write("   Comments:");
    // Lines end at CR (the LF after it skipped); a last line without one is printed unless it is
    // empty. The page is broken before a line once the count is above 55.
    const std::string& notes = judging.notes;
    std::string line;
    // "Malty", CR LF, CR LF, "Clean finish" gives three lines, the middle one empty. An LF with no
    // CR before it stays in the line as a character.
    for (size_t i = 0; i < notes.size(); ++i) {
      if (notes[i] == '\r') {
        pages.KeepTogether(0);  // breaks once the count is above 55
        pages.Write(line);
        pages.Count(1);
        line.clear();
        if (i + 1 < notes.size() && notes[i + 1] == '\n') ++i;
      } else {
        line.push_back(notes[i]);
      }
    }
    if (!line.empty()) pages.Write(line);
  }
  PrinterEnd();
  return true;
}

}  // namespace diduv
