// The table engine: work areas over dBase III files, opening and closing tables, navigation in
// physical or index order, writing records, packing, creating tables, and erasing and renaming
// files. The state notes are at the top of engine_internal.h; the file format is in dbf_format.h.
//
// Failure rule: a step that fails leaves the area as it was before that step. Writes go to the
// file before the area's counts change, so a failed append leaves the record count in memory
// (and, after closing, in the header) at its old value; a failed overwrite leaves the old record.
//
// Commit rule: the header's record count is written only by a commit (and on closing), after the
// records it counts and after the memo texts they refer to are on disk. So whatever lies past
// header length + count x record length was never committed: a record appended by a run the
// program did not finish (killed, the power gone, a commit that failed). Opening a table cuts
// those bytes away and puts the end mark back (CutUncommittedRecords), so that every reader of the
// file, ours or another program's, sees exactly the committed records. DropArea leaves a table as
// such a crash would, for the next USE to cut.
#include "storage/engine.h"

#include <algorithm>
#include <filesystem>
#include <limits>

#include "base/process_wide.h"
#include "storage/country.h"
#include "storage/dbf_format.h"
#include "storage/engine_internal.h"
#include "storage/files.h"
#include "storage/text.h"

namespace diduv {
namespace {

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string Num(int64_t n) { return std::to_string(n); }

std::string Trimmed(std::string_view s) { return TrimLeft(TrimRight(s)); }

bool CaseInsensitiveEqual(char a, char b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; };
  return lower(a) == lower(b);
}

uint64_t RecordOffset(const WorkArea& a, int64_t r) {
  return a.header_length + static_cast<uint64_t>(r - 1) * a.record_length;
}

uint64_t EndMarkOffset(const WorkArea& a) {
  return a.header_length + static_cast<uint64_t>(a.record_count) * a.record_length;
}

DbfHeader HeaderOf(const WorkArea& a) {
  DbfHeader h;
  h.version = a.version;
  h.update_year = a.update_year;
  h.update_month = a.update_month;
  h.update_day = a.update_day;
  h.record_count = a.record_count;
  h.header_length = a.header_length;
  h.record_length = a.record_length;
  return h;
}

void StampToday(WorkArea& a) {
  const std::tm now = Now();
  a.update_year = static_cast<uint8_t>(std::clamp(now.tm_year, 0, 255));
  a.update_month = static_cast<uint8_t>(now.tm_mon + 1);
  a.update_day = static_cast<uint8_t>(now.tm_mday);
}

// The table's file writes its header last, and flushes the memo file before its own bytes.
void BindTableFile(WorkArea& a, uint16_t header_length) {
  a.file->set_header_bytes(header_length);
  a.file->set_read_ahead(32 * 1024);  // navigation in record order reads records in runs
  // A table of up to 16 MiB (some 120 000 recipes) is kept in memory as a walk in index order
  // reads it (the export, a list in name order), which then reads each part of the file once
  // instead of making a read of the system for every record.
  a.file->set_block_cache(16 << 20);
  WorkArea* area = &a;
  a.file->set_before_flush([area] { return FlushMemoFile(*area); });
}

// Rewrites the leading header bytes and, after appends, the end mark. The write state is left
// for the caller to change.
Status WriteHeaderAndEndMark(WorkArea& a) {
  StampToday(a);
  Status s = a.file->Write(0, EncodeHeaderPrefix(HeaderOf(a)));
  if (s.ok() && a.write_state == WriteState::kRecordsAppended) {
    s = a.file->Write(EndMarkOffset(a), std::string_view(&kDbfEndOfFile, 1));
  }
  return s;
}

// FlushFile without raising: the caller first puts the area right, then raises *text. (With
// HaltOnError on, raising may end the program, whose end path closes the tables.)
Status CommitQuietly(WorkArea& a, std::string* text) {
  // The memo texts the records refer to are on disk before the records are.
  Status memo = SyncMemoFile(a);
  if (!memo.ok()) {
    *text = "Unable to flush file [FlushFile]";
    return memo;
  }
  if (a.write_state != WriteState::kClean) {
    Status s = WriteHeaderAndEndMark(a);
    if (!s.ok()) {
      *text = "File:  " + a.file_name + " [FlushFile]";
      return s;
    }
    a.write_state = WriteState::kClean;
  }
  Status s = a.file->Sync();
  if (!s.ok()) *text = "Unable to flush file [FlushFile]";
  return s;
}

void MarkHeaderChanged(WorkArea& a) {
  if (a.write_state == WriteState::kClean) a.write_state = WriteState::kHeaderChanged;
}

// Closes the table in slot n, committing what changed. Errors are raised; the slot is emptied
// in every case.
void CloseSlot(int n) {
  Engine& e = TheEngine();
  std::unique_ptr<WorkArea>& slot = e.areas[n];
  if (!slot) return;
  WorkArea& a = *slot;
  CloseIndexes(a);
  // The memo file is synced before the table and closed after it: the table's gathered records
  // reach the file only through a flush of the memo texts they refer to (BindTableFile), so a
  // memo file that cannot be written keeps them (and the new record count) off the disk.
  Status memo = SyncMemoFile(a);
  if (!memo.ok()) RaiseError(memo.code(), MemoFileName(a) + " [USE, CloseDatabases]");
  if (a.write_state != WriteState::kClean || a.file->has_gathered()) {
    Status s = a.write_state != WriteState::kClean ? WriteHeaderAndEndMark(a) : Status::OK();
    if (s.ok()) s = a.file->Sync();
    if (!s.ok()) {
      RaiseError(s.code(), "File:  " + a.file_name + " [CloseDbf(" + a.file_name + ")]");
    }
  }
  if (memo.ok()) {
    CloseMemoFile(a);
  } else {
    a.memo.reset();  // reported above; what it gathered is dropped with it
  }
  slot.reset();
}

// The area ready for record operations: open and bound to a usable buffer.
[[gnu::cold, gnu::noinline]] WorkArea* BufferMismatch(WorkArea& a, const char* op) {
  RaiseError(216, "Database record/buffer size mismatch: " + a.file_name + " [" + op + "]");
  return nullptr;
}

inline WorkArea* RequireRecords(const char* op) {
  WorkArea* a = RequireArea(op);
  return a == nullptr || a->buffer_usable ? a : BufferMismatch(*a, op);
}

// --- Order of records: physical, or the controlling index ---

int32_t FirstInOrder(WorkArea& a) {
  if (IndexControls(a)) return IndexFirst(a);
  return a.record_count > 0 ? 1 : 0;
}

int32_t LastInOrder(WorkArea& a) {
  if (IndexControls(a)) return IndexLast(a);
  return static_cast<int32_t>(a.record_count);
}

// The record after the current one; 0 past the last. The index answers its last key again when
// asked past it.
int32_t NextInOrder(WorkArea& a) {
  if (IndexControls(a)) {
    const int32_t r = IndexNext(a);
    return r == a.recno ? 0 : r;
  }
  return a.recno >= 0 && static_cast<uint32_t>(a.recno) < a.record_count ? a.recno + 1 : 0;
}

int32_t PrevInOrder(WorkArea& a) {
  if (IndexControls(a)) {
    // From end of file the step back lands on the last key.
    if (a.recno < 1 || static_cast<uint32_t>(a.recno) > a.record_count) return IndexLast(a);
    const int32_t r = IndexPrev(a);
    return r == a.recno ? 0 : r;
  }
  if (a.recno > 1 && static_cast<uint32_t>(a.recno) <= a.record_count + 1) return a.recno - 1;
  return 0;
}

// A walk through index order that visits more keys than the table has records is going round a
// damaged tree.
[[gnu::cold, gnu::noinline]] bool EndlessOrder(WorkArea& a, const char* op) {
  RaiseError(222, "Index file corrupted. The index order of " + a.file_name + " does not end. [" +
                      op + "]");
  return false;
}

inline bool StepBudgetLeft(WorkArea& a, uint64_t* steps, const char* op) {
  return ++*steps <= static_cast<uint64_t>(a.record_count) + 1 || EndlessOrder(a, op);
}

void EndOfFile(WorkArea& a) {
  GoEof(a);
  IndexReposition(a);
  IndexSaveKeysOfMove(a);
}

void GoTopOf(WorkArea& a) {
  if (a.record_count == 0) return;
  int32_t r = FirstInOrder(a);
  if (r == 0) return EndOfFile(a);
  if (!ReadRecord(a, r)) return;
  uint64_t steps = 0;
  while (!IsVisible(a)) {
    r = NextInOrder(a);
    if (r == 0) return EndOfFile(a);
    if (!StepBudgetLeft(a, &steps, "GoTop") || !ReadRecord(a, r)) return;
  }
  IndexSaveKeysOfMove(a);
}

void GoBottomOf(WorkArea& a) {
  if (a.record_count == 0) return;
  int32_t r = LastInOrder(a);
  if (r == 0) return EndOfFile(a);
  if (!ReadRecord(a, r)) return;
  uint64_t steps = 0;
  while (!IsVisible(a)) {
    r = PrevInOrder(a);
    if (r == 0) return EndOfFile(a);
    if (!StepBudgetLeft(a, &steps, "GoBottom") || !ReadRecord(a, r)) return;
  }
  IndexSaveKeysOfMove(a);
}

// USE's recovery after a run that ended without committing (see the commit rule at the top): the
// bytes past the last record the header counts are cut and the end mark written after it. Only
// dBase III tables are looked at, and the file is written only when it holds such bytes. A cut
// that fails is not reported: the engine never reads past the count, the next open tries again.
void CutUncommittedRecords(WorkArea& a) {
  if ((a.version & 0x07) != 3) return;
  (void)CutPastEndMark(a.file.get(), EndMarkOffset(a));
}

// The name the program passes to USE: a file name, optionally followed by " ALIAS " and an alias.
// Blanks inside the file name are kept (folders may have them), so the word counts only after
// the last "/".
void SplitUseName(const std::string& text, std::string* file, std::string* alias) {
  static constexpr std::string_view kWord = " ALIAS ";
  const size_t slash = text.rfind('/');
  for (size_t i = slash == std::string::npos ? 0 : slash; i + kWord.size() <= text.size(); ++i) {
    bool match = true;
    for (size_t k = 0; k < kWord.size() && match; ++k) {
      match = CaseInsensitiveEqual(text[i + k], kWord[k]);
    }
    if (!match) continue;
    *file = TrimRight(std::string_view(text).substr(0, i));
    std::string rest = TrimLeft(std::string_view(text).substr(i + kWord.size()));
    rest.resize(std::min(rest.find(' '), rest.size()));
    *alias = UpperText(rest.substr(0, std::min<size_t>(rest.size(), 10)));
    return;
  }
  *file = text;
  alias->clear();
}

std::string AliasFromPath(const std::string& path) {
  std::string base = SplitFileName(path).name;
  base = UpperText(base);
  if (base.size() > 10) base.resize(10);
  return base;
}

bool BufferFits(const std::vector<FieldDescriptor>& fields, const std::vector<MemberRef>& members) {
  if (fields.size() != members.size()) return false;
  for (size_t i = 0; i < fields.size(); ++i) {
    if (!MemberFits(fields[i], members[i])) return false;
  }
  return true;
}

// Matches a DOS wildcard mask against a file name, ignoring ASCII letter case: "?" is any one
// character, "*" any run. A mask ending in ".*" also takes a name without an extension.
bool MaskMatches(std::string_view mask, std::string_view name) {
  if (mask.size() >= 2 && mask.substr(mask.size() - 2) == ".*" &&
      name.find('.') == std::string_view::npos &&
      MaskMatches(mask.substr(0, mask.size() - 2), name)) {
    return true;
  }
  size_t m = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || CaseInsensitiveEqual(mask[m], name[n]))) {
      ++m;
      ++n;
    } else if (m < mask.size() && mask[m] == '*') {
      star = m++;
      resume = n;
    } else if (star != std::string_view::npos) {
      m = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

const char* const kFieldOps[] = {"Field", "FieldType", "FieldLen", "FieldDec", "FieldAddress"};

const FieldDescriptor* FieldAt(int n, int which) {
  const std::string op = std::string(kFieldOps[which]) + "()";
  WorkArea* a = RequireArea(op.c_str());
  if (a == nullptr) return nullptr;
  if (n < 1 || static_cast<size_t>(n) > a->fields.size()) {
    RaiseError(220,
               "Invalid field number. [" + std::string(kFieldOps[which]) + "(" + Num(n) + ")]");
    return nullptr;
  }
  return &a->fields[static_cast<size_t>(n) - 1];
}

}  // namespace

// --- State ---

Engine& TheEngineFirst() {
  // Its reset closes every table, committing it, while the error state is still in place.
  static ProcessWide<Engine> engine(
      "the engine's work areas, switches and Found", ResetPhase::kClosing,
      [](Engine& e) {
        CloseAllAreas();
        e = Engine();
      },
      [](const Engine& e) {
        for (const auto& area : e.areas) {
          if (area != nullptr) return false;
        }
        return e.current == 1 && !e.skip_deleted && !e.commit_on_write && !e.index_commit &&
               !e.found && e.fs == nullptr;
      });
  engine_state = &*engine;
  return *engine;
}

WorkArea* WorkAreaAt(int n) {
  if (n < 1 || n > kFromFileArea) return nullptr;
  return TheEngine().areas[static_cast<size_t>(n)].get();
}

WorkArea* NoAreaInUse(const char* op) {
  RaiseError(
      215, std::string("No database in use [") + op + "]  WorkArea = " + Num(TheEngine().current));
  return nullptr;
}

bool WritesGather() {
  const Engine& e = TheEngine();
  return !e.commit_on_write && !e.index_commit;
}

std::unique_ptr<GatheredFile> GatherWrites(std::unique_ptr<File> file, const std::string& path) {
  return std::make_unique<GatheredFile>(std::move(file), EngineFileSystem(), path,
                                        DirectoryOf(path), &WritesGather);
}

void InitEngine(FileSystem* fs) {
  Engine& e = TheEngine();
  for (auto& slot : e.areas) slot.reset();
  e.current = 1;
  e.skip_deleted = false;
  e.commit_on_write = false;
  e.index_commit = false;
  e.found = false;
  e.fs = fs != nullptr ? fs : DefaultFileSystem();
  SetHaltOnError(true);
  ClearError();
}

FileSystem* EngineFileSystem() {
  Engine& e = TheEngine();
  if (e.fs == nullptr) e.fs = DefaultFileSystem();
  return e.fs;
}

std::string ExpandFileName(std::string_view name, std::string_view ext) {
  std::filesystem::path p{std::string(name)};
  if (!p.is_absolute()) {
    std::error_code ec;
    std::filesystem::path cwd = std::filesystem::current_path(ec);
    if (!ec) p = cwd / p;
  }
  std::string path = p.lexically_normal().string();
  if (!ext.empty() && SplitFileName(path).extension.empty() && !path.empty() &&
      path.back() != '/') {
    path += ".";
    path += ext;
  }
  return ResolveCase(EngineFileSystem(), path);
}

// --- Record services ---

bool ReadRecord(WorkArea& a, int32_t r, bool walking) {
  if (r < 1 || static_cast<uint32_t>(r) > a.record_count) {
    RaiseError(212, "Invalid record number = " + Num(r) + " (" + a.file_name + ")  [GetDbfRecord]");
    return false;
  }
  size_t got = 0;
  // Read beside raw, so that a failed read leaves raw the record the buffer was made from.
  a.scratch.resize(a.record_length);
  Status s = walking ? a.file->ReadKept(RecordOffset(a, r), a.record_length, a.scratch.data(), &got)
                     : a.file->Read(RecordOffset(a, r), a.record_length, a.scratch.data(), &got);
  if (!s.ok()) {
    a.eof = true;
    RaiseError(s.code(), "File:  " + a.file_name + "  [GetDbfRecord]");
    return false;
  }
  if (got < a.record_length) {
    RaiseError(213, "File:  " + a.file_name + "  [GetDbfRecord]");
    return false;
  }
  a.raw.swap(a.scratch);
  a.recno = r;
  a.eof = false;
  a.bof = false;
  RawToBuffer(a);
  return true;
}

bool ReadRecordRun(WorkArea& a, uint32_t first, uint32_t count, std::string* bytes) {
  if (first < 1 || count == 0 || first - 1 + uint64_t{count} > a.record_count) {
    RaiseError(212,
               "Invalid record number = " + Num(first) + " (" + a.file_name + ")  [GetDbfRecord]");
    return false;
  }
  const size_t want = static_cast<size_t>(count) * a.record_length;
  bytes->resize(want);
  size_t got = 0;
  Status s = a.file->Read(RecordOffset(a, first), want, bytes->data(), &got);
  if (!s.ok()) {
    RaiseError(s.code(), "File:  " + a.file_name + "  [GetDbfRecord]");
    return false;
  }
  if (got < want) {
    RaiseError(213, "File:  " + a.file_name + "  [GetDbfRecord]");
    return false;
  }
  return true;
}

uint32_t RecordRunLength(const WorkArea& a) {
  return std::max<uint32_t>(1, (64 * 1024) / std::max<uint32_t>(1, a.record_length));
}

bool WriteRecord(WorkArea& a, int32_t r) {
  Engine& e = TheEngine();
  if (r < 1) {
    RaiseError(212, "Invalid record number = " + Num(r) + " (" + a.file_name + ")  [PutDbfRecord]");
    return false;
  }
  const bool append = static_cast<uint32_t>(r) > a.record_count;
  if (append) {
    const uint32_t limit = (a.version & 0x07) == 2
                               ? kDbase2MaxRecords
                               : static_cast<uint32_t>(std::numeric_limits<int32_t>::max() - 1);
    if (a.record_count >= limit) {
      RaiseError(212, "File:  " + a.file_name + " holds the most records it can. [Append]");
      return false;
    }
    r = static_cast<int32_t>(a.record_count + 1);
  }
  Status s = a.file->Write(RecordOffset(a, r), a.raw);
  if (!s.ok()) {
    // An append may have overwritten the end mark; closing writes it back at the old count.
    if (append) a.write_state = WriteState::kRecordsAppended;
    RaiseError(s.code(), "File:  " + a.file_name + " [Replace/Append/PutDbfRecord]");
    return false;
  }
  if (append) {
    const int32_t old_recno = a.recno;
    a.record_count = static_cast<uint32_t>(r);
    a.recno = r;
    a.write_state = WriteState::kRecordsAppended;
    if (e.commit_on_write) {
      std::string text;
      s = CommitQuietly(a, &text);
      if (!s.ok()) {
        // Not committed: the record is not part of the table.
        a.record_count = static_cast<uint32_t>(r - 1);
        a.recno = old_recno;
        a.write_state = WriteState::kRecordsAppended;
        RaiseError(s.code(), text);
        return false;
      }
    }
    return true;
  }
  MarkHeaderChanged(a);
  if (e.commit_on_write) return CommitArea(a);
  return true;
}

void RawToBuffer(WorkArea& a) {
  if (!a.buffer_usable) return;
  if (a.converted.empty()) return RawToWholeBuffer(a);
  a.buffer->deleted = a.raw[0] == '*';
  for (const uint16_t i : a.converted_fields) {
    const FieldDescriptor& f = a.fields[i];
    FieldToMember(f, std::string_view(a.raw).substr(f.offset, f.length), a.members[i]);
  }
  a.buffer_partial = true;
}

void RawToWholeBuffer(WorkArea& a) {
  if (!a.buffer_usable) return;
  a.buffer->deleted = a.raw[0] == '*';
  for (size_t i = 0; i < a.fields.size(); ++i) {
    const FieldDescriptor& f = a.fields[i];
    FieldToMember(f, std::string_view(a.raw).substr(f.offset, f.length), a.members[i]);
  }
  a.buffer_partial = false;
}

void CompleteBuffer(WorkArea& a) {
  if (!a.buffer_usable || !a.buffer_partial) return;
  for (size_t i = 0; i < a.fields.size(); ++i) {
    if (i < a.converted.size() && a.converted[i]) continue;
    const FieldDescriptor& f = a.fields[i];
    FieldToMember(f, std::string_view(a.raw).substr(f.offset, f.length), a.members[i]);
  }
  a.buffer_partial = false;
}

void BufferToRaw(WorkArea& a) {
  if (!a.buffer_usable) return;
  CompleteBuffer(a);
  a.raw[0] = a.buffer->deleted ? '*' : ' ';
  for (size_t i = 0; i < a.fields.size(); ++i) {
    const FieldDescriptor& f = a.fields[i];
    MemberToField(f, a.members[i], a.raw.data() + f.offset);
  }
}

void ClearBuffer(WorkArea& a) {
  if (!a.buffer_usable) return;
  a.buffer_partial = false;
  a.buffer->deleted = false;
  for (const MemberRef& m : a.members) ClearMember(m);
}

bool IsVisible(WorkArea& a) {
  if (TheEngine().skip_deleted && a.raw[0] == '*') return false;
  return !a.filter || a.filter();
}

void GoEof(WorkArea& a) {
  a.recno = static_cast<int32_t>(a.record_count + 1);
  a.eof = true;
  a.bof = false;  // end of file is never the beginning, however it was reached
  ClearBuffer(a);
}

bool CommitArea(WorkArea& a) {
  std::string text;
  Status s = CommitQuietly(a, &text);
  if (!s.ok()) RaiseError(s.code(), text);
  return s.ok();
}

// --- Work areas ---

void Select(int area) {
  ClearError();
  Engine& e = TheEngine();
  if (area >= 1 && area <= kWorkAreaCount) {
    e.current = area;
    return;
  }
  if (area == 0) {
    for (int n = 1; n <= kWorkAreaCount; ++n) {
      if (!e.areas[static_cast<size_t>(n)]) {
        e.current = n;
        return;
      }
    }
    RaiseError(220, "No empty work area left. [Select(0)]");
    return;
  }
  RaiseError(220, "Invalid work area number: " + Num(area) + " [Select]");
}

int CurrentArea() { return TheEngine().current; }

// USE opens a table in the current area in these steps. The first that fails ends it with its
// error and leaves the area empty, but for step 7, which leaves it open and unusable:
//   1. Close what the area holds; an empty name ends here.
//   2. A buffer needs a size, and a size a buffer (220).
//   3. The file name ("DBF" added when it has no extension) and the alias (the file's base name
//      when the name gives none).
//   4. One table, one area: a file open in another area is refused (214).
//   5. Open the file and read its header.
//   6. Without a buffer of the program's, one made from the field descriptors.
//   7. The buffer must have the table's layout (216); the area stays open so that USE with an
//      empty name can close it.
//   8. One alias, one area (220).
//   9. Position on the first visible record, or an empty table's cleared record.
//  10. Open the memo file beside the table.
void USE(std::string_view name, RecordBuffer* buffer, uint16_t size) {
  ClearError();
  Engine& e = TheEngine();
  const int n = e.current;
  // 1.
  CloseSlot(n);
  const std::string text = Trimmed(name);
  if (text.empty()) return;
  // 2.
  if ((buffer != nullptr && size == 0) || (buffer == nullptr && size != 0)) {
    RaiseError(220, "Buffer is NIL or size is zero, attempting to open " + text + " [USE]");
    return;
  }
  // 3.
  std::string file_part, alias;
  SplitUseName(text, &file_part, &alias);
  const std::string path = ExpandFileName(file_part, "DBF");
  if (alias.empty()) alias = AliasFromPath(path);
  // 4.
  for (int i = 1; i <= kFromFileArea; ++i) {
    const WorkArea* other = WorkAreaAt(i);
    if (i != n && other != nullptr && other->file_name == path) {
      RaiseError(214, "File: " + path + " is already in use. [USE]");
      return;
    }
  }
  // 5.
  auto area = std::make_unique<WorkArea>();
  area->number = n;
  area->file_name = path;
  area->alias = alias;
  std::unique_ptr<File> opened;
  Status s = EngineFileSystem()->Open(path, OpenMode::kReadWrite, &opened);
  if (!s.ok()) {
    RaiseError(s.code(), "Failure to open " + path + " [USE/OpenDbf]");
    return;
  }
  area->file = GatherWrites(std::move(opened), path);
  DbfHeader h;
  s = ReadDbfHeader(area->file.get(), path, &h);
  if (!s.ok()) {
    RaiseError(s.code(), s.message());
    return;
  }
  BindTableFile(*area, h.header_length);
  area->version = h.version;
  area->update_year = h.update_year;
  area->update_month = h.update_month;
  area->update_day = h.update_day;
  area->record_count = h.record_count;
  area->header_length = h.header_length;
  area->record_length = h.record_length;
  area->has_memo = h.has_memo();
  area->fields = std::move(h.fields);
  CutUncommittedRecords(*area);
  area->raw.assign(area->record_length, ' ');
  area->recno = area->record_count > 0 ? 1 : 0;
  area->eof = area->bof = area->record_count == 0;
  // 6.
  if (buffer == nullptr) {
    area->owned_buffer = std::make_unique<DynamicRecord>(area->fields);
    buffer = area->owned_buffer.get();
    size = buffer->size();
  }
  area->buffer = buffer;
  area->members = buffer->Members();
  // 7. Its size, and a member of the right kind and width for every field (a wrong kind would
  // mis-convert the record).
  const uint32_t computed = BufferSizeFor(area->fields);
  if (computed != size || !BufferFits(area->fields, area->members)) {
    area->buffer_usable = false;
    area->members.clear();
    e.areas[static_cast<size_t>(n)] = std::move(area);
    RaiseError(216, "Database record/buffer size mismatch: " + path +
                        " [USE]\n\rRecord Size=" + Num(computed) + ", Buffer Size=" + Num(size));
    return;
  }
  area->buffer_usable = true;
  // 8.
  for (int i = 1; i <= kFromFileArea; ++i) {
    const WorkArea* other = WorkAreaAt(i);
    if (i != n && other != nullptr && other->alias == alias) {
      RaiseError(220, "Alias name " + Quoted(alias) + " already in use. [USE]");
      return;
    }
  }
  WorkArea& a = *area;
  e.areas[static_cast<size_t>(n)] = std::move(area);
  // 9.
  if (a.record_count > 0) {
    const uint16_t before = ErrorCode();
    GoTopOf(a);
    if (ErrorCode() != before) {
      e.areas[static_cast<size_t>(n)].reset();
      return;
    }
  } else {
    ClearBuffer(a);
    a.recno = 0;
    a.eof = a.bof = true;
  }
  // 10.
  if (a.has_memo && !OpenMemoFile(a)) e.areas[static_cast<size_t>(n)].reset();
}

void DropArea() {
  ClearError();
  // The files behind the area drop what they gathered when they are destroyed (gathered_file.h).
  TheEngine().areas[static_cast<size_t>(TheEngine().current)].reset();
}

void CloseDatabases() {
  ClearError();
  for (int n = 1; n <= kWorkAreaCount; ++n) CloseSlot(n);
  TheEngine().current = 1;
}

void CloseAllAreas() {
  ClearError();
  CloseSlot(kEngineArea);
  CloseSlot(kFromFileArea);
  for (int n = 1; n <= kWorkAreaCount; ++n) CloseSlot(n);
  TheEngine().current = 1;
}

RecordBuffer* CurrentBuffer() {
  WorkArea* a = CurrentWorkArea();
  return a != nullptr && a->buffer_usable ? a->buffer : nullptr;
}

bool AreaInUse(int area) { return WorkAreaAt(area) != nullptr; }

std::string DbfName() {
  WorkArea* a = CurrentWorkArea();
  return a != nullptr ? a->file_name : std::string();
}

std::string Alias() {
  WorkArea* a = CurrentWorkArea();
  return a != nullptr ? a->alias : std::string();
}

// --- Navigation ---

void GoTop() {
  ClearError();
  if (WorkArea* a = RequireRecords("GoTop")) GoTopOf(*a);
}

void GoBottom() {
  ClearError();
  if (WorkArea* a = RequireRecords("GoBottom")) GoBottomOf(*a);
}

// SKIP moves n visible records in the current order, in these steps:
//   1. n = 0: the current record read again in place (an empty table or end of file: the buffer
//      cleared).
//   2. An empty table: both flags true and 212 "is empty.", before anything else, so that it says
//      so rather than "past EOF".
//   3. At end of file going forward: 212 "is past EOF.".
//   4. At the beginning going backward: nothing happens.
//   5. Step record by record through the order (the controlling index, else the record numbers),
//      counting the visible records passed, until n are counted, the order ends, or the while
//      condition fails on the record read.
//   6. The order ended: end of file going forward (record count + 1, buffer cleared); going
//      backward the first visible record, with the beginning flag set.
//   7. The while condition failed: going forward end of file, the buffer keeping the record that
//      failed; going backward the last visible record passed, with the beginning flag set.
void SKIP(int32_t n) {
  ClearError();
  WorkArea* ap = RequireRecords("SKIP()");
  if (ap == nullptr) return;
  WorkArea& a = *ap;
  // 1.
  if (n == 0) {
    if (a.record_count > 0 && !a.eof && a.recno >= 1 &&
        static_cast<uint32_t>(a.recno) <= a.record_count) {
      if (ReadRecord(a, a.recno)) IndexSaveKeysOfMove(a);
    } else {
      ClearBuffer(a);
    }
    return;
  }
  // 2.
  if (a.record_count == 0) {
    a.eof = a.bof = true;
    RaiseError(212, "Database " + Quoted(a.file_name) + " is empty. [SKIP]");
    return;
  }
  if (a.eof && n > 0) {  // 3.
    RaiseError(212, "Database " + Quoted(a.file_name) + " is past EOF. [SKIP]");
    return;
  }
  // 4.
  if (a.bof && n < 0) return;
  // 5. A walk in index order reads records out of file order: the table's kept blocks serve it.
  a.eof = a.bof = false;
  const bool walking = IndexControls(a);
  int64_t moved = 0;
  uint64_t steps = 0;
  bool at_end = false;
  bool while_failed = false;
  if (n > 0) {
    while (moved < n) {
      const int32_t r = NextInOrder(a);
      if (r == 0) {
        at_end = true;
        break;
      }
      if (!StepBudgetLeft(a, &steps, "SKIP") || !ReadRecord(a, r, walking)) return;
      if (IsVisible(a)) ++moved;
      if (a.while_fn && !a.while_fn()) {
        while_failed = true;
        break;
      }
    }
    if (at_end) return EndOfFile(a);  // 6.
    if (while_failed) a.eof = true;   // 7.
    IndexSaveKeysOfMove(a);
    return;
  }
  int32_t last_visible =
      a.recno >= 1 && static_cast<uint32_t>(a.recno) <= a.record_count ? a.recno : 0;
  while (moved > n) {
    const int32_t r = PrevInOrder(a);
    if (r == 0) {
      at_end = true;
      break;
    }
    if (!StepBudgetLeft(a, &steps, "SKIP") || !ReadRecord(a, r, walking)) return;
    if (IsVisible(a)) {
      --moved;
      last_visible = r;
    }
    if (a.while_fn && !a.while_fn()) {
      while_failed = true;
      break;
    }
  }
  if (at_end) {  // 6.
    GoTopOf(a);
    a.bof = true;
    return;
  }
  if (while_failed) {  // 7.
    if (last_visible == 0) {
      GoTopOf(a);
    } else if (ReadRecord(a, last_visible)) {
      IndexReposition(a);
      IndexSaveKeysOfMove(a);
    }
    a.bof = true;
    return;
  }
  IndexSaveKeysOfMove(a);
}

void GO(int32_t record) {
  ClearError();
  WorkArea* ap = RequireRecords("GO()");
  if (ap == nullptr) return;
  WorkArea& a = *ap;
  const std::string invalid =
      "Invalid record number = " + Num(record) + " Database " + Quoted(a.file_name) + " [GO]";
  if (a.record_count == 0) {
    a.eof = a.bof = true;
    ClearBuffer(a);
    RaiseError(212, invalid);
    return;
  }
  if (record < 1 || static_cast<uint32_t>(record) > a.record_count) {
    EndOfFile(a);
    RaiseError(212, invalid);
    return;
  }
  a.eof = a.bof = false;
  if (!ReadRecord(a, record)) return;
  IndexReposition(a);
  IndexSaveKeysOfMove(a);
}

void ScanRecords(const RecordPredicate& visit) {
  ClearError();
  WorkArea* ap = RequireRecords("ScanRecords()");
  if (ap == nullptr) return;
  WorkArea& a = *ap;
  const uint32_t run = RecordRunLength(a);
  std::string records;
  for (uint32_t first = 1; first <= a.record_count; first += run) {
    const uint32_t n = std::min(run, a.record_count - first + 1);
    if (!ReadRecordRun(a, first, n, &records)) return;
    for (uint32_t i = 0; i < n; ++i) {
      a.raw.assign(records, static_cast<size_t>(i) * a.record_length, a.record_length);
      a.recno = static_cast<int32_t>(first + i);
      a.eof = a.bof = false;
      RawToBuffer(a);
      if (!IsVisible(a)) continue;
      if (!visit()) {
        IndexReposition(a);
        IndexSaveKeysOfMove(a);
        return;
      }
    }
  }
  EndOfFile(a);
}

bool dEOF() {
  ClearError();
  WorkArea* a = RequireArea("dEOF");
  return a != nullptr && a->eof;
}

bool dBOF() {
  ClearError();
  WorkArea* a = RequireArea("dBOF");
  return a != nullptr && a->bof;
}

int32_t RecCount() {
  ClearError();
  WorkArea* a = RequireArea("RecCount");
  return a != nullptr ? static_cast<int32_t>(a->record_count) : 0;
}

int32_t RecNo() {
  ClearError();
  WorkArea* a = RequireArea("RecNo");
  return a != nullptr ? a->recno : 0;
}

void ClearRecord() {
  ClearError();
  if (WorkArea* a = RequireRecords("ClearRecord")) ClearBuffer(*a);
}

void Set_Filter_To(RecordPredicate filter) {
  ClearError();
  if (WorkArea* a = RequireArea("Set_Filter_To")) a->filter = std::move(filter);
}

void Set_While_To(RecordPredicate while_fn) {
  ClearError();
  WorkArea* a = RequireArea("Set_While_To");
  if (a == nullptr) return;
  a->while_fn = std::move(while_fn);
  if (!a->while_fn) {
    a->bof = false;
    a->eof = a->recno < 0 || static_cast<uint32_t>(a->recno) > a->record_count;
  }
}

void ConvertOnlyFields(const std::vector<std::string>& names) {
  ClearError();
  WorkArea* a = RequireArea("ConvertOnlyFields");
  if (a == nullptr) return;
  std::vector<uint8_t> converted(a->fields.size(), 0);
  for (const std::string& name : names) {
    const std::string wanted = UpperText(Trimmed(name));
    auto it = std::find_if(a->fields.begin(), a->fields.end(),
                           [&](const FieldDescriptor& f) { return UpperText(f.name) == wanted; });
    if (it == a->fields.end()) {
      RaiseError(220, "Invalid field name " + Quoted(name) + ". [ConvertOnlyFields]");
      return;
    }
    converted[static_cast<size_t>(it - a->fields.begin())] = 1;
  }
  CompleteBuffer(*a);  // the buffer holds the whole record before the new limit applies
  a->converted = std::move(converted);
  a->converted_fields.clear();
  for (size_t i = 0; i < a->converted.size(); ++i) {
    if (a->converted[i]) a->converted_fields.push_back(static_cast<uint16_t>(i));
  }
}

void ConvertAllFields() {
  ClearError();
  WorkArea* a = RequireArea("ConvertAllFields");
  if (a == nullptr) return;
  CompleteBuffer(*a);
  a->converted.clear();
  a->converted_fields.clear();
}

// --- Writing ---

void Append() {
  ClearError();
  WorkArea* ap = RequireRecords("Append");
  if (ap == nullptr) return;
  WorkArea& a = *ap;
  BufferToRaw(a);
  if (!WriteRecord(a, static_cast<int32_t>(a.record_count + 1))) return;
  // The program sees the stored form: C fields at full width, numbers at their decimals.
  RawToWholeBuffer(a);
  a.eof = a.bof = false;
  // The new keys are the saved keys, and the controlling index holds the record under its own.
  IndexAddKeys(a);
}

void Replace() {
  ClearError();
  WorkArea* ap = RequireRecords("Replace");
  if (ap == nullptr) return;
  WorkArea& a = *ap;
  if (a.recno < 1) {
    RaiseError(212, "Database " + Quoted(a.file_name) + " is empty. [REPLACE]");
    return;
  }
  if (static_cast<uint32_t>(a.recno) > a.record_count) {
    RaiseError(212, "Database " + Quoted(a.file_name) + " is at EOF. [REPLACE]");
    return;
  }
  BufferToRaw(a);
  // The buffer takes the stored form first, so that the key makers see what the indexes will.
  RawToWholeBuffer(a);
  if (!IndexPrepareReplace(a)) return;
  if (!WriteRecord(a, a.recno)) {
    IndexTableWriteFailed(a);
    return;
  }
  // The changed keys become the saved ones; the controlling index holds the record under its key.
  IndexReplaceKeys(a);
}

namespace {

// Writes the deletion flag of the current record.
void WriteFlag(const char* op, char flag) {
  ClearError();
  WorkArea* ap = RequireRecords(op);
  if (ap == nullptr) return;
  WorkArea& a = *ap;
  if (a.recno < 1 || static_cast<uint32_t>(a.recno) > a.record_count) return;
  const char before = a.raw[0];
  a.raw[0] = flag;
  Status s = a.file->Write(RecordOffset(a, a.recno), std::string_view(&flag, 1));
  if (!s.ok()) {
    a.raw[0] = before;
    RaiseError(s.code(), "File:  " + a.file_name + " [" + op + "]");
    return;
  }
  a.buffer->deleted = flag == '*';
  MarkHeaderChanged(a);
  if (TheEngine().commit_on_write) CommitArea(a);
}

// The file a pack writes the kept records into before it replaces the table: the table's name with
// the extension ".$$T" (beside the memo pack's ".$$$" and ".$$J").
std::string PackedTableTempName(const std::string& dbf_path) {
  const FileNameParts parts = SplitFileName(dbf_path);
  return parts.directory + parts.name + ".$$T";
}

// Whether any of the records is marked deleted. *failure receives the status of a read that
// failed or came up short.
Status AnyDeleted(WorkArea& a, bool* any) {
  *any = false;
  const uint32_t run = RecordRunLength(a);
  std::string records;
  for (uint32_t first = 1; first <= a.record_count && !*any; first += run) {
    const uint32_t n = std::min(run, a.record_count - first + 1);
    records.resize(static_cast<size_t>(n) * a.record_length);
    size_t got = 0;
    Status s = a.file->Read(RecordOffset(a, first), records.size(), records.data(), &got);
    if (s.ok() && got < records.size()) s = Status::ShortRead("record " + Num(first));
    if (!s.ok()) return s;
    for (uint32_t i = 0; i < n && !*any; ++i) *any = records[size_t{i} * a.record_length] == '*';
  }
  return Status::OK();
}

// Writes the pack of the area into a new file at temp_path: the table's own header bytes with the
// new count and today's date, the records not marked deleted in their order, the end mark; then
// syncs it. *kept receives the number of records kept. The table itself is only read.
Status WritePackedCopy(WorkArea& a, const std::string& temp_path, uint32_t* kept) {
  std::string header(a.header_length, '\0');
  size_t got = 0;
  Status s = a.file->Read(0, header.size(), header.data(), &got);
  if (s.ok() && got < header.size()) s = Status::ShortRead("header");
  if (!s.ok()) return s;

  std::unique_ptr<File> out;
  s = EngineFileSystem()->Open(temp_path, OpenMode::kCreate, &out);
  if (!s.ok()) return s;
  // The records go out in runs of about 64 KiB, so a pack costs few writes.
  const uint32_t run_records = RecordRunLength(a);
  std::string records;
  std::string run;
  uint64_t offset = a.header_length;
  *kept = 0;
  for (uint32_t first = 1; first <= a.record_count && s.ok(); first += run_records) {
    const uint32_t n = std::min(run_records, a.record_count - first + 1);
    records.resize(static_cast<size_t>(n) * a.record_length);
    s = a.file->Read(RecordOffset(a, first), records.size(), records.data(), &got);
    if (s.ok() && got < records.size()) s = Status::ShortRead("record " + Num(first));
    if (!s.ok()) break;
    for (uint32_t i = 0; i < n; ++i) {
      const std::string_view record(records.data() + size_t{i} * a.record_length, a.record_length);
      if (record[0] == '*') continue;
      ++*kept;
      run += record;
    }
    if (run.size() >= size_t{run_records} * a.record_length) {
      s = out->Write(offset, run);
      offset += run.size();
      run.clear();
    }
  }
  run.push_back(kDbfEndOfFile);
  if (s.ok()) s = out->Write(offset, run);
  if (s.ok()) {
    StampToday(a);
    DbfHeader h = HeaderOf(a);
    h.record_count = *kept;
    const std::string prefix = EncodeHeaderPrefix(h);
    header.replace(0, prefix.size(), prefix);
    s = out->Write(0, header);
  }
  if (s.ok()) s = out->Sync();
  return s;
}

}  // namespace

void DeleteRec() { WriteFlag("DeleteRec", '*'); }

void RecallRec() { WriteFlag("RecallRec", ' '); }

// Pack writes the records it keeps into a new file beside the table and, once that file is on
// disk, renames it over the table. Until the rename the table is untouched, so a write that fails
// (a full disk) or a power cut leaves it exactly as it was, and after the rename it is whole. A
// table without deleted records is not copied: only its header and end mark are rewritten. The
// steps:
//   1. An empty table: nothing to pack.
//   2. CommitOnWrite off while packing (no commit per record), restored at the end.
//   3. Without deleted records: the header and the end mark rewritten, whatever lay past the end
//      mark cut off, the file synced.
//   4. With deleted records: the kept records copied into a new file, which is synced and renamed
//      over the table; the folder synced, the table reopened with the kept count.
//   5. Position on the first record, or an empty table's cleared record.
//   6. The memo file packed and the indexes rebuilt, so that both follow the records.
void Pack() {
  ClearError();
  WorkArea* ap = RequireRecords("Pack");
  if (ap == nullptr) return;
  WorkArea& a = *ap;
  Engine& e = TheEngine();
  // 1.
  if (a.record_count == 0) return;
  // 2.
  const bool commit_on_write = e.commit_on_write;
  e.commit_on_write = false;
  struct Restore {
    Engine& e;
    bool on;
    ~Restore() { e.commit_on_write = on; }
  } restore{e, commit_on_write};

  const std::string failure = "Error packing " + a.file_name;
  bool any_deleted = false;
  Status s = AnyDeleted(a, &any_deleted);
  if (!s.ok()) {
    RaiseError(s.code(), failure);
    return;
  }
  if (!any_deleted) {
    // 3. Every record stays where it is.
    const WriteState before = a.write_state;
    a.write_state = WriteState::kRecordsAppended;
    s = WriteHeaderAndEndMark(a);
    if (s.ok()) s = a.file->Truncate(EndMarkOffset(a) + 1);
    if (s.ok()) s = a.file->Sync();
    if (!s.ok()) {
      a.write_state = before == WriteState::kClean ? WriteState::kHeaderChanged : before;
      RaiseError(s.code(), failure);
      return;
    }
    a.write_state = WriteState::kClean;
  } else {
    // 4.
    const std::string temp_path = PackedTableTempName(a.file_name);
    uint32_t kept = 0;
    s = WritePackedCopy(a, temp_path, &kept);
    if (s.ok()) s = EngineFileSystem()->Rename(temp_path, a.file_name);
    if (!s.ok()) {
      (void)EngineFileSystem()->Delete(temp_path);
      RaiseError(s.code(), failure);
      return;
    }
    // The table is packed on disk from here on; make the rename durable and reopen it.
    Status durable = EngineFileSystem()->SyncDir(DirectoryOf(a.file_name));
    std::unique_ptr<File> packed;
    s = EngineFileSystem()->Open(a.file_name, OpenMode::kReadWrite, &packed);
    if (!s.ok()) {
      // The old handle reads the table as it was before the pack; closing the area is the only
      // sound step, and the packed file stays as it is on disk.
      a.write_state = WriteState::kClean;
      RaiseError(s.code(), failure);
      TheEngine().areas[static_cast<size_t>(a.number)].reset();
      return;
    }
    a.file = GatherWrites(std::move(packed), a.file_name);
    BindTableFile(a, a.header_length);
    a.record_count = kept;
    a.write_state = WriteState::kClean;
    // The packed table is in place whether or not its folder reached the disk: the user hears of
    // the failed sync, and the position, the memo file and the indexes still follow the records.
    if (!durable.ok()) RaiseError(durable.code(), failure);
  }
  // 5.
  if (a.record_count > 0) {
    if (!ReadRecord(a, 1)) return;
  } else {
    ClearBuffer(a);
    a.recno = 0;
    a.eof = a.bof = true;
  }
  // 6.
  const bool memo_fields = std::any_of(a.fields.begin(), a.fields.end(),
                                       [](const FieldDescriptor& f) { return f.type == 'M'; });
  if (memo_fields && a.memo) (void)PackMemoOf(a);  // a failure is raised; the indexes still follow
  if (a.indexes) {
    ReindexArea(a);
  } else {
    IndexSaveKeys(a);
  }
}

void CreateDbf(std::string_view name, const std::vector<FieldDefinition>& fields) {
  ClearError();
  static const char kInvalid[] = "Invalid dBASE field definition [CreateDBF]";
  // The definitions, normalised: names and letters upper-case, fixed lengths forced, decimals
  // only for numbers.
  DbfHeader h;
  bool memo = false;
  if (fields.empty() || fields.size() > 255) {
    RaiseError(211, kInvalid);
    return;
  }
  for (const FieldDefinition& d : fields) {
    FieldDescriptor f;
    f.name = UpperText(Trimmed(d.name));
    if (f.name.size() > kMaxFieldNameLength) f.name.resize(kMaxFieldNameLength);
    f.type = UpperText(std::string(1, d.type))[0];
    f.length = d.length;
    f.decimals = d.decimals;
    f.offset = 0;
    switch (f.type) {
      case 'D':
        f.length = 8;
        break;
      case 'L':
        f.length = 1;
        break;
      case 'M':
        f.length = 10;
        memo = true;
        break;
      case 'C':
      case 'N':
      case 'F':
        break;
      default:
        RaiseError(211, kInvalid);
        return;
    }
    if (f.type != 'N' && f.type != 'F') f.decimals = 0;
    if (f.length == 0 || f.name.empty()) {
      RaiseError(211, kInvalid);
      return;
    }
    h.fields.push_back(std::move(f));
  }
  if (LayOutFields(&h.fields) > 0xFFFF) {
    RaiseError(211, kInvalid);
    return;
  }
  const std::string path = ExpandFileName(Trimmed(name), "DBF");
  // Overwriting the file of an open table would pull it from under its work area.
  for (int i = 1; i <= kFromFileArea; ++i) {
    const WorkArea* other = WorkAreaAt(i);
    if (other != nullptr && other->file_name == path) {
      RaiseError(214, "File: " + path + " is already in use. [CreateDbf]");
      return;
    }
  }
  h.version = memo ? kDbfVersionWithMemo : kDbfVersion;
  const std::tm now = Now();
  h.update_year = static_cast<uint8_t>(std::clamp(now.tm_year, 0, 255));
  h.update_month = static_cast<uint8_t>(now.tm_mon + 1);
  h.update_day = static_cast<uint8_t>(now.tm_mday);
  std::string bytes = EncodeDbfHeader(h);
  bytes.push_back(kDbfEndOfFile);

  const std::string failure = "Error writing " + path + ". [CreateDbf]";
  // The memo file comes first and the table last, written under a temporary name and renamed into
  // place once it is on disk: a table file that exists is then always whole and has its memo
  // file, whenever the creation stops (the program's start creates a missing table again).
  const bool replacing = EngineFileSystem()->Exists(path);
  std::string dbt;
  if (memo) {
    FileNameParts parts = SplitFileName(path);
    dbt = ResolveCase(EngineFileSystem(), parts.directory + parts.name + ".DBT");
    if (!CreateMemoFileAt(dbt)) {
      if (ErrorCode() == 0) RaiseError(5, "Cannot create memo file " + dbt + " [CreateDbf]");
      return;
    }
  }
  const FileNameParts parts = SplitFileName(path);
  const std::string temp = parts.directory + parts.name + ".$$D";
  std::unique_ptr<File> file;
  Status s = EngineFileSystem()->Open(temp, OpenMode::kCreate, &file);
  if (s.ok()) s = file->Write(0, bytes);
  if (s.ok()) s = file->Sync();
  file.reset();
  if (s.ok()) s = EngineFileSystem()->Rename(temp, path);
  if (s.ok()) s = EngineFileSystem()->SyncDir(DirectoryOf(path));
  if (!s.ok()) {
    (void)EngineFileSystem()->Delete(temp);  // no half-written table left behind
    // A new memo file without its table would only be in the way.
    if (memo && !replacing && !EngineFileSystem()->Exists(path)) {
      (void)EngineFileSystem()->Delete(dbt);
    }
    RaiseError(s.code(), failure);
  }
}

void EraseFiles(std::string_view mask) {
  ClearError();
  const std::string text = Trimmed(mask);
  if (text.find_first_of("?*") == std::string::npos) {
    const std::string path = ExpandFileName(text, "");
    Status s = EngineFileSystem()->Delete(path);
    if (!s.ok()) RaiseError(s.code(), "Error erasing " + path);
    return;
  }
  const std::string pattern_path = ExpandFileName(text, "");
  const FileNameParts parts = SplitFileName(pattern_path);
  const std::string pattern = parts.name + parts.extension;
  std::string dir = parts.directory;
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::vector<std::string> names;
  Status s = EngineFileSystem()->List(dir, &names);
  if (!s.ok()) {
    RaiseError(s.code(), "Error erasing " + pattern_path);
    return;
  }
  int matched = 0;
  int failed = 0;
  for (const std::string& file : names) {
    if (!MaskMatches(pattern, file)) continue;
    ++matched;
    if (!EngineFileSystem()->Delete(parts.directory + file).ok()) ++failed;
  }
  if (matched == 0) {
    SetErrorQuietly(18, "");  // "no more files", and nothing to report
    return;
  }
  if (failed > 0) RaiseError(5, "Could not erase " + Num(failed) + " files like " + text);
}

void RenameFile(std::string_view old_name, std::string_view new_name) {
  ClearError();
  const std::string from = ExpandFileName(Trimmed(old_name), "");
  const std::string to = ExpandFileName(Trimmed(new_name), "");
  const std::string failure = "Error renaming " + from + " to " + to;
  // A rename never replaces a file: an existing target (say, the backup of an earlier upgrade)
  // is kept and the rename fails.
  if (EngineFileSystem()->Exists(to)) {
    RaiseError(5, failure);
    return;
  }
  Status s = EngineFileSystem()->Rename(from, to);
  if (!s.ok()) RaiseError(s.code(), failure);
}

// --- Fields ---

int FieldCount() {
  ClearError();
  WorkArea* a = RequireArea("FieldCount()");
  return a != nullptr ? static_cast<int>(a->fields.size()) : 0;
}

std::string Field(int n) {
  ClearError();
  const FieldDescriptor* f = FieldAt(n, 0);
  return f != nullptr ? f->name : std::string();
}

char FieldType(int n) {
  ClearError();
  const FieldDescriptor* f = FieldAt(n, 1);
  return f != nullptr ? f->type : '\0';
}

int FieldLen(int n) {
  ClearError();
  const FieldDescriptor* f = FieldAt(n, 2);
  return f != nullptr ? f->length : 0;
}

int FieldDec(int n) {
  ClearError();
  const FieldDescriptor* f = FieldAt(n, 3);
  return f != nullptr ? f->decimals : 0;
}

MemberRef FieldAddress(int n) {
  ClearError();
  const FieldDescriptor* f = FieldAt(n, 4);
  WorkArea* a = CurrentWorkArea();
  if (f == nullptr || a == nullptr) return {MemberKind::kText, nullptr};
  if (!a->buffer_usable) {
    RaiseError(216, "Database record/buffer size mismatch: " + a->file_name + " [FieldAddress()]");
    return {MemberKind::kText, nullptr};
  }
  return a->members[static_cast<size_t>(n) - 1];
}

// --- Switches ---

void SetDeleted(bool on) { TheEngine().skip_deleted = on; }
bool SkipDeleted() { return TheEngine().skip_deleted; }
void SetCommitOnWrite(bool on) { TheEngine().commit_on_write = on; }
bool CommitOnWrite() { return TheEngine().commit_on_write; }
void SetIndexCommit(bool on) { TheEngine().index_commit = on; }
bool IndexCommit() { return TheEngine().index_commit; }

void Commit() {
  ClearError();
  WorkArea* a = RequireArea("Commit");
  if (a == nullptr) return;
  // The indexes first, the table's header last (see engine.h).
  if (IndexFlushAll(*a)) CommitArea(*a);
}

}  // namespace diduv
