// The table engine: dBase III tables in numbered work areas, with the dBase-named operations the
// program uses. The engine keeps its state (35 work areas, the current area, the switches, the
// error state, `Found`) in one object; the operations below act on the current work area of that
// object. Every operation sets `ErrorCode` to 0 first and raises its failures through the error
// state (error_state.h); with `HaltOnError` on, the reporter is told at once.
//
// Index operations are in storage/index.h, memo operations in storage/memo.h.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/error_state.h"
#include "storage/file_system.h"
#include "storage/record_buffer.h"

namespace diduv {

inline constexpr int kWorkAreaCount = 33;  // areas the program may select
inline constexpr int kEngineArea = 34;     // kept for the engine's own use
inline constexpr int kFromFileArea = 35;   // holds the source of AppendFrom while it runs

// Resets the engine to its start state: every area empty (open tables are dropped without being
// written), area 1 current, `Found` false, switches at their start values (HaltOnError on, the
// others off). Files are reached through fs (the POSIX file system when null); fs must outlive
// the engine's use of it.
void InitEngine(FileSystem* fs = nullptr);
// The file system the engine reaches files through, and every other layer with it (the POSIX one
// unless InitEngine was given another). Never null.
FileSystem* EngineFileSystem();

// A parameterless function over the current record buffer (filter and while functions).
using RecordPredicate = std::function<bool()>;

// --- Work areas ---
// 1..33 makes that area current; 0 the lowest-numbered empty one; anything else is error 220.
void Select(int area);
int CurrentArea();
// Closes the current area, then opens the named table there with the given buffer and size. An
// empty name only closes. The name is a path; ".DBF" is added when it has no extension, and
// " ALIAS name" may follow it. With no buffer (null, size 0) the engine makes one of its own
// from the fields. A buffer whose size or members do not fit the table's fields is error 216:
// the table then stays open, unusable, until USE with an empty name closes it. Every other
// failure leaves the area empty. On success the buffer holds the first visible record, or a
// cleared record when the table is empty.
// Opening recovers a table whose last run ended without a commit (the program killed, the power
// gone, a commit that failed): bytes past the records its header counts are cut away and the end
// mark put back; in the memo file, memo texts past the last one a record refers to are given
// back (the file cut after it, its next free block set there). Neither is reported; a file that
// holds nothing uncommitted is not written.
void USE(std::string_view name, RecordBuffer* buffer, uint16_t size);
inline void USE(std::string_view name) { USE(name, nullptr, 0); }
// Closes the current area as a crash at this moment would leave it: nothing is written or synced,
// what its table, memo and index files gathered in memory is dropped, and the files stay as they
// are on disk, the header counting the records of the last commit. For a caller whose writes
// failed half-way and who wants the table back as it was last committed: USE then cuts what no
// commit covers. Nothing happens when the area is empty.
void DropArea();
// Closes areas 1..33, then makes area 1 current.
void CloseDatabases();
// Program end: closes areas 34 and 35, then CloseDatabases, so every table is committed.
void CloseAllAreas();
// The current area's buffer (null when none) and whether a table is open there.
RecordBuffer* CurrentBuffer();
bool AreaInUse(int area);
// The expanded file name and the alias of the table in the current area ("" when none).
std::string DbfName();
std::string Alias();

// --- Navigation ---
// Every move reads one record from the file into the buffer, in physical order or in the order
// of the controlling index, passing over records that are not visible (SkipDeleted, filter).
// The first and last visible records; none visible: end of file.
void GoTop();
void GoBottom();
// Moves by n visible records (0 re-reads). Past the last: end of file (RecNo = RecCount + 1,
// buffer cleared); before the first: the first visible record with dBOF. 212 when the table is
// empty or at end of file going forward.
void SKIP(int32_t n = 1);
// Reads record `record` whether visible or not; out of range is 212 and end of file.
void GO(int32_t record);
// Visits the visible records (SkipDeleted, filter) in file order, whatever index controls: each
// is read into the buffer (a run of about 64 KiB of records read at a time) and visit called,
// until visit returns false or the records end. A scan that ran to the end is at end of file, as
// a walk by SKIP ends; one that visit stopped is on the record visited last, as GO leaves it. A
// read that fails raises its error and ends the scan where it is. visit must not move the area
// or change its records; the while condition (Set_While_To) does not apply.
void ScanRecords(const RecordPredicate& visit);
bool dEOF();
bool dBOF();
int32_t RecCount();
int32_t RecNo();
void ClearRecord();
void Set_Filter_To(RecordPredicate filter);
void Set_While_To(RecordPredicate while_fn);

// Limits what reading a record (every move, FIND, GO) converts into the current area's buffer to
// the named fields (names as Field gives them, any letter case; an unknown name is error 220 and
// changes nothing): a scan that reads a few fields of every record converts only those. The
// other members keep what they held until the whole record is needed, when they get the current
// record's values: before Append and Replace, before a key maker runs, and when
// ConvertAllFields lifts the limit. A filter set meanwhile must read only the named fields.
void ConvertOnlyFields(const std::vector<std::string>& names);
// Every field again; the buffer gets the rest of the current record.
void ConvertAllFields();

// --- Writing ---
// Append: the buffer becomes a new last record, which is current; Replace: the buffer is
// written over the current record (212 when there is none). Both refill the buffer from the
// stored record and keep the open indexes current. A write that fails leaves the record count
// and the position as they were.
void Append();
void Replace();
// Mark and unmark the current record deleted, writing only its flag byte; nothing without a
// current record.
void DeleteRec();
void RecallRec();
// Removes the records marked deleted, then packs the memo file and rebuilds the open indexes. Ends
// on record 1, or on the empty table. The kept records are written into a new file beside the
// table (its name with ".$$T") that replaces the table by a rename once it is on disk, so a
// failed write or a power cut leaves the table as it was; a table without deleted records is not
// copied, only its header and end mark are rewritten. The header carries today's date. A failure
// before the rename leaves the old record count; one after it (the sync of the folder) is raised,
// and the position, the memo file and the indexes still follow the packed table.
void Pack();

struct FieldDefinition {
  std::string name;  // at most 10 characters
  char type;         // C, D, F, L, M or N
  uint8_t length;
  uint8_t decimals;
};
// Creates the DBF (and an empty DBT when a memo field is present); the table is not left open.
// Names and letters are upper-cased, D, L and M get their fixed lengths, decimals stay only on N
// and F. A C, N or F field of length 0, an unknown letter, an empty name or no field at all is
// error 211 and nothing is written. An existing file is overwritten, unless a work area has it
// open (214). A failed write leaves no file behind.
void CreateDbf(std::string_view name, const std::vector<FieldDefinition>& fields);

// Bulk appends (bulk_append.cpp).
void AppendFrom(std::string_view name, RecordPredicate while_fn = nullptr);
void AppendFromSDF(std::string_view name, RecordPredicate filter = nullptr);

// Deletes one file, or every regular, non-hidden file matching a mask with "?" and "*" (letter
// case ignored). A mask that matches nothing leaves ErrorCode 18 and reports nothing.
void EraseFiles(std::string_view mask);
// Renames one file. An existing file of the new name is never replaced: that is error 5.
void RenameFile(std::string_view old_name, std::string_view new_name);

// --- Fields (1-based) ---
int FieldCount();
std::string Field(int n);
char FieldType(int n);
int FieldLen(int n);
int FieldDec(int n);
// The buffer member of field n; {kText, nullptr} with error 220 when n is out of range.
MemberRef FieldAddress(int n);

// --- Switches ---
void SetDeleted(bool on);
bool SkipDeleted();
// While CommitOnWrite and IndexCommit are both off, the writes to every open table, memo and
// index file gather in memory (storage/gathered_file.h) and reach the files at Commit, on
// closing, when a file has gathered 2 MiB, before a read that needs them, or at the first write
// after a switch is turned on; the files come out byte for byte as if written at once. A write
// that fails is then reported by the operation that flushed it.
void SetCommitOnWrite(bool on);
bool CommitOnWrite();
void SetIndexCommit(bool on);
bool IndexCommit();
// Commits the current area: every index written back and synced when it changed, then the memo
// file synced when it was written to, then the table's header and end mark rewritten when changed
// and the table synced. What was gathered in those files is written first. The header comes last,
// so it never counts a record whose memo text and keys are not on disk; a commit cut short before
// it leaves the indexes covering more records than the table, which the next open refuses (and
// the program rebuilds in no more room than the files held). Nothing after the first step that
// fails is written.
void Commit();

}  // namespace diduv
