// The tastings of a log entry and the log's print records (see tasting_store.h).
#include "database/tasting_store.h"

#include "database/lists.h"
#include "database/log_records_internal.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Positions area 4 on tasting n of entry id_log; true when found.
bool FindTasting(int32_t id_log, int32_t n) {
  Select(kTastingArea);
  SET_ORDER_TO(kTastingIndex.order);
  // The key gives n two places, so a number above 99 cannot be sought.
  if (id_log <= 0 || id_log > kMaxRecordId || n <= 0 || n > 99) return false;
  FIND(StrInt(id_log, 5) + StrInt(n, 2));
  // The record reached must carry both numbers itself before a caller reads, overwrites or deletes
  // it.
  return Found() && !dEOF() && Tasting().ID_LOG == id_log && Tasting().NUM_TASTE == n;
}

// The order ties ratings[i] to its field and to kRatingTops[i]. The pointers reach into t, so
// StoreTasting changes the record by writing through them.
std::array<int32_t*, kRatingCount> RatingFields(TastingRecord& t) {
  return {&t.CDE_CLAR,  &t.CDE_HEAD,   &t.CDE_AROMA, &t.CDE_BAL,
          &t.CDE_AFTER, &t.CDE_BUBBLE, &t.CDE_BODY,  &t.CDE_DRINK};
}

}  // namespace

int TotalScore(const TastingData& tasting) {
  int total = 0;
  for (int rating : tasting.ratings) total += rating;
  return total;
}

bool LoadTasting(int32_t id_log, int32_t n, TastingData* tasting) {
  if (!FindTasting(id_log, n)) return false;
  TastingRecord& t = Tasting();
  TastingData data;
  data.id_log = id_log;
  data.num_taste = n;
  data.judge = TrimRight(t.NAM_JUDGE);
  data.date = t.DTE_TASTE.str();
  const auto fields = RatingFields(t);
  for (size_t i = 0; i < kRatingCount; ++i) data.ratings[i] = *fields[i];
  *tasting = std::move(data);
  return true;
}

std::string TastingNotes(int32_t id_log, int32_t n) {
  if (!FindTasting(id_log, n)) return "";
  std::string notes;
  if (!ReadMemoText(Tasting().TXT_NOTES, &notes, kTastingNotesCapacity + 1, 0)) return "";
  // Takes off one closing CR LF and leaves any before it. The size test keeps size() - 2 from
  // wrapping around on shorter notes.
  if (notes.size() >= 2 && notes.compare(notes.size() - 2, 2, "\r\n") == 0)
    notes.resize(notes.size() - 2);
  return notes;
}

int32_t NextTastingNumber(int32_t id_log) {
  Select(kTastingArea);
  SET_ORDER_TO(kTastingIndex.order);
  int32_t last = 0;
  if (id_log <= 0 || id_log > kMaxRecordId) return 1;
  // Seeks the entry's part of the key alone, to start the walk at its first tasting.
  FIND(StrInt(id_log, 5));
  // TSTID runs by number within the entry, so the last one met is the highest.
  while (Found() && !dEOF() && Tasting().ID_LOG == id_log && ErrorCode() == 0) {
    last = Tasting().NUM_TASTE;
    SKIP(1);
  }
  // Gaps are not filled: tastings 1, 2 and 5 give 6.
  return last + 1;
}

bool StoreTasting(TastingData* tasting, const std::string* notes) {
  // A number that is set but not found counts as new and is replaced: asking for 4 when the entry
  // holds 1 and 2 stores 3.
  const bool stored = tasting->num_taste != 0 && FindTasting(tasting->id_log, tasting->num_taste);
  int32_t n = tasting->num_taste;
  if (!stored) {
    n = NextTastingNumber(tasting->id_log);
    Select(kTastingArea);
    // Without this, a new tasting stored with null notes could keep the TXT_NOTES of the record
    // last read.
    ClearRecord();
    Tasting().ID_LOG = tasting->id_log;
    Tasting().NUM_TASTE = n;
  }
  TastingRecord& t = Tasting();
  t.NAM_JUDGE = tasting->judge;
  t.DTE_TASTE = tasting->date;
  const auto fields = RatingFields(t);
  for (size_t i = 0; i < kRatingCount; ++i) *fields[i] = tasting->ratings[i];
  ClearError();
  if (notes != nullptr) {
    Select(kTastingArea);
    // The memo goes first because the record stores its reference. If it fails, the function
    // returns before the record is written.
    t.TXT_NOTES = notes->empty() ? 0 : WriteMemoText(*notes, kTastingNotesWidth);
    if (ErrorCode() != 0) return false;
  }
  Select(kTastingArea);
  if (stored) {
    Replace();
  } else {
    Append();
  }
  if (ErrorCode() != 0) return false;
  // Set only after the write succeeded, so after a failure a new tasting still has 0 and can be
  // stored again.
  tasting->num_taste = n;
  return true;
}

bool DeleteStoredTasting(int32_t id_log, int32_t n) {
  if (!FindTasting(id_log, n)) return false;
  DeleteTasting(id_log, n);
  // The list in memory is brought in line with the table; the loop must stop after RemoveAt, since
  // the items behind it have moved.
  for (size_t i = 0; i < TastingList().size(); ++i) {
    if (TastingList()[i].id_log == id_log && TastingList()[i].num_taste == n) {
      TastingList().RemoveAt(i);
      break;
    }
  }
  return true;
}

LogPrintRecords LoadLogPrintRecords(int32_t id_log, int32_t id_rcp) {
  LogPrintRecords records;
  records.log_found = FindLogEntry(id_log);
  if (records.log_found) {
    LogRecord& log = LogEntry();
    records.id_log = id_log;
    records.date_started = log.DTE_ST.str();
    records.date_bottled = log.DTE_END.str();
    records.starting_gravity = log.ST_GRAV;
    records.finishing_gravity = log.END_GRAV;
    records.hop_ibus = log.QTY_HOP_IB;
    // The entry is read before the recipe for this: a recipe given by the caller wins, and 0 takes
    // the entry's own.
    if (id_rcp == 0) id_rcp = log.ID_RCP;
    records.notes = ReadMemoLines(log.TXT_LOG);
  }
  records.recipe_found = FindRecipeById(id_rcp);
  if (records.recipe_found) {
    // Padded to the full field width: a name of 6 characters gets 44 blanks.
    records.recipe_name = PadRight(Recipe().NAM_RCP, 50);
    records.category = PadRight(Recipe().CAT_RCP, 25);
    records.batch_quantity = Recipe().QTY_RCP;
    records.batch_unit = TrimRight(Recipe().UOM_RCP);
  }
  return records;
}

}  // namespace diduv
