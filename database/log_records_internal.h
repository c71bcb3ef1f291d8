// Positioning the log and recipe tables on one record by its ID, for the brewing log's table
// work (log_store.cpp, tasting_store.cpp). Not for other folders.
#pragma once

#include <cstdint>

#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

// Selects area 2 with LOGID controlling and finds the live entry id_log; true when found. An ID
// of 0 or beyond five digits finds nothing.
inline bool FindLogEntry(int32_t id_log) {
  Select(kLogArea);
  SET_ORDER_TO(kLogIdIndex.order);
  if (id_log <= 0 || id_log > kMaxRecordId) return false;
  FIND(StrInt(id_log, 5));
  return Found() && !dEOF() && LogEntry().ID_LOG == id_log;
}

// Selects area 1 with RCPID controlling and finds the recipe id_rcp; true when found.
inline bool FindRecipeById(int32_t id_rcp) {
  Select(kRecipeArea);
  SET_ORDER_TO(kRecipeIdIndex.order);
  if (id_rcp <= 0 || id_rcp > kMaxRecordId) return false;
  FIND(StrInt(id_rcp, 5));
  return Found() && !dEOF() && Recipe().ID_RCP == id_rcp;
}

}  // namespace diduv
