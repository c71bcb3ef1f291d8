// The stored recipes, log entries and tastings as rows with their IDs, for the command line's
// lists (a script finds the ID it prints or exports by) and its summary of the data directory.
// The rows come in the order of the selection dialogs' lists (the log and tasting rows from their
// builders).
//
// Texts are code page 437, as the tables hold them.
//
// REQUIRES (every operation): the database is open (OpenDatabase); the settings are read, since
// the sort order decides the order of the recipes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "database/tasting_store.h"

namespace diduv {

struct RecipeRow {
  int32_t id = 0;        // ID_RCP
  std::string name;      // NAM_RCP without trailing blanks
  std::string category;  // CAT_RCP
  std::string method;    // TXT_METHOD
  bool formulated = false;
  double sg = 0;  // AVG_SG
  double fg = 0;  // AVG_FG

  bool operator==(const RecipeRow&) const = default;
};

// Every stored recipe, in the order the recipe selection shows them (by their lines of RecipeList,
// by category or by name as the sort order says; recipes sharing a line by name). RecipeList
// itself is left alone; the recipe filter is not applied.
std::vector<RecipeRow> RecipeRows();

struct LogRow {
  int32_t id_log = 0;
  int32_t id_rcp = 0;
  std::string recipe_name;  // "" when the recipe is gone
  std::string started;      // DTE_ST, the country's date form
  std::string bottled;      // DTE_END

  bool operator==(const LogRow&) const = default;
};

// The log entries of a recipe, or of every recipe when recipe is 0, newest start first (as the
// log selection shows them). Rebuilds LogList.
std::vector<LogRow> LogRows(int32_t recipe);

struct TastingRow {
  int32_t id_log = 0;
  int32_t num_taste = 0;
  std::string date;   // DTE_TASTE
  std::string judge;  // NAM_JUDGE
  int score = 0;      // TotalScore

  bool operator==(const TastingRow&) const = default;
};

// The tastings of a log entry, by tasting number, their ratings as judged (below). Rebuilds
// TastingList.
std::vector<TastingRow> TastingRows(int32_t log);

// A stored tasting's ratings as the judging dialog opened on it checks them: a rating off its
// scale (a record written by another program) reads as 1, the bottom of every scale.
void RatingsAsJudged(TastingData* tasting);

// Whether a live recipe or log entry has the ID (never the placeholder 0).
bool RecipeStored(int32_t id);
bool LogEntryStored(int32_t id_log);

struct RecordCounts {
  size_t recipes = 0;
  size_t log_entries = 0;
  size_t tastings = 0;
};

// The live records of the recipe, log and tasting tables, placeholders and records marked
// deleted left out.
RecordCounts CountRecords();

}  // namespace diduv
