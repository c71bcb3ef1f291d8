// Reading ZXF files and importing their recipes (see zxf_reader.h).
#include "interchange/zxf_reader.h"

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
  std::string last = TrimRight(fields.back());
  fields.back() = last;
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
  // A blank reads back from the table as empty, so it counts as empty here too.
  r.type = Cut(fields[7], 1);
  if (r.type.empty()) r.type = "T";
  r.unit = Cut(fields[8], 7);
  if (r.unit.empty()) r.unit = "gallons";
  r.efficiency = ValInt(fields[9]);
  return r;
}

ZxfReader::ZxfReader(std::string bytes) : buffer_(std::move(bytes)), end_(true) {
  // The bytes are all there is: what follows a Ctrl-Z is not read.
  if (size_t z = buffer_.find(kCtrlZ); z != std::string::npos) buffer_.resize(z);
}

ZxfReader::ZxfReader(std::unique_ptr<File> file) : file_(std::move(file)) {}

bool ZxfReader::Fill() {
  if (end_) return false;
  if (pos_ > 0) {
    buffer_.erase(0, pos_);
    pos_ = 0;
  }
  const size_t had = buffer_.size();
  buffer_.resize(had + kReadSize);
  size_t got = 0;
  status_ = file_->Read(offset_, kReadSize, buffer_.data() + had, &got);
  if (!status_.ok()) got = 0;
  buffer_.resize(had + got);
  offset_ += got;
  if (size_t z = buffer_.find(kCtrlZ, had); z != std::string::npos) {
    buffer_.resize(z);
    end_ = true;
  }
  if (got == 0) end_ = true;
  return got > 0;
}

bool ZxfReader::NextLine(std::string* line) {
  size_t scanned = 0;  // bytes after pos_ already known to hold no complete line end
  while (true) {
    // A plain scan: find_first_of over two characters costs a memchr per byte.
    size_t at = pos_ + scanned;
    while (at < buffer_.size() && buffer_[at] != '\r' && buffer_[at] != '\n') ++at;
    if (at == buffer_.size()) at = std::string::npos;
    // A CR as the last byte read may be the first half of a CR LF still to come.
    if (at != std::string::npos && (buffer_[at] == '\n' || at + 1 < buffer_.size() || end_)) {
      line->assign(buffer_, pos_, at - pos_);
      size_t next = at + 1;
      if (buffer_[at] == '\r' && next < buffer_.size() && buffer_[next] == '\n') ++next;
      pos_ = next;
      return true;
    }
    const bool cr_last = at != std::string::npos;
    scanned = (cr_last ? at : buffer_.size()) - pos_;
    if (!Fill()) {
      if (!status_.ok() || pos_ >= buffer_.size()) return false;
      // A CR that ends the file ends its line: the next round takes it, now at the end.
      if (cr_last) continue;
      // The last line, without a line end.
      line->assign(buffer_, pos_, std::string::npos);
      pos_ = buffer_.size();
      return true;
    }
  }
}

bool ZxfReader::FirstLineIsZxf() {
  if (!NextLine(&line_)) return status_.ok();  // an empty file
  have_line_ = true;
  return line_.empty() || line_[0] == 'D';
}

bool ZxfReader::NextRecipe(RecipeData* recipe) {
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
  while (result.status == ImportResult::Status::kDone && reader.NextRecipe(&recipe)) {
    ExchangeStep step;
    step.name = recipe.name;
    step.line = recipe.name;
    step.kind = ExchangeStep::Kind::kSkipped;
    if (TrimLeft(recipe.name).empty()) {
      // A recipe without a name could never be found again in the recipe list.
      step.reason = "it has no name";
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
