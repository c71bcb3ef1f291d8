// The reference hops, malts and styles (see reference_store.h).
//
// The three lists share one shape, so the operations are written once over a small description
// of each table (HopTable, MaltTable, StyleTable): its work area and name index, the name field
// of its buffer, how a name becomes the index key (the table's key maker over a buffer holding the
// name, the buffer given back its record afterwards), and how an entry is read from and written to
// the buffer. A name is looked up with the key of the whole name padded to the field's width, the
// key the table's own key maker gives a record of that name, so FIND can only meet that name and
// never a longer one that begins with it.
#include "database/reference_store.h"

#include "database/records.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

struct HopTable {
  using Entry = HopEntry;
  static constexpr int kArea = kHopArea;
  static constexpr int kOrder = kHopNameIndex.order;
  static constexpr int kCapacity = kHopNameCapacity;
  static constexpr bool kCaseMatters = true;
  static FieldText& Name() { return HopAddition().NAM_HOP; }
  // Only the rows with ID_LOG 0 are reference hops; the others are hop additions of log entries.
  static bool IsEntry() { return HopAddition().ID_LOG == 0; }
  static std::string Key(std::string_view name) {
    const HopAdditionRecord held = HopAddition();
    HopAddition().ID_LOG = 0;
    HopAddition().NAM_HOP = name;
    std::string key = HopLogNameKey();
    HopAddition() = held;
    return key;
  }
  static void Read(HopEntry* e) {
    e->name = HopAddition().NAM_HOP.str();
    e->alpha = HopAddition().QTY_AAU;
  }
  static void Write(const HopEntry& e) { HopAddition().QTY_AAU = e.alpha; }
  static void NewRow() {
    HopAddition().ID_LOG = 0;
    HopAddition().UOM_HOP = "oz";
  }
};

struct MaltTable {
  using Entry = MaltEntry;
  static constexpr int kArea = kMaltArea;
  static constexpr int kOrder = kMaltIndex.order;
  static constexpr int kCapacity = kMaltNameCapacity;
  static constexpr bool kCaseMatters = false;
  static FieldText& Name() { return Malt().NAM_MALT; }
  static bool IsEntry() { return true; }
  static std::string Key(std::string_view name) {
    const MaltRecord held = Malt();
    Malt().NAM_MALT = name;
    std::string key = MaltNameKey();
    Malt() = held;
    return key;
  }
  static void Read(MaltEntry* e) {
    const MaltRecord& m = Malt();
    e->name = m.NAM_MALT.str();
    e->gravity = m.QTY_OG;
    e->lovibond = m.QTY_LOV;
    e->mash = m.SWT_MASH;
  }
  static void Write(const MaltEntry& e) {
    MaltRecord& m = Malt();
    m.QTY_OG = e.gravity;
    m.QTY_LOV = e.lovibond;
    m.SWT_MASH = e.mash;
  }
  static void NewRow() {}
};

struct StyleTable {
  using Entry = StyleEntry;
  static constexpr int kArea = kStyleArea;
  static constexpr int kOrder = kStyleIndex.order;
  static constexpr int kCapacity = kStyleNameCapacity;
  static constexpr bool kCaseMatters = false;
  static FieldText& Name() { return Style().NAM_STYLE; }
  static bool IsEntry() { return true; }
  static std::string Key(std::string_view name) {
    const StyleRecord held = Style();
    Style().NAM_STYLE = name;
    std::string key = StyleNameKey();
    Style() = held;
    return key;
  }
  static void Read(StyleEntry* e) {
    const StyleRecord& s = Style();
    e->name = s.NAM_STYLE.str();
    e->min_gravity = s.MIN_GRAV;
    e->max_gravity = s.MAX_GRAV;
    e->min_alcohol = s.MIN_ALC;
    e->max_alcohol = s.MAX_ALC;
    e->min_ibu = s.MIN_IBU;
    e->max_ibu = s.MAX_IBU;
    e->min_srm = s.MIN_SRM;
    e->max_srm = s.MAX_SRM;
  }
  static void Write(const StyleEntry& e) {
    StyleRecord& s = Style();
    s.MIN_GRAV = e.min_gravity;
    s.MAX_GRAV = e.max_gravity;
    s.MIN_ALC = e.min_alcohol;
    s.MAX_ALC = e.max_alcohol;
    s.MIN_IBU = e.min_ibu;
    s.MAX_IBU = e.max_ibu;
    s.MIN_SRM = e.min_srm;
    s.MAX_SRM = e.max_srm;
  }
  static void NewRow() {}
};

// Selects the table with its name index controlling.
template <class T>
void SelectTable() {
  Select(T::kArea);
  SET_ORDER_TO(T::kOrder);
}

// Whether two names are the same entry's name: trailing blanks never count, letter case only
// where the table's key keeps it.
template <class T>
bool SameName(std::string_view a, std::string_view b) {
  if (T::kCaseMatters) return TrimRight(a) == TrimRight(b);
  return UpperText(TrimRight(a)) == UpperText(TrimRight(b));
}

// Positions the table on the entry with the whole name; true when there is one.
template <class T>
bool Position(std::string_view name) {
  SelectTable<T>();
  // A name longer than the field is the name the field would hold.
  const std::string wanted = TrimRight(name.substr(0, T::kCapacity));
  if (wanted.empty()) return false;
  FIND(T::Key(wanted));
  return Found() && !dEOF() && T::IsEntry() && SameName<T>(T::Name(), wanted);
}

template <class T>
std::optional<typename T::Entry> Find(std::string_view name) {
  if (!Position<T>(name)) return std::nullopt;
  typename T::Entry entry;
  entry.record = RecNo();
  T::Read(&entry);
  return entry;
}

template <class T>
std::vector<typename T::Entry> List() {
  SelectTable<T>();
  std::vector<typename T::Entry> entries;
  for (GoTop(); !dEOF() && ErrorCode() == 0; SKIP(1)) {
    if (!T::IsEntry() || TrimLeft(TrimRight(T::Name())).empty()) continue;
    typename T::Entry entry;
    entry.record = RecNo();
    T::Read(&entry);
    entries.push_back(std::move(entry));
  }
  return entries;
}

// The outcome of the write just made, and *entry refreshed from the stored record on success.
template <class T>
ReferenceStatus Written(typename T::Entry* entry) {
  if (ErrorCode() != 0) return ReferenceStatus::kFailed;
  entry->record = RecNo();
  T::Read(entry);
  return ReferenceStatus::kDone;
}

template <class T>
ReferenceStatus Add(typename T::Entry* entry) {
  const std::string name = ReferenceName(entry->name, T::kCapacity);
  if (name.empty()) return ReferenceStatus::kEmptyName;
  if (Position<T>(name)) return ReferenceStatus::kExists;
  ClearRecord();
  T::NewRow();
  T::Name() = name;
  T::Write(*entry);
  ClearError();
  Append();
  return Written<T>(entry);
}

// Goes to the entry's record; false when it is not a live entry of the table any more.
template <class T>
bool GoToEntry(int32_t record) {
  SelectTable<T>();
  if (record <= 0 || record > RecCount()) return false;
  GO(record);
  return ErrorCode() == 0 && !CurrentBuffer()->deleted && T::IsEntry() &&
         !TrimRight(T::Name()).empty();
}

template <class T>
ReferenceStatus Update(typename T::Entry* entry) {
  const std::string name = ReferenceName(entry->name, T::kCapacity);
  if (name.empty()) return ReferenceStatus::kEmptyName;
  if (!GoToEntry<T>(entry->record)) return ReferenceStatus::kNotFound;
  if (!SameName<T>(T::Name(), name)) {
    if (Position<T>(name)) return ReferenceStatus::kExists;
    if (!GoToEntry<T>(entry->record)) return ReferenceStatus::kNotFound;
  }
  T::Name() = name;
  T::Write(*entry);
  ClearError();
  Replace();
  return Written<T>(entry);
}

template <class T>
ReferenceStatus Delete(std::string_view name) {
  if (!Position<T>(name)) return ReferenceStatus::kNotFound;
  ClearError();
  DeleteRec();
  return ErrorCode() == 0 ? ReferenceStatus::kDone : ReferenceStatus::kFailed;
}

}  // namespace

std::string ReferenceName(std::string_view typed, int capacity) {
  std::string name = TrimLeft(TrimRight(typed));
  if (name.size() > static_cast<size_t>(capacity)) name.resize(static_cast<size_t>(capacity));
  return TrimRight(name);
}

std::optional<HopEntry> FindReferenceHop(std::string_view name) { return Find<HopTable>(name); }
std::optional<MaltEntry> FindMalt(std::string_view name) { return Find<MaltTable>(name); }
std::optional<StyleEntry> FindStyle(std::string_view name) { return Find<StyleTable>(name); }

std::vector<MaltEntry> ListMalts() { return List<MaltTable>(); }
std::vector<StyleEntry> ListStyles() { return List<StyleTable>(); }

ReferenceStatus AddReferenceHop(HopEntry* hop) { return Add<HopTable>(hop); }
ReferenceStatus AddMalt(MaltEntry* malt) { return Add<MaltTable>(malt); }
ReferenceStatus AddStyle(StyleEntry* style) {
  if (ReferenceName(style->name, kStyleNameCapacity).empty()) return ReferenceStatus::kEmptyName;
  if (FirstReversedRange(*style) != 0) return ReferenceStatus::kBadRange;
  return Add<StyleTable>(style);
}

ReferenceStatus UpdateReferenceHop(HopEntry* hop) { return Update<HopTable>(hop); }
ReferenceStatus UpdateMalt(MaltEntry* malt) { return Update<MaltTable>(malt); }
ReferenceStatus UpdateStyle(StyleEntry* style) {
  if (ReferenceName(style->name, kStyleNameCapacity).empty()) return ReferenceStatus::kEmptyName;
  if (FirstReversedRange(*style) != 0) return ReferenceStatus::kBadRange;
  return Update<StyleTable>(style);
}

ReferenceStatus DeleteReferenceHop(std::string_view name) { return Delete<HopTable>(name); }
ReferenceStatus DeleteMalt(std::string_view name) { return Delete<MaltTable>(name); }
ReferenceStatus DeleteStyle(std::string_view name) { return Delete<StyleTable>(name); }

int FirstReversedRange(const StyleEntry& s) {
  if (s.min_gravity > s.max_gravity) return 1;
  if (s.min_alcohol > s.max_alcohol) return 2;
  if (s.min_ibu > s.max_ibu) return 3;
  if (s.min_srm > s.max_srm) return 4;
  return 0;
}

}  // namespace diduv
