// Writing ZXF files and text exports (see zxf_writer.h).
#include "interchange/zxf_writer.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include "database/lists.h"
#include "database/recipe_lookup.h"
#include "database/records.h"
#include "interchange/text_export.h"
#include "interchange/zxf_internal.h"
#include "storage/cp437.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/text.h"

namespace diduv {

namespace {

constexpr size_t kFlushSize = 1 << 16;

// A text field of the recipe line onto out: trailing blanks dropped, a comma written as ";" (it
// would split the line at the reader). True when there was a comma.
bool AppendLineField(std::string_view text, std::string* out) {
  const size_t start = out->size();
  out->append(TrimmedRight(text));
  bool had_comma = false;
  for (size_t i = start; i < out->size(); ++i) {
    if ((*out)[i] == ',') {
      (*out)[i] = ';';
      had_comma = true;
    }
  }
  return had_comma;
}

void AppendFixed(double x, int decimals, std::string* out) {
  if (!std::isfinite(x)) {
    out->append(FixedPoint(x, decimals));
    return;
  }
  char digits[kFixedPointMax];
  out->append(digits, FixedPointInto(x, decimals, digits));
}

void AppendInt(int32_t n, std::string* out) {
  char digits[16];
  const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, n);
  out->append(digits, end);
}

// The text line "M" + line onto out, with its CR LF.
void AppendTextLine(std::string_view line, std::string* out) {
  out->push_back('M');
  out->append(line);
  out->append("\r\n");
}

// Lines into a file, CR LF after each, in large writes.
class LineWriter {
 public:
  explicit LineWriter(std::unique_ptr<File> file) : file_(std::move(file)) {}

  void Line(std::string_view line) {
    buffer_.append(line);
    buffer_.append("\r\n");
    if (buffer_.size() >= kFlushSize) Flush();
  }
  // The ZXF lines of recipe; true when a comma was written as ";".
  bool Recipe(const RecipeData& recipe) {
    const bool had_comma = AppendZxfRecipe(recipe, &buffer_);
    if (buffer_.size() >= kFlushSize) Flush();
    return had_comma;
  }
  // Writes what is held and makes the file durable; the first failure is kept.
  void Finish() {
    Flush();
    if (status_.ok()) status_ = file_->Sync();
    file_.reset();
  }
  const Status& status() const { return status_; }

 private:
  void Flush() {
    if (status_.ok() && !buffer_.empty()) {
      status_ = file_->Write(offset_, buffer_);
      offset_ += buffer_.size();
    }
    buffer_.clear();
  }

  std::unique_ptr<File> file_;
  uint64_t offset_ = 0;
  std::string buffer_;
  Status status_;
};

std::string Plural(int n, const char* one, const char* many) {
  return std::to_string(n) + (n == 1 ? one : many);
}

}  // namespace

bool AppendZxfRecipe(const RecipeData& r, std::string* out) {
  bool comma = false;
  out->push_back('D');
  comma |= AppendLineField(r.name, out);
  out->push_back(',');
  comma |= AppendLineField(r.category, out);
  out->push_back(',');
  AppendFixed(r.volume, 1, out);
  out->push_back(',');
  AppendInt(r.age_weeks, out);
  out->push_back(',');
  comma |= AppendLineField(r.method, out);
  out->push_back(',');
  AppendFixed(r.sg, 3, out);
  out->push_back(',');
  AppendFixed(r.fg, 3, out);
  out->push_back(',');
  // The type and the unit come from fixed choices; a comma is guarded against all the same. A
  // blank one goes out as one blank: an empty field would read back as the default.
  for (const std::string* choice : {&r.type, &r.unit}) {
    const size_t start = out->size();
    comma |= AppendLineField(*choice, out);
    if (out->size() == start) out->push_back(' ');
    out->push_back(',');
  }
  AppendInt(r.efficiency, out);
  out->append("\r\n");
  // The empty lines at the end of the text are not written (an empty last line is not, and the
  // one before it is last then), so what the file brings goes out again as it came.
  size_t count = r.lines.size();
  while (count > 0 && r.lines[count - 1].empty()) --count;
  for (size_t i = 0; i < count; ++i) {
    const std::string& text_line = r.lines[i];
    // A line the readers would cut (one kept by an older copy of the tables) goes out in parts,
    // broken as the recipe store breaks a line.
    if (text_line.size() > kRecipeTextLineLength) {
      for (const std::string& part : MemoLinesOf({text_line})) AppendTextLine(part, out);
    } else {
      AppendTextLine(text_line, out);
    }
  }
  return comma;
}

bool ExportFileName(const std::string& chosen, ExportFormat format, std::string* name) {
  const size_t slash = chosen.rfind('/');
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  // File names on this platform are UTF-8: only the ASCII letters change, a code page 437
  // upper-casing would turn the bytes of an accented letter into another one.
  std::string file = chosen.substr(start);
  for (char& c : file) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  *name = chosen.substr(0, start) + file;
  return format != ExportFormat::kZxf || file.find(".ZXF") != std::string::npos;
}

std::string CommaNotice(int with_commas) {
  if (with_commas <= 0) return "";
  return Plural(with_commas, " recipe had", " recipes had") +
         " commas in a name, category or method; " + (with_commas == 1 ? "it was" : "they were") +
         " written as ;";
}

ExportResult ZxfExport(const std::string& path, ExportFormat format,
                       const ExchangeProgress& progress) {
  ExportResult result;
  FileSystem* fs = EngineFileSystem();
  std::unique_ptr<File> file;
  if (Status created = fs->Open(path, OpenMode::kCreate, &file); !created.ok()) {
    result.status = ExportResult::Status::kCannotCreate;
    result.message = "Invalid filename entered.";
    result.reason = zxf_internal::ReasonOf(created, path);
    return result;
  }
  LineWriter out(std::move(file));
  zxf_internal::FlushingOff flushing_off;
  if (RecipeList().empty()) BuildRecipeList();
  // The list stays as it is while the run reads the tables.
  const std::vector<std::string> list = RecipeList().items();
  RecipeLineWalk walk;
  for (const std::string& item : list) {
    ClearError();
    const std::vector<RecipeData>& recipes = walk.RecipesOf(item);
    if (ErrorCode() != 0) {
      result.status = ExportResult::Status::kFailed;
      result.message = "The recipe " + item.substr(item.rfind('\t') + 1) +
                       " could not be read: " + ErrorMessage(ErrorCode(), ErrorText());
      break;
    }
    for (const RecipeData& recipe : recipes) {
      if (format == ExportFormat::kZxf) {
        if (out.Recipe(recipe)) ++result.with_commas;
      } else {
        for (const std::string& line : TextExportBlock(recipe)) out.Line(Cp437ToUtf8(line));
      }
      ++result.written;
      if (!out.status().ok()) break;
      ExchangeStep step;
      step.kind = ExchangeStep::Kind::kWritten;
      step.name = recipe.name;
      step.line = recipe.name;
      if (progress && !progress(step)) {
        result.status = ExportResult::Status::kCancelled;
        result.message = "Export cancelled; no file was written.";
        break;
      }
    }
    if (result.status != ExportResult::Status::kDone || !out.status().ok()) break;
  }
  out.Finish();
  if (result.status == ExportResult::Status::kDone && !out.status().ok()) {
    result.status = ExportResult::Status::kFailed;
    result.message = "Cannot write " + path + ": " + zxf_internal::ReasonOf(out.status(), path);
  }
  Select(kRecipeArea);
  GoTop();
  if (result.status != ExportResult::Status::kDone) {
    // Half a file would pass for a whole one at the peer's (or in a backup).
    (void)fs->Delete(path);
    result.with_commas = 0;
  }
  return result;
}

}  // namespace diduv
