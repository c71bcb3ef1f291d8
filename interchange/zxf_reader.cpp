// Reading ZXF files and importing their recipes (see zxf_reader.h).
#include "interchange/zxf_reader.h"

#include <algorithm>
#include <vector>

#include "database/lists.h"
#include "database/open_database.h"
#include "database/recipe_lookup.h"
#include "database/records.h"
#include "database/tables.h"
#include "interchange/zxf_internal.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr size_t kReadSize = 1 << 16;
constexpr char kCtrlZ = 0x1A;
constexpr size_t kFieldCount = 10;

// Numbers in a ZXF file carry the point whatever the country: the readers of numbers run under
// the settings of country 1 while it lives, and the country in force comes back after.
class PointDecimals {
 public:
  PointDecimals() : saved_(Country().code), switched_(Country().decimal_separator != '.') {
    if (switched_) SetCountryCode(1);
  }
  ~PointDecimals() {
    if (switched_) SetCountryCode(saved_);
  }
  PointDecimals(const PointDecimals&) = delete;
  PointDecimals& operator=(const PointDecimals&) = delete;

 private:
  int saved_;
  bool switched_;
};

// A text field cut to its width, without trailing blanks, over the string *to held. A control
// character (a TAB, a NUL, an escape) reads as a blank: the lists a name is shown and found in keep
// their columns apart with TABs, so a name holding one could never be found again.
void AssignCut(std::string_view text, size_t width, std::string* to) {
  to->assign(text.substr(0, width));
  for (char& c : *to) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  to->resize(TrimmedRight(*to).size());
}

// Why the recipe a file brings is not to be stored whatever the tables hold; "" when nothing
// stands against it.
std::string Refusal(const RecipeData& r) {
  // A name of blanks (the space, the no-break space 0xFF), NULs or other control characters
  // shows as nothing in a list: the recipe could never be found again.
  const bool named = std::any_of(r.name.begin(), r.name.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte > ' ' && byte != 0x7F && byte != 0xFF;
  });
  return named ? "" : "it has no name";
}

}  // namespace

void ParseRecipeLineInto(std::string_view line, RecipeData* r) {
  line = line.substr(0, kZxfLineLength);
  if (!line.empty() && line[0] == 'D') line.remove_prefix(1);
  std::string_view fields[kFieldCount];
  size_t count = 0;
  while (count < kFieldCount) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
      fields[count++] = line;
      break;
    }
    fields[count++] = line.substr(0, comma);
    line.remove_prefix(comma + 1);
  }
  fields[count - 1] = TrimmedRight(fields[count - 1]);  // the missing ones stay empty

  PointDecimals point;
  r->id = 0;
  AssignCut(fields[0], 50, &r->name);
  AssignCut(fields[1], 25, &r->category);
  r->volume = ValReal(fields[2]);
  r->age_weeks = ValLong(fields[3]);
  AssignCut(fields[4], 15, &r->method);
  r->sg = ValReal(fields[5]);
  r->fg = ValReal(fields[6]);
  // Only an empty field takes the default: a blank type or unit is stored blank.
  if (fields[7].empty()) {
    r->type = "T";
  } else {
    AssignCut(fields[7], 1, &r->type);
  }
  if (fields[8].empty()) {
    r->unit = "gallons";
  } else {
    AssignCut(fields[8], 7, &r->unit);
  }
  r->efficiency = ValInt(fields[9]);
}

RecipeData ParseRecipeLine(std::string_view line) {
  RecipeData r;
  ParseRecipeLineInto(line, &r);
  return r;
}

ZxfReader::ZxfReader(std::string bytes) : buffer_(std::move(bytes)), end_(true) {}

ZxfReader::ZxfReader(std::unique_ptr<File> file) : file_(std::move(file)) {}

bool ZxfReader::Fill() {
  pos_ = 0;
  if (end_) {
    buffer_.clear();
    return false;
  }
  // The read overwrites the bytes: kept at their size, they are not cleared first.
  buffer_.resize(kReadSize);
  size_t got = 0;
  status_ = file_->Read(offset_, kReadSize, buffer_.data(), &got);
  if (!status_.ok()) got = 0;
  buffer_.resize(got);
  offset_ += got;
  if (got == 0) end_ = true;
  return got > 0;
}

bool ZxfReader::AtEnd() { return pos_ == buffer_.size() && !Fill(); }

void ZxfReader::StopAtLongLine() {
  uint64_t size = 0;
  std::string left;
  if (file_ != nullptr && file_->Size(&size).ok() && size > offset_) {
    left = "; the last " + std::to_string(size - offset_ + (buffer_.size() - pos_)) +
           " bytes of the file were not read";
  }
  status_ = Status::Corruption("line " + std::to_string(line_number_) + " is longer than " +
                               std::to_string(kZxfLongestLine) +
                               " characters, which no exchange file has: the reading stopped "
                               "there" +
                               left);
  end_ = true;
  buffer_.clear();
  pos_ = 0;
}

bool ZxfReader::NextLine(std::string* line) {
  line->clear();
  if (!status_.ok()) return false;
  bool any = false;     // a byte of the line (or its end) came
  uint64_t length = 0;  // of the file line, also beyond what is kept of it
  while (true) {
    if (pos_ == buffer_.size() && !Fill()) {
      if (!status_.ok()) return false;
      // The last line, without a line end.
      if (any) ++line_number_;
      return any;
    }
    if (after_cr_) {
      after_cr_ = false;
      if (buffer_[pos_] == '\n') {
        ++pos_;
        continue;
      }
    }
    // The line's end, or the end of what is buffered (kCtrlZ is the 0x1A FindLineBreak stops at).
    const size_t end = buffer_.size();
    const size_t at = FindLineBreak(buffer_, pos_);
    if (line->size() < kZxfLineLength) {
      line->append(buffer_, pos_, std::min(at - pos_, kZxfLineLength - line->size()));
    }
    length += at - pos_;
    any = any || at > pos_;
    pos_ = at;
    if (length > kZxfLongestLine) {
      ++line_number_;
      StopAtLongLine();
      line->clear();
      return false;
    }
    if (at == end) continue;
    const char c = buffer_[pos_++];
    if (c == kCtrlZ) {
      // The end mark only as the file's last byte; anywhere else a character of its line.
      if (AtEnd()) {
        if (!status_.ok()) return false;
        if (any) ++line_number_;
        return any;
      }
      if (line->size() < kZxfLineLength) line->push_back(c);
      ++length;
      any = true;
      continue;
    }
    after_cr_ = c == '\r';
    ++line_number_;
    return true;
  }
}

bool ZxfReader::NextLineView(std::string_view* line) {
  // The usual line: its CR or LF within the bytes buffered, and no longer than what is kept.
  if (status_.ok() && pos_ < buffer_.size()) {
    if (after_cr_ && buffer_[pos_] == '\n') ++pos_;
    after_cr_ = false;
    const size_t at = FindLineBreak(buffer_, pos_);
    if (at < buffer_.size() && at - pos_ <= kZxfLineLength && buffer_[at] != kCtrlZ) {
      *line = std::string_view(buffer_).substr(pos_, at - pos_);
      pos_ = at + 1;
      if (buffer_[at] == '\r') {
        if (pos_ < buffer_.size()) {
          if (buffer_[pos_] == '\n') ++pos_;
        } else {
          after_cr_ = true;
        }
      }
      ++line_number_;
      return true;
    }
  }
  if (!NextLine(&long_line_)) return false;
  *line = long_line_;
  return true;
}

bool ZxfReader::FirstLineIsZxf() {
  // The first byte tells a line that is neither empty nor a recipe line: a file of anything
  // else (a huge one of zeros) is not read any further.
  if (pos_ == buffer_.size() && !Fill()) return status_.ok();  // an empty file
  const char first = buffer_[pos_];
  if (first != 'D' && first != '\r' && first != '\n' && first != kCtrlZ) return false;
  if (!NextLine(&line_)) return status_.ok();  // a Ctrl-Z alone
  have_line_ = true;
  return line_.empty() || line_[0] == 'D';
}

bool ZxfReader::NextRecipe(RecipeData* recipe, std::string* refusal) {
  // Up to the next recipe line: anything else before it carries nothing.
  while (!(have_line_ && !line_.empty() && line_[0] == 'D')) {
    have_line_ = NextLine(&line_);
    if (!have_line_) return false;
  }
  // The recipe is read over the strings *recipe holds: a file of many recipes allocates little.
  ParseRecipeLineInto(line_, recipe);
  have_line_ = false;
  std::vector<std::string>& lines = recipe->lines;
  size_t count = 0;
  std::string_view line;
  while (NextLineView(&line)) {
    if (!line.empty() && line[0] == 'D') {
      line_.assign(line);
      have_line_ = true;
      break;
    }
    if (line.empty() || line[0] != 'M') continue;
    if (count == lines.size()) {
      if (spare_lines_.empty()) {
        lines.emplace_back();
      } else {
        lines.push_back(std::move(spare_lines_.back()));
        spare_lines_.pop_back();
      }
    }
    lines[count++].assign(line.substr(1));
  }
  // The strings a shorter text does not need wait for a longer one.
  while (lines.size() > count) {
    spare_lines_.push_back(std::move(lines.back()));
    lines.pop_back();
  }
  if (!status_.ok()) return false;
  *refusal = Refusal(*recipe);
  return true;
}

namespace {

// The first batch ends after this many recipes of the file, or once the texts of the recipes
// stored in it reach this many bytes, whichever comes first; each batch after a commit may be
// twice the one before, up to the last pair. So a crash loses at most about half of what the
// import had done (the next run of the same file imports the rest), and a large file pays a
// handful of commits (each syncs the memo, the table and both indexes: 50 of them took 0.2 s of
// an import of 100 000 recipes).
constexpr size_t kFirstBatchRecipes = 2000;
constexpr size_t kFirstBatchTextBytes = size_t{2} << 20;
constexpr size_t kLargestBatchRecipes = 32000;
constexpr size_t kLargestBatchTextBytes = size_t{32} << 20;

// The recipes of one import, a batch at a time. A recipe stored is appended to the table at once
// but counts as imported only once its batch is committed: the table's header, the memo texts and
// the indexes on disk. Only then does the caller hear of it, do its category and method join their
// lists and its line RecipeList, so nothing is told or kept of a recipe the tables lost. Skipped
// recipes wait in the batch too, so that the caller hears of every recipe in file order.
class ImportRun {
 public:
  ImportRun(const ExchangeProgress& progress, ImportResult* result)
      : progress_(progress), result_(result), list_built_(!RecipeList().empty()) {
    Select(kRecipeArea);
    committed_count_ = RecCount();
  }

  // A recipe of the file not stored, with the reason in plain words.
  void Skipped(const std::string& name, std::string reason) {
    Entry e;
    e.step.kind = ExchangeStep::Kind::kSkipped;
    e.step.name = name;
    e.step.line = name;
    e.step.reason = std::move(reason);
    batch_.push_back(std::move(e));
  }

  // The recipe just appended by StoreRecipe (the buffer of work area 1 holds it).
  void Stored(const RecipeData& recipe) {
    Entry e;
    e.step.kind = ExchangeStep::Kind::kImported;
    e.step.name = recipe.name;
    e.step.line = RecipeLine();
    if (!recipe.category.empty()) e.category = TrimRight(Recipe().CAT_RCP);
    if (!recipe.method.empty()) e.method = TrimRight(Recipe().TXT_METHOD);
    for (const std::string& line : recipe.lines) text_bytes_ += line.size() + 2;
    batch_.push_back(std::move(e));
  }

  bool BatchFull() const {
    return batch_.size() >= batch_recipes_ || text_bytes_ >= batch_text_bytes_;
  }

  // Commits the batch and tells the caller of its recipes. False when the import must stop: the
  // commit failed (result_ says why) or the caller cancelled.
  bool Commit() {
    const bool any_stored = std::any_of(batch_.begin(), batch_.end(), [](const Entry& e) {
      return e.step.kind == ExchangeStep::Kind::kImported;
    });
    if (any_stored) {
      Select(kRecipeArea);
      diduv::Commit();
      if (ErrorCode() != 0) return LoseUncommitted("", zxf_internal::FailureReason());
      committed_count_ = RecCount();
      batch_recipes_ = std::min(batch_recipes_ * 2, kLargestBatchRecipes);
      batch_text_bytes_ = std::min(batch_text_bytes_ * 2, kLargestBatchTextBytes);
    }
    return Report(batch_.size());
  }

  // A store that failed, or a read of the file: the recipes of the batch the table still holds
  // are kept and told, the others are lost with the one that failed (named in the message).
  bool StoreFailed(const std::string& name) {
    return LoseUncommitted(name, zxf_internal::FailureReason());
  }

  // At the end: what the lists take, once.
  void Finish() {
    if (!lines_.empty()) RecipeList().AddAll(std::move(lines_));
    Select(kRecipeArea);
    SET_ORDER_TO(kRecipeIdIndex.order);
  }

 private:
  struct Entry {
    ExchangeStep step;
    std::string category;
    std::string method;
  };

  // Tells the caller of the first n entries of the batch (all stored or skipped) and empties it.
  bool Report(size_t n) {
    bool go_on = true;
    for (size_t i = 0; i < n; ++i) {
      Entry& e = batch_[i];
      if (e.step.kind == ExchangeStep::Kind::kImported) {
        ++result_->imported;
        if (!e.category.empty()) CategoryList().Add(e.category);
        if (!e.method.empty()) MethodList().Add(e.method);
        if (list_built_) lines_.push_back(e.step.line);
      } else {
        ++result_->skipped;
      }
      // After a cancel the rest are counted, since they are stored, but no longer told.
      if (go_on && progress_ && !progress_(e.step)) go_on = false;
    }
    batch_.clear();
    text_bytes_ = 0;
    if (!go_on) {
      result_->status = ImportResult::Status::kCancelled;
      result_->message = "Import cancelled.";
    }
    return go_on;
  }

  // The table is put back as it was last committed, which cuts the records, memo texts and index
  // keys of the batch that did not reach the disk. The recipes of the batch it still holds are
  // told as imported; failed (when not empty) is the recipe whose store failed.
  bool LoseUncommitted(const std::string& failed, const std::string& reason) {
    const bool reopened = ReopenTable(kRecipeArea);
    const int32_t count = reopened ? RecCount() : committed_count_;
    int32_t kept = std::max(0, count - committed_count_);
    // The entries up to the first stored recipe the table lost.
    size_t told = 0;
    std::string lost = failed;
    for (; told < batch_.size(); ++told) {
      if (batch_[told].step.kind != ExchangeStep::Kind::kImported) continue;
      if (kept == 0) {
        lost = batch_[told].step.name;
        break;
      }
      --kept;
    }
    Report(told);
    batch_.clear();
    result_->status = ImportResult::Status::kFailed;
    result_->message = lost.empty() ? "The recipe table could not be written: " + reason + "."
                                    : "The recipe " + lost + " could not be stored: " + reason +
                                          ". The recipes after it were not imported.";
    if (!reopened) result_->message += " The recipe table could not be opened again.";
    committed_count_ = count;
    return false;
  }

  const ExchangeProgress& progress_;
  ImportResult* result_;
  const bool list_built_;
  int32_t committed_count_ = 0;                // the records of the recipe table at the last commit
  std::vector<Entry> batch_;                   // since the last commit, in file order
  size_t text_bytes_ = 0;                      // of the recipes stored in the batch
  size_t batch_recipes_ = kFirstBatchRecipes;  // the limits of this batch (they grow)
  size_t batch_text_bytes_ = kFirstBatchTextBytes;
  std::vector<std::string> lines_;
};

}  // namespace

ImportResult ZxfImport(const std::string& path, const ExchangeProgress& progress) {
  ImportResult result;
  std::unique_ptr<File> file;
  Status opened = EngineFileSystem()->Open(path, OpenMode::kReadOnly, &file);
  if (!opened.ok()) {
    result.status = ImportResult::Status::kCannotOpen;
    result.message = "Cannot open " + path + ": " + zxf_internal::ReasonOf(opened, path);
    return result;
  }
  ZxfReader reader(std::move(file));
  if (!reader.FirstLineIsZxf()) {
    if (!reader.status().ok()) {
      result.status = ImportResult::Status::kCannotOpen;
      result.message = "Cannot open " + path + ": " + zxf_internal::ReasonOf(reader.status(), path);
    } else {
      result.status = ImportResult::Status::kNotZxf;
      result.message = path + " is not an ZXF file.";
    }
    return result;
  }

  zxf_internal::FlushingOff flushing_off;
  zxf_internal::HaltingOff halting_off;
  ImportRun run(progress, &result);
  StoreOptions options;
  options.keep_lists_in_step = false;  // the run keeps them, for committed recipes only
  RecipeData recipe;
  std::string refusal;
  bool go_on = true;
  while (go_on && reader.NextRecipe(&recipe, &refusal)) {
    if (!refusal.empty()) {
      run.Skipped(recipe.name, refusal);
    } else if (RecipeNameKeyStored(recipe.name)) {
      run.Skipped(recipe.name, "a recipe with the same first 25 characters of its name is stored");
    } else {
      const StoreOutcome outcome = StoreRecipe(&recipe, options);
      switch (outcome.status) {
        case StoreOutcome::Status::kStored:
          // Nothing else appends meanwhile: the next recipe's ID follows this one's.
          options.next_id = outcome.id + 1;
          run.Stored(recipe);
          break;
        case StoreOutcome::Status::kTooManyLines:
        case StoreOutcome::Status::kDoesNotFit:
          run.Skipped(recipe.name, outcome.message);
          break;
        case StoreOutcome::Status::kNoIds:
          // Nothing was written: the recipes before it are committed as usual.
          if (run.Commit()) {
            result.status = ImportResult::Status::kFailed;
            result.message =
                "The recipe " + recipe.name + " could not be stored: " + outcome.message;
          }
          go_on = false;
          break;
        case StoreOutcome::Status::kFailed:
          go_on = run.StoreFailed(recipe.name);
          break;
      }
    }
    if (go_on && run.BatchFull()) go_on = run.Commit();
  }
  if (go_on) go_on = run.Commit();
  if (go_on && !reader.status().ok()) {
    result.status = ImportResult::Status::kFailed;
    result.message = "Cannot read " + path + ": " + zxf_internal::ReasonOf(reader.status(), path);
  }
  run.Finish();
  return result;
}

}  // namespace diduv
