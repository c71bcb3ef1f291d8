// The DBT codec: the header, appending and walking memos over the file seam, and the conversions
// between memo bytes and the lines and texts the memo operations hand out.
#include <algorithm>
#include <cstring>
#include <limits>
#include <utility>

#include "storage/files.h"
#include "storage/memo_internal.h"
#include "storage/text.h"

namespace diduv {
namespace {

// Stores memos in a block file and turns their bytes into lines or texts and back. An append reads
// the size and header, lets NewMemoBlock choose the start, writes padding, body and end mark, and
// only then the header; a failure on the way is undone. Reading goes through Walk, which hands out
// pieces of the file up to the end mark and stops when the consumer returns false; the line
// splitter and text builder are such consumers and keep their state between pieces, so Finish must
// follow the last one. The size and header fields are remembered after their first reading.
constexpr size_t kNextFreeOffset = 0;
constexpr size_t kGivenUpOffset = 32;

// Little-endian, built from the highest byte down: 03 00 00 00 gives 3. The cast to uint8_t keeps
// bytes above 0x7F from being sign-extended into the higher bits. The caller makes sure that
// offset + 4 bytes exist.
uint32_t DecodeUint32(std::string_view bytes, size_t offset) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return v;
}

void EncodeUint32(uint32_t v, std::string* bytes, size_t offset) {
  for (int i = 0; i < 4; ++i) (*bytes)[offset + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Rounds up, so a partly filled block counts in full: 0 bytes give 0 blocks, 512 give 1 and 513
// give 2.
uint64_t BlocksFor(uint64_t size) { return (size + kMemoBlockSize - 1) / kMemoBlockSize; }

}  // namespace

// Only the two fields are overwritten and a longer string keeps its length, so whatever else the
// header holds survives an append that reads, changes and writes it back.
void EncodeMemoHeader(const MemoHeader& header, std::string* bytes) {
  if (bytes->size() < kMemoHeaderFieldsSize) bytes->resize(kMemoHeaderFieldsSize, '\0');
  EncodeUint32(header.next_free, bytes, kNextFreeOffset);
  EncodeUint32(header.given_up, bytes, kGivenUpOffset);
}

// Bytes too short to hold both fields give a default header instead of an error; callers that must
// tell the difference check the length first, as ReadHeaderFields does.
MemoHeader DecodeMemoHeader(std::string_view bytes) {
  MemoHeader header;
  if (bytes.size() < kMemoHeaderFieldsSize) return header;
  header.next_free = DecodeUint32(bytes, kNextFreeOffset);
  header.given_up = DecodeUint32(bytes, kGivenUpOffset);
  return header;
}

// Chooses the block for a new memo from the file size and the header's next free block. The header
// may lie behind the file or at most one block past its end. With 1025 bytes (3 blocks) and next
// free 1, the memo goes to block 3, so no bytes already there are overwritten; with 2048 bytes (4
// blocks), 9 is more than 5 and is refused.
Status NewMemoBlock(uint64_t size, uint32_t next_free, uint32_t* block) {
  if (size < kMemoBlockSize) {
    return Status::Corruption("the memo file is shorter than its header", 1003);
  }
  const uint64_t size_blocks = BlocksFor(size);
  if (next_free == 0) {
    return Status::Corruption("the memo file's header is damaged: next free block 0", 1003);
  }
  if (next_free > size_blocks + 1) {
    return Status::Corruption("the header's next free block " + std::to_string(next_free) +
                                  " lies beyond the end of the memo file",
                              1003);
  }
  if (size == uint64_t{next_free} * kMemoBlockSize + 1) {
    // Only the end mark of an empty file (or of one just packed) lies in the free block.
    *block = next_free;
  } else {
    // The larger of the two wins, so a new memo starts neither before the end of the data nor
    // before the block the header names. Block numbers must fit a signed 32-bit integer, hence the
    // check that follows.
    const uint64_t start = std::max<uint64_t>(next_free, size_blocks);
    if (start > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
      return Status::Corruption("the memo file is full", 1004);
    }
    *block = static_cast<uint32_t>(start);
  }
  return Status::OK();
}

// --- MemoFile ---

MemoFile::MemoFile(FileSystem* fs, std::string path, std::unique_ptr<File> file,
                   bool (*gathering)())
    : fs_(fs), path_(std::move(path)) {
  file_ =
      std::make_unique<GatheredFile>(std::move(file), fs_, path_, DirectoryOf(path_), gathering);
  // The header (next free block) goes to the file after the memo blocks it points past.
  file_->set_header_bytes(kMemoBlockSize);
}

// Writes one zeroed header block and the end mark behind it, 513 bytes in all, and syncs them
// before reporting success. A failed write or sync removes the file again.
Status MemoFile::Create(FileSystem* fs, const std::string& path) {
  std::unique_ptr<File> file;
  Status s = fs->Open(path, OpenMode::kCreate, &file);
  if (!s.ok()) return s;
  std::string empty(kMemoBlockSize, '\0');
  EncodeMemoHeader(MemoHeader{}, &empty);
  empty.push_back(kMemoEndMark);
  s = file->Write(0, empty);
  if (s.ok()) s = file->Sync();
  if (!s.ok()) {
    // The handle is released before the delete, because some platforms refuse to delete a file
    // that is still open.
    file.reset();
    (void)fs->Delete(path);  // no half-made memo file left behind
  }
  return s;
}

// Checks nothing about the contents: size and header are fetched at their first use, so a damaged
// file shows up in CheckBlock or an append and not here. *memo is left alone when the file cannot
// be opened.
Status MemoFile::Open(FileSystem* fs, const std::string& path, std::unique_ptr<MemoFile>* memo,
                      bool (*gathering)()) {
  std::unique_ptr<File> file;
  Status s = fs->Open(path, OpenMode::kReadWrite, &file);
  if (!s.ok()) return s;
  *memo = std::make_unique<MemoFile>(fs, path, std::move(file), gathering);
  return Status::OK();
}

// Takes a signed 64-bit number so that negative and oversized block numbers are refused before any
// narrowing. Only the range is checked, not whether a memo really starts at the block. In a file
// of 516 bytes (2 blocks) only block 1 passes.
Status MemoFile::CheckBlock(int64_t block) {
  if (block < 1) {
    return Status::Corruption("block " + std::to_string(block) + " cannot start a memo", 1003);
  }
  uint64_t size = 0;
  Status s = Size(&size);
  if (!s.ok()) return s;
  if (static_cast<uint64_t>(block) >= BlocksFor(size)) {
    return Status::Corruption("block " + std::to_string(block) + " lies beyond the end of " + path_,
                              1003);
  }
  return Status::OK();
}

// Asks the file once and then answers from size_, which AppendWith moves along with each
// successful append. A failed query is not remembered, so the next call asks again.
Status MemoFile::Size(uint64_t* size) {
  if (!size_known_) {
    Status s = file_->Size(&size_);
    if (!s.ok()) return s;
    size_known_ = true;
  }
  *size = size_;
  return Status::OK();
}

Status MemoFile::ReadAt(uint64_t offset, uint64_t size, bool rest_of_memo,
                        std::string_view* bytes) {
  if (read_size_ > 0 && offset >= read_offset_ && offset < read_offset_ + read_size_) {
    *bytes =
        std::string_view(read_).substr(static_cast<size_t>(offset - read_offset_),
                                       static_cast<size_t>(read_offset_ + read_size_ - offset));
    return Status::OK();
  }
  // Forward from the last read: a scan, worth reading ahead; anywhere else a few blocks. The
  // rest of a long memo whose start was read elsewhere is a few blocks more, not a read ahead:
  // the next memo wanted may lie anywhere.
  const bool forward = read_size_ > 0 && offset >= read_offset_ &&
                       offset < read_offset_ + read_size_ + kReadAhead &&
                       (read_ahead_ || !rest_of_memo);
  const size_t span = forward ? kReadAhead : kWalkBlocks * kMemoBlockSize;
  const size_t want = static_cast<size_t>(std::min<uint64_t>(span, size - offset));
  if (read_.size() < want) read_.resize(std::max(want, span));
  size_t n = 0;
  read_size_ = 0;
  Status s = file_->Read(offset, want, read_.data(), &n);
  if (!s.ok()) return s;
  read_offset_ = offset;
  read_size_ = n;
  read_ahead_ = forward;
  *bytes = std::string_view(read_.data(), n);
  return Status::OK();
}

Status MemoFile::Walk(uint32_t block, const std::function<bool(std::string_view)>& consume,
                      uint32_t* blocks, uint64_t* bytes) {
  uint64_t size = 0;
  Status s = Size(&size);
  if (!s.ok()) return s;
  const uint64_t start = uint64_t{block} * kMemoBlockSize;
  uint64_t offset = start;
  uint64_t seen = 0;  // bytes of the file looked at, from start
  while (offset < size) {
    std::string_view chunk;
    s = ReadAt(offset, size, /*rest_of_memo=*/offset != start, &chunk);
    if (!s.ok()) break;
    const size_t n = chunk.size();
    if (n == 0) break;
    const size_t end = chunk.find(kMemoEndMark);
    if (end != std::string_view::npos) {
      chunk = chunk.substr(0, end);
      seen = offset + end + 1 - start;
    } else {
      seen = offset + n - start;
    }
    if (!chunk.empty() && !consume(chunk)) break;
    if (end != std::string_view::npos) break;
    offset += n;
  }
  if (blocks != nullptr) *blocks = static_cast<uint32_t>(BlocksFor(seen));
  if (bytes != nullptr) *bytes = seen;
  return s;
}

Status MemoFile::EndOf(uint32_t block, uint64_t* end) {
  uint64_t bytes = 0;
  Status s = Walk(
      block, [](std::string_view) { return true; }, nullptr, &bytes);
  if (s.ok()) *end = uint64_t{block} * kMemoBlockSize + bytes;
  return s;
}

Status MemoFile::SizeAndHeader(uint64_t* size, std::string* header_bytes, MemoHeader* header) {
  read_size_ = 0;  // the read-ahead does not follow writes
  Status s = Size(size);
  if (s.ok()) s = ReadHeaderFields(header_bytes);
  if (s.ok()) *header = DecodeMemoHeader(*header_bytes);
  return s;
}

Status MemoFile::GiveBackAfter(uint64_t end) {
  uint64_t size = 0;
  std::string header_bytes;
  MemoHeader header;
  Status s = SizeAndHeader(&size, &header_bytes, &header);
  if (!s.ok()) return s;
  const bool no_memo = end <= kMemoBlockSize;
  const uint64_t keep = no_memo ? kEmptyMemoFileSize : end;
  const uint64_t next_free = no_memo ? 1 : BlocksFor(end);
  if (size <= keep) return Status::OK();
  if (next_free > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    return Status::Corruption("the memo file is full", 1004);
  }
  dirty_ = true;
  s = file_->Truncate(no_memo ? kMemoBlockSize : end);
  if (s.ok() && no_memo) s = file_->Write(kMemoBlockSize, std::string_view(&kMemoEndMark, 1));
  header.next_free = static_cast<uint32_t>(next_free);
  EncodeMemoHeader(header, &header_bytes);
  if (s.ok()) s = file_->Write(0, header_bytes);
  if (s.ok()) s = Sync();
  ForgetKnown();  // whatever reached the file, it is asked again
  return s;
}

Status MemoFile::BlockSpan(uint32_t block, uint32_t* blocks) {
  return Walk(
      block, [](std::string_view) { return true; }, blocks);
}

// Hands out a copy, so AppendWith can change its bytes while header_ keeps the old ones until the
// append has succeeded. The fields count as known only after a full read.
Status MemoFile::ReadHeaderFields(std::string* bytes) {
  if (!header_known_) {
    header_.assign(kMemoHeaderFieldsSize, '\0');
    size_t n = 0;
    Status s = file_->Read(0, kMemoHeaderFieldsSize, header_.data(), &n);
    if (!s.ok()) return s;
    if (n < kMemoHeaderFieldsSize) {
      return Status::Corruption("the memo file is shorter than its header", 1003);
    }
    header_known_ = true;
  }
  *bytes = header_;
  return Status::OK();
}

Status MemoFile::AppendMemo(std::string_view body, uint32_t given_up, bool sync, uint32_t* block) {
  return AppendWith([&](const ChunkSink& sink) { return sink(body); }, given_up, sync, block);
}

Status MemoFile::AppendWith(const std::function<Status(const ChunkSink&)>& produce,
                            uint32_t given_up, bool sync, uint32_t* block) {
  uint64_t size = 0;
  std::string header_bytes;
  MemoHeader header;
  Status s = SizeAndHeader(&size, &header_bytes, &header);
  if (!s.ok()) return s;
  uint32_t start = 0;
  s = NewMemoBlock(size, header.next_free, &start);
  if (!s.ok()) return s;

  const uint64_t start_offset = uint64_t{start} * kMemoBlockSize;
  // The lone end mark of an empty file is overwritten; keep it to put it back on failure.
  std::string overwritten;
  if (start_offset < size) {
    overwritten.resize(size - start_offset);
    size_t n = 0;
    s = file_->Read(start_offset, overwritten.size(), overwritten.data(), &n);
    if (!s.ok()) return s;
    overwritten.resize(n);
  }

  dirty_ = true;
  uint64_t offset = start_offset;
  if (start_offset > size) {
    // The rest of the last block (and at most one free block after it) filled with zeros.
    static constexpr char kZeros[2 * kMemoBlockSize] = {};
    const uint64_t gap = start_offset - size;
    s = gap <= sizeof kZeros ? file_->Write(size, std::string_view(kZeros, gap))
                             : file_->Write(size, std::string(gap, '\0'));
  }
  const ChunkSink sink = [&](std::string_view chunk) {
    Status w = file_->Write(offset, chunk);
    if (w.ok()) offset += chunk.size();
    return w;
  };
  if (s.ok()) s = produce(sink);
  if (s.ok()) s = sink(std::string_view(&kMemoEndMark, 1));
  uint64_t next_free = BlocksFor(offset);
  if (s.ok() && next_free > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) {
    s = Status::Corruption("the memo file is full", 1004);
  }
  if (s.ok()) {
    const std::string old_header = header_bytes;
    header.next_free = static_cast<uint32_t>(next_free);
    header.given_up = given_up > std::numeric_limits<uint32_t>::max() - header.given_up
                          ? std::numeric_limits<uint32_t>::max()
                          : header.given_up + given_up;
    EncodeMemoHeader(header, &header_bytes);
    s = file_->Write(0, header_bytes);
    if (s.ok() && sync) {
      s = file_->Sync();
      if (s.ok()) dirty_ = false;  // durable: a commit need not sync it again
    }
    if (!s.ok()) (void)file_->Write(0, old_header);
  }
  if (!s.ok()) {
    // Undo: the file goes back to what it was, so nothing refers to a half-written memo.
    (void)file_->Truncate(size);
    if (!overwritten.empty()) (void)file_->Write(start_offset, overwritten);
    ForgetKnown();
    return s;
  }
  // The memo ends at or past the old end of the file (at most the lone end mark was overwritten).
  size_ = std::max(size, offset);
  size_known_ = true;
  header_ = std::move(header_bytes);
  header_known_ = true;
  *block = start;
  return Status::OK();
}

// Streams a memo from src straight into an append here, so it is not held whole in memory. limit
// counts text bytes without the end mark. A chunk that would pass it is not written, and the error
// makes AppendWith take back the chunks already stored.
Status MemoFile::CopyMemoFrom(MemoFile& src, uint32_t block, uint64_t limit, bool sync,
                              uint32_t* new_block) {
  return AppendWith(
      [&](const ChunkSink& sink) {
        // consume can only answer true or false, so the reason for stopping is carried out in
        // copied. Walk's own error takes precedence over it below.
        Status copied;
        uint64_t total = 0;
        Status walked = src.Walk(block, [&](std::string_view chunk) {
          total += chunk.size();
          if (total > limit) {
            copied = Status::Corruption("the memo at block " + std::to_string(block) + " of " +
                                            src.path() + " is longer than its file allows",
                                        1003);
            return false;
          }
          copied = sink(chunk);
          return copied.ok();
        });
        return walked.ok() ? copied : walked;
      },
      0, sync, new_block);
}

Status MemoFile::Sync() {
  Status s = file_->Sync();
  if (s.ok()) dirty_ = false;
  return s;
}

std::string MemoFileNameOf(FileSystem* fs, const std::string& table_path) {
  FileNameParts parts = SplitFileName(table_path);
  return ResolveCase(fs, parts.directory + parts.name + ".DBT");
}

// --- Pack journal ---

namespace {

constexpr std::string_view kJournalMagic = "DIDUVPJ1";

void PutUint(uint64_t v, int bytes, std::string* out) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint64_t GetUint(std::string_view bytes, size_t offset, int n) {
  uint64_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(bytes[offset + i]);
  return v;
}

}  // namespace

std::string EncodePackJournal(const std::vector<FieldPatch>& patches) {
  size_t size = kJournalMagic.size() + 4 + 4;
  for (const FieldPatch& p : patches) size += 8 + 1 + std::min<size_t>(p.text.size(), 255);
  std::string out;
  out.reserve(size);
  out = kJournalMagic;
  PutUint(patches.size(), 4, &out);
  for (const FieldPatch& p : patches) {
    PutUint(p.offset, 8, &out);
    const size_t length = std::min<size_t>(p.text.size(), 255);
    PutUint(length, 1, &out);
    out.append(p.text, 0, length);
  }
  PutUint(Fnv1a(out), 4, &out);
  return out;
}

// Accepts only a complete journal with a matching checksum, so one cut short by an interrupted
// write is turned down. After false, *patches may hold the entries read before the fault and must
// not be used.
bool DecodePackJournal(std::string_view bytes, std::vector<FieldPatch>* patches) {
  patches->clear();
  const size_t fixed = kJournalMagic.size() + 4 + 4;
  if (bytes.size() < fixed || bytes.substr(0, kJournalMagic.size()) != kJournalMagic) return false;
  const std::string_view body = bytes.substr(0, bytes.size() - 4);
  if (GetUint(bytes, bytes.size() - 4, 4) != Fnv1a(body)) return false;
  const uint64_t count = GetUint(bytes, kJournalMagic.size(), 4);
  size_t pos = kJournalMagic.size() + 4;
  for (uint64_t i = 0; i < count; ++i) {
    // pos does not exceed body.size() here, so the subtraction cannot wrap: the length check above
    // leaves at least 12 bytes in body, and each step is tested before pos moves over it.
    if (body.size() - pos < 9) return false;
    FieldPatch p;
    p.offset = GetUint(body, pos, 8);
    const size_t length = static_cast<uint8_t>(body[pos + 8]);
    pos += 9;
    if (body.size() - pos < length) return false;
    p.text.assign(body.substr(pos, length));
    pos += length;
    patches->push_back(std::move(p));
  }
  // Bytes left over after the last patch also make the journal invalid.
  return pos == body.size();
}

// The name stays in the memo file's own directory and only the extension changes, which lets the
// finished file take the old one's place by a plain rename.
std::string PackTempNameOf(const std::string& dbt_path) {
  const FileNameParts parts = SplitFileName(dbt_path);
  return parts.directory + parts.name + ".$$$";
}

std::string PackJournalNameOf(const std::string& dbt_path) {
  const FileNameParts parts = SplitFileName(dbt_path);
  return parts.directory + parts.name + ".$$J";
}

// --- Lines and texts ---

namespace {

// Where the first CR or soft return at or after from lies in bytes; bytes.size() when none does.
// Soft returns are looked for only when the bytes hold one.
size_t NextLineEnd(std::string_view bytes, size_t from, bool soft_returns) {
  const char* begin = bytes.data() + from;
  const size_t rest = bytes.size() - from;
  const void* cr = std::memchr(begin, '\r', rest);
  const size_t span =
      cr == nullptr ? rest : static_cast<size_t>(static_cast<const char*>(cr) - begin);
  if (soft_returns) {
    const void* soft = std::memchr(begin, static_cast<unsigned char>(kSoftReturn), span);
    if (soft != nullptr) return from + static_cast<size_t>(static_cast<const char*>(soft) - begin);
  }
  return from + span;
}

}  // namespace

// Splits bytes into lines. A CR or soft return as the last byte of one call is settled by the
// first byte of the next, through state_. Returns false once the line limit is reached, which
// makes Walk stop reading.
bool MemoLineSplitter::Feed(std::string_view bytes) {
  // Most texts hold no soft return: one look over the bytes spares a search on every line.
  const bool soft_returns = bytes.find(kSoftReturn) != std::string_view::npos;
  size_t i = 0;
  while (i < bytes.size()) {
    if (full_) return false;
    if (state_ == State::kAfterCr) {
      // The CR has already ended its line. An LF after it is swallowed; any other byte begins the
      // next line, so "a\rxb" gives "a" and "xb".
      state_ = State::kText;
      if (bytes[i] == '\n') {
        ++i;
        continue;
      }
    } else if (state_ == State::kAfterSoft) {
      state_ = State::kText;
      if (bytes[i] == '\n') {
        EndLine();
        ++i;
        continue;
      }
      // Without an LF behind it, 0x8D is a letter of the line. i is not advanced, so the current
      // byte is still handled below: in "a", 0x8D, CR the letter is added first and the CR then
      // ends the line.
      Put(kSoftReturn);
    }
    // The run of ordinary characters up to the next line end goes in at once: a memchr for the
    // CR, then one for a soft return before it (find_first_of over a set of two would run a
    // memchr per byte, and a byte loop is most of an export's time).
    const size_t stop = NextLineEnd(bytes, i, soft_returns);
    if (!line_open_ && stop < bytes.size() && bytes[stop] == '\r') {
      // A whole line within these bytes goes straight into the list.
      AddLine(bytes.substr(i, std::min(stop - i, max_length_)));
      state_ = State::kAfterCr;
      i = stop + 1;
      continue;
    }
    // Reached when a line is already open from an earlier piece, when the bytes run out, or when a
    // soft return comes next: the text is collected in line_ until it is known where the line
    // ends.
    PutSpan(bytes.substr(i, stop - i));
    if (stop == bytes.size()) break;
    if (bytes[stop] == '\r') {
      EndLine();
      state_ = State::kAfterCr;
    } else {
      state_ = State::kAfterSoft;
    }
    i = stop + 1;
  }
  return !full_;
}

void MemoLineSplitter::Put(char c) { PutSpan(std::string_view(&c, 1)); }

void MemoLineSplitter::PutSpan(std::string_view span) {
  if (full_ || span.empty()) return;
  // Set even if the line is full and nothing more is stored. Characters past max_length_ are
  // dropped, but the line still has to be ended.
  line_open_ = true;
  if (line_.size() < max_length_) {
    line_.append(span.substr(0, std::min(span.size(), max_length_ - line_.size())));
  }
}

// lines_ may still hold strings of an earlier read; count_ tells how many are already lines of
// this one. An old string is overwritten first, then a spare one is taken, and only then is a new
// one made.
void MemoLineSplitter::AddLine(std::string_view text) {
  if (count_ == lines_->size() && spare_ != nullptr && !spare_->empty()) {
    lines_->push_back(std::move(spare_->back()));
    spare_->pop_back();
  }
  if (count_ < lines_->size()) {
    // clear and append copy into the string's room without assign's checks for overlap.
    std::string& line = (*lines_)[count_];
    line.clear();
    line.append(text);
  } else {
    lines_->emplace_back(text);
  }
  if (++count_ >= max_lines_) full_ = true;
}

bool MemoLineSplitter::EndLine() {
  if (full_) return false;
  AddLine(line_);
  line_.clear();
  line_open_ = false;
  return !full_;
}

void MemoLineSplitter::Finish() {
  if (state_ == State::kAfterSoft) Put(kSoftReturn);
  state_ = State::kText;
  // The empty piece between the last line end and the 0x1A is no line.
  if (line_open_) EndLine();
  while (lines_->size() > count_) {
    if (spare_ != nullptr && spare_->size() < max_lines_)
      spare_->push_back(std::move(lines_->back()));
    lines_->pop_back();
  }
}

// Builds one text instead of lines, byte by byte. The limit is tested between bytes, and since a
// line end adds two characters the text can run slightly past it until Finish cuts it.
bool MemoTextBuilder::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (text_->size() >= limit_) return false;
    if (state_ == State::kAfterCr) {
      state_ = State::kText;
      if (c == '\n') continue;
    } else if (state_ == State::kAfterSoft) {
      state_ = State::kText;
      if (c == '\n') continue;  // a soft-wrapped line joins the next one
      Put(kSoftReturn);
    }
    if (c == '\r') {
      NewLine();
      state_ = State::kAfterCr;
    } else if (c == kSoftReturn) {
      state_ = State::kAfterSoft;
    } else {
      Put(c);
    }
  }
  return text_->size() < limit_;
}

void MemoTextBuilder::NewLine() {
  text_->append("\r\n");
  line_start_ = text_->size();
}

// A break is made only when another character arrives for a full line, so a line of exactly width
// characters stays whole. With width 8, "aaa bbb " is full when the first c comes and is broken
// before it.
void MemoTextBuilder::Put(char c) {
  if (width_ > 0 && text_->size() - line_start_ >= static_cast<size_t>(width_)) {
    // The line is full: break it after its last blank, or here when it has none.
    const size_t blank = text_->find_last_of(' ');
    // The search runs over the whole text, so a blank of an earlier line can turn up; it must not
    // be used to break this one.
    if (blank != std::string::npos && blank >= line_start_) {
      text_->insert(blank + 1, "\r\n");
      // The new line starts behind the blank and the inserted CR LF: a blank at 7 gives 10.
      line_start_ = blank + 3;
    } else {
      NewLine();
    }
  }
  text_->push_back(c);
}

void MemoTextBuilder::Finish() {
  if (state_ == State::kAfterSoft) Put(kSoftReturn);
  state_ = State::kText;
  if (text_->size() > limit_) text_->resize(limit_);
}

namespace {

// Walk ends a memo at its first end mark, so one left inside the text would cut off everything
// after it.
void AppendWithoutEndMark(std::string_view text, std::string* body) {
  for (char c : text) {
    if (c != kMemoEndMark) body->push_back(c);
  }
}

}  // namespace

std::string MemoBodyOfLines(const std::vector<std::string>& lines) {
  std::string body;
  for (const std::string& line : lines) {
    AppendWithoutEndMark(line, &body);
    body.append("\r\n");
  }
  return body;
}

// End marks are removed before wrapping, so the width counts only characters that are stored.
// Blanks at a break stay in front of the soft return, which lets a reader join the pieces without
// losing any.
std::string MemoBodyOfText(std::string_view text, int width) {
  std::string body;
  auto emit = [&](std::string_view line) {
    std::string clean;
    AppendWithoutEndMark(line, &clean);
    std::string_view rest = clean;
    while (width > 0 && rest.size() > static_cast<size_t>(width)) {
      // Looks at the first width characters only. For "aaaa bbbb cccc" and width 10 the blank is
      // at 9, the cut is 10 and "cccc" remains. The cut is at least 1, so the loop ends.
      const size_t blank = rest.rfind(' ', static_cast<size_t>(width) - 1);
      const size_t cut = blank == std::string_view::npos ? static_cast<size_t>(width) : blank + 1;
      body.append(rest.substr(0, cut));
      body.push_back(kSoftReturn);
      body.push_back('\n');
      rest.remove_prefix(cut);
    }
    body.append(rest);
    body.append("\r\n");
  };
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      emit(text.substr(start, i - start));
      // A CR LF pair is one line end.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  // Only a last line without a line end is left here; a text that ends in one gets no extra empty
  // line, and an empty text gives an empty body.
  if (start < text.size()) emit(text.substr(start));
  return body;
}

}  // namespace diduv
