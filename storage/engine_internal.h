// The engine's internal state, shared by the table engine (engine.cpp), the index layer
// (index_file.cpp) and the memo layer (memo_file.cpp, bulk_append.cpp). Not for other folders.
//
// NOTES ON THE STATE
// 1. One Engine object holds 35 work areas (index 1..35; 0 unused), the current area number, the
//    switches, `Found` and the file system. The error state lives in error_state.h.
// 2. A WorkArea exists exactly while a table is open in it. Its position is one of: a record
//    (recno in 1..record_count, both flags false), end of file (recno = record_count + 1, eof
//    true, buffer cleared, except after a failed while condition), beginning (bof true after a
//    backward move hit the first record), or empty table (recno 0, both flags true).
// 3. `raw` always holds record_length bytes: the record last read or about to be written.
// 4. The write state goes clean -> header-changed (replace, delete) or records-appended (append,
//    pack) -> clean at each commit and on closing. Only a non-clean area writes its header back.
// 5. The index layer keeps all of an area's index state behind `indexes`; the memo layer keeps
//    the open DBT behind `memo`. The engine reaches them only through the services below.
// 6. `buffer_usable` is false only after USE found the buffer unfit for the table (error 216):
//    the area is open so that USE with an empty name can close it, and every operation that
//    would convert a record refuses with 216.
// 7. The engine moves through the order with these services: IndexFirst/IndexLast to start,
//    IndexNext/IndexPrev to step (the same record back means the end), IndexSaveKeys after every
//    move, IndexReposition after GO, at end of file and after Append and Replace while an index
//    controls the order.
// 8. While ConvertOnlyFields limits an area, ReadRecord converts only the named fields
//    (buffer_partial). Whatever needs the whole buffer first calls CompleteBuffer, which converts
//    the rest from raw: writing the buffer (Append, Replace), the key makers (IndexReposition,
//    opening an index), and lifting the limit. Index_On is the exception: under a limit its caller
//    names the fields the key reads (index.h), and the records are converted only that far.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/dbf_format.h"
#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/gathered_file.h"
#include "storage/record_buffer.h"

namespace diduv {

enum class WriteState : uint8_t { kClean, kHeaderChanged, kRecordsAppended };

class IndexSet;  // index_internal.h
class MemoFile;  // memo_internal.h
struct IndexSetDeleter {
  void operator()(IndexSet* set) const;  // defined in index_file.cpp
};
struct MemoFileDeleter {
  void operator()(MemoFile* memo) const;  // defined in memo_file.cpp
};

struct WorkArea {
  int number = 0;
  std::string file_name;  // expanded, as shown in messages
  std::string alias;
  std::unique_ptr<GatheredFile> file;  // the DBF, its writes gathered while WritesGather()

  // Header values.
  uint8_t version = 0x03;
  uint8_t update_year = 0, update_month = 0, update_day = 0;  // year - 1900
  uint32_t record_count = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  bool has_memo = false;
  std::vector<FieldDescriptor> fields;

  std::string raw;      // record_length bytes
  std::string scratch;  // where ReadRecord reads, swapped with raw on success

  RecordBuffer* buffer = nullptr;
  std::unique_ptr<RecordBuffer> owned_buffer;  // when the engine made the buffer itself
  std::vector<MemberRef> members;              // buffer->Members(), taken once at USE
  bool buffer_usable = false;                  // false after the 216 size mismatch
  // ConvertOnlyFields: per field, whether reading a record converts it into the buffer; empty
  // while every field is. buffer_partial: the buffer lacks the other fields of raw (NOTES 8).
  std::vector<uint8_t> converted;
  std::vector<uint16_t> converted_fields;  // the numbers of the fields converted is true for
  bool buffer_partial = false;

  int32_t recno = 0;
  bool eof = true;
  bool bof = true;
  WriteState write_state = WriteState::kClean;

  RecordPredicate filter;
  RecordPredicate while_fn;

  std::unique_ptr<IndexSet, IndexSetDeleter> indexes;
  std::unique_ptr<MemoFile, MemoFileDeleter> memo;
};

struct Engine {
  std::array<std::unique_ptr<WorkArea>, kFromFileArea + 1> areas;
  int current = 1;
  bool skip_deleted = false;
  bool commit_on_write = false;
  bool index_commit = false;
  bool found = false;
  FileSystem* fs = nullptr;
};

// The engine's state. The first call makes it (TheEngineFirst); later ones read the pointer it
// left, which every move of every record asks for several times.
Engine& TheEngineFirst();
inline Engine* engine_state = nullptr;
inline Engine& TheEngine() { return engine_state != nullptr ? *engine_state : TheEngineFirst(); }
// Whether writes gather in memory (gathered_file.h): CommitOnWrite and IndexCommit both off.
bool WritesGather();
// The file of a table, memo or index as the engine holds it: path opened through the engine's
// file system and put behind a GatheredFile that gathers while WritesGather().
std::unique_ptr<GatheredFile> GatherWrites(std::unique_ptr<File> file, const std::string& path);
// The area open in the current slot, or null.
inline WorkArea* CurrentWorkArea() {
  Engine& e = TheEngine();
  return e.current >= 1 && e.current <= kFromFileArea
             ? e.areas[static_cast<size_t>(e.current)].get()
             : nullptr;
}
// The area open in slot n (1..35), or null.
WorkArea* WorkAreaAt(int n);
// The current area, or null after raising 215 "No database in use [" + op + "]  WorkArea = n".
[[gnu::cold]] WorkArea* NoAreaInUse(const char* op);  // raises 215, gives null
inline WorkArea* RequireArea(const char* op) {
  WorkArea* a = CurrentWorkArea();
  return a != nullptr ? a : NoAreaInUse(op);
}

// --- Record services (engine.cpp) ---
// GetDbfRecord: reads record r into raw and converts it into the buffer; sets recno, clears the
// flags. False (error raised: 212, 213 or the system's code) leaves the buffer as it was (raw
// may have changed). A number field is read as far as its text is a number (FieldToMember);
// no text fails the read. walking: a step of a walk in index order, read through the table's
// kept blocks (gathered_file.h, NOTES 8).
bool ReadRecord(WorkArea& area, int32_t r, bool walking = false);
// Reads the records first .. first + count - 1 as they are stored (count * record_length bytes)
// into *bytes with one read, for the engine's own passes over the whole table (Index_On, Pack);
// the position and the buffer do not change. False with the error raised as ReadRecord raises it.
bool ReadRecordRun(WorkArea& area, uint32_t first, uint32_t count, std::string* bytes);
// The records such a pass reads at a time.
uint32_t RecordRunLength(const WorkArea& area);
// PutDbfRecord: writes raw at record r; r above the record count appends (r becomes count + 1,
// and count and recno follow). Commits (append) or flushes (overwrite) as CommitOnWrite asks.
// False with the error raised; a failed append, or one whose commit failed, leaves the record
// count and recno as they were.
bool WriteRecord(WorkArea& area, int32_t r);
// Raw record <-> buffer. Both do nothing on an area without a usable buffer (after 216); neither
// raises an error. RawToBuffer converts the fields ConvertOnlyFields allows (all without a
// limit); RawToWholeBuffer every field; CompleteBuffer the fields a partial buffer lacks.
// BufferToRaw completes a partial buffer first.
void RawToBuffer(WorkArea& area);
void RawToWholeBuffer(WorkArea& area);
void CompleteBuffer(WorkArea& area);
void BufferToRaw(WorkArea& area);
// ClearRecord on the area's buffer (the file is not touched).
void ClearBuffer(WorkArea& area);
// The record in the buffer passes SkipDeleted and the filter.
bool IsVisible(WorkArea& area);
// Positions at end of file: recno = count + 1, eof true, buffer cleared. The indexes are not
// told; callers re-position them as they need.
void GoEof(WorkArea& area);
// FlushFile: header and end mark rewritten when changed, then synced. False with the error
// raised; the write state then stays as it was, so a later commit or the close tries again.
bool CommitArea(WorkArea& area);
// The absolute path of name (relative names against the working directory, "." and ".."
// resolved), with "." + ext added when the last component has no extension (ext "" adds none),
// then found in its folder whatever the letter case of its last component (ResolveCase): an
// existing file keeps its own spelling, a new one is named as written. Folders are never
// upper-cased.
std::string ExpandFileName(std::string_view name, std::string_view ext);

// --- Index services (index_file.cpp) ---
// Whether an index controls the order of the area.
bool IndexControls(WorkArea& area);
// Positions the controlling index on its first (last) key carrying a record and returns that
// record number; 0 when the index holds none.
int32_t IndexFirst(WorkArea& area);
int32_t IndexLast(WorkArea& area);
// Steps the controlling index to the next (previous) key and returns its record number. At the
// last (first) key it sets the index's end (beginning) flag, stays, and returns the same record.
int32_t IndexNext(WorkArea& area);
int32_t IndexPrev(WorkArea& area);
// Before Replace writes the table file: every open index whose key of the record will change
// gets, on disk and synced, a header that no open accepts, so that a power cut after the table's
// write and before the index's own leaves an index the next open refuses (and the program
// rebuilds) rather than one whose covered count still fits but which lacks the new key. (Append
// needs no mark: the covered count itself falls behind the table's.) The true header goes back
// with the index's next write-back. False with the error raised; the table must then not be
// written.
bool IndexPrepareReplace(WorkArea& area);
// After a table write that failed following IndexPrepareReplace: whether the record reached the
// file is not known, so the indexes it would have changed are given up for this session (their
// header stays the one no open accepts, and the next start rebuilds them).
void IndexTableWriteFailed(WorkArea& area);
// Adds the new current record's keys to every open index (Append). False with the error raised.
bool IndexAddKeys(WorkArea& area);
// Replaces the current record's changed keys in every open index (Replace).
bool IndexReplaceKeys(WorkArea& area);
// Saves the current record's keys for every open index, made from the buffer now.
void IndexSaveKeys(WorkArea& area);
// The same after a move, made only when needed (by Replace): from the record in raw, or from the
// cleared record at end of file and in an empty table. The buffer must hold what the move read.
void IndexSaveKeysOfMove(WorkArea& area);
// Re-positions the controlling index on the current record (after GO, at end of file).
void IndexReposition(WorkArea& area);
// Writes back and flushes every index of the area that has changed since its last flush
// (Commit). False with the error raised.
bool IndexFlushAll(WorkArea& area);
// Closes every index of the area, writing back changed headers.
void CloseIndexes(WorkArea& area);
// REINDEX on the area (after Pack). Does nothing when the area has no index open.
void ReindexArea(WorkArea& area);

// --- Memo services (memo_file.cpp) ---
// Opens the DBT beside the table (the last step of USE). False with the error raised.
bool OpenMemoFile(WorkArea& area);
void CloseMemoFile(WorkArea& area);
// PackMemoFile on the area (from Pack).
bool PackMemoOf(WorkArea& area);
// Writes what the area's memo file gathered (OK without one); SyncMemoFile also syncs it when
// it was written since its last sync. Neither raises an error.
Status FlushMemoFile(WorkArea& area);
Status SyncMemoFile(WorkArea& area);
// The path of the area's open memo file ("" without one), for messages.
std::string MemoFileName(const WorkArea& area);
// Creates an empty DBT at path (from CreateDbf). False with the error raised.
bool CreateMemoFileAt(const std::string& path);

}  // namespace diduv
