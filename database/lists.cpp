// The in-memory lists and their builders.
#include "database/lists.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "database/records.h"
#include "database/screen_seams.h"
#include "database/session.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/dates.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Counts bytes, not displayed characters; a line already within length comes back unchanged.
std::string Cut(std::string line, size_t length) {
  if (line.size() > length) line.resize(length);
  return line;
}

// Returns exactly width bytes: longer text loses its tail and shorter text gains blanks, so "ale"
// at width 5 becomes "ale" plus two blanks.
std::string FixedWidth(std::string_view text, size_t width) {
  std::string s(text.substr(0, width));
  s.resize(width, ' ');
  return s;
}

// The start-date key of a log line: the DateKey of its first 10 characters.
std::string LineDateKey(std::string_view line) {
  // Both the date text and the key are brought to a fixed width, so a line shorter than 10
  // characters still gets an 8-byte key that compares byte for byte with the others.
  return FixedWidth(DateKey(FixedWidth(line.substr(0, std::min<size_t>(line.size(), 10)), 10)), 8);
}

// The sort below looks at eight bytes of a text at a time. A SortItem is one text: the eight
// bytes from the depth the sort has reached as one big-endian number (zero past the end), where
// the text's bytes are, how many, and its place in the list given. Two texts that agree before
// depth compare as their (word, count) pairs do, count being how many of the eight bytes the
// text has (min(size, depth + 8) orders as the count does), and agree beyond depth + 8 only when
// both counts are 8. The items hold the bytes' address, not the string's, so that reading a
// text's next bytes is one load from memory, not two.
struct SortItem {
  uint64_t word = 0;
  const char* data = nullptr;
  uint32_t size = 0;
  uint32_t index = 0;
};

constexpr uint32_t kStep = 8;  // the bytes of a text a level of the sort looks at

// Loads the eight bytes of item from depth on (zero past its end).
inline void LoadStep(SortItem* item, uint32_t depth) {
  uint64_t bytes = 0;
  if (item->size >= depth + kStep) {
    std::memcpy(&bytes, item->data + depth, kStep);
  } else if (item->size > depth) {
    std::memcpy(&bytes, item->data + depth, item->size - depth);
  }
  item->word = __builtin_bswap64(bytes);  // the first byte the most significant
}

// The count of item at depth (cap = depth + 8), as a number that orders as the count does.
inline uint32_t CountAt(const SortItem& item, uint32_t cap) { return std::min(item.size, cap); }

inline bool KeyLess(const SortItem& a, const SortItem& b, uint32_t cap) {
  return a.word != b.word ? a.word < b.word : CountAt(a, cap) < CountAt(b, cap);
}

// Ranges of more texts than this are split by a radix pass instead of partitioned: by the most
// significant byte of the key in which their texts differ, one count and one move of every text,
// into parts that are small enough to stay in the cache while they are sorted on. A partition
// pass costs a branch per text that is hard to foresee, and a long range takes many of them.
constexpr size_t kRadixRangeLimit = 1024;

// Sorts items[lo, hi), whose texts agree in their first depth bytes, in byte order (std::string's
// <) by multikey quicksort on eight bytes at a time: three-way partitions, so that texts sharing
// a long beginning (the lines of one category) are not compared again and again over it; a long
// range is split by a radix pass instead, each part then sorted on. Each item holds its key at
// depth on entry: made once per level, and moved with its text.
void MultikeyQuicksort(SortItem* items, size_t lo, size_t hi, uint32_t depth) {
  while (hi - lo > 1) {
    const uint32_t cap = depth + kStep;
    if (hi - lo > kRadixRangeLimit) {
      // Which bytes of the keys differ, and whether the counts do.
      uint64_t word_and = ~uint64_t{0}, word_or = 0;
      uint32_t count_min = cap, count_max = 0;
      for (size_t k = lo; k < hi; ++k) {
        word_and &= items[k].word;
        word_or |= items[k].word;
        const uint32_t count = CountAt(items[k], cap);
        count_min = std::min(count_min, count);
        count_max = std::max(count_max, count);
      }
      const uint64_t differ = word_and ^ word_or;
      if (differ == 0 && count_min == count_max) {
        // Every key the same: equal texts, or texts that go on past depth + 8.
        if (count_min < cap) return;
        depth = cap;
        for (size_t k = lo; k < hi; ++k) LoadStep(&items[k], depth);
        continue;
      }
      // The part of a text: its byte where the keys first differ, or its count when only the
      // counts do (the count orders last).
      const int shift = differ != 0 ? 56 - (__builtin_clzll(differ) & ~7) : 0;
      auto part = [differ, shift, cap, count_min](const SortItem& item) -> uint32_t {
        return differ != 0 ? static_cast<uint32_t>(item.word >> shift) & 0xff
                           : CountAt(item, cap) - count_min;
      };
      uint32_t starts[257] = {};
      for (size_t k = lo; k < hi; ++k) ++starts[part(items[k]) + 1];
      for (int v = 0; v < 256; ++v) starts[v + 1] += starts[v];
      uint32_t next[256];
      std::copy(starts, starts + 256, next);
      // Each part filled in place: an item not in its part is swapped into the next free place
      // of its own, and the item that comes back is looked at in turn.
      for (int v = 0; v < 256; ++v) {
        while (next[v] < starts[v + 1]) {
          SortItem& item = items[lo + next[v]];
          const uint32_t w = part(item);
          if (w == static_cast<uint32_t>(v)) {
            ++next[v];
          } else {
            std::swap(item, items[lo + next[w]++]);
          }
        }
      }
      for (int v = 0; v < 256; ++v) {
        if (starts[v + 1] - starts[v] > 1) {
          MultikeyQuicksort(items, lo + starts[v], lo + starts[v + 1], depth);
        }
      }
      return;
    }
    if (hi - lo <= 12) {
      for (size_t i = lo + 1; i < hi; ++i) {
        for (size_t j = i; j > lo; --j) {
          const std::string_view a(items[j - 1].data + depth, items[j - 1].size - depth);
          const std::string_view b(items[j].data + depth, items[j].size - depth);
          if (!(b < a)) break;
          std::swap(items[j - 1], items[j]);
        }
      }
      return;
    }
    // The pivot: the median of the first, middle and last.
    const SortItem& a = items[lo];
    const SortItem& b = items[lo + (hi - lo) / 2];
    const SortItem& c = items[hi - 1];
    const SortItem pivot = KeyLess(a, b, cap)
                               ? (KeyLess(b, c, cap) ? b : (KeyLess(a, c, cap) ? c : a))
                               : (KeyLess(a, c, cap) ? a : (KeyLess(b, c, cap) ? c : b));
    // [lo, lt) below the pivot, [lt, i) equal, [gt, hi) above.
    size_t lt = lo, i = lo, gt = hi;
    while (i < gt) {
      if (KeyLess(items[i], pivot, cap)) {
        std::swap(items[lt++], items[i++]);
      } else if (KeyLess(pivot, items[i], cap)) {
        std::swap(items[i], items[--gt]);
      } else {
        ++i;
      }
    }
    MultikeyQuicksort(items, lo, lt, depth);
    MultikeyQuicksort(items, gt, hi, depth);
    if (pivot.size < cap) return;  // the equal texts end here: they are equal
    lo = lt;
    hi = gt;
    depth = cap;
    if (hi - lo > 12) {
      for (size_t k = lo; k < hi; ++k) LoadStep(&items[k], depth);
    }
  }
}

// Sorts texts in byte order and drops the duplicates. The texts are moved into their places in
// the vector itself, so that sorting a long list asks for no second one.
void SortUnique(std::vector<std::string>* texts) {
  const size_t n = texts->size();
  std::vector<SortItem> items(n);
  for (size_t i = 0; i < n; ++i) {
    const std::string& text = (*texts)[i];
    items[i].data = text.data();
    items[i].size = static_cast<uint32_t>(text.size());
    items[i].index = static_cast<uint32_t>(i);
    LoadStep(&items[i], 0);
  }
  MultikeyQuicksort(items.data(), 0, n, 0);
  // The texts kept to the front of items, each equal to the one before it behind them.
  size_t kept = 0;
  for (size_t k = 0; k < n; ++k) {
    if (kept > 0 && items[kept - 1].size == items[k].size &&
        std::memcmp(items[kept - 1].data, items[k].data, items[k].size) == 0) {
      continue;
    }
    std::swap(items[kept++], items[k]);
  }
  // Text i of the result is the one at items[i].index: each cycle of that permutation is moved
  // round once, and each place done marked with its own index.
  std::vector<std::string>& t = *texts;
  for (size_t i = 0; i < n; ++i) {
    if (items[i].index == i) continue;
    std::string first = std::move(t[i]);
    size_t j = i;
    while (items[j].index != i) {
      const size_t from = items[j].index;
      t[j] = std::move(t[from]);
      items[j].index = static_cast<uint32_t>(j);
      j = from;
    }
    t[j] = std::move(first);
    items[j].index = static_cast<uint32_t>(j);
  }
  t.resize(kept);
}

// Call this before inserting; it does nothing while a slot is free. With growth 5, a full capacity
// of 10 asks for 10 + max(5, 5, 1) = 15, and a full 15 asks for 15 + max(5, 7, 1) = 22. The 1 lets
// a list with no capacity and no growth step still grow.
template <typename Vector>
void ReserveFor(Vector& items, size_t growth) {
  // The growth step is the least a full list grows by; growing by half at least keeps a long
  // list from being copied again every few items.
  if (items.size() == items.capacity())
    items.reserve(items.capacity() + std::max<size_t>({growth, items.capacity() / 2, 1}));
}

RecordPredicate& RecipeFilterValue() { return CurrentSession().recipe_filter; }

// The recipe fields the recipe filter reads; empty: the whole record.
std::vector<std::string>& RecipeFilterFields() { return CurrentSession().recipe_filter_fields; }

// The name of the recipe the recipe buffer holds after a FIND, "" when it found none.
std::string FoundRecipeName() { return Found() ? TrimTrailing(Recipe().NAM_RCP) : std::string(); }

// A closed area counts as 0 without being selected. Otherwise the area is selected just for the
// count and the caller's area is restored.
int32_t RecCountOf(int area) {
  if (!AreaInUse(area)) return 0;
  const int current = CurrentArea();
  Select(area);
  const int32_t count = RecCount();
  Select(current);
  return count;
}

}  // namespace

// --- SortedTextList ---

SortedTextList::SortedTextList(size_t capacity, size_t growth) : growth_(growth) {
  items_.reserve(capacity);
}

bool SortedTextList::Add(std::string_view text) {
  auto it = std::lower_bound(items_.begin(), items_.end(), text,
                             [](const std::string& a, std::string_view b) { return a < b; });
  // The search yields the first item not less than text, so an equal item can only be at that
  // position.
  if (it != items_.end() && *it == text) return false;
  // The place is kept as an offset because Grow() may move the items and invalidate the iterator.
  const auto pos = it - items_.begin();
  Grow();
  items_.insert(items_.begin() + pos, std::string(text));
  return true;
}

void SortedTextList::AddAll(std::vector<std::string> texts) {
  texts.insert(texts.end(), std::make_move_iterator(items_.begin()),
               std::make_move_iterator(items_.end()));
  SortUnique(&texts);
  items_ = std::move(texts);
}

bool SortedTextList::Contains(std::string_view text) const { return IndexOf(text) >= 0; }

int SortedTextList::IndexOf(std::string_view text) const {
  auto it = std::lower_bound(items_.begin(), items_.end(), text,
                             [](const std::string& a, std::string_view b) { return a < b; });
  if (it == items_.end() || *it != text) return -1;
  return static_cast<int>(it - items_.begin());
}

bool SortedTextList::Remove(std::string_view text) {
  const int index = IndexOf(text);
  if (index < 0) return false;
  RemoveAt(static_cast<size_t>(index));
  return true;
}

void SortedTextList::RemoveAt(size_t index) {
  // An index past the end is ignored, unlike in TastingItemList::RemoveAt, where it must be valid.
  if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void SortedTextList::Clear() { items_.clear(); }

void SortedTextList::Reset(size_t capacity) {
  // Swapping with an empty vector gives up the old storage, which clear() would keep; Reset(0)
  // therefore releases the list's memory.
  std::vector<std::string>().swap(items_);
  items_.reserve(capacity);
}

void SortedTextList::Grow() { ReserveFor(items_, growth_); }

// --- LogItemList ---

LogItemList::LogItemList(size_t capacity, size_t growth) : growth_(growth) {
  items_.reserve(capacity);
  keys_.reserve(capacity);
}

bool LogItemList::Add(int32_t id_log, std::string_view line) {
  Keyed key{LineDateKey(line), id_log};
  // Newest first: the greater date key, then the greater ID, comes first.
  auto after = [](const Keyed& held, const Keyed& k) {
    if (held.date_key != k.date_key) return held.date_key > k.date_key;
    return held.id_log > k.id_log;
  };
  auto it = std::lower_bound(keys_.begin(), keys_.end(), key, after);
  // Both date and ID must match for a refusal, so the same ID under another date is added as a
  // second item.
  if (it != keys_.end() && it->date_key == key.date_key && it->id_log == key.id_log) return false;
  const auto pos = it - keys_.begin();
  // Both vectors get their room before either insert, and both inserts use the same offset, so
  // keys_[i] keeps describing items_[i].
  ReserveFor(items_, growth_);
  ReserveFor(keys_, growth_);
  keys_.insert(keys_.begin() + pos, std::move(key));
  items_.insert(items_.begin() + pos, LogItem{id_log, std::string(line)});
  return true;
}

void LogItemList::Clear() {
  items_.clear();
  keys_.clear();
}

void LogItemList::Reset(size_t capacity) {
  std::vector<LogItem>().swap(items_);
  std::vector<Keyed>().swap(keys_);
  items_.reserve(capacity);
  keys_.reserve(capacity);
}

// The list is ordered by date first, so an ID can't be found by binary search and the items are
// scanned from the front. If an ID is held under two dates, the newest one is returned.
int LogItemList::IndexOfId(int32_t id_log) const {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].id_log == id_log) return static_cast<int>(i);
  }
  return -1;
}

bool LogItemList::RemoveId(int32_t id_log) {
  const int index = IndexOfId(id_log);
  if (index < 0) return false;
  // The item and its key go together; erasing just one would shift the two vectors against each
  // other and misplace later additions.
  items_.erase(items_.begin() + index);
  keys_.erase(keys_.begin() + index);
  return true;
}

// --- TastingItemList ---

TastingItemList::TastingItemList(size_t capacity, size_t growth) : growth_(growth) {
  items_.reserve(capacity);
}

void TastingItemList::Add(int32_t id_log, int32_t num_taste, std::string_view line) {
  ReserveFor(items_, growth_);
  items_.push_back(TastingItem{id_log, num_taste, std::string(line)});
}

void TastingItemList::RemoveAt(size_t index) { items_.erase(items_.begin() + index); }

void TastingItemList::Clear() { items_.clear(); }

// --- The session's lists ---

SortedTextList& CategoryList() { return CurrentSession().category_list; }
SortedTextList& MethodList() { return CurrentSession().method_list; }
SortedTextList& HopNameList() { return CurrentSession().hop_name_list; }
SortedTextList& RecipeList() { return CurrentSession().recipe_list; }
LogItemList& LogList() { return CurrentSession().log_list; }
TastingItemList& TastingList() { return CurrentSession().tasting_list; }

void CreateLists() {
  CategoryList().Reset(10);
  MethodList().Reset(10);
  HopNameList().Reset(10);
  // The count is raised to at least 0 before the conversion, since a negative value would become
  // an enormous size_t. The extra 5 leaves room for additions before the list has to grow.
  RecipeList().Reset(static_cast<size_t>(std::max(RecCountOf(kRecipeArea), 0)) + 5);
  LogList().Reset(static_cast<size_t>(std::max(RecCountOf(kLogArea), 0)) + 5);
  TastingList().Clear();
}

void DisposeLists() {
  CategoryList().Reset(0);
  MethodList().Reset(0);
  HopNameList().Reset(0);
  RecipeList().Reset(0);
  LogList().Reset(0);
  TastingList().Clear();
}

// --- Lines, flags and builders ---

namespace {

// The recipe line of recipe, by category or by name.
std::string RecipeLineOf(const RecipeRecord& recipe, bool by_category) {
  // The name without its trailing blanks and zero bytes (TrimTrailing), put straight into the one
  // string of the line, made at its length in blanks (the category's padding).
  const size_t head = by_category ? 26 : 0;
  const std::string_view name = TrimmedTrailing(recipe.NAM_RCP).substr(0, kRecipeLineLength - head);
  std::string line(head + name.size(), ' ');
  if (by_category) {
    const std::string_view category = std::string_view(recipe.CAT_RCP).substr(0, 25);
    std::memcpy(line.data(), category.data(), category.size());
    line[25] = '\t';
  }
  if (!name.empty()) std::memcpy(line.data() + head, name.data(), name.size());
  return line;
}

}  // namespace

std::string RecipeLine() { return RecipeLineOf(Recipe(), SortOrder() == 'C'); }

void SetContinueFlag(bool go_on) { CurrentSession().go_on = go_on; }

bool ContinueFlag() { return CurrentSession().go_on; }

void SetRecipeFilter(RecordPredicate filter, std::vector<std::string> fields) {
  RecipeFilterValue() = std::move(filter);
  // The stored filter is tested because the parameter has just been moved from. Without a filter
  // the field names are dropped, so none linger for a later build.
  RecipeFilterFields() = RecipeFilterValue() ? std::move(fields) : std::vector<std::string>();
}

bool FilterActive() { return static_cast<bool>(RecipeFilterValue()); }

void BuildRecipeList() {
  SetContinueFlag(true);
  ShowBusyCursor(true);
  RecipeList().Clear();
  Select(kRecipeArea);
  if (FilterActive()) {
    RecordPredicate user_filter = RecipeFilterValue();
    Set_Filter_To([user_filter] { return Recipe().ID_RCP != 0 && user_filter(); });
  } else {
    Set_Filter_To([] { return Recipe().ID_RCP != 0; });
  }
  SET_ORDER_TO(kRecipeIdIndex.order);
  // Only the fields of the line (and the placeholder's ID) are read from each record, and those
  // the user's filter reads; a filter that names none may read any.
  const bool limited = !FilterActive() || !RecipeFilterFields().empty();
  if (limited) {
    std::vector<std::string> fields = {"ID_RCP", "NAM_RCP", "CAT_RCP"};
    if (FilterActive()) {
      fields.insert(fields.end(), RecipeFilterFields().begin(), RecipeFilterFields().end());
    }
    ConvertOnlyFields(fields);
  }
  // The lines are collected and sorted once: inserting each in its place would move half the
  // list for every recipe. Sorted, they do not depend on the order the recipes are read in, so
  // the records are read in file order, a run at a time.
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(std::max(RecCount(), 0)));
  // The buffer and the sort order stay the same through the scan.
  const RecipeRecord& recipe = Recipe();
  const bool by_category = SortOrder() == 'C';
  ScanRecords([&] {
    // The filter of the record just read may have cleared the flag: that record is left out.
    if (!ContinueFlag() || ErrorCode() != 0) return false;
    lines.push_back(RecipeLineOf(recipe, by_category));
    return true;
  });
  RecipeList().AddAll(std::move(lines));
  Select(kRecipeArea);
  if (limited) ConvertAllFields();
  Set_Filter_To(nullptr);
  ShowBusyCursor(false);
}

void BuildLogList(int32_t recipe) {
  LogList().Clear();
  Select(kLogArea);
  // A table with at most one record has nothing beyond the placeholder. Returning here precedes
  // the filter and field limit, so there is nothing to undo.
  if (RecCount() <= 1) return;
  Set_Filter_To([] { return LogEntry().ID_LOG != 0; });
  SET_ORDER_TO(kLogRecipeIndex.order);
  ConvertOnlyFields({"ID_LOG", "ID_RCP", "DTE_ST"});  // what the filter and the lines read
  bool go_on = true;
  if (recipe != 0) {
    // FIND lands on the recipe's first entry; when there is none, the loop is skipped and the list
    // stays empty.
    FIND(StrInt(recipe, 5));
    go_on = Found();
  } else {
    GoTop();
  }
  while (go_on && !dEOF() && ErrorCode() == 0) {
    // The name lookup moves only the recipe area's pointer. The log area must be selected again
    // before SKIP, which acts on the current area.
    Select(kRecipeArea);
    SET_ORDER_TO(kRecipeIdIndex.order);
    FIND(StrInt(LogEntry().ID_RCP, 5));
    const std::string name = FoundRecipeName();
    Select(kLogArea);
    LogList().Add(LogEntry().ID_LOG,
                  Cut(std::string(LogEntry().DTE_ST.str()) + "\t" + name, kLogLineLength));
    SKIP(1);
    // The index keeps a recipe's entries together, so the first entry with another recipe ID ends
    // the run.
    if (recipe != 0) go_on = LogEntry().ID_RCP == recipe;
  }
  Select(kLogArea);
  // The field limit and filter are lifted on the empty result too, since a failed FIND also
  // reaches this point.
  ConvertAllFields();
  Set_Filter_To(nullptr);
}

void BuildTastingList(int32_t log) {
  TastingList().Clear();
  Select(kTastingArea);
  GoTop();
  if (RecCount() <= 1) return;
  Set_Filter_To([] { return Tasting().ID_LOG != 0; });
  SET_ORDER_TO(kTastingIndex.order);
  ConvertOnlyFields({"ID_LOG", "NUM_TASTE", "DTE_TASTE"});  // what the filter and the lines read
  bool go_on = true;
  if (log != 0) {
    FIND(StrInt(log, 5));
    go_on = Found();
  } else {
    GoTop();
  }
  while (go_on && !dEOF() && ErrorCode() == 0) {
    Select(kLogArea);
    SET_ORDER_TO(kLogIdIndex.order);
    // The name takes two lookups, from tasting to log entry and from there to recipe. If the log
    // entry is gone, the second is skipped, because the log buffer would not name this tasting's
    // recipe, and the line ends after the TAB.
    FIND(StrInt(Tasting().ID_LOG, 5));
    std::string name;
    if (Found()) {
      Select(kRecipeArea);
      SET_ORDER_TO(kRecipeIdIndex.order);
      FIND(StrInt(LogEntry().ID_RCP, 5));
      name = FoundRecipeName();
    }
    Select(kTastingArea);
    // This list does not sort, so its order is the order in which the index delivers the tastings.
    TastingList().Add(Tasting().ID_LOG, Tasting().NUM_TASTE,
                      Cut(std::string(Tasting().DTE_TASTE.str()) + "\t" + name, kLogLineLength));
    SKIP(1);
    // Read after SKIP, so it tests the next tasting; the first one of another log entry ends the
    // run.
    if (log != 0) go_on = Tasting().ID_LOG == log;
  }
  Select(kTastingArea);
  ConvertAllFields();
  Set_Filter_To(nullptr);
}

}  // namespace diduv
