// The recipe report: one recipe on the current printer as plain lines, a three-line page header,
// the recipe's statistics, its text and, on request, every brewing log entry of the recipe with
// its notes. The report breaks its pages itself when its line counter passes 55 (ReportPages) and
// prints the header again on every page. Pure code over plain data: the window gathers the recipe
// and its log entries and calls PrintRecipeReport.
//
// The formulator's report (formulator_report.h) has the same layout: it takes the same
// PrintOptions, opens the printer with BeginRecipeReport, prints the same page header
// (RecipeReportHeader with its own second line) and the same log entries section
// (PrintLogEntries).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "brewing/figure_methods.h"
#include "database/log_entries.h"
#include "database/recipe_store.h"
#include "reports/report_pages.h"

namespace diduv {

// The check boxes of the "Print Recipe" dialog, for both variants of the report.
struct PrintOptions {
  bool text = true;          // "Print Recipe Text": the recipe's text, or the malts, hops and notes
  bool statistics = true;    // "Print Recipe Statistics"
  bool log_entries = false;  // "Print Log Entries"
  bool any() const { return text || statistics || log_entries; }
};

// A stored recipe as the report prints it.
struct RecipeReport {
  std::string name;                         // NAM_RCP
  std::string category;                     // CAT_RCP
  std::string method;                       // TXT_METHOD
  double sg = 0;                            // AVG_SG
  double fg = 0;                            // AVG_FG
  double volume = 0;                        // QTY_RCP
  std::string unit;                         // UOM_RCP
  int32_t age_weeks = 0;                    // TME_AGE_WK
  std::vector<std::string> lines;           // the text as the window's editor holds it now
  std::vector<RecipeLogEntry> log_entries;  // newest first; printed only when there are any
  // The bitterness method the log entries' bitterness is named by (figure_methods.h).
  IbuMethod ibu_method = IbuMethod::kTable;
};

// The report of a stored recipe: its fields and its stored text (the window replaces the lines with
// its editor's), without log entries.
RecipeReport RecipeReportOf(const RecipeData& recipe);

// The TAB of a printed recipe text line stands for this many blanks.
inline constexpr int kRecipeTabBlanks = 8;

// The first header line of page: the report's title and "Page: " with the page number in three
// places.
std::string RecipeReportTitleLine(int page);

// The page header of both variants for page (already raised): the title line, name_line and an
// empty line; the line counter is 4 after it.
ReportPages::HeaderWriter RecipeReportHeader(std::string name_line);

// Opens the printer named device for a recipe report of either variant: the document "PRecipe",
// titled "Recipe - " and the recipe's name,
// with margins (3, 3, 10); started runs once the printer has accepted it (the window shows its
// print status then); then TABs print as tab_blanks blanks. False when the printer cannot be
// opened (the print job has told the user), started not run.
bool BeginRecipeReport(std::string_view device, std::string_view name, int tab_blanks,
                       const std::function<void()>& started);

// The second header line of the recipe report: date and time, then the name as its 50-character
// field holds it, centred in 60 places.
std::string RecipeReportNameLine(std::string_view name);

// Prints the log entries section on pages: nothing without entries; otherwise the banner and each
// entry with its figures and notes, breaking the page (eject and header) before the banner or an
// entry when fewer than 8 lines are left, and after any notes line that fills the page. The
// bitterness line names ibu_method when it is not the table ("   Hop IBUs (Tinseth): 12.50").
void PrintLogEntries(ReportPages& pages, const std::vector<RecipeLogEntry>& entries,
                     IbuMethod ibu_method);

// Prints report on the printer named device as the document "PRecipe" with margins (3, 3, 10) and
// TABs as 8 blanks: the header, then the statistics, the text and the log entries as options asks.
// started runs once the printer has accepted the document (the window shows its print status
// then). False, with nothing printed, when options asks for nothing or the printer cannot be
// opened (the print job has told the user).
bool PrintRecipeReport(std::string_view device, const RecipeReport& report,
                       const PrintOptions& options, const std::function<void()>& started = {});

}  // namespace diduv
