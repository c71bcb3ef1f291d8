// The recipe report of a formulated recipe, printed from the formulator window: the page header,
// the statistics as the window shows them, the malt and hop lists with the notes, and, for a
// stored recipe, its brewing log entries. Printed through the program's print job with TABs as
// two blanks; the report breaks its pages itself after 55 counted lines (reports/report_pages.h).
#pragma once

#include <string_view>

#include "brewing/formulation_model.h"

namespace diduv {

// The choices of the print dialog.
struct FormulatorPrintOptions {
  bool text = true;          // "Print Recipe Text": the malts, hops and notes
  bool statistics = true;    // "Print Recipe Statistics"
  bool log_entries = false;  // "Print Log Entries" (a stored recipe only)

  bool any() const { return text || statistics || log_entries; }
};

// Prints the formulation on the printer named device_name as the job "PRecipe". Nothing is
// printed when no option is chosen. False when nothing was printed (no option, or the printer
// could not be opened, which the print job has reported). The log entries are those of
// formulation.recipe_id in the log table, newest first; they are left out for a formulation
// never saved. Moves the record pointers of work area 2 and leaves it selected when it prints them.
bool PrintFormulatorReport(const Formulation& formulation, const FormulatorPrintOptions& options,
                           std::string_view device_name);

}  // namespace diduv
