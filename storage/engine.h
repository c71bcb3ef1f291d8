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
FileSystem* EngineFileSystem();

// A parameterless function over the current record buffer (filter and while functions).
using RecordPredicate = std::function<bool()>;

// --- Work areas ---
// 1..33 makes that area current; 0 the lowest-numbered empty one; anything else is error 220.
void Select(int area);
int CurrentArea();
// Closes the current area, then opens the named table there with the given buffer and size. An
// empty name only closes. With no buffer (null, size 0) the engine makes one of its own.
void USE(std::string_view name, RecordBuffer* buffer, uint16_t size);
inline void USE(std::string_view name) { USE(name, nullptr, 0); }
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
void GoTop();
void GoBottom();
void SKIP(int32_t n = 1);
void GO(int32_t record);
bool dEOF();
bool dBOF();
int32_t RecCount();
int32_t RecNo();
void ClearRecord();
void Set_Filter_To(RecordPredicate filter);
void Set_While_To(RecordPredicate while_fn);

// --- Writing ---
void Append();
void Replace();
void DeleteRec();
void RecallRec();
void Pack();

struct FieldDefinition {
  std::string name;  // at most 10 characters
  char type;         // C, D, F, L, M or N
  uint8_t length;
  uint8_t decimals;
};
// Creates the DBF (and an empty DBT when a memo field is present); the table is not left open.
void CreateDbf(std::string_view name, const std::vector<FieldDefinition>& fields);

// Bulk appends (bulk_append.cpp).
void AppendFrom(std::string_view name, RecordPredicate while_fn = nullptr);
void AppendFromSDF(std::string_view name, RecordPredicate filter = nullptr);

void EraseFiles(std::string_view mask);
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
void SetCommitOnWrite(bool on);
bool CommitOnWrite();
void SetIndexCommit(bool on);
bool IndexCommit();
// Commits the current area: header and end mark rewritten when changed, then the data synced.
void Commit();

}  // namespace diduv
