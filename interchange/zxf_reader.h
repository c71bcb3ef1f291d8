// Reading ZXF exchange files (the format is described in zxf_writer.h) and importing their
// recipes into the recipe table.
//
// Reading rules, which every copy of the program shares:
//   - lines end with CR LF; LF alone, CR alone and a last line without an end read the same; a
//     Ctrl-Z (0x1A) as the very last byte of the file is an end mark and no character; anywhere
//     else it is a character like any other;
//   - a line is read up to 255 characters; the rest of a longer line is not read (the reader
//     passes over it without keeping it), so a text line brings at most 254 characters of text;
//     a file line longer than kZxfLongestLine ends the reading there: no exchange file has one,
//     and an endless file (a device, a huge file of zeros) must not keep the reader going;
//   - a line beginning with "D" starts a recipe, one beginning with "M" adds a line to the text
//     of the recipe being read; every other line, and a text line before any recipe, carries
//     nothing;
//   - a recipe line's fields are the texts between commas (a missing field is empty, anything
//     after a tenth comma is ignored, only the last field present loses its trailing blanks);
//     texts are cut to their field widths, their control characters (a TAB, a NUL) read as
//     blanks, numbers read with the point whatever the country (a
//     text that is no number reads as 0); only an empty type reads as "T" and only an empty unit
//     as "gallons" (a blank one is kept blank);
//   - a recipe whose name is empty once blanks and control characters are taken out is refused:
//     it could never be found again in a list.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "database/recipe_store.h"
#include "interchange/zxf_progress.h"
#include "storage/file_system.h"
#include "storage/status.h"

namespace diduv {

// The longest line read; the rest of a longer one is not read.
inline constexpr size_t kZxfLineLength = 255;
// The longest file line passed over: a longer one ends the reading with an error status.
inline constexpr uint64_t kZxfLongestLine = uint64_t{1} << 26;

// The recipe a recipe line describes (line with its leading "D"), with ID 0 and no text.
RecipeData ParseRecipeLine(std::string_view line);
// The same over the strings of *recipe, every field but its lines set.
void ParseRecipeLineInto(std::string_view line, RecipeData* recipe);

// A reader of the recipes of a ZXF file, one at a time.
class ZxfReader {
 public:
  // Reads the bytes given.
  explicit ZxfReader(std::string bytes);
  // Reads file through its File (nothing is read yet).
  explicit ZxfReader(std::unique_ptr<File> file);
  ZxfReader(const ZxfReader&) = delete;
  ZxfReader& operator=(const ZxfReader&) = delete;

  // Reads the first line: true when it is empty or a recipe line, as a ZXF file's first line is.
  // A first line that begins with anything else is known as such from its first byte: the rest
  // of the file is not read. False also when the read failed (status()).
  // REQUIRES: nothing read yet.
  bool FirstLineIsZxf();
  // The next recipe with its text; false at the end of the file or when a read failed or a line
  // was too long to pass over (status() tells which). *refusal says why the recipe is not to be
  // stored whatever the tables hold ("it has no name"), "" when nothing stands against it: a
  // refused recipe still comes, so that its caller can say so. The recipe is read over the
  // strings *recipe holds (pass the same one again and again); after false it holds nothing of
  // use.
  bool NextRecipe(RecipeData* recipe, std::string* refusal);
  // OK, or what ended the reading early: a failed read, or a line longer than kZxfLongestLine
  // (a Corruption saying at which line the reading stopped and how much was left unread).
  const Status& status() const { return status_; }

 private:
  // The next line without its end, at most kZxfLineLength characters of it; false at the end
  // of the file, on a failed read and at a line too long to pass over.
  bool NextLine(std::string* line);
  // NextLine, the line seen where it lies (in buffer_, or in long_line_ for a line that ends
  // past what is buffered or is cut); valid until the next read.
  bool NextLineView(std::string_view* line);
  // Whether the file has no byte after those of buffer_ (which it reads when it must).
  bool AtEnd();
  // The next bytes of the file into buffer_ in place of those taken; false when none came.
  // REQUIRES: every byte of buffer_ taken.
  bool Fill();
  // Stops the reading at the line being read, which has no end within kZxfLongestLine bytes.
  void StopAtLongLine();

  std::unique_ptr<File> file_;
  uint64_t offset_ = 0;       // of the file's next unread byte
  std::string buffer_;        // bytes read (at most one read's worth)
  size_t pos_ = 0;            // the next byte of buffer_ not yet taken
  bool end_ = false;          // no more bytes (end of file or a failed read)
  bool after_cr_ = false;     // the last line ended at a CR: an LF right after belongs to it
  uint64_t line_number_ = 0;  // of the last line read, from 1
  bool have_line_ = false;    // line_ holds a line read but not yet used
  std::string line_;
  std::string long_line_;                 // the lines NextLineView does not see in buffer_
  std::vector<std::string> spare_lines_;  // strings of text lines, kept for the next recipe
  Status status_;
};

struct ImportResult {
  enum class Status {
    kDone,        // the whole file read
    kCannotOpen,  // the file could not be opened or read at its start; nothing imported
    kNotZxf,      // its first line is no recipe line; nothing imported
    kFailed,      // a read of the file or a write of the tables failed; the recipes counted
                  // as imported stay, each whole, and nothing of the others
    kCancelled,   // stopped by the caller; the recipes counted as imported stay
  };
  Status status = Status::kDone;
  int imported = 0;  // stored and committed
  int skipped = 0;
  // For the user when not kDone, in plain words.
  std::string message;
};

// Imports the recipes of the ZXF file path, in file order, each with a new ID after the highest
// stored one. A recipe whose name key (its first 25 characters, case as written) is already
// stored, one earlier in the same file included, is skipped whatever its other fields; so is a
// recipe without a name or with a text too long for a memo. Each recipe is stored whole or not at
// all.
//
// The recipes are committed in batches (up to 2000, or 2 MiB of text): a recipe counts
// as imported, progress hears of it, and RecipeList (when built), CategoryList and MethodList take
// it, only once it is committed, so that imported is the truth on disk and a crash or power cut
// at any moment loses no recipe that was reported (running the same file again imports the rest,
// since the stored ones are skipped by name). A write that fails (a full disk) ends the import
// with kFailed and a message naming the first recipe not stored and the reason: the recipe table
// is put back as last committed (ReopenTable), so neither the table nor its memo file nor its
// indexes keep anything of the recipes not stored. progress hears every recipe imported or
// skipped, in file order; returning false (Cancel) stops the import after the batch at hand, whose
// recipes stay and are counted. HaltOnError and automatic flushing are off while it runs and as
// before at its end; on return the recipe table is committed.
ImportResult ZxfImport(const std::string& path, const ExchangeProgress& progress = nullptr);

}  // namespace diduv
