// Memo files (DBT): long texts of a table, stored as lines in 512-byte blocks and referenced from
// the record by their starting block number. Texts are read and written as line streams bound to
// a memo field (MemoStream), or whole with ReadMemoText / WriteMemoText. A memo is never changed
// in place: every write stores a new memo at the end of the file, and the caller puts its block
// number into the record with Replace or Append. PackMemoFile (run by Pack) drops the memos no
// record refers to any more.
//
// Failures are raised through the engine's error state (error_state.h): 1003 a block number that
// lies beyond the memo file, 1004 not enough disk space for the text, 1005 a failed memo write,
// 1007 a memo file already open, 1012 not enough space to pack, 1019 a table without memo fields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/record_buffer.h"

namespace diduv {

inline constexpr int kMemoMaxLines = 1024;
inline constexpr int kMemoMaxLineLength = 255;

// A text stream bound to one memo field of a work area's record buffer (what AssignMemo makes).
// Open it for reading, appending or writing, read or write lines, then Close. Closing after
// writing or appending stores the lines as a new memo and puts its block number into the field;
// the record itself changes with the caller's next Replace or Append. A stream destroyed while
// open for writing stores nothing.
class MemoStream {
 public:
  MemoStream() = default;
  MemoStream(const MemoStream&) = delete;
  MemoStream& operator=(const MemoStream&) = delete;
  ~MemoStream();

  // Reading: the memo's lines, in order. A line longer than 255 characters in the file is cut to
  // 255, lines after the 1024th are dropped. False with the error raised (1003, 1019, the
  // system's code) leaves the stream closed.
  bool Reset();
  // The memo's lines, as Reset then TakeLines give them, read at once into *lines over the
  // strings it holds (a list read into again and again allocates little); the stream is then
  // closed. False as for Reset, with *lines empty.
  bool ReadAll(std::vector<std::string>* lines);
  // Appending: the existing lines are kept and written text goes on new lines after them.
  bool Append();
  // Writing: no lines; the memo field is set to 0 at once.
  bool Rewrite();

  // The next line without its line end; false at the end (or when not open for reading).
  bool ReadLine(std::string* line);
  bool AtEnd() const;
  // Reading: the lines not read yet, taken out of the stream, which is then at its end (none
  // when not open for reading). What ReadLine would give one by one, without copying them.
  std::vector<std::string> TakeLines();
  // Adds text to the current line; a CR ends the line; CR and LF characters are dropped (so is
  // 0x1A, which would end the memo). Refuses text that would make more than 1024 lines or a line
  // over 255 characters: false with error 216 set but not reported (HaltOnError does not end the
  // program for it; the writer tells the user), and the stream then stores nothing when closed.
  bool Write(std::string_view text);
  // Write(text) then a line end.
  bool WriteLine(std::string_view text);
  // WriteLine for each of lines in turn, up to the first that is refused.
  bool WriteLines(const std::vector<std::string>& lines);
  // Ends the stream. After writing or appending: no lines, or a single empty line, set the field
  // to 0 and write nothing; otherwise the lines become a new memo (the disk space is checked
  // first, 1004) and its block goes into the field. The result is 0 on success, 101 when the
  // memo could not be written (the error raised) or a write was refused (error 216 set again,
  // not reported), 103 when the stream was not open. After 101 the field holds the block it held
  // when the stream was opened, also after Rewrite.
  int Close();

  bool is_open() const { return mode_ != Mode::kClosed; }
  // The lines held (for reading, the memo's lines as read; for writing, those completed so far).
  const std::vector<std::string>& lines() const;

 private:
  friend void AssignMemo(MemoStream& stream, MemoBlock& field);
  // The body buffer of the last stream closed, kept for the next one.
  static std::string& SpareBody();
  // Line strings a read into a list had no use for, kept for the next read that needs more.
  static std::vector<std::string>& SpareLines();
  enum class Mode : uint8_t { kClosed, kReading, kWriting };
  static constexpr uint16_t kRefusedCode = 216;

  // Reads the memo the field names into lines_ (Reset and Append).
  bool Load();
  bool Refuse(const char* what);

  MemoBlock* field_ = nullptr;
  int area_ = 0;
  Mode mode_ = Mode::kClosed;
  // Reading: the memo's lines. Writing: made from body_ when lines() asks.
  mutable std::vector<std::string> lines_;
  std::string body_;           // writing: the completed lines, each followed by CR LF, then
                               // the line being written
  size_t line_count_ = 0;      // writing: the completed lines in body_
  size_t line_start_ = 0;      // writing: where the line being written starts in body_
  bool pending_open_ = false;  // characters were written since the last line end
  bool refused_ = false;       // a write was refused: Close stores nothing
  std::string refusal_;        // the error text of the refusal
  size_t next_line_ = 0;
  MemoBlock old_block_ = 0;  // the memo the field held when the stream was opened
};

// Binds the stream to a memo field of the current area's record buffer. The stream works on that
// area from then on, whichever area is current later.
void AssignMemo(MemoStream& stream, MemoBlock& field);

// Fills *text with the memo's text, at most size - 1 characters: every line ended by CR followed
// by CR LF, soft-wrapped lines joined again, lines reaching width broken at their last blank with
// CR LF (width 0: never). Block 0 gives an empty text. Returns false with the error set on
// failure (1003 for a block beyond the memo file).
bool ReadMemoText(MemoBlock block, std::string* text, size_t size, int width);
// Stores text as a new memo of the current area and returns its starting block (0 for an empty
// text, and on failure with the error set). The text's lines end at CR LF, CR or LF; a line
// longer than width (> 0) is broken at its last blank within the width, or at the width, and the
// broken part ends with a soft return (0x8D LF), a real line end with CR LF.
MemoBlock WriteMemoText(std::string_view text, int width);

// The memo's lines exactly as MemoStream::ReadAll gives them (cut to 255 characters, at most
// 1024), each followed by CR LF, in *body over the room it holds: for a writer that copies a
// text on as it is. A text stored as such lines (every line ended by CR LF, no 0x8D, none longer
// than 255 characters, at most 1024 of them) is taken as its bytes are, with a CR LF after an
// unended last line; any other goes through the lines. Block 0 gives an empty body. False, with
// *body empty and the error set, on failure, as MemoStream::Reset sets it.
bool ReadMemoLinesBody(MemoBlock block, std::string* body);

// The recipe filter's word search. Whether the memo starting at block of the current area's memo
// file holds one of words on one of its lines, letter case aside: exactly what reading the memo
// through a MemoStream (Reset, then ReadLine: lines cut to 255 characters, at most 1024 of them),
// upper-casing each line with UpperText and looking for each word in it would find, without
// making the lines: the memo's bytes are upper-cased into a buffer that is reused and searched
// as they are (only a text too long for that buffer, a word holding a CR, LF, 0x8D or 0x1A, or a
// sharp s in country 49, takes the way through lines).
// REQUIRES: every word upper-cased as UpperText does it (a word that is not can never match).
// An empty list, or block 0, gives false with no error; an empty word matches every memo that
// has a line. False with the error set on failure (215, 1019, 1003 for a block beyond the memo
// file, the system's code for a failed read), as MemoStream::Reset sets it.
bool MemoHoldsAnyWord(MemoBlock block, const std::vector<std::string>& words);

// Creates an empty memo file (the extension "DBT" is forced).
void CreateMemoFile(std::string_view name);
// Rewrites the current area's DBT keeping only the memos its records reference, contiguous and in
// record order, and puts their new block numbers into the records. The new file is written
// beside the old one under the extension ".$$$" and replaces it by a rename once it is on disk.
void PackMemoFile();

}  // namespace diduv
