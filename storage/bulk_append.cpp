// AppendFrom and AppendFromSDF: filling a table from another DBF (field by field by name, memos
// copied into the target's DBT) or from a fixed-width SDF text file (one record per line).
#include <algorithm>
#include <cmath>
#include <limits>

#include "storage/dates.h"
#include "storage/engine_internal.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/index_internal.h"
#include "storage/memo_internal.h"
#include "storage/text.h"

namespace diduv {
namespace {

// The engine's error state put back as it was (after a step that clears it), without telling the
// reporter a second time.
class SavedError {
 public:
  SavedError() : code_(ErrorCode()), text_(ErrorText()) {}
  void Restore() const {
    if (code_ != 0) SetErrorQuietly(code_, text_);
  }
  uint16_t code() const { return code_; }

 private:
  uint16_t code_;
  std::string text_;
};

// Makes area n current for the engine's own use (Select refuses the engine's areas 34 and 35).
void MakeCurrent(int n) { TheEngine().current = n; }

// The open area (1..35) whose table is the file at path (expanded, as USE keeps its file names),
// 0 when none.
int AreaHolding(const std::string& path) {
  for (int n = 1; n <= kFromFileArea; ++n) {
    WorkArea* area = WorkAreaAt(n);
    if (area != nullptr && area->file_name == path) return n;
  }
  return 0;
}

// Whether records of b can be copied into a as they stand: the same fields in the same order and
// the same record length (a header may give a record more bytes than its fields need).
bool SameLayout(const WorkArea& a, const WorkArea& b) {
  if (a.record_length != b.record_length || a.fields.size() != b.fields.size()) return false;
  for (size_t i = 0; i < a.fields.size(); ++i) {
    const FieldDescriptor& x = a.fields[i];
    const FieldDescriptor& y = b.fields[i];
    if (x.name != y.name || x.type != y.type || x.length != y.length || x.decimals != y.decimals) {
      return false;
    }
  }
  return true;
}

std::string MatchName(const std::string& name) { return name.substr(0, 10); }

struct FieldPair {
  size_t target;
  size_t source;
};

std::vector<FieldPair> MapFieldsByName(const WorkArea& target, const WorkArea& source) {
  std::vector<FieldPair> pairs;
  for (size_t t = 0; t < target.fields.size() && t < target.members.size(); ++t) {
    for (size_t s = 0; s < source.fields.size() && s < source.members.size(); ++s) {
      if (MatchName(target.fields[t].name) == MatchName(source.fields[s].name)) {
        pairs.push_back({t, s});
        break;
      }
    }
  }
  return pairs;
}

// A memo that could not be written into the target's DBT: 1004 when the disk is full, 1003 for
// a damaged memo file, 1005 otherwise.
void RaiseMemoCopyError(const Status& s, const WorkArea& target, const std::string& op) {
  if (s.IsDiskFull()) {
    RaiseError(1004, target.memo->path());
  } else {
    RaiseError(s.IsCorruption() ? s.code() : 1005, target.memo->path() + " [" + op + "]");
  }
}

// Copies the memo at block of the source table into the target's DBT; false with the error
// raised (1019, 1003, 1005).
bool CopyMemo(WorkArea& source, MemoBlock block, WorkArea& target, MemoBlock* new_block,
              const std::string& op) {
  *new_block = 0;
  if (block == 0) return true;
  if (!source.memo) {
    RaiseError(1019, source.file_name + " No Memo Field [" + op + "]");
    return false;
  }
  if (!target.memo) {
    RaiseError(1019, target.file_name + " No Memo Field [" + op + "]");
    return false;
  }
  Status s = source.memo->CheckBlock(block);
  if (!s.ok()) {
    RaiseError(1003, source.memo->path() + " Record # " + std::to_string(source.recno));
    return false;
  }
  uint64_t limit = 0;
  s = source.memo->Size(&limit);
  uint32_t copied = 0;
  if (s.ok()) {
    s = target.memo->CopyMemoFrom(*source.memo, static_cast<uint32_t>(block), limit,
                                  TheEngine().commit_on_write, &copied);
  }
  if (!s.ok()) {
    RaiseMemoCopyError(s, target, op);
    return false;
  }
  *new_block = static_cast<MemoBlock>(copied);
  return true;
}

// A text in a C field as a new memo of the target (0 when blank).
bool TextToMemo(std::string_view text, WorkArea& target, MemoBlock* block, const std::string& op) {
  *block = 0;
  const std::string trimmed = TrimRight(text);
  if (trimmed.empty()) return true;
  if (!target.memo) {
    RaiseError(1019, target.file_name + " No Memo Field [" + op + "]");
    return false;
  }
  uint32_t written = 0;
  Status s =
      target.memo->AppendMemo(MemoBodyOfLines({trimmed}), 0, TheEngine().commit_on_write, &written);
  if (!s.ok()) {
    RaiseMemoCopyError(s, target, op);
    return false;
  }
  *block = static_cast<MemoBlock>(written);
  return true;
}

int32_t TruncateToInt32(double x) {
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (x <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);  // toward zero
}

// Converts one source field into the (cleared) target field by the conversion table of bulk
// appends. False with the error raised when a memo could not be written.
bool ConvertField(WorkArea& source, size_t s, WorkArea& target, size_t t, const std::string& op) {
  const FieldDescriptor& from_field = source.fields[s];
  const FieldDescriptor& to_field = target.fields[t];
  const MemberRef& from = source.members[s];
  const MemberRef& to = target.members[t];
  const size_t to_length = to_field.length;
  switch (from.kind) {
    case MemberKind::kText: {
      const std::string& text = from.text().str();
      switch (to.kind) {
        case MemberKind::kText:
          to.text() = std::string_view(text).substr(0, to_length);
          break;
        case MemberKind::kReal:
          to.real() = ValReal(text);
          break;
        case MemberKind::kInteger:
          to.integer() = ValLong(text);
          break;
        case MemberKind::kDate: {
          // A date text of ten characters (four-digit year) is taken whole, so that its year is
          // not cut to the century; otherwise the first eight characters.
          const std::string whole = TrimRight(std::string_view(text).substr(0, 10));
          const std::string first8 = text.substr(0, 8);
          if (whole.size() == 10 && ValidDate(whole)) {
            to.text() = whole;
          } else if (first8.size() == 8 && ValidDate(first8)) {
            to.text() = first8;
          }
          break;
        }
        case MemberKind::kMemo:
          return TextToMemo(text, target, &to.memo(), op);
        case MemberKind::kLogical:
          break;
      }
      break;
    }
    case MemberKind::kInteger:
    case MemberKind::kReal: {
      switch (to.kind) {
        case MemberKind::kText: {
          std::string shown =
              from.kind == MemberKind::kInteger
                  ? StrInt(from.integer(), static_cast<int>(to_length))
                  : StrReal(from.real(), static_cast<int>(to_length), from_field.decimals);
          if (shown.size() > to_length) shown.assign(to_length, '*');
          to.text() = shown;
          break;
        }
        case MemberKind::kInteger:
          to.integer() =
              from.kind == MemberKind::kInteger ? from.integer() : TruncateToInt32(from.real());
          break;
        case MemberKind::kReal:
          to.real() =
              from.kind == MemberKind::kInteger ? static_cast<double>(from.integer()) : from.real();
          break;
        default:
          break;
      }
      break;
    }
    case MemberKind::kLogical:
      if (to.kind == MemberKind::kText) {
        to.text() = from.logical() ? "T" : "F";
      } else if (to.kind == MemberKind::kLogical) {
        to.logical() = from.logical();
      }
      break;
    case MemberKind::kDate:
      if (to.kind == MemberKind::kText) {
        to.text() = std::string_view(from.text().str()).substr(0, to_length);
      } else if (to.kind == MemberKind::kDate) {
        to.text() = from.text().str();
      }
      break;
    case MemberKind::kMemo:
      if (to.kind == MemberKind::kMemo)
        return CopyMemo(source, from.memo(), target, &to.memo(), op);
      break;
  }
  return true;
}

// Fills the target's buffer from the source's current record. False with the error raised.
bool ConvertRecord(WorkArea& source, WorkArea& target, bool copy_whole,
                   const std::vector<FieldPair>& pairs, const std::string& op) {
  if (copy_whole) {
    // Same layout: the record as a whole, then each memo copied into the target's DBT. The
    // bytes go into the target's own record, field by field, so that it keeps its length
    // whatever lies in the source's record beyond its fields.
    BufferToRaw(source);
    target.raw[0] = source.raw[0];
    for (size_t i = 0; i < target.fields.size(); ++i) {
      const FieldDescriptor& to = target.fields[i];
      const FieldDescriptor& from = source.fields[i];
      target.raw.replace(to.offset, to.length, source.raw, from.offset, to.length);
    }
    RawToBuffer(target);
    for (size_t i = 0; i < target.members.size(); ++i) {
      if (target.members[i].kind != MemberKind::kMemo) continue;
      MemoBlock copied = 0;
      if (!CopyMemo(source, target.members[i].memo(), target, &copied, op)) return false;
      target.members[i].memo() = copied;
    }
    return true;
  }
  ClearBuffer(target);
  target.buffer->deleted = source.buffer->deleted;
  for (const FieldPair& pair : pairs) {
    if (!ConvertField(source, pair.source, target, pair.target, op)) return false;
  }
  return true;
}

}  // namespace

void AppendFrom(std::string_view name, RecordPredicate while_fn) {
  ClearError();
  const std::string given(name);
  const std::string op = "AppendFrom(" + given + ")";
  const int target_number = CurrentArea();
  WorkArea* target = CurrentWorkArea();
  if (target == nullptr) {
    RaiseError(215, "[" + op + "]");
    return;
  }
  const std::string path = ExpandFileName(TrimLeft(TrimRight(name)), "DBF");
  int source_number = AreaHolding(path);
  const bool opened_here = source_number == 0;
  if (opened_here) {
    if (!EngineFileSystem()->Exists(path)) {
      RaiseError(2, "[" + op + "]");
      return;
    }
  } else if (source_number == target_number) {
    RaiseError(214, "Attempting to append file to itself. [" + op + "]");
    return;
  }
  if (opened_here) {
    MakeCurrent(kFromFileArea);
    USE(path + " ALIAS *FROMFILE", nullptr, 0);
    const bool open = ErrorCode() == 0 && CurrentWorkArea() != nullptr;
    if (!open) {
      SavedError failure;
      if (CurrentWorkArea() != nullptr) USE("");
      MakeCurrent(target_number);
      failure.Restore();
      return;
    }
    source_number = kFromFileArea;
    MakeCurrent(target_number);
  }
  WorkArea* source = WorkAreaAt(source_number);

  const std::vector<FieldPair> pairs = MapFieldsByName(*target, *source);
  const bool copy_whole = SameLayout(*target, *source);
  if (!target->buffer_usable || !source->buffer_usable) {
    RaiseError(216, "Record buffer does not fit the table. [" + op + "]");
  } else if (!pairs.empty()) {
    while (!source->eof) {
      if (while_fn) {
        MakeCurrent(source_number);
        const bool go_on = while_fn();
        MakeCurrent(target_number);
        if (!go_on) break;
      }
      if (!ConvertRecord(*source, *target, copy_whole, pairs, op)) break;
      Append();
      if (ErrorCode() != 0) break;
      MakeCurrent(source_number);
      SKIP(1);
      MakeCurrent(target_number);
      if (ErrorCode() != 0) break;
    }
  }

  const SavedError stopped;
  if (opened_here) {
    MakeCurrent(kFromFileArea);
    USE("");
  }
  MakeCurrent(target_number);
  ClearError();
  stopped.Restore();
}

// SDF file: fixed-width text holding one record per line, values exactly as a DBF stores them
// (dates CCYYMMDD, numbers right-aligned, logicals T/F, texts padded with blanks). With L the
// table's record length - 1:
//
//   OFFSET          SIZE  DESCRIPTION
//   (L + 2) * i     L     record i: every field at its DBF length, in field order, no deletion flag
//   (L + 2) * i + L 2     CR LF or LF CR
//   end             0..1  an optional 0x1A, not counted
void AppendFromSDF(std::string_view name, RecordPredicate filter) {
  ClearError();
  WorkArea* area = RequireArea("AppendFromSDF");
  if (area == nullptr) return;
  const std::string shown = TrimRight(name);
  const std::string suffix = " [AppendFromSDF(" + shown + ")]";
  if (!area->buffer_usable) {
    RaiseError(216, "Record buffer does not fit the table." + suffix);
    return;
  }
  FileSystem* fs = EngineFileSystem();
  const std::string path = ExpandFileName(TrimLeft(shown), "TXT");
  std::unique_ptr<File> file;
  Status s = fs->Open(path, OpenMode::kReadOnly, &file);
  if (!s.ok()) {
    RaiseError(s.code(), suffix);
    return;
  }
  uint64_t size = 0;
  s = file->Size(&size);
  if (s.ok() && size > 0) {
    char last = 0;
    size_t n = 0;
    s = file->Read(size - 1, 1, &last, &n);
    if (s.ok() && n == 1 && last == '\x1A') --size;  // the end-of-file mark is no record
  }
  if (!s.ok()) {
    RaiseError(s.code(), " Cannot read SDF file." + suffix);
    return;
  }
  const size_t data_width = area->record_length - 1u;
  const size_t line_width = data_width + 2;
  if (size % line_width != 0) {
    RaiseError(216, " SDF file is not a whole number of records." + suffix);
    return;
  }
  const uint64_t count = size / line_width;

  // Reads records first..first+n-1 into chunk.
  const uint64_t per_chunk = std::max<uint64_t>(1, 65536 / line_width);
  std::string chunk;
  auto read_chunk = [&](uint64_t first, uint64_t n) {
    chunk.resize(n * line_width);
    size_t got = 0;
    Status r = file->Read(first * line_width, chunk.size(), chunk.data(), &got);
    if (r.ok() && got < chunk.size()) r = Status::ShortRead("the SDF file ended early");
    if (!r.ok()) RaiseError(r.code(), " Cannot read SDF file." + suffix);
    return r.ok();
  };
  auto terminated = [&](uint64_t i) {
    const char a = chunk[i * line_width + data_width];
    const char b = chunk[i * line_width + data_width + 1];
    return (a == '\r' && b == '\n') || (a == '\n' && b == '\r');
  };

  // Every line is checked before the first record is appended, so a damaged file adds nothing.
  for (uint64_t first = 0; first < count; first += per_chunk) {
    const uint64_t n = std::min(per_chunk, count - first);
    if (!read_chunk(first, n)) return;
    for (uint64_t i = 0; i < n; ++i) {
      if (!terminated(i)) {
        RaiseError(216, "SDF record does not end in LF CF or CR LF." + suffix);
        return;
      }
    }
  }

  // Every open index must learn of the new records, controlling the order or not.
  const bool indexed = area->indexes && area->indexes->AnyOpen();
  std::string record;
  bool failed = false;
  for (uint64_t first = 0; first < count && !failed; first += per_chunk) {
    const uint64_t n = std::min(per_chunk, count - first);
    if (!read_chunk(first, n)) {
      failed = true;
      break;
    }
    for (uint64_t i = 0; i < n; ++i) {
      record.assign(1, ' ');
      record.append(chunk, i * line_width, data_width);
      area->raw = record;
      RawToBuffer(*area);
      if (filter && !filter()) continue;
      if (indexed) {
        Append();
        if (ErrorCode() != 0) {
          failed = true;
          break;
        }
      } else {
        area->raw = record;
        if (!WriteRecord(*area, static_cast<int32_t>(area->record_count) + 1)) {
          failed = true;
          break;
        }
        area->eof = false;
        area->bof = false;
      }
    }
  }
  const SavedError stopped;
  SKIP(0);
  if (stopped.code() != 0) {
    ClearError();
    stopped.Restore();
  }
}

}  // namespace diduv
