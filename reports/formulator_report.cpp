// The recipe report of a formulated recipe (see formulator_report.h).
#include "reports/formulator_report.h"

#include <string>

#include "brewing/figure_methods.h"
#include "brewing/formulation_memo.h"
#include "brewing/gravity.h"
#include "brewing/units.h"
#include "database/log_entries.h"
#include "printing/print_job.h"
#include "reports/report_pages.h"
#include "storage/dates.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Prints a formulated recipe in up to three sections, chosen by the options: the statistics, the
// malts, hops and notes, and the log entries. PrintFormulatorReport opens the print job, writes
// the page header, runs the chosen sections on the same ReportPages and ends the job. Lines sent
// with Write are counted by hand through Count, so the two must be kept in step.
void PrintStatistics(const Formulation& f, ReportPages& pages) {
  pages.Write("   Category         :  " + TabField(f.style_line, 1));
  pages.Write("   Method           :  " + f.method);
  pages.Write("   Starting Gravity :  " + f.figures.orig_grav);
  const double og = ValReal(f.figures.orig_grav);
  // Without a starting gravity there is nothing to estimate from, so both lines and their count
  // are left out.
  if (og > 0) {
    const double fg = EstimatedFinalGravity(og);
    pages.Write("   Ending Gravity   :  " + StrReal(fg, 5, 3));
    pages.Write("   Alcohol content  :  " + StrReal(AlcoholPercent(og, fg), 3, 1) + "%");
    pages.Count(2);
  }
  pages.Write("   Recipe Makes     : " + StrReal(ValReal(f.volume), 4, 1) + " " + f.unit);
  pages.Write("   Total Grain      : " + f.figures.total_malt);
  pages.Write("   " + FigureLineLabel(PrintedColorLabel(f.methods), 17, ":") + f.figures.color);
  pages.Write("   Efficiency       : " + f.efficiency + "%");
  pages.Write("   " + FigureLineLabel(IbuLabel("Hop IBUs", f.methods.ibu), 17, ": ") +
              f.figures.hop_ibus);
  pages.Write("");
  // Eight figure lines and the blank one; the two optional lines were counted above.
  pages.Count(9);
}

void PrintLists(const Formulation& f, ReportPages& pages) {
  pages.Write("Malts/Sugars:");
  pages.Count(1);
  // No Count goes with TextLine, unlike the headings sent with Write.
  for (const std::string& line : f.malts.lines) pages.TextLine(line);
  pages.Write("");
  pages.Write("Hops:");
  pages.Count(2);
  for (const std::string& line : f.hops.lines) pages.TextLine(line);
  if (f.notes) {
    pages.Write("");
    pages.Write("Notes:");
    pages.Count(2);
    for (const std::string& line : NotesLines(*f.notes)) pages.TextLine(line);
  }
}

}  // namespace

bool PrintFormulatorReport(std::string_view device, const Formulation& f,
                           const PrintOptions& options, const std::function<void()>& started) {
  // Nothing chosen: returns before a print job is begun.
  if (!options.any()) return false;
  if (!BeginRecipeReport(device, f.name, kFormulatorTabBlanks, started)) return false;
  // The name as the field shows it; the date and time of the start stand on every page.
  ReportPages pages(
      RecipeReportHeader(TodayText() + " " + TimeText() + Spaces(5) + TrimRight(f.name)));
  pages.Header();
  if (options.statistics) PrintStatistics(f, pages);
  if (options.text) PrintLists(f, pages);
  // A recipe id of 0 has no log entries to look up, so the section is skipped even when chosen.
  if (options.log_entries && f.recipe_id != 0) {
    PrintLogEntries(pages, LogEntriesOfRecipe(f.recipe_id), f.methods.ibu);
  }
  PrinterEnd();
  return true;
}

}  // namespace diduv
