// The log report: one log entry printed with its dates, gravities, alcohol, bitterness and
// notes, under the page header the brewing log's reports share.
//
// The header, on every page the report starts itself:
//   30 blanks, the title with its blanks, "Page: ", StrInt(page, 3)
//   the date and time printed, the gap, CenterText(NAM_RCP with its trailing blanks, 60)
//   an empty line
#pragma once

#include <string>
#include <string_view>

#include "brewing/figure_methods.h"
#include "database/tasting_store.h"

namespace diduv {

// Prints the header of a brewing log report for page and returns the line count after it (4).
// title is the title with the blanks that follow it; gap the blanks after the date and time.
int PrintLogReportHeader(std::string_view title, std::string_view gap,
                         const std::string& recipe_name, const std::string& printed_at, int page);

// Prints the log report of records on the printer named device (job "PLog", margins (3, 3, 10),
// TABs as eight blanks). printed_at is the date and time for the header ("TodayText TimeText").
// A log entry that was not found prints the header only. The bitterness line names ibu_method
// when it is not the table ("   Hop IBUs (Tinseth): 23.4"). False, with nothing printed, when the
// printer could not be opened (the print job has told the user); false also when the document
// did not go out (PrinterEnd).
bool PrintLogReport(const LogPrintRecords& records, const std::string& printed_at,
                    std::string_view device, IbuMethod ibu_method = IbuMethod::kTable);

}  // namespace diduv
