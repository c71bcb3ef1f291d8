// The memo operations: memo streams, whole-text transfer, creating and packing memo files, and
// the memo services the table engine calls when it opens, closes, creates and packs a table.
#include "storage/memo.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "storage/engine_internal.h"
#include "storage/error_state.h"
#include "storage/files.h"
#include "storage/memo_internal.h"
#include "storage/text.h"

namespace diduv {

void MemoFileDeleter::operator()(MemoFile* memo) const { delete memo; }

namespace {

// Whether the disk holding path has room for bytes more (when the file system cannot tell, it
// is assumed to have).
bool HasRoomFor(const std::string& path, uint64_t bytes) {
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
Status WritePatches(WorkArea& area, const std::vector<FieldPatch>& patches) {
  Status s;
  for (size_t i = 0; i < patches.size() && s.ok(); ++i) {
    s = area.file->Write(patches[i].offset, patches[i].text);
  }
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
  s = MemoFile::Open(EngineFileSystem(), path, &memo);
  if (!s.ok()) {
    RaiseError(s.code(), "Memo file not found: " + path + " [USE or PACK]");
    return false;
  }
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
  if (s.ok()) s = MemoFile::Open(fs, temp_path, &temp);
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
  std::vector<std::string> old_texts;
  std::unordered_map<uint32_t, uint32_t> moved;  // old block -> new block
  for (int32_t r = 1; r <= static_cast<int32_t>(area.record_count); ++r) {
    if (!ReadRecord(area, r)) {
      abandon();
      reposition();
      return false;
    }
    for (size_t i = 0; i < area.fields.size() && i < area.members.size(); ++i) {
      if (area.members[i].kind != MemberKind::kMemo) continue;
      const MemoBlock block = area.members[i].memo();
      if (block == 0) continue;
      s = area.memo->CheckBlock(block);
      if (!s.ok()) {
        RaiseMemoReadError(s, area, "", "PackMemoFile");
        abandon();
        reposition();
        return false;
      }
      uint32_t new_block = 0;
      auto found = moved.find(static_cast<uint32_t>(block));
      if (found != moved.end()) {
        new_block = found->second;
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
        moved.emplace(static_cast<uint32_t>(block), new_block);
      }
      if (new_block == static_cast<uint32_t>(block)) continue;
      const FieldDescriptor& field = area.fields[i];
      FieldPatch patch;
      patch.offset = area.header_length + uint64_t(r - 1) * area.record_length + field.offset;
      patch.text = StrInt(static_cast<int32_t>(new_block), field.length);
      patches.push_back(std::move(patch));
      old_texts.push_back(area.raw.substr(field.offset, field.length));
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
    for (size_t i = 0; i < undo.size(); ++i) undo[i].text = old_texts[i];
    Status undone = WritePatches(area, undo);
    if (undone.ok()) {
      (void)fs->Delete(journal_path);
      (void)fs->SyncDir(dir);
      (void)fs->Delete(temp_path);
    }
    if (!area.memo) {
      std::unique_ptr<MemoFile> old;
      if (MemoFile::Open(fs, dbt_path, &old).ok()) area.memo.reset(old.release());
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
  s = MemoFile::Open(fs, dbt_path, &reopened);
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

// --- Memo streams ---

void AssignMemo(MemoStream& stream, MemoBlock& field) {
  stream.mode_ = MemoStream::Mode::kClosed;
  stream.lines_.clear();
  stream.pending_.clear();
  stream.pending_open_ = false;
  stream.refused_ = false;
  stream.next_line_ = 0;
  stream.field_ = &field;
  stream.area_ = CurrentArea();
}

MemoStream::~MemoStream() = default;

bool MemoStream::Load() {
  lines_.clear();
  if (*field_ == 0) return true;
  WorkArea* area = WorkAreaAt(area_);
  Status s = area->memo->CheckBlock(*field_);
  if (s.ok()) {
    MemoLineSplitter splitter(&lines_, kMemoMaxLines, kMemoMaxLineLength);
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

bool MemoStream::Append() {
  ClearError();
  mode_ = Mode::kClosed;
  if (field_ == nullptr || StreamArea(area_) == nullptr) return false;
  if (!Load()) return false;
  old_block_ = *field_;
  pending_.clear();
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
  old_block_ = *field_;
  *field_ = 0;
  pending_.clear();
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
  for (char c : text) {
    if (c == '\r') {
      if (lines_.size() >= static_cast<size_t>(kMemoMaxLines)) {
        return Refuse("Memo text longer than 1024 lines:");
      }
      lines_.push_back(std::move(pending_));
      pending_.clear();
      pending_open_ = false;
    } else if (c == '\n' || c == kMemoEndMark) {
      continue;
    } else {
      if (!pending_open_ && lines_.size() >= static_cast<size_t>(kMemoMaxLines)) {
        return Refuse("Memo text longer than 1024 lines:");
      }
      if (pending_.size() >= static_cast<size_t>(kMemoMaxLineLength)) {
        return Refuse("Memo line longer than 255 characters:");
      }
      pending_.push_back(c);
      pending_open_ = true;
    }
  }
  return true;
}

bool MemoStream::WriteLine(std::string_view text) { return Write(text) && Write("\r"); }

int MemoStream::Close() {
  ClearError();
  if (mode_ == Mode::kClosed) return 103;
  const Mode mode = mode_;
  mode_ = Mode::kClosed;
  std::vector<std::string> lines = std::move(lines_);
  lines_.clear();
  next_line_ = 0;
  if (mode == Mode::kReading) return 0;

  if (pending_open_) lines.push_back(std::move(pending_));
  pending_.clear();
  pending_open_ = false;
  // Whatever keeps the text from being stored, the field goes back to the memo it named when the
  // stream was opened (Rewrite set it to 0), so a Replace that follows loses nothing.
  if (refused_) {
    refused_ = false;
    *field_ = old_block_;
    SetErrorQuietly(kRefusedCode, refusal_);
    return 101;
  }
  if (lines.empty() || (lines.size() == 1 && lines[0].empty())) {
    *field_ = 0;
    return 0;
  }
  *field_ = old_block_;
  WorkArea* area = StreamArea(area_);
  if (area == nullptr) return 101;
  const std::string body = MemoBodyOfLines(lines);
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
