// Reading ZXF files and importing their recipes (see zxf_reader.h).
#include "interchange/zxf_reader.h"

#include <algorithm>
#include <vector>

#include "database/lists.h"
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

std::string Cut(std::string_view text, size_t width) { return TrimRight(text.substr(0, width)); }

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

RecipeData ParseRecipeLine(std::string_view line) {
  line = line.substr(0, kZxfLineLength);
  if (!line.empty() && line[0] == 'D') line.remove_prefix(1);
  std::vector<std::string_view> fields;
  fields.reserve(kFieldCount);
  while (fields.size() < kFieldCount) {
    const size_t comma = line.find(',');
    if (comma == std::string_view::npos) {
      fields.push_back(line);
      break;
    }
    fields.push_back(line.substr(0, comma));
    line.remove_prefix(comma + 1);
  }
  fields.back() = TrimmedRight(fields.back());
  fields.resize(kFieldCount);  // the missing ones empty

  PointDecimals point;
  RecipeData r;
  r.name = Cut(fields[0], 50);
  r.category = Cut(fields[1], 25);
  r.volume = ValReal(fields[2]);
  r.age_weeks = ValLong(fields[3]);
  r.method = Cut(fields[4], 15);
  r.sg = ValReal(fields[5]);
  r.fg = ValReal(fields[6]);
  // Only an empty field takes the default: a blank type or unit is stored blank.
  r.type = fields[7].empty() ? "T" : Cut(fields[7], 1);
  r.unit = fields[8].empty() ? "gallons" : Cut(fields[8], 7);
  r.efficiency = ValInt(fields[9]);
  return r;
}

ZxfReader::ZxfReader(std::string bytes) : buffer_(std::move(bytes)), end_(true) {}

ZxfReader::ZxfReader(std::unique_ptr<File> file) : file_(std::move(file)) {}

bool ZxfReader::Fill() {
  buffer_.clear();
  pos_ = 0;
  if (end_) return false;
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
  RecipeData r = ParseRecipeLine(line_);
  have_line_ = false;
  std::string line;
  while (NextLine(&line)) {
    if (!line.empty() && line[0] == 'D') {
      line_ = std::move(line);
      have_line_ = true;
      break;
    }
    if (!line.empty() && line[0] == 'M') r.lines.emplace_back(line, 1);
  }
  if (!status_.ok()) return false;
  *refusal = Refusal(r);
  *recipe = std::move(r);
  return true;
}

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
  // RecipeList, CategoryList and MethodList take the new recipes once, at the end: inserting
  // each line in its place would move half the list for every recipe. A list not built yet is
  // left to its next user, who builds it whole.
  const bool list_built = !RecipeList().empty();
  std::vector<std::string> lines;
  StoreOptions options;
  options.keep_lists_in_step = false;
  RecipeData recipe;
  std::string refusal;
  while (result.status == ImportResult::Status::kDone && reader.NextRecipe(&recipe, &refusal)) {
    ExchangeStep step;
    step.name = recipe.name;
    step.line = recipe.name;
    step.kind = ExchangeStep::Kind::kSkipped;
    if (!refusal.empty()) {
      step.reason = refusal;
    } else if (RecipeNameKeyStored(recipe.name)) {
      step.reason = "a recipe with the same first 25 characters of its name is stored";
    } else {
      const StoreOutcome outcome = StoreRecipe(&recipe, options);
      switch (outcome.status) {
        case StoreOutcome::Status::kStored:
          // Nothing else appends meanwhile: the next recipe's ID follows this one's.
          options.next_id = outcome.id + 1;
          step.kind = ExchangeStep::Kind::kImported;
          step.line = RecipeLine();
          if (list_built) lines.push_back(step.line);
          if (!recipe.category.empty()) CategoryList().Add(TrimRight(Recipe().CAT_RCP));
          if (!recipe.method.empty()) MethodList().Add(TrimRight(Recipe().TXT_METHOD));
          break;
        case StoreOutcome::Status::kTooManyLines:
        case StoreOutcome::Status::kDoesNotFit:
          step.reason = outcome.message;
          break;
        case StoreOutcome::Status::kNoIds:
        case StoreOutcome::Status::kFailed:
          result.status = ImportResult::Status::kFailed;
          result.message = "The recipe " + recipe.name + " could not be stored: " + outcome.message;
          break;
      }
    }
    if (result.status != ImportResult::Status::kDone) break;
    if (step.kind == ExchangeStep::Kind::kImported) {
      ++result.imported;
    } else {
      ++result.skipped;
    }
    if (progress && !progress(step)) {
      result.status = ImportResult::Status::kCancelled;
      result.message = "Import cancelled; " + std::to_string(result.imported) +
                       (result.imported == 1 ? " recipe was" : " recipes were") + " imported.";
    }
  }
  if (result.status == ImportResult::Status::kDone && !reader.status().ok()) {
    result.status = ImportResult::Status::kFailed;
    result.message = "Cannot read " + path + ": " + zxf_internal::ReasonOf(reader.status(), path);
  }
  if (!lines.empty()) RecipeList().AddAll(std::move(lines));
  Select(kRecipeArea);
  SET_ORDER_TO(kRecipeIdIndex.order);
  // What was imported is on disk when the command ends, not only at the next write.
  if (result.imported > 0) Commit();
  return result;
}

}  // namespace diduv
