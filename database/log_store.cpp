// The brewing log's table work (see log_store.h).
#include "database/log_store.h"

#include "brewing/formulation_memo.h"
#include "database/lists.h"
#include "database/log_records_internal.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/reference_store.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/memo.h"
#include "storage/text.h"

namespace diduv {

namespace {

// Moves brewing log entries between the tables' record buffers and the texts of a log window.
// Loading and saving first position a table through FindLogEntry or FindRecipeById, then read or
// fill the buffer that LogEntry(), Recipe() or HopAddition() refers to. Those buffers and the
// selected work area are shared state, so the order of the calls matters. StoreLogEntry writes the
// notes first, then the log record, the LogList item and finally the hop rows. ErrorCode() carries
// a failure from one of these steps to the next.
constexpr size_t kRecipeNameLength = 50;

std::string Cut(std::string text, size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// Sets the ID even when the recipe is not found; name and type then stay as the caller left them.
// The lookup leaves work area 1 selected.
void TakeRecipe(int32_t id_rcp, LogEntryData* entry) {
  entry->id_rcp = id_rcp;
  if (!FindRecipeById(id_rcp)) return;
  entry->recipe_name = Cut(TrimRight(TrimTrailing(Recipe().NAM_RCP)), kRecipeNameLength);
  entry->recipe_type = TrimRight(Recipe().CDE_TYPE);
}

// The LogList line of an entry: its start date, a TAB and its recipe's name.
std::string LogLine(const std::string& date_started, const std::string& recipe_name) {
  return Cut(date_started + "\t" + recipe_name, kLogLineLength);
}

// The characters of text without its last n.
std::string DropLast(const std::string& text, size_t n) {
  // A text of n characters or fewer gives an empty text, so a minutes field of just "min" less
  // four characters comes out blank.
  return text.size() > n ? text.substr(0, text.size() - n) : std::string();
}

// Splits the notes into their lines (CR LF, CR or LF) as the memo limit counts them.
std::vector<std::string> NoteLines(const std::string& notes) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < notes.size(); ++i) {
    const char c = notes[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      // Takes CR LF as one break; otherwise "a\r\nb" would give an extra empty line between the
      // two.
      if (c == '\r' && i + 1 < notes.size() && notes[i + 1] == '\n') ++i;
    } else {
      line.push_back(c);
    }
  }
  // What follows the last break is a line too, even when empty: empty notes give one line and
  // "a\r\n" gives two.
  lines.push_back(std::move(line));
  return lines;
}

void WriteHopRows(int32_t id_log, const HopRows& rows) {
  for (const HopRow& row : rows) {
    // After a failed write the remaining rows are passed over, and the error stays for the caller
    // to read.
    if (row.empty() || ErrorCode() != 0) continue;
    // Area, order and buffer are set anew for each row because KeepReferenceHop works on the same
    // table between two rows.
    Select(kHopArea);
    SET_ORDER_TO(kHopNameIndex.order);
    ClearRecord();
    HopAdditionRecord& hop = HopAddition();
    hop.ID_LOG = id_log;
    hop.QTY_OZ = ValReal(row.quantity);
    hop.UOM_HOP = row.unit;
    hop.QTY_AAU = ValReal(row.alpha);
    hop.TME_BOIL = ValInt(row.minutes);
    hop.NAM_HOP = row.name;
    // hop refers to the shared record buffer, so the alpha is copied out before later calls can
    // change it.
    const double alpha = hop.QTY_AAU;
    Append();
    // A row without a name names no hop to remember: nothing is kept for a blank name.
    if (ErrorCode() == 0) KeepReferenceHop(Cut(row.name, kHopNameLength), alpha);
  }
}

}  // namespace

bool LoadLogEntry(int32_t id_log, LogEntryData* entry) {
  *entry = LogEntryData();
  entry->id_log = id_log;
  if (!FindLogEntry(id_log)) return false;
  const LogRecord& log = LogEntry();
  entry->date_started = log.DTE_ST.str();
  entry->date_bottled = log.DTE_END.str();
  entry->starting_gravity = StrReal(log.ST_GRAV, 5, 3);
  entry->finishing_gravity = StrReal(log.END_GRAV, 5, 3);
  entry->hop_ibus = StrReal(log.QTY_HOP_IB, 5, 1);
  std::string notes;
  if (ReadMemoText(log.TXT_LOG, &notes, kLogNotesCapacity + 1, 0)) entry->notes = notes;
  // The memo text ends each line with CR LF; the last line's break is no line of the notes.
  if (entry->notes.size() >= 2 && entry->notes.compare(entry->notes.size() - 2, 2, "\r\n") == 0) {
    entry->notes.resize(entry->notes.size() - 2);
  }
  // Comes last because it switches to work area 1, after the log fields have been read.
  TakeRecipe(log.ID_RCP, entry);
  return true;
}

HopRows HopRowsFromRecipeText(const std::vector<std::string>& lines) {
  HopRows rows;
  const std::vector<std::string> hop_lines = ReadFormulationMemo(lines).hop_lines;
  // Lines past the sixth are left out, and rows without a line stay empty.
  for (size_t filled = 0; filled < hop_lines.size() && filled < kHopRowCount; ++filled) {
    const std::string& line = hop_lines[filled];
    HopRow& row = rows[filled];
    row.quantity = Cut(TrimLeft(TrimRight(TabField(line, 1))), kHopQuantityLength);
    // "oz." becomes "oz"; "lbs." becomes "lbs" and is then cut to "lb".
    row.unit = Cut(DropLast(TabField(line, 2), 1), kHopUnitLength);
    row.name = Cut(TabField(line, 3), kHopNameLength);
    // The last character goes before the cut: " 12.25%" becomes "12.25" and then "12.2".
    row.alpha = Cut(TrimLeft(DropLast(TabField(line, 4), 1)), kHopAlphaLength);
    row.minutes = Cut(TrimLeft(DropLast(TabField(line, 5), 4)), kHopMinutesLength);
  }
  return rows;
}

bool NewLogEntry(int32_t id_rcp, LogEntryData* entry, HopRows* rows) {
  *entry = LogEntryData();
  *rows = HopRows();
  entry->id_rcp = id_rcp;
  RecipeData recipe;
  if (!LoadRecipe(id_rcp, &recipe)) return false;
  entry->recipe_name = Cut(recipe.name, kRecipeNameLength);
  entry->recipe_type = recipe.type;
  // Name and type are already filled in here, so a false result still leaves a usable entry for an
  // existing recipe.
  if (recipe.type != "F") return false;
  *rows = HopRowsFromRecipeText(recipe.lines);
  // Rows are filled from the front, so the first one tells whether there are any.
  return !rows->front().empty();
}

RecipeBatch RecipeBatchOf(int32_t id_rcp) {
  RecipeBatch batch;
  if (!FindRecipeById(id_rcp)) return batch;
  batch.found = true;
  batch.quantity = Recipe().QTY_RCP;
  batch.unit = TrimRight(Recipe().UOM_RCP);
  batch.gravity = Recipe().AVG_SG;
  return batch;
}

HopRows StoredHopRows(int32_t id_log) {
  HopRows rows;
  // ID 0 marks the reference hops, which must not be shown as the additions of an entry.
  if (id_log <= 0 || id_log > kMaxRecordId) return rows;
  Select(kHopArea);
  SET_ORDER_TO(kHopTimeIndex.order);
  FIND(StrInt(id_log, 5));
  size_t filled = 0;
  // The index keeps the additions of one entry together, so the first record with another ID ends
  // the walk.
  while (Found() && !dEOF() && HopAddition().ID_LOG == id_log && filled < kHopRowCount &&
         ErrorCode() == 0) {
    const HopAdditionRecord& hop = HopAddition();
    HopRow& row = rows[filled++];
    row.quantity = Cut(StrReal(hop.QTY_OZ, 6, 2), kHopQuantityLength);
    row.unit = TrimRight(hop.UOM_HOP);
    row.name = TrimRight(hop.NAM_HOP);
    row.alpha = Cut(StrReal(hop.QTY_AAU, 4, 1), kHopAlphaLength);
    row.minutes = Cut(StrInt(hop.TME_BOIL, 2), kHopMinutesLength);
    SKIP(1);
  }
  return rows;
}

std::string ReferenceHopAlpha(const std::string& name) {
  const std::optional<HopEntry> hop = FindReferenceHop(name);
  return hop ? StrReal(hop->alpha, 4, 1) : "";
}

LogStoreOutcome StoreLogEntry(LogEntryData* entry, const HopRows* rows, bool notes_changed) {
  LogStoreOutcome outcome;
  // Counts lines after the breaking of long ones, so one long line can use up several of the
  // allowed memo lines. The check stands before any ID is taken or buffer changed.
  const std::vector<std::string> memo_lines =
      MemoLinesOf(NoteLines(entry->notes), kMemoMaxLineLength);
  if (notes_changed && memo_lines.size() > static_cast<size_t>(kMemoMaxLines)) {
    outcome.status = LogStoreOutcome::Status::kTooManyLines;
    outcome.message = "The notes have " + std::to_string(memo_lines.size()) +
                      " lines; a log entry holds at most " + std::to_string(kMemoMaxLines) +
                      " lines. Nothing was saved.";
    return outcome;
  }
  // A successful lookup also leaves the stored record in the buffer, so fields not set below, such
  // as ID_RCP, keep their values.
  const bool stored = entry->id_log != 0 && FindLogEntry(entry->id_log);
  int32_t id = entry->id_log;
  if (!stored) {
    id = NewLogId(&outcome.message);
    if (id == 0) {
      outcome.status = LogStoreOutcome::Status::kNoIds;
      return outcome;
    }
    Select(kLogArea);
    // Without clearing, the new record would carry over values from the record last held in the
    // buffer.
    ClearRecord();
    LogEntry().ID_LOG = id;
    LogEntry().ID_RCP = entry->id_rcp;
  }
  LogRecord& log = LogEntry();
  log.DTE_ST = entry->date_started;
  log.ST_GRAV = ValReal(entry->starting_gravity);
  log.DTE_END = entry->date_bottled;
  log.END_GRAV = ValReal(entry->finishing_gravity);
  log.QTY_HOP_IB = ValReal(entry->hop_ibus);

  // Drops any earlier error, so the checks below see only failures of this save.
  ClearError();
  if (notes_changed) {
    // Soft line breaks at 255 keep a long notes line whole: it reads back as one line.
    Select(kLogArea);
    // The memo is written before the record because the record has to hold the reference returned
    // here; 0 stands for no notes.
    log.TXT_LOG = entry->notes.empty() ? 0 : WriteMemoText(entry->notes, kMemoMaxLineLength);
    if (ErrorCode() != 0) {
      outcome.message = ErrorText();
      return outcome;
    }
  }
  Select(kLogArea);
  if (stored) {
    Replace();
  } else {
    Append();
  }
  if (ErrorCode() != 0) {
    outcome.message = ErrorText();
    return outcome;
  }
  // The old item is removed first, so a changed date or name does not leave the entry in the list
  // twice.
  LogList().RemoveId(id);
  LogList().Add(id, LogLine(log.DTE_ST.str(), entry->recipe_name));
  // Set before the hop rows are written: if one of those fails, saving again finds this record and
  // replaces it instead of appending a second.
  entry->id_log = id;

  // The log record goes first: hop additions never stand without their entry.
  if (rows != nullptr) {
    // A new entry has no additions yet, so only a stored one needs them deleted.
    if (stored) DeleteHopAdditionsOfLog(id);
    if (ErrorCode() == 0) WriteHopRows(id, *rows);
  }
  if (ErrorCode() != 0) {
    outcome.message = ErrorText();
    return outcome;
  }
  outcome.status = LogStoreOutcome::Status::kStored;
  return outcome;
}

bool DeleteLogEntry(int32_t id_log) {
  if (!FindLogEntry(id_log)) return false;
  LogList().RemoveId(id_log);
  DeleteLog(id_log);
  return true;
}

}  // namespace diduv
