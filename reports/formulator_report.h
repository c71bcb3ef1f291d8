// The recipe report of a formulated recipe, printed from the formulator window: the page header,
// the statistics as the window shows them, the malt and hop lists with the notes, and, for a
// stored recipe, its brewing log entries. The layout is the recipe report's (recipe_report.h):
// the same header, options and log entries section; TABs print as two blanks here. The colour and
// bitterness lines, and the log entries' bitterness, name the formulation's methods when they are
// not the defaults ("   Color (Morey SRM): 18.6", "   Hop IBUs (Tinseth): 23.4").
#pragma once

#include <functional>
#include <string_view>

#include "brewing/formulation_model.h"
#include "reports/recipe_report.h"

namespace diduv {

// The TAB of a printed malt, hop or notes line stands for this many blanks.
inline constexpr int kFormulatorTabBlanks = 2;

// Prints the formulation on the printer named device as the job "PRecipe"; started runs once the
// printer has accepted the document (the window shows its print status then). Nothing is printed
// when no option is chosen. False when nothing was printed (no option, or the printer could not
// be opened, which the print job has reported), or when the document did not go out (PrinterEnd).
// The log entries are those of formulation.recipe_id in the log table, newest first; they are left
// out for a formulation never saved. Moves the record pointer of work area 2 and leaves it selected
// when it prints them.
bool PrintFormulatorReport(std::string_view device, const Formulation& formulation,
                           const PrintOptions& options, const std::function<void()>& started = {});

}  // namespace diduv
