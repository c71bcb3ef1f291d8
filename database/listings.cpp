// The rows of the command line's lists (see listings.h).
#include "database/listings.h"

#include <algorithm>

#include "database/lists.h"
#include "database/log_store.h"
#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

bool IdFound(const IndexDefinition& index, int32_t id) {
  if (id <= 0 || id > kMaxRecordId) return false;
  Select(index.area);
  SET_ORDER_TO(index.order);
  FIND(StrInt(id, 5));
  return Found();
}

// The live records of area whose ID field (the first of the record) is not 0, walked in the
// order of index; only that field is converted.
size_t LiveRecords(const IndexDefinition& index, const char* id_field, const int32_t& id) {
  Select(index.area);
  SET_ORDER_TO(index.order);
  ConvertOnlyFields({id_field});
  size_t count = 0;
  for (GoTop(); !dEOF() && ErrorCode() == 0; SKIP(1)) {
    if (id != 0) ++count;
  }
  ConvertAllFields();
  return count;
}

}  // namespace

std::vector<RecipeRow> RecipeRows() {
  // Every live record, with the line the recipe selection shows for it: sorted by those lines as
  // RecipeList sorts them, and records sharing a line in name order, as the selection opens them.
  // A record whose line could not be looked up again (a TAB in its name) is listed all the same.
  struct Listed {
    std::string line;
    RecipeRow row;
  };
  std::vector<Listed> listed;
  Select(kRecipeArea);
  SET_ORDER_TO(kRecipeNameIndex.order);
  ConvertOnlyFields({"ID_RCP", "CDE_TYPE", "NAM_RCP", "CAT_RCP", "TXT_METHOD", "AVG_SG", "AVG_FG"});
  for (GoTop(); !dEOF() && ErrorCode() == 0; SKIP(1)) {
    const RecipeRecord& r = Recipe();
    if (r.ID_RCP == 0) continue;
    listed.push_back(
        {RecipeLine(),
         {r.ID_RCP, TrimTrailing(r.NAM_RCP), TrimTrailing(r.CAT_RCP), TrimTrailing(r.TXT_METHOD),
          TrimRight(r.CDE_TYPE.str()) == "F", r.AVG_SG, r.AVG_FG}});
  }
  ConvertAllFields();
  std::stable_sort(listed.begin(), listed.end(),
                   [](const Listed& a, const Listed& b) { return a.line < b.line; });
  std::vector<RecipeRow> rows;
  rows.reserve(listed.size());
  for (Listed& l : listed) rows.push_back(std::move(l.row));
  return rows;
}

std::vector<LogRow> LogRows(int32_t recipe) {
  BuildLogList(recipe);
  std::vector<LogRow> rows;
  for (const LogItem& item : LogList()) {
    LogEntryData entry;
    if (!LoadLogEntry(item.id_log, &entry)) continue;
    rows.push_back(
        {entry.id_log, entry.id_rcp, entry.recipe_name, entry.date_started, entry.date_bottled});
  }
  return rows;
}

std::vector<TastingRow> TastingRows(int32_t log) {
  std::vector<TastingRow> rows;
  if (log <= 0) return rows;  // 0 would list the tastings of every entry
  BuildTastingList(log);
  for (const TastingItem& item : TastingList()) {
    TastingData tasting;
    if (!LoadTasting(item.id_log, item.num_taste, &tasting)) continue;
    RatingsAsJudged(&tasting);
    rows.push_back(
        {tasting.id_log, tasting.num_taste, tasting.date, tasting.judge, TotalScore(tasting)});
  }
  return rows;
}

void RatingsAsJudged(TastingData* tasting) {
  for (size_t g = 0; g < kRatingCount; ++g) {
    int& rating = tasting->ratings[g];
    if (rating < 1 || rating > kRatingTops[g]) rating = 1;
  }
}

bool RecipeStored(int32_t id) { return IdFound(kRecipeIdIndex, id); }

bool LogEntryStored(int32_t id_log) { return IdFound(kLogIdIndex, id_log); }

RecordCounts CountRecords() {
  RecordCounts counts;
  counts.recipes = LiveRecords(kRecipeIdIndex, "ID_RCP", Recipe().ID_RCP);
  counts.log_entries = LiveRecords(kLogIdIndex, "ID_LOG", LogEntry().ID_LOG);
  counts.tastings = LiveRecords(kTastingIndex, "ID_LOG", Tasting().ID_LOG);
  return counts;
}

}  // namespace diduv
