// The six lists the program keeps in memory for its pick lists and list boxes: category, brewing
// method and reference hop names, the recipe lines of the selection dialogs, the log entries of a
// recipe and the tastings of a log entry, with the builders that fill the last three from the
// tables. Also the continue flag that a cancelled recipe filter clears, and the recipe filter's
// hook into BuildRecipeList. All of them are the installed database session's (session.h).
//
// Texts are compared byte by byte as unsigned values, case-sensitive.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine.h"

namespace diduv {

// A list of texts kept in ascending byte order, without duplicates.
class SortedTextList {
 public:
  // capacity and growth are tuning values: the slots reserved at first and added when full.
  explicit SortedTextList(size_t capacity = 10, size_t growth = 5);

  // Inserts text in its place. False, and nothing changed, when an equal text is held.
  bool Add(std::string_view text);
  // Adds every text at once (sorted once; texts equal to one held or to each other count once).
  void AddAll(std::vector<std::string> texts);
  bool Contains(std::string_view text) const;
  // The position of text, or -1 when it is not held.
  int IndexOf(std::string_view text) const;
  // Removes text; false when it was not held.
  bool Remove(std::string_view text);
  void RemoveAt(size_t index);
  void Clear();
  // Clear and a new initial capacity.
  void Reset(size_t capacity);

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const std::string& operator[](size_t index) const { return items_[index]; }
  const std::vector<std::string>& items() const { return items_; }
  std::vector<std::string>::const_iterator begin() const { return items_.begin(); }
  std::vector<std::string>::const_iterator end() const { return items_.end(); }

 private:
  void Grow();

  std::vector<std::string> items_;
  size_t growth_;
};

// A log entry as the log lists show it: "MM/DD/CCYY", a TAB, the recipe name.
struct LogItem {
  int32_t id_log = 0;
  std::string line;
};

// Log items, newest start date first (the DateKey of the line's first 10 characters); entries
// started on the same day run by ID_LOG, newest (highest) first. Every entry is kept; only an
// item with the same date and ID as one held is not added again.
class LogItemList {
 public:
  explicit LogItemList(size_t capacity = 5, size_t growth = 5);

  bool Add(int32_t id_log, std::string_view line);
  void Clear();
  void Reset(size_t capacity);
  // The position of the item with that ID, or -1.
  int IndexOfId(int32_t id_log) const;
  // Removes the item with that ID (the ID tells entries of the same day and recipe apart);
  // false when none is held.
  bool RemoveId(int32_t id_log);

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const LogItem& operator[](size_t index) const { return items_[index]; }
  const std::vector<LogItem>& items() const { return items_; }
  std::vector<LogItem>::const_iterator begin() const { return items_.begin(); }
  std::vector<LogItem>::const_iterator end() const { return items_.end(); }

 private:
  struct Keyed {
    std::string date_key;
    int32_t id_log;
  };
  std::vector<LogItem> items_;
  std::vector<Keyed> keys_;  // parallel to items_
  size_t growth_;
};

// A tasting as the tasting lists show it: "MM/DD/CCYY", a TAB, the recipe name.
struct TastingItem {
  int32_t id_log = 0;
  int32_t num_taste = 0;
  std::string line;
};

// Tasting items in the order they were added.
class TastingItemList {
 public:
  explicit TastingItemList(size_t capacity = 2, size_t growth = 2);

  void Add(int32_t id_log, int32_t num_taste, std::string_view line);
  // Removes the item at index. REQUIRES: index < size().
  void RemoveAt(size_t index);
  void Clear();

  size_t size() const { return items_.size(); }
  bool empty() const { return items_.empty(); }
  const TastingItem& operator[](size_t index) const { return items_[index]; }
  const std::vector<TastingItem>& items() const { return items_; }
  std::vector<TastingItem>::const_iterator begin() const { return items_.begin(); }
  std::vector<TastingItem>::const_iterator end() const { return items_.end(); }

 private:
  std::vector<TastingItem> items_;
  size_t growth_;
};

// The installed session's lists (database/session.h).
SortedTextList& CategoryList();
SortedTextList& MethodList();
SortedTextList& HopNameList();
SortedTextList& RecipeList();
LogItemList& LogList();
TastingItemList& TastingList();

// Empties all six lists, sizing RecipeList and LogList for the recipe and log tables (their
// RecCount + 5) when those are open. The current work area is kept.
void CreateLists();
// Empties all six lists (the end of the program).
void DisposeLists();

// The longest lines the lists hold.
inline constexpr size_t kRecipeLineLength = 76;
inline constexpr size_t kLogLineLength = 62;

// The recipe line of the recipe buffer: with sort order "C" the category at its full 25
// characters, a TAB and the name without trailing blanks and NULs, so the lines sort by category
// and then name; otherwise the name alone. Cut to 76 characters.
std::string RecipeLine();

// The continue flag of BuildRecipeList: set true when a build starts; the recipe filter clears it
// when the user cancels, and the build stops after the current record.
void SetContinueFlag(bool go_on);
bool ContinueFlag();

// The recipe filter's hook. While a filter is set, FilterActive() is true and BuildRecipeList
// lists only the recipes the filter accepts (the placeholder record never). The filter reads the
// recipe buffer, which holds the candidate record: the whole record when fields is empty,
// otherwise only the named recipe fields and those of the recipe line (ID_RCP, NAM_RCP,
// CAT_RCP) are converted (ConvertOnlyFields). None resets the filter.
void SetRecipeFilter(RecordPredicate filter, std::vector<std::string> fields = {});
bool FilterActive();

// Empties RecipeList and fills it with the line of every recipe (the placeholder record and
// records marked deleted excepted), through the recipe filter while one is set, until the
// continue flag is cleared. Shows the hourglass meanwhile. Leaves work area 1 current with RCPID
// controlling and no record filter. The recipes are read in file order, a run of records at a
// time (ScanRecords), so the filter sees them in that order; the list is sorted. The records are
// converted only as far as the lines and the recipe filter need (ConvertOnlyFields); the buffer
// holds the whole record again afterwards. The log and tasting builders below do the same in
// their own areas.
void BuildRecipeList();

// Empties LogList and fills it with the log entries of a recipe, or of every recipe when
// recipe is 0. An entry whose recipe is gone shows an empty name. Leaves work area 2 current,
// may change the controlling index of areas 1 and 2, and removes the record filter it installs.
void BuildLogList(int32_t recipe);

// Empties TastingList and fills it with the tastings of a log entry, or of every log entry when
// log is 0, in TSTID order. Leaves work area 4 current, may change the controlling index of areas
// 1, 2 and 4, and removes the record filter it installs.
void BuildTastingList(int32_t log);

}  // namespace diduv
