// The recipe report (see recipe_report.h).
#include "reports/recipe_report.h"

#include <utility>

#include "brewing/gravity.h"
#include "printing/print_job.h"
#include "storage/dates.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The lines of the statistics, of the log entries' figures and of the banners.
constexpr int kStatisticsLines = 7;
// The two dates, the two gravities and the empty line. The alcohol and bitterness lines are not in
// this number, because each adds one to the counter where it is printed.
constexpr int kEntryLines = 5;
constexpr int kEntryCloseLines = 2;
// Before the banner and before each entry at least this many lines must fit on the page.
constexpr int kEntryRoom = 8;
// One more than the three lines the header writes. From 4, the 52nd line of text brings the
// counter to 56 and breaks the page, so a full page holds 3 + 52 = 55 lines.
constexpr int kHeaderLines = 4;
constexpr int kNameWidth = 50;

std::string Alcohol(double sg, double fg) { return StrReal(AlcoholPercent(sg, fg), 3, 1) + "%"; }

// Write leaves a line that fits uncounted, so the lines are added by Count: seven fixed ones at
// the end, the empty line included, and one more when the alcohol line is there. A line added here
// needs its count too, or later page breaks come too late.
void PrintStatistics(ReportPages& pages, const RecipeReport& r) {
  pages.Write("   Category         :  " + r.category);
  pages.Write("   Method           :  " + r.method);
  pages.Write("   Starting Gravity :  " + StrReal(r.sg, 5, 3));
  pages.Write("   Ending Gravity   :  " + StrReal(r.fg, 5, 3));
  if (r.sg != 0 && r.fg != 0) {
    pages.Write("   Alcohol content  :  " + Alcohol(r.sg, r.fg));
    pages.Count(1);
  }
  pages.Write("   Recipe Makes     : " + StrReal(r.volume, 4, 1) + " " + r.unit);
  pages.Write("   Age Beer         : " + StrInt(r.age_weeks, 2) + " weeks.");
  pages.Write("");
  pages.Count(kStatisticsLines);
}

}  // namespace

RecipeReport RecipeReportOf(const RecipeData& recipe) {
  RecipeReport report;
  report.name = recipe.name;
  report.category = recipe.category;
  report.method = recipe.method;
  report.sg = recipe.sg;
  report.fg = recipe.fg;
  report.volume = recipe.volume;
  report.unit = recipe.unit;
  report.age_weeks = recipe.age_weeks;
  report.lines = recipe.lines;
  return report;
}

std::string RecipeReportTitleLine(int page) {
  return Spaces(27) + "ZIVU Recipe Report" + Spaces(24) + "Page: " + StrInt(page, 3);
}

// Padding the name to 50 places before centring it in 60 puts five blanks before it whatever its
// length, so short names start in the same column.
std::string RecipeReportNameLine(std::string_view name) {
  return TodayText() + " " + TimeText() + Spaces(3) + CenterText(PadRight(name, kNameWidth), 60);
}

// The line is built once and kept in the writer, so the date and time on later pages are those of
// the start of the report.
ReportPages::HeaderWriter RecipeReportHeader(std::string name_line) {
  return [name_line = std::move(name_line)](int page) {
    PrinterWriteLine(RecipeReportTitleLine(page));
    PrinterWriteLine(name_line);
    PrinterWriteLine("");
    return kHeaderLines;
  };
}

bool BeginRecipeReport(std::string_view device, std::string_view name, int tab_blanks,
                       const std::function<void()>& started) {
  if (!PrinterBegin(kJobRecipe, device, DocumentTitle("Recipe", name))) return false;
  PrinterSetMargins(3, 3, 10);
  // An empty function is allowed and skipped; calling it would throw std::bad_function_call.
  if (started) started();
  PrinterSetTabText(Spaces(tab_blanks));
  return true;
}

void PrintLogEntries(ReportPages& pages, const std::vector<RecipeLogEntry>& entries,
                     IbuMethod ibu_method) {
  if (entries.empty()) return;
  pages.KeepTogether(kEntryRoom);
  pages.Write(Replicate('=', 33) + " Log Entries " + Replicate('=', 33));
  for (const RecipeLogEntry& e : entries) {
    // The banner is not counted, so while it fits on one line the first entry sees the same
    // counter as the check above and cannot be parted from its banner.
    pages.KeepTogether(kEntryRoom);
    pages.Write("   Date Started     : " + e.started);
    pages.Write("   Date Bottled     : " + e.bottled);
    pages.Write("   Starting Gravity : " + StrReal(e.sg, 5, 3));
    pages.Write("   Ending Gravity   : " + StrReal(e.fg, 5, 3));
    if (e.sg != 0 && e.fg != 0) {
      pages.Write("   Alcohol content  : " + Alcohol(e.sg, e.fg));
      pages.Count(1);
    }
    if (e.ibu > 0) {
      pages.Write("   " + FigureLineLabel(IbuLabel("Hop IBUs", ibu_method), 17, ": ") +
                  StrReal(e.ibu, 4, 2));
      pages.Count(1);
    }
    pages.Write("");
    pages.Count(kEntryLines);
    for (const std::string& line : e.notes) pages.TextLine(line);
    pages.Write(Replicate('=', 79));
    pages.Write("");
    pages.Count(kEntryCloseLines);
  }
}

bool PrintRecipeReport(std::string_view device, const RecipeReport& report,
                       const PrintOptions& options, const std::function<void()>& started) {
  // Tested before the printer is opened, so that no document holding only a header is started.
  if (!options.any()) return false;
  if (!BeginRecipeReport(device, report.name, kRecipeTabBlanks, started)) return false;
  ReportPages pages(RecipeReportHeader(RecipeReportNameLine(report.name)));
  pages.Header();
  if (options.statistics) PrintStatistics(pages, report);
  if (options.text) {
    for (const std::string& line : report.lines) pages.TextLine(line);
  }
  if (options.log_entries) PrintLogEntries(pages, report.log_entries, report.ibu_method);
  PrinterEnd();
  return true;
}

}  // namespace diduv
