// The reference lists the formulator and the brewing log draw on: the reference hops (ZYMSHOP rows
// with ID_LOG 0: a variety and its usual alpha acid), the malts and sugars (ZYMSMALT) and the beer
// styles with their ranges (ZYMSAHA). Each entry is found by its whole name through the table's
// name index: HOPNAM for hops, where letter case counts, MALTID and AHAID for malts and styles,
// which ignore it. A name is never taken as the beginning of a longer one, so "Pale" is a name of
// its own beside "Pale Ale Malt".
//
// Deleting or renaming an entry changes nothing else: log entries, formulated recipes and recipe
// categories hold the names as text and keep them.
//
// Every operation selects the table's work area and makes its name index controlling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace diduv {

// Field widths of the names.
inline constexpr int kHopNameCapacity = 15;
inline constexpr int kMaltNameCapacity = 25;
inline constexpr int kStyleNameCapacity = 25;

enum class ReferenceStatus {
  kDone,       // written
  kExists,     // another entry already has the name; nothing written
  kEmptyName,  // the name is empty or blank; nothing written
  kBadRange,   // a style minimum above its maximum; nothing written
  kNotFound,   // the entry is no longer in the table; nothing written
  kFailed,     // the engine refused the write (it has reported the error)
};

// A reference hop.
struct HopEntry {
  int32_t record = 0;  // its record number in ZYMSHOP; 0 for one not stored
  std::string name;    // as the table holds it (15 characters, trailing blanks included)
  double alpha = 0;    // QTY_AAU, percent
};

// A malt, extract or sugar.
struct MaltEntry {
  int32_t record = 0;
  std::string name;     // 25 characters as held
  double gravity = 0;   // QTY_OG: gravity of one pound in one US gallon
  double lovibond = 0;  // QTY_LOV
  bool mash = true;     // SWT_MASH: a grain that must be mashed
};

// A beer style with its ranges.
struct StyleEntry {
  int32_t record = 0;
  std::string name;  // 25 characters as held
  double min_gravity = 0;
  double max_gravity = 0;
  double min_alcohol = 0;
  double max_alcohol = 0;
  int32_t min_ibu = 0;
  int32_t max_ibu = 0;
  double min_srm = 0;
  double max_srm = 0;
};

// The name an entry is stored and compared under: blanks removed at both ends, cut to capacity.
std::string ReferenceName(std::string_view typed, int capacity);

// --- Look-ups by the whole name (trailing blanks do not count; a name longer than the field is
// its first 15 or 25 characters) ---

// The reference hop named exactly name (letter case counts), or nullopt.
std::optional<HopEntry> FindReferenceHop(std::string_view name);
// The malt (style) named name in any letter case, or nullopt.
std::optional<MaltEntry> FindMalt(std::string_view name);
std::optional<StyleEntry> FindStyle(std::string_view name);

// Every malt (style) whose name is not blank, in the order of the name index; the seed tables'
// placeholder record with the name " " is left out.
std::vector<MaltEntry> ListMalts();
std::vector<StyleEntry> ListStyles();
// Every reference hop whose name is not blank, in the order of the HOPNAM index (from the highest
// name down); the log entries' hop additions are not walked.
std::vector<HopEntry> ListReferenceHops();

// --- Adding ---
// The name is ReferenceName(entry->name); an empty one is kEmptyName, one that an entry has
// already (hops: exactly; malts and styles: in any letter case) kExists. On kDone the entry is
// appended (a hop with ID_LOG 0, its other fields blank) and *entry holds what the table holds,
// its record number included. Otherwise *entry is unchanged.

ReferenceStatus AddReferenceHop(HopEntry* hop);
ReferenceStatus AddMalt(MaltEntry* malt);
// Also kBadRange (checked after the name) when FirstReversedRange(*style) is not 0.
ReferenceStatus AddStyle(StyleEntry* style);

// --- Changing ---
// Writes the name and values of *entry over the entry at entry->record (as a FindX gave it). The
// name counts as changed when the trimmed old and new names differ, in letter case for hops, upper-
// cased for malts and styles; only a changed name is checked, and one that another entry has is
// kExists. A record that is gone, marked deleted or another table's kind of row (a hop addition of
// a log entry) is kNotFound. On kDone *entry holds what the table holds; otherwise it is
// unchanged and the table too.

ReferenceStatus UpdateReferenceHop(HopEntry* hop);
ReferenceStatus UpdateMalt(MaltEntry* malt);
ReferenceStatus UpdateStyle(StyleEntry* style);

// --- A reference hop's alpha acid ---

// Sets the alpha acid of the reference hop named name (looked up as by FindReferenceHop) and
// writes it. kNotFound, with nothing written, when there is no such reference hop.
ReferenceStatus SetReferenceHopAlpha(std::string_view name, double alpha);

// Gives the hop named name (ReferenceName of it) the reference alpha acid alpha: the reference
// hop's alpha replaced when there is one, else a reference hop of that name and alpha added. The
// brewing log calls it for every hop it stores, so the alpha last used becomes the reference.
// kEmptyName, with nothing written, for a blank name.
ReferenceStatus KeepReferenceHop(std::string_view name, double alpha);

// --- Deleting ---
// Marks the entry named name (looked up as by FindX) deleted. kNotFound when there is none.
// Hop additions of log entries with the same name are not touched.

ReferenceStatus DeleteReferenceHop(std::string_view name);
ReferenceStatus DeleteMalt(std::string_view name);
ReferenceStatus DeleteStyle(std::string_view name);

// --- Style ranges ---

// Which range of a style has its minimum above its maximum, checked in the order gravity (1),
// alcohol (2), IBU (3), colour (4); 0 when every range is in order.
int FirstReversedRange(const StyleEntry& style);

}  // namespace diduv
