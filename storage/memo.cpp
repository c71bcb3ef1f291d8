// The memo operations: memo streams, whole-text transfer, creating and packing memo files, and
// the memo services the table engine calls when it opens, closes, creates and packs a table.
#include "storage/memo.h"

#include <string.h>

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <utility>
#include <vector>

#include "storage/country.h"
#include "storage/engine_internal.h"
#include "storage/error_state.h"
#include "storage/files.h"
#include "storage/memo_internal.h"
#include "storage/text.h"

namespace diduv {

void MemoFileDeleter::operator()(MemoFile* memo) const { delete memo; }

namespace {

// The new file of a pack gathers whatever the switches: it is synced before anything uses it.
bool AlwaysGather() { return true; }

// Whether the disk holding path has room for bytes more (when the file system cannot tell, it
// is assumed to have). While writes gather, the flush asks once for all it writes.
bool HasRoomFor(const std::string& path, uint64_t bytes) {
  if (WritesGather()) return true;
  uint64_t free = 0;
  Status s = EngineFileSystem()->FreeSpace(DirectoryOf(path), &free);
  return !s.ok() || free >= bytes;
}

// The current area when it has a memo file open; otherwise null with 215 or 1019 raised.
WorkArea* MemoAreaFor(const char* op) {
  WorkArea* area = RequireArea(op);
  if (area == nullptr) return nullptr;
  if (!area->memo) {
    RaiseError(1019, area->file_name + " No Memo Field [" + op + "]");
    return nullptr;
  }
  return area;
}

// Raises a failed read of a memo: 1003 for a block that lies beyond the file, the system's code
// otherwise.
void RaiseMemoReadError(const Status& s, const WorkArea& area, const std::string& prefix,
                        const char* op) {
  if (s.IsCorruption()) {
    RaiseError(1003, prefix + area.memo->path() + " Record # " + std::to_string(area.recno));
  } else {
    RaiseError(s.code(), area.memo->path() + " [" + op + "]");
  }
}

// Raises a failed memo write: 1004 when the disk filled up, 1003 for a damaged header, 1005
// otherwise.
void RaiseMemoWriteError(const Status& s, const std::string& memo_path, const char* op) {
  if (s.IsDiskFull()) {
    RaiseError(1004, memo_path);
    return;
  }
  const uint16_t code = s.IsCorruption() ? s.code() : 1005;
  RaiseError(code, memo_path + " [" + op + "]: " + s.message());
}

// The blocks of the memo at block, for the count of blocks given up; 0 when it cannot be told.
uint32_t BlocksOfOldMemo(MemoFile& memo, MemoBlock block) {
  if (block == 0 || !memo.CheckBlock(block).ok()) return 0;
  uint32_t blocks = 0;
  if (!memo.BlockSpan(static_cast<uint32_t>(block), &blocks).ok()) return 0;
  return blocks;
}

}  // namespace

// --- Packing and its journal ---

namespace {

// Writes every patch into the table file and syncs it.
// The memo blocks a pack has copied, old block to new (both from 1 on). The records mostly name
// their memos in the order of the file, so the blocks that come in rising order are a list in
// that order (added at its end, found by halving, the common lookup of a block past its end
// answered at once); the others go into an open-addressing table of twice the room it needs, one
// 64-bit slot per entry (a node-based map took a tenth of a pack's time; a table of them all, a
// miss of the processor's cache for every record).
class BlockMap {
 public:
  explicit BlockMap(uint32_t expected) { rising_.reserve(expected); }
  // The new block of old, 0 when it has none.
  uint32_t Find(uint32_t old) const {
    if (rising_.empty() || old > static_cast<uint32_t>(rising_.back() >> 32)) return 0;
    const auto at = std::lower_bound(rising_.begin(), rising_.end(), uint64_t{old} << 32);
    if (at != rising_.end() && static_cast<uint32_t>(*at >> 32) == old) {
      return static_cast<uint32_t>(*at);
    }
    if (slots_.empty()) return 0;
    for (size_t i = Home(old);; i = (i + 1) & (slots_.size() - 1)) {
      if (slots_[i] == 0) return 0;
      if (static_cast<uint32_t>(slots_[i] >> 32) == old) return static_cast<uint32_t>(slots_[i]);
    }
  }
  // REQUIRES: Find(old) == 0, old and now not 0.
  void Add(uint32_t old, uint32_t now) {
    const uint64_t slot = (uint64_t{old} << 32) | now;
    if (rising_.empty() || old > static_cast<uint32_t>(rising_.back() >> 32)) {
      rising_.push_back(slot);
      return;
    }
    if (slots_.empty()) slots_.assign(16, 0);
    if (++count_ * 2 > slots_.size()) Grow();
    Place(slot);
  }

 private:
  size_t Home(uint32_t old) const {
    return (uint64_t{old} * 0x9E3779B97F4A7C15ull >> 20) & (slots_.size() - 1);
  }
  void Place(uint64_t slot) {
    size_t i = Home(static_cast<uint32_t>(slot >> 32));
    while (slots_[i] != 0) i = (i + 1) & (slots_.size() - 1);
    slots_[i] = slot;
  }
  void Grow() {
    std::vector<uint64_t> old = std::move(slots_);
    slots_.assign(old.size() * 2, 0);
    for (const uint64_t slot : old) {
      if (slot != 0) Place(slot);
    }
  }

  std::vector<uint64_t> rising_;  // (old << 32) | new, old rising
  std::vector<uint64_t> slots_;
  size_t count_ = 0;
};

// The changed memo numbers written into the table. Patches close together (every record with a
// text has one) go out as one span: the records between them read and written back as they are,
// so a pack pays a few large writes instead of one per record.
Status WritePatches(WorkArea& area, const std::vector<FieldPatch>& patches) {
  std::vector<FilePiece> pieces(patches.size());
  for (size_t i = 0; i < patches.size(); ++i) pieces[i] = {patches[i].offset, patches[i].text};
  Status s = WriteJoined(area.file.get(), pieces);
  if (s.ok()) s = area.file->Sync();
  return s;
}

// The longest journal a table can have: every memo field of every record changed.
uint64_t JournalLimit(const WorkArea& area) {
  uint64_t memo_fields = 0;
  for (const FieldDescriptor& f : area.fields) memo_fields += f.type == 'M' ? 1 : 0;
  return 16 + uint64_t{area.record_count} * memo_fields * (9 + 255);
}

// Whether every patch lies inside the records of the table.
bool PatchesFit(const WorkArea& area, const std::vector<FieldPatch>& patches) {
  const uint64_t first = area.header_length;
  const uint64_t end = first + uint64_t{area.record_count} * area.record_length;
  for (const FieldPatch& p : patches) {
    if (p.offset < first || p.offset > end || p.text.size() > end - p.offset) return false;
  }
  return true;
}

// Finishes a pack that a power cut interrupted (see memo_internal.h): with a whole journal the
// table gets its new block numbers and the new file replaces the DBT; otherwise what the pack
// left is removed.
Status FinishInterruptedPack(WorkArea& area, const std::string& dbt_path) {
  FileSystem* fs = EngineFileSystem();
  const std::string temp_path = PackTempNameOf(dbt_path);
  const std::string journal_path = ResolveCase(fs, PackJournalNameOf(dbt_path));
  const std::string dir = DirectoryOf(dbt_path);
  const bool has_temp = fs->Exists(temp_path);
  if (!fs->Exists(journal_path)) {
    if (has_temp) (void)fs->Delete(temp_path);
    return Status::OK();
  }
  std::vector<FieldPatch> patches;
  bool whole = false;
  {
    std::unique_ptr<File> journal;
    uint64_t size = 0;
    Status s = fs->Open(journal_path, OpenMode::kReadOnly, &journal);
    if (s.ok()) s = journal->Size(&size);
    if (s.ok() && size <= JournalLimit(area)) {
      std::string bytes(size, '\0');
      size_t got = 0;
      s = journal->Read(0, bytes.size(), bytes.data(), &got);
      bytes.resize(got);
      whole = s.ok() && DecodePackJournal(bytes, &patches) && PatchesFit(area, patches);
    }
    if (!s.ok()) return s;
  }
  if (whole) {
    Status s = WritePatches(area, patches);
    if (s.ok() && has_temp) s = fs->Rename(temp_path, dbt_path);
    if (s.ok()) s = fs->SyncDir(dir);
    if (!s.ok()) return s;
  } else if (has_temp) {
    (void)fs->Delete(temp_path);
  }
  Status s = fs->Delete(journal_path);
  if (s.ok()) s = fs->SyncDir(dir);
  if (s.ok() && whole && area.recno >= 1 && area.recno <= static_cast<int32_t>(area.record_count)) {
    // The record read when the table was opened may have had an old block number.
    const bool eof = area.eof, bof = area.bof;
    if (ReadRecord(area, area.recno)) {
      area.eof = eof;
      area.bof = bof;
    }
  }
  return s;
}

// The offset just past the memo that ends last among those the records of the table refer to,
// deleted records included; kMemoBlockSize when none refers to one. A number that names no block
// of the file refers to nothing. False when the records could not be read (nothing is raised).
bool EndOfReferencedMemos(WorkArea& area, MemoFile& memo, uint64_t* end) {
  uint64_t size = 0;
  if (!memo.Size(&size).ok()) return false;
  const uint64_t blocks = (size + kMemoBlockSize - 1) / kMemoBlockSize;
  std::vector<const FieldDescriptor*> memo_fields;
  for (const FieldDescriptor& f : area.fields) {
    if (f.type == 'M') memo_fields.push_back(&f);
  }
  uint32_t last = 0;
  const uint32_t run = RecordRunLength(area);
  std::string records;
  for (uint32_t first = 1; first <= area.record_count; first += run) {
    const uint32_t n = std::min(run, area.record_count - first + 1);
    records.resize(size_t{n} * area.record_length);
    size_t got = 0;
    const uint64_t offset = area.header_length + uint64_t{first - 1} * area.record_length;
    if (!area.file->Read(offset, records.size(), records.data(), &got).ok() ||
        got < records.size()) {
      return false;
    }
    for (uint32_t i = 0; i < n; ++i) {
      const std::string_view record(records.data() + size_t{i} * area.record_length,
                                    area.record_length);
      for (const FieldDescriptor* f : memo_fields) {
        MemoBlock block = 0;
        FieldToMember(*f, record.substr(f->offset, f->length), MemoMember(block));
        if (block > 0 && static_cast<uint64_t>(block) < blocks) {
          last = std::max(last, static_cast<uint32_t>(block));
        }
      }
    }
  }
  if (last == 0) {
    *end = kMemoBlockSize;
    return true;
  }
  return memo.EndOf(last, end).ok();
}

// Whether a memo the last record refers to ends where the file ends: then nothing lies past the
// memos the records refer to, and the records need not be read (as when recipes are appended,
// each text after the one before).
bool LastRecordsMemoEndsTheFile(WorkArea& area, MemoFile& memo, uint64_t size) {
  if (area.record_count == 0) return false;
  std::string record(area.record_length, ' ');
  size_t got = 0;
  const uint64_t offset = area.header_length + uint64_t{area.record_count - 1} * area.record_length;
  if (!area.file->Read(offset, record.size(), record.data(), &got).ok() || got < record.size()) {
    return false;
  }
  const uint64_t blocks = (size + kMemoBlockSize - 1) / kMemoBlockSize;
  for (const FieldDescriptor& f : area.fields) {
    if (f.type != 'M') continue;
    MemoBlock block = 0;
    FieldToMember(f, std::string_view(record).substr(f.offset, f.length), MemoMember(block));
    uint64_t end = 0;
    if (block > 0 && static_cast<uint64_t>(block) < blocks &&
        memo.EndOf(static_cast<uint32_t>(block), &end).ok() && end >= size) {
      return true;
    }
  }
  return false;
}

// USE's recovery of the memo file (memo_internal.h, NOTES 5): what lies past the last memo a
// record refers to is given back. Only a file holding more than the empty file's bytes is looked
// at; a failure is not reported (the memos the records refer to stay whatever happens, and new
// memos go after the end of the file).
void GiveBackUnreferencedMemos(WorkArea& area, MemoFile& memo) {
  uint64_t size = 0;
  if (!memo.Size(&size).ok() || size <= kEmptyMemoFileSize) return;
  if (LastRecordsMemoEndsTheFile(area, memo, size)) return;
  uint64_t end = 0;
  if (EndOfReferencedMemos(area, memo, &end)) (void)memo.GiveBackAfter(end);
}

}  // namespace

// --- Memo services of the engine ---

bool OpenMemoFile(WorkArea& area) {
  const std::string path = MemoFileNameOf(EngineFileSystem(), area.file_name);
  if (area.memo) {
    RaiseError(1007, area.memo->path() + " [USE or PACK]");
    return false;
  }
  Status s = FinishInterruptedPack(area, path);
  if (!s.ok()) {
    RaiseError(s.code(), "Unable to finish packing " + path + " [USE or PACK]");
    return false;
  }
  std::unique_ptr<MemoFile> memo;
  s = MemoFile::Open(EngineFileSystem(), path, &memo, &WritesGather);
  if (!s.ok()) {
    RaiseError(s.code(), "Memo file not found: " + path + " [USE or PACK]");
    return false;
  }
  GiveBackUnreferencedMemos(area, *memo);
  area.memo.reset(memo.release());
  return true;
}

void CloseMemoFile(WorkArea& area) {
  if (!area.memo) return;
  if (area.memo->dirty()) {
    Status s = area.memo->Sync();
    if (!s.ok()) RaiseError(s.code(), area.memo->path() + " [USE, CloseDatabases]");
  }
  area.memo.reset();
}

std::string MemoFileName(const WorkArea& area) {
  return area.memo ? area.memo->path() : std::string();
}

Status FlushMemoFile(WorkArea& area) { return area.memo ? area.memo->Flush() : Status::OK(); }

Status SyncMemoFile(WorkArea& area) {
  return area.memo && area.memo->dirty() ? area.memo->Sync() : Status::OK();
}

bool CreateMemoFileAt(const std::string& path) {
  Status s = MemoFile::Create(EngineFileSystem(), path);
  if (!s.ok()) {
    RaiseError(s.code(), "Cannot create memo file " + path + " [CreateDbf]");
    return false;
  }
  return true;
}

// PackMemoOf: the memos the records refer to are copied, in record order, into the new file; the
// records' new block numbers and the new file then replace the old ones through the pack journal
// (memo_internal.h). Until the journal is on disk nothing of the table or its DBT has changed.
bool PackMemoOf(WorkArea& area) {
  if (!area.memo) {
    RaiseError(1019, area.file_name + " No Memo Field [PackMemoFile]");
    return false;
  }
  FileSystem* fs = EngineFileSystem();
  const std::string dbt_path = area.memo->path();
  const std::string dir = DirectoryOf(dbt_path);

  // 1. Room for the new file.
  uint64_t dbt_size = 0;
  Status s = area.memo->Size(&dbt_size);
  if (!s.ok()) {
    RaiseError(s.code(), dbt_path + " [PackMemoFile]");
    return false;
  }
  uint64_t free_space = 0;
  const bool free_known = fs->FreeSpace(dir, &free_space).ok();
  if (free_known && free_space < dbt_size) {
    RaiseError(1012, area.file_name + " [PackMemoFile]");
    return false;
  }
  // What the copy may write: no memo can be longer than the file it comes from, and together they
  // cannot take more than the disk holds.
  uint64_t budget = free_known ? free_space : ~uint64_t{0};

  // 2. The new file, starting as an empty DBT.
  const std::string temp_path = PackTempNameOf(dbt_path);
  const std::string journal_path = PackJournalNameOf(dbt_path);
  std::unique_ptr<MemoFile> temp;
  s = MemoFile::Create(fs, temp_path);
  if (s.ok()) s = MemoFile::Open(fs, temp_path, &temp, &AlwaysGather);
  if (!s.ok()) {
    (void)fs->Delete(temp_path);
    RaiseError(s.code(), "Unable to create temporary file for PackMemoFile");
    return false;
  }
  auto abandon = [&]() {
    temp.reset();
    (void)fs->Delete(temp_path);
  };
  // The records are read one by one below; the area's position is put back afterwards.
  const int32_t saved_recno = area.recno;
  const bool saved_eof = area.eof, saved_bof = area.bof;
  auto reposition = [&]() {
    if (saved_recno >= 1 && saved_recno <= static_cast<int32_t>(area.record_count)) {
      (void)ReadRecord(area, saved_recno);
    } else {
      ClearBuffer(area);
      area.recno = saved_recno;
    }
    area.eof = saved_eof;
    area.bof = saved_bof;
  };

  // 3. Every referenced memo copied in record order; a memo several records share is copied once.
  std::vector<FieldPatch> patches;
  std::string old_texts;  // the numbers the patches replace, one after another
  std::vector<uint8_t> old_lengths;
  BlockMap moved(area.record_count);  // old block -> new block
  // The records are read a run at a time and only their memo fields are converted.
  std::vector<size_t> memo_fields;
  for (size_t i = 0; i < area.fields.size() && i < area.members.size(); ++i) {
    if (area.members[i].kind == MemberKind::kMemo) memo_fields.push_back(i);
  }
  // A packed file's memos mostly move, so nearly every memo field gets a patch: room for all of
  // them at once rather than a copy of the lists at every doubling.
  patches.reserve(size_t{area.record_count} * memo_fields.size());
  size_t memo_width = 0;
  for (const size_t i : memo_fields) memo_width += area.fields[i].length;
  old_texts.reserve(size_t{area.record_count} * memo_width);
  old_lengths.reserve(patches.capacity());
  const uint32_t run = RecordRunLength(area);
  std::string records;
  for (int32_t r = 1; r <= static_cast<int32_t>(area.record_count); ++r) {
    const uint32_t in_run = static_cast<uint32_t>(r - 1) % run;
    if (in_run == 0) {
      const uint32_t n = std::min(run, area.record_count - static_cast<uint32_t>(r) + 1);
      if (!ReadRecordRun(area, static_cast<uint32_t>(r), n, &records)) {
        abandon();
        reposition();
        return false;
      }
    }
    const std::string_view record(records.data() + size_t{in_run} * area.record_length,
                                  area.record_length);
    for (const size_t i : memo_fields) {
      const FieldDescriptor& memo_field = area.fields[i];
      MemoBlock block = 0;
      FieldToMember(memo_field, record.substr(memo_field.offset, memo_field.length),
                    MemoMember(block));
      if (block == 0) continue;
      s = area.memo->CheckBlock(block);
      if (!s.ok()) {
        area.recno = r;  // the record named in the message
        RaiseMemoReadError(s, area, "", "PackMemoFile");
        abandon();
        reposition();
        return false;
      }
      uint32_t new_block = 0;
      if (const uint32_t copied = moved.Find(static_cast<uint32_t>(block)); copied != 0) {
        new_block = copied;
      } else {
        uint64_t before = 0;
        uint64_t after = 0;
        s = temp->Size(&before);
        if (s.ok()) {
          s = temp->CopyMemoFrom(*area.memo, static_cast<uint32_t>(block),
                                 std::min(dbt_size, budget), false, &new_block);
        }
        if (s.ok()) s = temp->Size(&after);
        if (!s.ok()) {
          RaiseError(s.IsCorruption() ? s.code() : 1005, temp_path + " [PackMemoFile]");
          abandon();
          reposition();
          return false;
        }
        budget -= std::min(budget, after - before);
        moved.Add(static_cast<uint32_t>(block), new_block);
      }
      if (new_block == static_cast<uint32_t>(block)) continue;
      const FieldDescriptor& field = area.fields[i];
      FieldPatch patch;
      patch.offset = area.header_length + uint64_t(r - 1) * area.record_length + field.offset;
      patch.text = StrInt(static_cast<int32_t>(new_block), field.length);
      patches.push_back(std::move(patch));
      old_texts.append(record.substr(field.offset, field.length));
      old_lengths.push_back(field.length);
    }
  }
  // 4. The new file on disk.
  s = temp->Sync();
  temp.reset();
  if (!s.ok()) {
    (void)fs->Delete(temp_path);
    RaiseError(1005, temp_path + " [PackMemoFile]");
    reposition();
    return false;
  }

  // The journal decides the pack; without changed numbers the rename alone does.
  if (!patches.empty()) {
    std::unique_ptr<File> journal;
    s = fs->Open(journal_path, OpenMode::kCreate, &journal);
    if (s.ok()) s = journal->Write(0, EncodePackJournal(patches));
    if (s.ok()) s = journal->Sync();
    journal.reset();
    if (s.ok()) s = fs->SyncDir(dir);
    if (!s.ok()) {
      (void)fs->Delete(journal_path);
      (void)fs->Delete(temp_path);
      RaiseError(s.code(), "Unable to create temporary file for PackMemoFile");
      reposition();
      return false;
    }
  }

  // 5. The records get their new numbers, then the new file replaces the DBT.
  Status patched = WritePatches(area, patches);
  Status renamed;
  if (patched.ok()) {
    area.memo.reset();
    renamed = fs->Rename(temp_path, dbt_path);
  }
  if (!patched.ok() || !renamed.ok()) {
    // Back to the old numbers; the journal goes before the new file, so a power cut in between
    // finds a whole journal only while the new file still exists.
    std::vector<FieldPatch> undo = patches;
    size_t at = 0;
    for (size_t i = 0; i < undo.size(); ++i) {
      undo[i].text = old_texts.substr(at, old_lengths[i]);
      at += old_lengths[i];
    }
    Status undone = WritePatches(area, undo);
    if (undone.ok()) {
      (void)fs->Delete(journal_path);
      (void)fs->SyncDir(dir);
      (void)fs->Delete(temp_path);
    }
    if (!area.memo) {
      std::unique_ptr<MemoFile> old;
      if (MemoFile::Open(fs, dbt_path, &old, &WritesGather).ok()) area.memo.reset(old.release());
    }
    if (!patched.ok()) {
      RaiseError(patched.code(), "File:  " + area.file_name + " [PackMemoFile]");
    } else {
      RaiseError(renamed.code(), "Error renaming " + temp_path + " to " + dbt_path);
    }
    reposition();
    return false;
  }
  if (!patches.empty() && area.write_state == WriteState::kClean) {
    area.write_state = WriteState::kHeaderChanged;
  }
  Status done = fs->SyncDir(dir);
  if (done.ok() && !patches.empty()) {
    done = fs->Delete(journal_path);
    if (done.ok()) done = fs->SyncDir(dir);
  }

  std::unique_ptr<MemoFile> reopened;
  s = MemoFile::Open(fs, dbt_path, &reopened, &WritesGather);
  if (!s.ok()) {
    reposition();
    RaiseError(s.code(), "Memo file not found: " + dbt_path + " [USE or PACK]");
    return false;
  }
  area.memo.reset(reopened.release());
  reposition();
  if (!done.ok()) {
    RaiseError(done.code(), "Unable to flush " + dir + " [PackMemoFile]");
    return false;
  }
  return true;
}

void PackMemoFile() {
  ClearError();
  WorkArea* area = MemoAreaFor("PackMemoFile");
  if (area != nullptr) (void)PackMemoOf(*area);
}

void CreateMemoFile(std::string_view name) {
  ClearError();
  const FileNameParts parts = SplitFileName(TrimLeft(TrimRight(name)));
  const std::string path = ExpandFileName(parts.directory + parts.name + ".DBT", "DBT");
  Status s = MemoFile::Create(EngineFileSystem(), path);
  if (!s.ok()) RaiseError(s.code(), "Cannot create memo file " + path + " [CreateMemoFile]");
}

// --- Whole texts ---

bool ReadMemoText(MemoBlock block, std::string* text, size_t size, int width) {
  ClearError();
  text->clear();
  if (block == 0) return true;
  WorkArea* area = MemoAreaFor("ReadMemoText");
  if (area == nullptr) return false;
  Status s = area->memo->CheckBlock(block);
  if (!s.ok()) {
    RaiseMemoReadError(s, *area, std::to_string(block) + " ", "ReadMemoText");
    return false;
  }
  if (size <= 1) return true;
  MemoTextBuilder builder(text, size - 1, width < 0 ? 0 : width);
  s = area->memo->Walk(static_cast<uint32_t>(block),
                       [&](std::string_view bytes) { return builder.Feed(bytes); });
  builder.Finish();
  if (!s.ok()) {
    text->clear();
    RaiseMemoReadError(s, *area, std::to_string(block) + " ", "ReadMemoText");
    return false;
  }
  return true;
}

MemoBlock WriteMemoText(std::string_view text, int width) {
  ClearError();
  if (text.empty()) return 0;
  WorkArea* area = MemoAreaFor("WriteMemoText");
  if (area == nullptr) return 0;
  const std::string body = MemoBodyOfText(text, width < 0 ? 0 : width);
  if (!HasRoomFor(area->memo->path(), body.size() + 1)) {
    RaiseError(1004, area->memo->path());
    return 0;
  }
  uint32_t block = 0;
  Status s = area->memo->AppendMemo(body, 0, TheEngine().commit_on_write, &block);
  if (!s.ok()) {
    RaiseMemoWriteError(s, area->memo->path(), "WriteMemoText");
    return 0;
  }
  return static_cast<MemoBlock>(block);
}

// --- Word search ---

namespace {

// UpperText one byte at a time, for the country it was made for.
struct UpperMap {
  int country = -1;
  unsigned char to[256];
  bool expands[256];  // UpperText makes more than one character of it (225 in country 49)
  bool any_expands = false;
  // Exactly the bytes c and, for a letter A-Z, its lower case become c: a memo byte matches c
  // when it equals c with the case bit (0x20) set for both, so the search needs no upper-cased
  // copy of the memo.
  bool folds[256];
};

const UpperMap& CurrentUpperMap() {
  static UpperMap map;
  const int country = Country().code;
  if (map.country != country) {
    for (int c = 0; c < 256; ++c) {
      const std::string upper = UpperText(std::string(1, static_cast<char>(c)));
      map.expands[c] = upper.size() != 1;
      map.to[c] =
          upper.size() == 1 ? static_cast<unsigned char>(upper[0]) : static_cast<unsigned char>(c);
    }
    map.any_expands = false;
    for (int c = 0; c < 256; ++c) map.any_expands = map.any_expands || map.expands[c];
    for (int c = 0; c < 256; ++c) {
      const bool letter = c >= 'A' && c <= 'Z';
      bool folds = c < 0x80 && map.to[c] == c && (!letter || map.to[c | 0x20] == c);
      for (int b = 0; b < 256 && folds; ++b) {
        const bool preimage = map.to[b] == c && !map.expands[b];
        folds = preimage == (b == c || (letter && b == (c | 0x20)));
      }
      map.folds[c] = folds;
    }
    map.country = country;
  }
  return map;
}

// Upper-cases n bytes of src into dst as UpperText would; false (dst unfinished) when a byte
// would become more than one character.
bool UpperBytes(const char* src, size_t n, char* dst, const UpperMap& map) {
  unsigned char any = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Sixteen bytes at a time: a-z less 32; the bytes from 0x80 on are noted and done below.
  {
    const __m128i below_a = _mm_set1_epi8('a' - 1);
    const __m128i above_z = _mm_set1_epi8('z' + 1);
    const __m128i case_bit = _mm_set1_epi8(32);
    int high = 0;
    for (; i + 16 <= n; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
      const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(v, below_a), _mm_cmplt_epi8(v, above_z));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                       _mm_sub_epi8(v, _mm_and_si128(lower, case_bit)));
      high |= _mm_movemask_epi8(v);
    }
    if (high != 0) any = 0x80;
  }
#endif
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(src[i]);
    any |= c;
    dst[i] = static_cast<char>(static_cast<unsigned char>(c - 'a') < 26 ? c - 32 : c);
  }
  if ((any & 0x80) == 0) return true;
  for (size_t i = 0; i < n; ++i) {
    const auto c = static_cast<unsigned char>(dst[i]);
    if (c < 0x80) continue;
    if (map.expands[c]) return false;
    dst[i] = static_cast<char>(map.to[c]);
  }
  return true;
}

// Whether a match at bytes[at, at + length) lies on a line a memo stream reads, inside the 255
// characters kept of it (MemoLineSplitter). REQUIRES: the match holds no CR, LF or 0x8D.
bool MatchIsOnALine(std::string_view bytes, size_t at, size_t length) {
  // The start of the match's line: after the nearest CR (and the LF that follows it) or soft
  // return (0x8D LF) before it.
  size_t line_start = 0;
  for (size_t q = at; q > 0; --q) {
    const char c = bytes[q - 1];
    if (c == '\r') {
      line_start = q + (q < bytes.size() && bytes[q] == '\n' ? 1 : 0);
      break;
    }
    if (c == kSoftReturn && q < bytes.size() && bytes[q] == '\n') {
      line_start = q + 1;
      break;
    }
  }
  if (at - line_start + length > static_cast<size_t>(kMemoMaxLineLength)) return false;
  if (at < static_cast<size_t>(kMemoMaxLines)) return true;  // too few bytes for 1024 lines
  size_t lines = 0;
  for (size_t q = 0; q < line_start; ++q) {
    if (bytes[q] == '\r') {
      ++lines;
      if (q + 1 < line_start && bytes[q + 1] == '\n') ++q;
    } else if (bytes[q] == kSoftReturn && q + 1 < bytes.size() && bytes[q + 1] == '\n') {
      ++lines;
      ++q;
    }
  }
  return lines < static_cast<size_t>(kMemoMaxLines);
}

// The first place from `from` on where word (not empty) occurs in bytes, or npos: memmem, but
// sixteen places at a time are tested for the word's first two bytes, which rule out nearly
// every place in a text at once. With map, bytes are the memo's own and a place matches when
// its bytes upper-case (map.to) to the word's (REQUIRES: map->folds[c] for every byte c of
// word); without, bytes are upper-cased already and must equal the word's.
size_t FindWord(std::string_view bytes, std::string_view word, size_t from,
                const UpperMap* map = nullptr) {
  const size_t n = word.size();
  if (bytes.size() < n || from > bytes.size() - n) return std::string_view::npos;
  const size_t last = bytes.size() - n;  // the last place the word can start
  auto rest_matches = [&](size_t at, size_t j) {
    if (map == nullptr) return std::memcmp(bytes.data() + at + j, word.data() + j, n - j) == 0;
    for (; j < n; ++j) {
      if (map->to[static_cast<unsigned char>(bytes[at + j])] != static_cast<unsigned char>(word[j]))
        return false;
    }
    return true;
  };
  // The case bit a byte of the word ignores: a letter's, when the memo's bytes are its own.
  auto fold_of = [&](char c) -> char { return map != nullptr && c >= 'A' && c <= 'Z' ? 0x20 : 0; };
  size_t i = from;
#if defined(__SSE2__)
  if (n >= 2) {
    const __m128i fold0 = _mm_set1_epi8(fold_of(word[0]));
    const __m128i fold1 = _mm_set1_epi8(fold_of(word[1]));
    const __m128i first = _mm_set1_epi8(static_cast<char>(word[0] | fold_of(word[0])));
    const __m128i second = _mm_set1_epi8(static_cast<char>(word[1] | fold_of(word[1])));
    // Places i..i+15 need bytes up to i + 16 (the second byte of the last place).
    for (; i + 16 <= last + 1; i += 16) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i + 1));
      unsigned hits = static_cast<unsigned>(
          _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(a, fold0), first),
                                          _mm_cmpeq_epi8(_mm_or_si128(b, fold1), second))));
      while (hits != 0) {
        const size_t at = i + static_cast<size_t>(__builtin_ctz(hits));
        if (rest_matches(at, 2)) return at;
        hits &= hits - 1;
      }
    }
  }
#endif
  const char fold = fold_of(word[0]);
  const char head = static_cast<char>(word[0] | fold);
  for (; i <= last; ++i) {
    if ((bytes[i] | fold) == head && rest_matches(i, 1)) return i;
  }
  return std::string_view::npos;
}

bool PlainWord(std::string_view word) {
  if (word.empty()) return false;
  for (char c : word) {
    if (c == '\r' || c == '\n' || c == kSoftReturn || c == kMemoEndMark) return false;
  }
  return true;
}

// The buffer the memo's upper-cased bytes are gathered in, kept from call to call.
std::string& SearchBuffer() {
  static std::string buffer;
  return buffer;
}

constexpr size_t kSearchLimit = 256 * 1024;  // longer memos go through lines

}  // namespace

bool MemoHoldsAnyWord(MemoBlock block, const std::vector<std::string>& words) {
  ClearError();
  if (block == 0 || words.empty()) return false;
  WorkArea* area = MemoAreaFor("MemoHoldsAnyWord");
  if (area == nullptr) return false;
  Status s = area->memo->CheckBlock(block);
  if (!s.ok()) {
    RaiseMemoReadError(s, *area, "", "MemoHoldsAnyWord");
    return false;
  }
  const UpperMap& map = CurrentUpperMap();
  bool plain = true;
  for (const std::string& word : words) plain = plain && PlainWord(word);
  // Words whose every byte folds are searched in the memo's own bytes; others in an upper-cased
  // copy.
  bool folded = plain && !map.any_expands;
  for (const std::string& word : words) {
    for (const char c : word) folded = folded && map.folds[static_cast<unsigned char>(c)];
  }
  std::string& buffer = SearchBuffer();
  size_t size = 0;
  if (plain) {
    s = area->memo->Walk(static_cast<uint32_t>(block), [&](std::string_view bytes) {
      if (size + bytes.size() > kSearchLimit) {
        plain = false;
        return false;
      }
      if (buffer.size() < size + bytes.size())
        buffer.resize(std::max(size + bytes.size(), size_t{65536}));
      if (folded) {
        std::memcpy(buffer.data() + size, bytes.data(), bytes.size());
      } else if (!UpperBytes(bytes.data(), bytes.size(), buffer.data() + size, map)) {
        plain = false;
        return false;
      }
      size += bytes.size();
      return true;
    });
    if (!s.ok()) {
      RaiseMemoReadError(s, *area, "", "MemoHoldsAnyWord");
      return false;
    }
  }
  if (plain) {
    const std::string_view bytes(buffer.data(), size);
    for (const std::string& word : words) {
      for (size_t from = 0; from + word.size() <= bytes.size();) {
        const size_t at = FindWord(bytes, word, from, folded ? &map : nullptr);
        if (at == std::string_view::npos) break;
        if (MatchIsOnALine(bytes, at, word.size())) return true;
        from = at + 1;
      }
    }
    return false;
  }
  // The way through lines, as a memo stream reads them.
  std::vector<std::string> lines;
  MemoLineSplitter splitter(&lines, kMemoMaxLines, kMemoMaxLineLength);
  s = area->memo->Walk(static_cast<uint32_t>(block),
                       [&](std::string_view bytes) { return splitter.Feed(bytes); });
  splitter.Finish();
  if (!s.ok()) {
    RaiseMemoReadError(s, *area, "", "MemoHoldsAnyWord");
    return false;
  }
  for (const std::string& line : lines) {
    const std::string upper = UpperText(line);
    for (const std::string& word : words) {
      if (upper.find(word) != std::string::npos) return true;
    }
  }
  return false;
}

namespace {

// The most bytes a text of lines ReadMemoLinesBody takes as they are can hold.
constexpr size_t kPlainBodyLimit =
    static_cast<size_t>(kMemoMaxLines) * (static_cast<size_t>(kMemoMaxLineLength) + 2);

// Whether bytes (a memo's, up to its 0x1A) are lines a memo stream reads as they are: each ended
// by CR LF (the last may be unended), no 0x8D, none longer than 255 characters, at most 1024.
// A lone LF is a character of its line.
bool StoredAsLines(std::string_view bytes) {
  const char* p = bytes.data();
  const size_t n = bytes.size();
  if (std::memchr(p, static_cast<unsigned char>(kSoftReturn), n) != nullptr) return false;
  size_t lines = 0;
  size_t start = 0;  // of the current line
  // The CR at c ends a line of at most 255 characters, with its LF.
  auto line_end = [&](size_t c) {
    if (c + 1 == n || p[c + 1] != '\n' || c - start > static_cast<size_t>(kMemoMaxLineLength))
      return false;
    ++lines;
    start = c + 2;
    return true;
  };
  size_t i = 0;
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  for (; i + 16 <= n; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    for (auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr))); hits != 0;
         hits &= hits - 1) {
      if (!line_end(i + static_cast<size_t>(__builtin_ctz(hits)))) return false;
    }
  }
#endif
  for (; i < n; ++i) {
    if (p[i] == '\r' && !line_end(i)) return false;
  }
  if (n > start) {
    if (n - start > static_cast<size_t>(kMemoMaxLineLength)) return false;
    ++lines;
  }
  return lines <= static_cast<size_t>(kMemoMaxLines);
}

}  // namespace

bool ReadMemoLinesBody(MemoBlock block, std::string* body) {
  ClearError();
  body->clear();
  WorkArea* area = MemoAreaFor("AssignMemo");
  if (area == nullptr) return false;
  if (block == 0) return true;
  Status s = area->memo->CheckBlock(block);
  bool plain = true;
  if (s.ok()) {
    s = area->memo->Walk(static_cast<uint32_t>(block), [&](std::string_view bytes) {
      body->append(bytes);
      plain = body->size() <= kPlainBodyLimit;
      return plain;
    });
  }
  if (s.ok() && plain && StoredAsLines(*body)) {
    if (!body->empty() && !body->ends_with("\r\n")) body->append("\r\n");
    return true;
  }
  std::vector<std::string> lines;
  if (s.ok()) {
    MemoLineSplitter splitter(&lines, kMemoMaxLines, kMemoMaxLineLength);
    s = area->memo->Walk(static_cast<uint32_t>(block),
                         [&](std::string_view bytes) { return splitter.Feed(bytes); });
    splitter.Finish();
  }
  body->clear();
  if (!s.ok()) {
    RaiseMemoReadError(s, *area, "", "AssignMemo");
    return false;
  }
  for (const std::string& line : lines) {
    body->append(line);
    body->append("\r\n");
  }
  return true;
}

// --- Memo streams ---

std::string& MemoStream::SpareBody() {
  static std::string spare;
  return spare;
}

std::vector<std::string>& MemoStream::SpareLines() {
  static std::vector<std::string> spare;
  return spare;
}

void AssignMemo(MemoStream& stream, MemoBlock& field) {
  stream.mode_ = MemoStream::Mode::kClosed;
  stream.lines_.clear();
  stream.body_.clear();
  stream.line_count_ = 0;
  stream.line_start_ = 0;
  stream.pending_open_ = false;
  stream.refused_ = false;
  stream.next_line_ = 0;
  stream.field_ = &field;
  stream.area_ = CurrentArea();
}

MemoStream::~MemoStream() = default;

bool MemoStream::Load() {
  // The splitter fills lines_ over the strings it holds.
  if (*field_ == 0) {
    lines_.clear();
    return true;
  }
  WorkArea* area = WorkAreaAt(area_);
  Status s = area->memo->CheckBlock(*field_);
  if (s.ok()) {
    // Room for the lines of a usual text at once, so the list is not moved as it grows.
    lines_.reserve(64);
    MemoLineSplitter splitter(&lines_, kMemoMaxLines, kMemoMaxLineLength, &SpareLines());
    s = area->memo->Walk(static_cast<uint32_t>(*field_),
                         [&](std::string_view bytes) { return splitter.Feed(bytes); });
    splitter.Finish();
  }
  if (!s.ok()) {
    lines_.clear();
    RaiseMemoReadError(s, *area, "", "AssignMemo");
    return false;
  }
  return true;
}

namespace {

// The stream's area when it is open with a memo file; otherwise null with 215 or 1019 raised.
WorkArea* StreamArea(int number) {
  WorkArea* area = WorkAreaAt(number);
  if (area == nullptr) {
    RaiseError(215, "No database in use [AssignMemo]  WorkArea = " + std::to_string(number));
    return nullptr;
  }
  if (!area->memo) {
    RaiseError(1019, area->file_name + " No Memo Field [AssignMemo]");
    return nullptr;
  }
  return area;
}

}  // namespace

bool MemoStream::Reset() {
  ClearError();
  mode_ = Mode::kClosed;
  next_line_ = 0;
  if (field_ == nullptr || StreamArea(area_) == nullptr) return false;
  if (!Load()) return false;
  mode_ = Mode::kReading;
  return true;
}

bool MemoStream::ReadAll(std::vector<std::string>* lines) {
  lines_.swap(*lines);
  const bool read = Reset();
  if (!read) lines_.clear();
  lines_.swap(*lines);
  lines_.clear();
  mode_ = Mode::kClosed;
  return read;
}

bool MemoStream::Append() {
  ClearError();
  mode_ = Mode::kClosed;
  if (field_ == nullptr || StreamArea(area_) == nullptr) return false;
  if (!Load()) return false;
  old_block_ = *field_;
  // The lines kept go on in the body the new lines are written after.
  body_ = MemoBodyOfLines(lines_);
  line_count_ = lines_.size();
  line_start_ = body_.size();
  lines_.clear();
  pending_open_ = false;
  refused_ = false;
  mode_ = Mode::kWriting;
  return true;
}

bool MemoStream::Rewrite() {
  ClearError();
  mode_ = Mode::kClosed;
  if (field_ == nullptr || StreamArea(area_) == nullptr) return false;
  lines_.clear();
  body_.swap(SpareBody());  // a buffer that held an earlier text: no allocation as it grows
  body_.clear();
  line_count_ = 0;
  line_start_ = 0;
  old_block_ = *field_;
  *field_ = 0;
  pending_open_ = false;
  refused_ = false;
  mode_ = Mode::kWriting;
  return true;
}

bool MemoStream::ReadLine(std::string* line) {
  if (mode_ != Mode::kReading || next_line_ >= lines_.size()) return false;
  *line = lines_[next_line_++];
  return true;
}

bool MemoStream::AtEnd() const { return mode_ != Mode::kReading || next_line_ >= lines_.size(); }

std::vector<std::string> MemoStream::TakeLines() {
  std::vector<std::string> rest;
  if (mode_ != Mode::kReading || next_line_ >= lines_.size()) return rest;
  if (next_line_ == 0) {
    rest = std::move(lines_);
  } else {
    rest.assign(std::make_move_iterator(lines_.begin() + static_cast<ptrdiff_t>(next_line_)),
                std::make_move_iterator(lines_.end()));
  }
  lines_.clear();
  next_line_ = 0;
  return rest;
}

const std::vector<std::string>& MemoStream::lines() const {
  if (mode_ == Mode::kWriting) {
    lines_.clear();
    for (size_t start = 0; start < line_start_;) {
      const size_t end = body_.find("\r\n", start);
      lines_.push_back(body_.substr(start, end - start));
      start = end + 2;
    }
  }
  return lines_;
}

// A refused text is the writer's to report (the window tells the user), so it does not go to the
// halting reporter: Write and Close say so through their results, with the error set.
bool MemoStream::Refuse(const char* what) {
  refused_ = true;
  WorkArea* area = WorkAreaAt(area_);
  const std::string name = area != nullptr && area->memo ? area->memo->path() : std::string();
  refusal_ = std::string(what) + " " + name + " [AssignMemo]";
  SetErrorQuietly(kRefusedCode, refusal_);
  return false;
}

bool MemoStream::Write(std::string_view text) {
  if (mode_ != Mode::kWriting || refused_) return false;
  size_t i = 0;
  while (i < text.size()) {
    // The run of ordinary characters up to the next CR, LF or 0x1A goes in at once.
    const size_t stop = FindLineBreak(text, i);
    if (stop > i) {
      if (!pending_open_ && line_count_ >= static_cast<size_t>(kMemoMaxLines)) {
        return Refuse("Memo text longer than 1024 lines:");
      }
      const size_t room = static_cast<size_t>(kMemoMaxLineLength) - (body_.size() - line_start_);
      if (stop - i > room) {
        body_.append(text.substr(i, room));
        pending_open_ = pending_open_ || room > 0;
        return Refuse("Memo line longer than 255 characters:");
      }
      body_.append(text.substr(i, stop - i));
      pending_open_ = true;
    }
    if (stop == text.size()) break;
    if (text[stop] == '\r') {
      if (line_count_ >= static_cast<size_t>(kMemoMaxLines)) {
        return Refuse("Memo text longer than 1024 lines:");
      }
      body_.append("\r\n");
      ++line_count_;
      line_start_ = body_.size();
      pending_open_ = false;
    }
    i = stop + 1;  // LF and 0x1A are dropped
  }
  return true;
}

bool MemoStream::WriteLine(std::string_view text) {
  // A line without CR, LF or 0x1A that fits goes in with its line end at once, as Write(text)
  // then Write("\r") would put it; anything else takes that way.
  if (mode_ != Mode::kWriting || refused_ || pending_open_ ||
      line_count_ >= static_cast<size_t>(kMemoMaxLines) ||
      text.size() > static_cast<size_t>(kMemoMaxLineLength) ||
      FindLineBreak(text, 0) != text.size()) {
    return Write(text) && Write("\r");
  }
  const size_t at = body_.size();
  body_.resize(at + text.size() + 2);
  char* out = body_.data() + at;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\r';
  out[text.size() + 1] = '\n';
  ++line_count_;
  line_start_ = body_.size();
  return true;
}

bool MemoStream::WriteLines(const std::vector<std::string>& lines) {
  size_t i = 0;
  if (mode_ == Mode::kWriting && !refused_ && !pending_open_) {
    // The lines that fit the memo's count and width go in with their line ends after one growth
    // of the body, up to the first holding a CR, LF or 0x1A; that one and the rest take
    // WriteLine's way.
    const size_t max_lines = static_cast<size_t>(kMemoMaxLines);
    const size_t room = line_count_ < max_lines ? max_lines - line_count_ : 0;
    const size_t fitting = std::min(lines.size(), room);
    size_t total = 0;
    size_t n = 0;
    for (; n < fitting && lines[n].size() <= static_cast<size_t>(kMemoMaxLineLength); ++n) {
      total += lines[n].size() + 2;
    }
    const size_t at = body_.size();
    body_.resize(at + total);
    char* out = body_.data() + at;
    for (; i < n; ++i) {
      const std::string& line = lines[i];
      if (FindLineBreak(line, 0) != line.size()) break;
      std::memcpy(out, line.data(), line.size());
      out += line.size();
      *out++ = '\r';
      *out++ = '\n';
    }
    line_count_ += i;
    body_.resize(static_cast<size_t>(out - body_.data()));
    line_start_ = body_.size();
  }
  for (; i < lines.size(); ++i) {
    if (!WriteLine(lines[i])) return false;
  }
  return true;
}

int MemoStream::Close() {
  ClearError();
  if (mode_ == Mode::kClosed) return 103;
  const Mode mode = mode_;
  mode_ = Mode::kClosed;
  lines_.clear();
  next_line_ = 0;
  if (mode == Mode::kReading) return 0;

  std::string body;
  body.swap(body_);
  size_t count = line_count_;
  line_count_ = 0;
  if (pending_open_) {
    body += "\r\n";
    ++count;
  } else {
    body.resize(line_start_);
  }
  line_start_ = 0;
  pending_open_ = false;
  // The buffer goes back for the next text, whatever becomes of this one.
  struct GiveBack {
    std::string& body;
    ~GiveBack() {
      body.clear();
      if (body.capacity() > SpareBody().capacity()) SpareBody().swap(body);
    }
  } give_back{body};
  // Whatever keeps the text from being stored, the field goes back to the memo it named when the
  // stream was opened (Rewrite set it to 0), so a Replace that follows loses nothing.
  if (refused_) {
    refused_ = false;
    *field_ = old_block_;
    SetErrorQuietly(kRefusedCode, refusal_);
    return 101;
  }
  if (count == 0 || (count == 1 && body == "\r\n")) {
    *field_ = 0;
    return 0;
  }
  *field_ = old_block_;
  WorkArea* area = StreamArea(area_);
  if (area == nullptr) return 101;
  if (!HasRoomFor(area->memo->path(), body.size() + 1)) {
    RaiseError(1004, area->memo->path());
    return 101;
  }
  const uint32_t given_up = BlocksOfOldMemo(*area->memo, old_block_);
  uint32_t block = 0;
  Status s = area->memo->AppendMemo(body, given_up, TheEngine().commit_on_write, &block);
  if (!s.ok()) {
    RaiseMemoWriteError(s, area->memo->path(), "AssignMemo");
    return 101;
  }
  *field_ = static_cast<MemoBlock>(block);
  return 0;
}

}  // namespace diduv
