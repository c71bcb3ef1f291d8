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
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "storage/engine.h"
#include "storage/file_system.h"
#include "storage/record_buffer.h"

namespace diduv {

struct FieldDescriptor {
  std::string name;  // upper-case, at most 11 characters as stored
  char type;         // C, D, F, L, M or N
  uint8_t length;
  uint8_t decimals;
  uint16_t offset;  // in the raw record; 1 + the lengths of the fields before it
};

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
  std::unique_ptr<File> file;

  // Header values.
  uint8_t version = 0x03;
  uint8_t update_year = 0, update_month = 0, update_day = 0;  // year - 1900
  uint32_t record_count = 0;
  uint16_t header_length = 0;
  uint16_t record_length = 0;
  bool has_memo = false;
  std::vector<FieldDescriptor> fields;

  std::string raw;  // record_length bytes

  RecordBuffer* buffer = nullptr;
  std::unique_ptr<RecordBuffer> owned_buffer;  // when the engine made the buffer itself
  std::vector<MemberRef> members;              // buffer->Members(), taken once at USE
  bool buffer_usable = false;                  // false after the 216 size mismatch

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

Engine& TheEngine();
// The area open in the current slot, or null.
WorkArea* CurrentWorkArea();
// The area open in slot n (1..35), or null.
WorkArea* WorkAreaAt(int n);
// The current area, or null after raising 215 "No database in use [" + op + "]  WorkArea = n".
WorkArea* RequireArea(const char* op);

// --- Record services (engine.cpp) ---
// GetDbfRecord: reads record r into raw and converts it into the buffer; sets recno, clears the
// flags. False (error raised: 212, 213 or the system's code) leaves the buffer as it was.
bool ReadRecord(WorkArea& area, int32_t r);
// PutDbfRecord: writes raw at record r; r above the record count appends. Commits or flushes as
// CommitOnWrite asks.
bool WriteRecord(WorkArea& area, int32_t r);
void RawToBuffer(WorkArea& area);
void BufferToRaw(WorkArea& area);
// ClearRecord on the area's buffer (the file is not touched).
void ClearBuffer(WorkArea& area);
// The record in the buffer passes SkipDeleted and the filter.
bool IsVisible(WorkArea& area);
// Positions at end of file: recno = count + 1, eof true, buffer cleared.
void GoEof(WorkArea& area);
// FlushFile: header and end mark rewritten when changed, then synced.
bool CommitArea(WorkArea& area);
// Full path of name, with ext (e.g. "DBF") added when it has none.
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
// Adds the new current record's keys to every open index (Append). False with the error raised.
bool IndexAddKeys(WorkArea& area);
// Replaces the current record's changed keys in every open index (Replace).
bool IndexReplaceKeys(WorkArea& area);
// Saves the current record's keys for every open index (after every move).
void IndexSaveKeys(WorkArea& area);
// Re-positions the controlling index on the current record (after GO, at end of file).
void IndexReposition(WorkArea& area);
// Closes every index of the area, writing back changed headers.
void CloseIndexes(WorkArea& area);
// REINDEX on the area (after Pack).
void ReindexArea(WorkArea& area);

// --- Memo services (memo_file.cpp) ---
// Opens the DBT beside the table (USE step 14). False with the error raised.
bool OpenMemoFile(WorkArea& area);
void CloseMemoFile(WorkArea& area);
// PackMemoFile on the area (from Pack).
bool PackMemoOf(WorkArea& area);
// Creates an empty DBT at path (from CreateDbf).
bool CreateMemoFileAt(const std::string& path);

}  // namespace diduv
