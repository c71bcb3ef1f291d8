// The tastings of a log entry (ZYMSTST, work area 4, TSTID ordered by ID_LOG and NUM_TASTE): one
// tasting loaded into the texts and ratings the judging dialog shows, the number a new tasting
// gets, storing a judging with its notes memo, deleting one; and the records the log report, the
// judging report and the bottle labels print from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace diduv {

// The eight ratings of a judging, in the order of the table's fields, with the top of each
// scale: clarity 4, head retention 3, aroma/bouquet 8, balance 10, aftertaste 5, bubbles 5, body
// 5, drinkability 10. Every scale starts at 1.
inline constexpr size_t kRatingCount = 8;
inline constexpr std::array<int, kRatingCount> kRatingTops = {4, 3, 8, 10, 5, 5, 5, 10};
// Tasting notes hold at most this many characters; they are stored in lines of at most 80.
inline constexpr size_t kTastingNotesCapacity = 16255;
inline constexpr int kTastingNotesWidth = 80;

struct TastingData {
  int32_t id_log = 0;
  int32_t num_taste = 0;  // 0 for a tasting never stored
  std::string judge;      // NAM_JUDGE, at most 25 characters, without trailing blanks
  std::string date;       // DTE_TASTE, the country's date form
  std::array<int, kRatingCount> ratings = {1, 1, 1, 1, 1, 1, 1, 1};

  bool operator==(const TastingData&) const = default;
};

// The sum of the eight ratings, 8 to 50.
int TotalScore(const TastingData& tasting);

// Loads tasting n of entry id_log into *tasting. False, with *tasting unchanged, when there is no
// such live tasting. Selects work area 4.
bool LoadTasting(int32_t id_log, int32_t n, TastingData* tasting);

// The notes of tasting n of entry id_log as one text, lines joined by CR LF (soft line breaks
// joined again), at most 16255 characters; "" when there are none. Selects work area 4.
std::string TastingNotes(int32_t id_log, int32_t n);

// The number the next tasting of entry id_log gets: the highest live NUM_TASTE of the entry + 1,
// or 1. Selects work area 4.
int32_t NextTastingNumber(int32_t id_log);

// Stores *tasting: a new one (num_taste 0) is appended with NextTastingNumber, a stored one
// replaced. notes: null keeps the stored notes (a new tasting gets none); otherwise the notes are
// written anew at a width of 80 with soft line breaks. On success tasting->num_taste is the
// stored number. False when the engine refused a write (it has reported the error).
// REQUIRES: tasting->id_log > 0.
bool StoreTasting(TastingData* tasting, const std::string* notes);

// Deletes tasting n of entry id_log and removes its item from TastingList. False when there was
// no such tasting.
bool DeleteStoredTasting(int32_t id_log, int32_t n);

// What the log's printouts read from the tables: the recipe (name and category with their
// trailing blanks, as stored) and the log entry with its notes lines.
struct LogPrintRecords {
  bool recipe_found = false;
  std::string recipe_name;    // NAM_RCP, 50 characters with trailing blanks ("" when not found)
  std::string category;       // CAT_RCP, 25 characters with trailing blanks
  double batch_quantity = 0;  // QTY_RCP
  std::string batch_unit;     // UOM_RCP without trailing blanks
  bool log_found = false;
  int32_t id_log = 0;
  std::string date_started;  // DTE_ST
  std::string date_bottled;  // DTE_END
  double starting_gravity = 0;
  double finishing_gravity = 0;
  double hop_ibus = 0;
  std::vector<std::string> notes;  // the TXT_LOG memo's lines
};

// The records for entry id_log and recipe id_rcp (0: the recipe the entry names). Changes the
// current work area.
LogPrintRecords LoadLogPrintRecords(int32_t id_log, int32_t id_rcp);

}  // namespace diduv
