// The log entries of one recipe (see log_entries.h).
#include "database/log_entries.h"

#include "database/recipe_store.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

std::vector<RecipeLogEntry> LogEntriesOfRecipe(int32_t recipe) {
  std::vector<RecipeLogEntry> entries;
  // An ID outside 1 to kMaxRecordId returns before any work area is touched, so the caller's
  // selection stays as it was.
  if (recipe <= 0 || recipe > kMaxRecordId) return entries;
  Select(kLogArea);
  GoTop();
  SET_ORDER_TO(kLogRecipeIndex.order);
  FIND(StrInt(recipe, 5));
  if (!Found()) return entries;
  // No record filter is needed: the index keeps a recipe's entries together, so the first one with
  // another recipe ID ends the run.
  while (!dEOF() && LogEntry().ID_RCP == recipe) {
    LogRecord& log = LogEntry();
    RecipeLogEntry entry;
    entry.id = log.ID_LOG;
    entry.started = log.DTE_ST.str();
    entry.bottled = log.DTE_END.str();
    entry.sg = log.ST_GRAV;
    entry.fg = log.END_GRAV;
    entry.ibu = log.QTY_HOP_IB;
    entry.notes = ReadMemoLines(log.TXT_LOG);
    entries.push_back(std::move(entry));
    SKIP(1);
  }
  return entries;
}

}  // namespace diduv
