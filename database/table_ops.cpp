// New IDs for recipes and log entries, and the cascade deletes from a recipe down to the hop
// additions and tastings of its batches.
#include "database/records.h"
#include "database/tables.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

// The highest ID in the area's ID index, records marked deleted included (navigation passes over
// them only while SkipDeleted is on, so it is switched off for the look). 0 for an empty table.
int32_t HighestId(int area, const int32_t& id_field) {
  Select(area);
  SET_ORDER_TO(1);
  const bool skip_deleted = SkipDeleted();
  SetDeleted(false);
  GoBottom();
  const int32_t highest = (dBOF() || dEOF()) ? 0 : id_field;
  SetDeleted(skip_deleted);
  return highest;
}

// Whether id can name a record the cascade deletes may touch: the placeholders (0) and the
// reference hops are never deleted, and an ID beyond five digits would be cut to the key length
// by FIND and find another record.
bool Deletable(int32_t id) { return id > 0 && id <= kMaxRecordId; }

// Tasting numbers have two digits in the key.
constexpr int32_t kMaxTastingNumber = 99;

int32_t CheckedId(int32_t id, std::string_view what, std::string* refusal) {
  if (id <= kMaxRecordId) return id;
  if (refusal != nullptr) {
    *refusal = "No new " + std::string(what) + " can be added: every " + std::string(what) +
               " ID up to " + StrInt(kMaxRecordId) + " has been used.";
  }
  return 0;
}

}  // namespace

int32_t NextRecipeId() { return HighestId(kRecipeArea, Recipe().ID_RCP) + 1; }

int32_t NextLogId() { return HighestId(kLogArea, LogEntry().ID_LOG) + 1; }

int32_t NewRecipeId(std::string* refusal) { return CheckedId(NextRecipeId(), "recipe", refusal); }

int32_t NewLogId(std::string* refusal) { return CheckedId(NextLogId(), "log entry", refusal); }

int16_t DeleteTasting(int32_t log, int32_t n) {
  if (!Deletable(log) || n < 0 || n > kMaxTastingNumber) return -1;
  Select(kTastingArea);
  SET_ORDER_TO(1);
  FIND(StrInt(log, 5) + StrInt(n, 2));
  if (!Found()) return -1;
  DeleteRec();
  return 0;
}

int16_t DeleteTastingsOfLog(int32_t log) {
  if (!Deletable(log)) return -1;
  Select(kTastingArea);
  SET_ORDER_TO(1);
  FIND(StrInt(log, 5));
  if (!Found()) return -1;
  while (Tasting().ID_LOG == log && !dEOF()) {
    DeleteRec();
    SKIP(1);
  }
  return 0;
}

int16_t DeleteHopAdditionsOfLog(int32_t log) {
  if (!Deletable(log)) return -1;
  Select(kHopArea);
  SET_ORDER_TO(1);
  FIND(StrInt(log, 5));
  if (!Found()) return -1;
  while (HopAddition().ID_LOG == log && !dEOF()) {
    DeleteRec();
    SKIP(1);
  }
  return 0;
}

int16_t DeleteLog(int32_t log) {
  if (!Deletable(log)) return -1;
  DeleteTastingsOfLog(log);
  DeleteHopAdditionsOfLog(log);
  Select(kLogArea);
  SET_ORDER_TO(1);
  FIND(StrInt(log, 5));
  if (!Found()) return -1;
  DeleteRec();
  return 0;
}

int16_t DeleteLogsOfRecipe(int32_t rcp) {
  if (!Deletable(rcp)) return -1;
  Select(kLogArea);
  SET_ORDER_TO(2);
  FIND(StrInt(rcp, 5));
  if (!Found()) return -1;
  while (LogEntry().ID_RCP == rcp && !dEOF()) {
    DeleteRec();
    const int32_t log = LogEntry().ID_LOG;
    DeleteTastingsOfLog(log);
    DeleteHopAdditionsOfLog(log);
    Select(kLogArea);
    SKIP(1);
  }
  return 0;
}

int16_t DeleteRecipe(int32_t rcp) {
  if (!Deletable(rcp)) return -1;
  Select(kRecipeArea);
  SET_ORDER_TO(1);
  FIND(StrInt(rcp, 5));
  if (!Found()) return -1;
  DeleteRec();
  DeleteLogsOfRecipe(rcp);
  return 0;
}

}  // namespace diduv
