// Memo files (DBT): long texts of a table, stored as lines in 512-byte blocks and referenced from
// the record by their starting block number. Texts are read and written as line streams bound to
// a memo field (MemoStream), or whole with ReadMemoText / WriteMemoText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/record_buffer.h"

namespace diduv {

inline constexpr int kMemoMaxLines = 1024;
inline constexpr int kMemoMaxLineLength = 255;

// A text stream bound to one memo field of the current area's record buffer (what AssignMemo
// makes). Open it for reading, appending or writing, read or write lines, then Close. Closing
// after writing or appending stores the lines as a new memo and puts its block number into the
// field; the record itself changes with the caller's next Replace or Append.
class MemoStream {
 public:
  MemoStream() = default;
  MemoStream(const MemoStream&) = delete;
  MemoStream& operator=(const MemoStream&) = delete;
  ~MemoStream();

  // Reading: the memo's lines, each read as the line cut to 253 characters followed by CR LF.
  bool Reset();
  // Appending: the existing lines are kept and written text goes after them.
  bool Append();
  // Writing: no lines; the memo field is set to 0 at once.
  bool Rewrite();

  // The next line without its CR LF; false at the end.
  bool ReadLine(std::string* line);
  bool AtEnd() const;
  // Adds text to the current line; a CR ends the line; CR and LF characters are dropped. Refuses
  // (false, error raised) text that would make more than 1024 lines or a line over 255.
  bool Write(std::string_view text);
  // Write(text) then a line end.
  bool WriteLine(std::string_view text);
  // Ends the stream (see above). The result is 0 on success, else the error code (101 when the
  // memo could not be written, the field then unchanged).
  int Close();

  // The lines held (for reading, the memo's lines as read; for writing, those collected so far).
  const std::vector<std::string>& lines() const { return lines_; }

 private:
  friend void AssignMemo(MemoStream& stream, MemoBlock& field);
  enum class Mode : uint8_t { kClosed, kReading, kWriting };

  MemoBlock* field_ = nullptr;
  int area_ = 0;
  Mode mode_ = Mode::kClosed;
  std::vector<std::string> lines_;
  std::string pending_;
  bool pending_open_ = false;
  size_t next_line_ = 0;
  MemoBlock old_block_ = 0;
};

// Binds the stream to a memo field of the current area's record buffer.
void AssignMemo(MemoStream& stream, MemoBlock& field);

// Fills *text with the memo's text (at most size - 1 characters): lines ended by CR LF, soft
// returns joined, lines broken at width (0: never). Returns false with the error set on failure.
bool ReadMemoText(MemoBlock block, std::string* text, size_t size, int width);
// Stores text as a new memo of the current area, lines broken at width with soft returns; returns
// the starting block, 0 for an empty text or on failure (error set).
MemoBlock WriteMemoText(std::string_view text, int width);

// Creates an empty memo file (the extension "DBT" is forced).
void CreateMemoFile(std::string_view name);
// Rewrites the current area's DBT keeping only the memos its records reference.
void PackMemoFile();

}  // namespace diduv
