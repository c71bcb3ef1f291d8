// The judging report: one tasting of a log entry as the judging dialog holds it (not as stored),
// with the recipe's category, the judge, the age of the beer when tasted, the ratings of the four
// sections with their total, and the judge's comments when the notes were opened.
#pragma once

#include <string>
#include <string_view>

#include "database/tasting_store.h"

namespace diduv {

// What the judging dialog shows at the moment Print is pressed.
struct JudgingReportData {
  std::string judged_by;   // text of the "Judged by" field
  std::string judged_on;   // text of the "On" field
  TastingData tasting;     // the checked ratings
  std::string total_text;  // the total as shown, StrInt(total, 3)
  bool has_notes = false;  // the Notes button was used while the dialog is open
  std::string notes;       // the notes text, lines ended by CR LF
};

// Prints the judging report on the printer named device (job "PJudge", margins (3, 3, 10), TABs
// as eight blanks) with the entry's records (recipe name and category, DTE_END for the age).
// printed_at is the date and time for the header. False, with nothing printed, when the printer
// could not be opened; false also when the document did not go out (PrinterEnd).
bool PrintJudgingReport(const JudgingReportData& judging, const LogPrintRecords& records,
                        const std::string& printed_at, std::string_view device);

}  // namespace diduv
