// The recipe report of a formulated recipe (see formulator_report.h).
#include "reports/formulator_report.h"

#include <string>
#include <vector>

#include "brewing/units.h"
#include "database/formulation_store.h"
#include "database/records.h"
#include "printing/print_job.h"
#include "reports/report_pages.h"
#include "storage/dates.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The lines a log entry takes at most before its notes: four figures, alcohol, bitterness, an
// empty line and the banner.
constexpr int kLogEntryBlock = 8;

std::vector<std::string> MemoLines(MemoBlock& field) {
  MemoStream stream;
  AssignMemo(stream, field);
  std::vector<std::string> lines;
  if (!stream.Reset()) return lines;
  std::string line;
  while (stream.ReadLine(&line)) lines.push_back(line);
  stream.Close();
  return lines;
}

void PrintStatistics(const Formulation& f, ReportPages& pages) {
  pages.Write("   Category         :  " + TabField(f.style_line, 1));
  pages.Write("   Method           :  " + f.method);
  pages.Write("   Starting Gravity :  " + f.figures.orig_grav);
  const double og = ValReal(f.figures.orig_grav);
  if (og > 0) {
    const double fg = EstimatedFinalGravity(og);
    pages.Write("   Ending Gravity   :  " + StrReal(fg, 5, 3));
    pages.Write("   Alcohol content  :  " + StrReal(AlcoholPercent(og, fg), 3, 1) + "%");
    pages.Count(2);
  }
  pages.Write("   Recipe Makes     : " + StrReal(ValReal(f.volume), 4, 1) + " " + f.unit);
  pages.Write("   Total Grain      : " + f.figures.total_malt);
  pages.Write("   Color (srm)      :" + f.figures.color);
  pages.Write("   Efficiency       : " + f.efficiency + "%");
  pages.Write("   Hop IBUs         : " + f.figures.hop_ibus);
  pages.Write("");
  pages.Count(9);
}

void PrintLists(const Formulation& f, ReportPages& pages) {
  pages.Write("Malts/Sugars:");
  pages.Count(1);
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

// The brewing log entries of the recipe, newest start date first (RCPLID order).
void PrintLogEntries(int32_t recipe_id, ReportPages& pages) {
  Select(kLogArea);
  GoTop();
  SET_ORDER_TO(2);
  FIND(StrInt(recipe_id, 5));
  if (!Found()) return;
  pages.KeepTogether(kLogEntryBlock);
  pages.Write(Replicate('=', 33) + " Log Entries " + Replicate('=', 33));
  while (!dEOF() && LogEntry().ID_RCP == recipe_id) {
    LogRecord& e = LogEntry();
    pages.KeepTogether(kLogEntryBlock);
    pages.Write("   Date Started     : " + e.DTE_ST.str());
    pages.Write("   Date Bottled     : " + e.DTE_END.str());
    pages.Write("   Starting Gravity : " + StrReal(e.ST_GRAV, 5, 3));
    pages.Write("   Ending Gravity   : " + StrReal(e.END_GRAV, 5, 3));
    if (e.ST_GRAV != 0 && e.END_GRAV != 0) {
      pages.Write("   Alcohol content  : " + StrReal(AlcoholPercent(e.ST_GRAV, e.END_GRAV), 3, 1) +
                  "%");
      pages.Count(1);
    }
    if (e.QTY_HOP_IB > 0) {
      pages.Write("   Hop IBUs         : " + StrReal(e.QTY_HOP_IB, 4, 2));
      pages.Count(1);
    }
    pages.Write("");
    pages.Count(5);
    for (const std::string& line : MemoLines(e.TXT_LOG)) pages.TextLine(line);
    pages.Write(Replicate('=', 79));
    pages.Write("");
    pages.Count(2);
    Select(kLogArea);  // reading the notes leaves the area as it was; make sure of it
    SKIP(1);
  }
}

}  // namespace

bool PrintFormulatorReport(const Formulation& f, const FormulatorPrintOptions& options,
                           std::string_view device_name) {
  if (!options.any()) return false;
  if (!PrinterBegin(kJobRecipe, device_name)) return false;
  PrinterSetMargins(3, 3, 10);
  PrinterSetTabText("  ");
  const std::string name = TrimRight(f.name);
  ReportPages pages([&name](int page) {
    PrinterWriteLine(Spaces(27) + "ZIVU Recipe Report" + Spaces(24) + "Page: " + StrInt(page, 3));
    PrinterWriteLine(TodayText() + " " + TimeText() + Spaces(5) + name);
    PrinterWriteLine("");
    return 4;
  });
  pages.Header();
  if (options.statistics) PrintStatistics(f, pages);
  if (options.text) PrintLists(f, pages);
  if (options.log_entries && f.recipe_id != 0) PrintLogEntries(f.recipe_id, pages);
  PrinterEnd();
  return true;
}

}  // namespace diduv
