// The memo layer's open DBT (MemoFile): the dBase III memo file codec over the file seam. Block
// reads and writes, the header, appending a memo and walking one memo's bytes. Internal to
// storage/; the engine reaches it through the memo services of engine_internal.h.
//
// NOTES ON THE DESIGN
// 1. A memo is never changed in place. Every write appends a new memo at the first free block
//    past the end of the file (padding the file with zero bytes to a block boundary first) and
//    then updates the header; the old text stays until the file is packed.
// 2. Appending writes the memo first and the header second, so a power cut between the two
//    leaves the header pointing at the start of a memo no record refers to yet, which the next
//    append simply overwrites. A write that fails is undone by cutting the file back.
// 3. Every read is bounded by the file's size and by what the caller asks for; no length stored
//    in the file decides how much memory is taken.
// 4. While the file is open only this object writes it (one table is open in one area), so its
//    size and header are asked of the file once and then followed through our own writes. After
//    a write that failed both are asked again, since how much of it reached the file is unknown.
// 5. A memo text is on disk before the record that refers to it (the table's commit syncs the
//    memo file first), so after a run that ended without a commit the file may hold memos past the
//    last one any committed record refers to, and a header whose next free block points past
//    them. Opening the table gives them back (GiveBackAfter, from the memo services): the file is
//    cut after the last memo a record refers to, and its next free block set there.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/engine_internal.h"
#include "storage/file_system.h"
#include "storage/gathered_file.h"
#include "storage/status.h"

namespace diduv {

// DBT file (dBase III memo layout). A sequence of 512-byte blocks; block n starts at byte
// 512 * n. Block 0 is the header, numbers little-endian:
//
//   OFFSET  SIZE  DESCRIPTION
//        0     4  next free block: where the next memo will start
//        4    28  zero (kept as found when the header is rewritten)
//       32     4  running count of blocks given up by rewritten memos (informational)
//       36   476  zero
//
// A memo starts at the beginning of a block and runs over as many blocks as it needs: lines each
// followed by CR LF (0x0D 0x0A), or by 0x8D 0x0A where a writer wrapped a long line (a soft
// return), then one 0x1A. An empty DBT is the header with next free block 1 and one 0x1A
// (513 bytes); the first memo overwrites that byte.
inline constexpr uint32_t kMemoBlockSize = 512;
inline constexpr uint64_t kEmptyMemoFileSize = kMemoBlockSize + 1;
inline constexpr char kMemoEndMark = '\x1A';
inline constexpr char kSoftReturn = '\x8D';
inline constexpr size_t kMemoHeaderFieldsSize = 36;  // the part of block 0 that is rewritten

struct MemoHeader {
  uint32_t next_free = 1;
  uint32_t given_up = 0;
};

// The 36 leading header bytes with next_free and given_up put into `bytes` (which holds what the
// file had there, so the bytes between them are kept).
void EncodeMemoHeader(const MemoHeader& header, std::string* bytes);
MemoHeader DecodeMemoHeader(std::string_view bytes);

// The first block a new memo may use in a file of `size` bytes whose header says `next_free`:
// the next free block, never below the end of the file, except that the lone end mark of an
// empty file is overwritten. Corruption (1003) when the file is shorter than its header or the
// header points further past the end than one block.
Status NewMemoBlock(uint64_t size, uint32_t next_free, uint32_t* block);

class MemoFile {
 public:
  // gathering (null: never) is asked at every write whether it gathers (gathered_file.h).
  MemoFile(FileSystem* fs, std::string path, std::unique_ptr<File> file,
           bool (*gathering)() = nullptr);
  MemoFile(const MemoFile&) = delete;
  MemoFile& operator=(const MemoFile&) = delete;

  // Creates (or truncates) an empty DBT at path and syncs it.
  static Status Create(FileSystem* fs, const std::string& path);
  // Opens an existing DBT for reading and writing; its writes gather while gathering() says so.
  static Status Open(FileSystem* fs, const std::string& path, std::unique_ptr<MemoFile>* memo,
                     bool (*gathering)() = nullptr);

  const std::string& path() const { return path_; }
  File* file() const { return file_.get(); }
  Status Size(uint64_t* size);

  // Whether block can start a memo: 1 or more and inside the file.
  Status CheckBlock(int64_t block);

  // Calls consume with the memo's bytes in order, chunk by chunk (at most kWalkBlocks blocks
  // each, read at once), up to
  // but not including its 0x1A; the end of the file also ends the memo. Stops early when consume
  // returns false. *blocks (when given) receives how many blocks were read, *bytes how many bytes
  // from the memo's start, its 0x1A included.
  // REQUIRES: CheckBlock(block) is ok.
  Status Walk(uint32_t block, const std::function<bool(std::string_view)>& consume,
              uint32_t* blocks = nullptr, uint64_t* bytes = nullptr);

  // The number of blocks the memo at block occupies, up to and including the one with its 0x1A.
  Status BlockSpan(uint32_t block, uint32_t* blocks);
  // The offset just past the memo's 0x1A (the end of the file when it has none).
  // REQUIRES: CheckBlock(block) is ok.
  Status EndOf(uint32_t block, uint64_t* end);

  // Gives back the bytes past end (NOTES 5): end is the offset just past the last memo a record
  // refers to, kMemoBlockSize when none does. The file is cut there (a file left with no memo
  // keeps the lone end mark of an empty one), the header's next free block becomes the first
  // block after end, and the file is synced. A file with nothing past end is not written.
  Status GiveBackAfter(uint64_t end);

  // Appends a new memo whose text (line ends included, no 0x1A) is body, and returns its first
  // block. The header's next free block becomes the new end of the file in whole blocks and
  // given_up is added to its count. With sync, the file is made durable before returning. On
  // failure the file is cut back to its old size.
  Status AppendMemo(std::string_view body, uint32_t given_up, bool sync, uint32_t* block);

  // Appends a copy of the memo at `block` of src (its bytes up to its 0x1A), as AppendMemo does.
  // limit bounds the bytes copied (Corruption when the memo is longer).
  Status CopyMemoFrom(MemoFile& src, uint32_t block, uint64_t limit, bool sync,
                      uint32_t* new_block);

  Status Sync();
  // Writes what was gathered, without syncing.
  Status Flush() { return file_->Flush(); }
  // Whether something was written since the file was opened or last synced.
  bool dirty() const { return dirty_; }

 private:
  using ChunkSink = std::function<Status(std::string_view)>;

  // A read elsewhere takes this many blocks: a usual recipe text of up to 2 KiB at once (a
  // read of the system costs about as much again for every 4 KiB it copies).
  static constexpr size_t kWalkBlocks = 4;
  // Walks read ahead this far while they move forward through the file (a scan in record order).
  static constexpr size_t kReadAhead = 64 * 1024;

  Status ReadHeaderFields(std::string* bytes);
  // The file's size and its header (the bytes and their values), before a write.
  Status SizeAndHeader(uint64_t* size, std::string* header_bytes, MemoHeader* header);
  // Forgets the size and header known, after a write whose outcome is not known.
  void ForgetKnown() {
    size_known_ = false;
    header_known_ = false;
    read_size_ = 0;
  }
  // The file's bytes from offset on, as far as the read-ahead holds them (at least one byte
  // unless offset is at size); rest_of_memo when offset continues a memo read from its start.
  // Any write drops the read-ahead.
  Status ReadAt(uint64_t offset, uint64_t size, bool rest_of_memo, std::string_view* bytes);
  // Pads the file to the new memo's block, lets produce write the memo's text through the sink,
  // ends it with 0x1A and updates the header; undoes everything when a step fails.
  Status AppendWith(const std::function<Status(const ChunkSink&)>& produce, uint32_t given_up,
                    bool sync, uint32_t* block);

  FileSystem* fs_;
  std::string path_;
  std::unique_ptr<GatheredFile> file_;
  bool dirty_ = false;
  uint64_t size_ = 0;  // the file's size, while size_known_
  bool size_known_ = false;
  std::string header_;  // the header's leading fields, while header_known_
  bool header_known_ = false;
  std::string read_;  // the read-ahead: read_size_ bytes of the file from read_offset_
  uint64_t read_offset_ = 0;
  size_t read_size_ = 0;
  bool read_ahead_ = false;  // the bytes held were read ahead (not just the blocks of one memo)
};

// The DBT beside a table: the table's path with its extension replaced by ".DBT", found in its
// folder whatever the letter case.
std::string MemoFileNameOf(FileSystem* fs, const std::string& table_path);

// --- Packing ---
//
// A pack copies the memos the records refer to into a new file beside the DBT (its name with the
// extension ".$$$"), and then the records must get the memos' new block numbers and the new file
// must replace the DBT. Those are changes to two files; the pack journal (the DBT's name with the
// extension ".$$J") makes them one step that a power cut cannot split:
//
//   1. the new file is written and synced;
//   2. the journal, listing every field text the table gets, is written and synced, with its
//      folder (from here on the pack is decided);
//   3. the fields are written into the table and the table is synced;
//   4. the new file is renamed over the DBT and the folder synced;
//   5. the journal is deleted.
//
// Opening the memo file first finishes a pack a power cut interrupted: with a whole journal its
// field texts are written again (they are the same whether or not they were written before) and
// the new file, when it is still there, is renamed over the DBT; without a whole journal the table
// was not touched yet and the new file is deleted. A pack that fails without a power cut puts the
// old field texts back before it deletes the journal and then the new file.
//
// Pack journal, numbers little-endian:
//
//   OFFSET  SIZE  DESCRIPTION
//        0     8  "DIDUVPJ1"
//        8     4  number of field texts n
//       12     -  n times: 8 offset of the field in the table file, 1 length l, l bytes of text
//   end-4      4  FNV-1a hash (32-bit) of every byte before it
struct FieldPatch {
  uint64_t offset = 0;  // of the field's text in the table file
  std::string text;
};
std::string EncodePackJournal(const std::vector<FieldPatch>& patches);
// False when bytes are no whole journal (cut short, damaged, or not one at all).
bool DecodePackJournal(std::string_view bytes, std::vector<FieldPatch>* patches);

// The names of a DBT's new file and journal while it is packed.
std::string PackTempNameOf(const std::string& dbt_path);
std::string PackJournalNameOf(const std::string& dbt_path);

// --- Text of memos ---

// Splits memo bytes into lines the way a memo stream reads them: CR, or a soft return followed by
// LF, ends a line and the LF after a CR is skipped; a line longer than max_length is cut; lines
// after max_lines are dropped; the text after the last line end is a line only when it is not
// empty. A 0x8D not followed by LF is the character of the code page. The lines fill *lines
// from its start, reusing the strings it holds (a list read into again allocates nothing for
// lines that fit); Finish drops the strings left over, into *spare when given, and strings for
// more lines come from *spare first.
class MemoLineSplitter {
 public:
  MemoLineSplitter(std::vector<std::string>* lines, size_t max_lines, size_t max_length,
                   std::vector<std::string>* spare = nullptr)
      : lines_(lines), spare_(spare), max_lines_(max_lines), max_length_(max_length) {}
  // Takes the next bytes; false once no more lines are wanted.
  bool Feed(std::string_view bytes);
  // The end of the memo.
  void Finish();

 private:
  void Put(char c);
  void PutSpan(std::string_view span);
  bool EndLine();
  // Ends a line holding text.
  void AddLine(std::string_view text);

  enum class State : uint8_t { kText, kAfterCr, kAfterSoft };
  std::vector<std::string>* lines_;
  std::vector<std::string>* spare_;
  size_t max_lines_;
  size_t max_length_;
  size_t count_ = 0;  // the lines ended so far
  std::string line_;
  bool line_open_ = false;
  bool full_ = false;
  State state_ = State::kText;
};

// Builds the text ReadMemoText gives: a CR LF after every line ended by CR, nothing after a soft
// return (wrapped lines joined again), lines reaching width broken at their last blank with CR LF
// (width 0: never), at most limit characters.
class MemoTextBuilder {
 public:
  MemoTextBuilder(std::string* text, size_t limit, int width)
      : text_(text), limit_(limit), width_(width) {}
  bool Feed(std::string_view bytes);
  void Finish();

 private:
  void Put(char c);
  void NewLine();

  enum class State : uint8_t { kText, kAfterCr, kAfterSoft };
  std::string* text_;
  size_t limit_;
  int width_;
  size_t line_start_ = 0;
  State state_ = State::kText;
};

// The body of a memo holding lines, each followed by CR LF. A 0x1A in a text is left out (it
// would end the memo there).
std::string MemoBodyOfLines(const std::vector<std::string>& lines);
// The body WriteMemoText stores for text: lines split at CR LF, CR or LF; a line longer than
// width (> 0) broken at its last blank within the width, or at the width, with soft returns.
std::string MemoBodyOfText(std::string_view text, int width);

}  // namespace diduv
