// The brewing log's table work: loading a log entry (ZYMSLOG with its TXT_LOG notes) into the
// texts a log window shows, starting a new entry for a recipe (with the hops of a formulated
// recipe's "//HOPS" section), the hop additions of an entry (ZYMSHOP), storing an entry with its
// hop rows and the reference hops they name, and deleting an entry. LogList is kept in step.
//
// A hop row is five texts cut to the field limits of the hop IBU calculator: quantity 6, unit 2
// ("oz" or "g"), hop name 15, alpha acid 4, boil minutes 2. A row is empty when its quantity is.
//
// Reference hops are the ZYMSHOP rows with ID_LOG 0; each hop name has one, holding the alpha
// acid last used for it. They are looked up and written through database/reference_store.h (by
// the whole name, so "Cascade" never finds "Cascade Gold").
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace diduv {

inline constexpr size_t kHopRowCount = 6;
inline constexpr size_t kHopQuantityLength = 6;
inline constexpr size_t kHopUnitLength = 2;
inline constexpr size_t kHopNameLength = 15;
inline constexpr size_t kHopAlphaLength = 4;
inline constexpr size_t kHopMinutesLength = 2;

// The log window's notes hold at most this many characters (a line break counts as two).
inline constexpr size_t kLogNotesCapacity = 32760;

struct HopRow {
  std::string quantity;
  std::string unit;
  std::string name;
  std::string alpha;
  std::string minutes;

  bool empty() const { return quantity.empty(); }
  bool operator==(const HopRow&) const = default;
};
using HopRows = std::array<HopRow, kHopRowCount>;

// A log entry as the log window shows it: the texts of its fields.
struct LogEntryData {
  int32_t id_log = 0;             // ID_LOG; 0 for an entry never stored
  int32_t id_rcp = 0;             // ID_RCP, the recipe brewed
  std::string recipe_name;        // NAM_RCP without trailing blanks; "" when the recipe is gone
  std::string recipe_type;        // CDE_TYPE of the recipe: "F" formulated, "T" free text
  std::string date_started;       // DTE_ST, the country's date form, at most 10 characters
  std::string date_bottled;       // DTE_END
  std::string starting_gravity;   // StrReal(ST_GRAV, 5, 3)
  std::string finishing_gravity;  // StrReal(END_GRAV, 5, 3)
  std::string hop_ibus;           // StrReal(QTY_HOP_IB, 5, 1)
  std::string notes;              // TXT_LOG, lines joined by CR LF

  bool operator==(const LogEntryData&) const = default;
};

// Loads the entry with ID id_log into *entry. False, with *entry holding only id_log (every text
// empty), when no live entry has that ID. Changes the current work area (2 and 1) and their
// controlling indexes.
bool LoadLogEntry(int32_t id_log, LogEntryData* entry);

// A new entry for the recipe id_rcp: every text empty, the recipe's name and type filled in when
// the recipe exists. For a formulated recipe ("F") with a "//HOPS" section, *rows get its hop
// lines (HopRowsFromRecipeText); other recipes leave *rows empty. Returns whether *rows were
// prefilled. Selects work area 1.
bool NewLogEntry(int32_t id_rcp, LogEntryData* entry, HopRows* rows);

// The hop rows of a recipe text: the first six hop lines of its memo, read as every formulated
// recipe's memo is read (ReadFormulationMemo), so a stray "//" line inside the section is passed
// over. A line's TAB-separated fields, as the formulator writes them
// (" 1.00\toz.\tCascade\t 5.5%\t60 min"): quantity (blanks trimmed), unit without its last
// character, name, alpha without its last character (left-trimmed), minutes without their last
// four characters (left-trimmed). Each text is cut to its row limit. Empty rows (all six) when the
// text has no hop lines.
HopRows HopRowsFromRecipeText(const std::vector<std::string>& lines);

// The batch of a recipe as the bitterness needs it.
struct RecipeBatch {
  bool found = false;   // the recipe is in the table
  double quantity = 0;  // QTY_RCP
  std::string unit;     // UOM_RCP without trailing blanks
  double gravity = 0;   // AVG_SG
};
// The batch of the recipe id_rcp; found false when it is not in the table. Selects work area 1.
RecipeBatch RecipeBatchOf(int32_t id_rcp);

// The stored hop additions of entry id_log as rows, longest boil first, at most six: quantity
// StrReal(QTY_OZ, 6, 2), unit, name, alpha StrReal(QTY_AAU, 4, 1), minutes StrInt(TME_BOIL, 2).
// Empty rows for 0 or an entry without additions. Selects work area 3 (HOPLID controlling).
HopRows StoredHopRows(int32_t id_log);

// The alpha acid of the reference hop called name as StrReal(QTY_AAU, 4, 1); "" when there is
// no such reference hop. Selects work area 3 (HOPNAM controlling).
std::string ReferenceHopAlpha(const std::string& name);

struct LogStoreOutcome {
  enum class Status {
    kStored,        // written; the entry's id_log is its ID
    kTooManyLines,  // the notes need more than 1024 memo lines; nothing written
    kNoIds,         // the log table has used up its five-digit IDs; nothing written
    kFailed,        // the engine refused a write (it has reported the error)
  };
  Status status = Status::kFailed;
  std::string message;  // for the user when not stored, in plain words
};

// Stores *entry: a new one (id_log 0, or an ID no longer in the table) is appended with the next
// free ID (notes empty unless notes_changed), a stored one replaced in place. The gravities and
// IBU are read from their texts with ValReal; the notes are written anew only when notes_changed,
// a line longer than a memo line broken into several (nothing is lost). LogList loses the entry's
// old item and gets its new one.
// rows: null keeps the stored hop additions as they are; otherwise the entry's stored additions
// are replaced by the non-empty rows, in row order, and each row's hop name gets its reference
// hop: created with the row's alpha when missing, else its alpha replaced by the row's.
// On kStored entry->id_log is the stored ID. On kTooManyLines and kNoIds nothing is written; on
// kFailed the engine has reported the error.
LogStoreOutcome StoreLogEntry(LogEntryData* entry, const HopRows* rows, bool notes_changed);

// Deletes the entry id_log with its tastings and hop additions and removes it from LogList.
// False, and nothing touched, for 0 or an ID no live entry has.
bool DeleteLogEntry(int32_t id_log);

}  // namespace diduv
