// Writing ZXF files and text exports (see zxf_writer.h).
#include "interchange/zxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
  bool Recipe(const RecipeData& recipe, std::string_view text) {
    const bool had_comma = AppendZxfRecipe(recipe, text, &buffer_);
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

namespace {

// The recipe line of r onto out, with its CR LF; true when a comma was written as ";".
bool AppendRecipeLine(const RecipeData& r, std::string* out) {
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
  return comma;
}

// A line the readers would cut (one kept by an older copy of the tables) goes out in parts,
// broken as the recipe store breaks a line.
void AppendLongTextLine(std::string_view text_line, std::string* out) {
  for (const std::string& part : MemoLinesOf({std::string(text_line)})) AppendTextLine(part, out);
}

}  // namespace

bool AppendZxfRecipe(const RecipeData& r, std::string* out) {
  const bool comma = AppendRecipeLine(r, out);
  // The empty lines at the end of the text are not written (an empty last line is not, and the
  // one before it is last then), so what the file brings goes out again as it came.
  size_t count = r.lines.size();
  while (count > 0 && r.lines[count - 1].empty()) --count;
  for (size_t i = 0; i < count; ++i) {
    const std::string& text_line = r.lines[i];
    if (text_line.size() > kRecipeTextLineLength) {
      AppendLongTextLine(text_line, out);
    } else {
      AppendTextLine(text_line, out);
    }
  }
  return comma;
}

bool AppendZxfRecipe(const RecipeData& r, std::string_view text, std::string* out) {
  const bool comma = AppendRecipeLine(r, out);
  // The empty lines at the end are not written, as above: a last line that is empty is the
  // whole text's CR LF or a CR LF right after the one before (a line holds no CR).
  while (text == "\r\n" || text.ends_with("\r\n\r\n")) text.remove_suffix(2);
  // The lines are copied sixteen bytes at a time into room made at once: each line gains its
  // "M", at most one for every two bytes of text (a line holds at least its CR LF), and the
  // copies may run sixteen bytes past a line's end before the next line overwrites them.
  size_t used = out->size();
  out->resize(used + text.size() + text.size() / 2 + 16);
  for (size_t at = 0; at < text.size();) {
    char* d = out->data() + used;
    d[0] = 'M';
    size_t end = at;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8('\r');
    for (; end + 16 <= text.size(); end += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + end));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 1 + (end - at)), v);
      const auto hits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, cr)));
      if (hits != 0) {
        end += static_cast<size_t>(__builtin_ctz(hits));
        break;
      }
    }
#endif
    if (end + 16 > text.size()) {
      // The last bytes, found and copied as they are.
      end = std::min(text.find('\r', end), text.size());
      std::memcpy(d + 1, text.data() + at, end - at);
    }
    const size_t length = end - at;
    if (length <= kRecipeTextLineLength && end + 2 <= text.size()) {
      d[1 + length] = '\r';
      d[2 + length] = '\n';
      used += length + 3;
    } else {
      // A line the readers would cut, in parts; room for them and for the rest of the text.
      std::string parts;
      AppendLongTextLine(text.substr(at, length), &parts);
      const size_t rest = text.size() - std::min(end + 2, text.size());
      out->resize(std::max(out->size(), used + parts.size() + rest + rest / 2 + 16));
      std::memcpy(out->data() + used, parts.data(), parts.size());
      used += parts.size();
    }
    at = end + 2;
  }
  out->resize(used);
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
  // The exchange file copies each text on from its lines as they are stored.
  RecipeLineWalk walk(/*text_bodies=*/format == ExportFormat::kZxf);
  for (const std::string& item : list) {
    ClearError();
    const std::vector<RecipeData>& recipes = walk.RecipesOf(item);
    if (ErrorCode() != 0) {
      result.status = ExportResult::Status::kFailed;
      result.message = "The recipe " + item.substr(item.rfind('\t') + 1) +
                       " could not be read: " + ErrorMessage(ErrorCode(), ErrorText());
      break;
    }
    for (size_t i = 0; i < recipes.size(); ++i) {
      const RecipeData& recipe = recipes[i];
      if (format == ExportFormat::kZxf) {
        if (out.Recipe(recipe, walk.texts()[i])) ++result.with_commas;
      } else {
        for (const std::string& line : TextExportBlock(recipe)) out.Line(Cp437ToUtf8(line));
      }
      ++result.written;
      if (!out.status().ok()) break;
      if (!progress) continue;
      ExchangeStep step;
      step.kind = ExchangeStep::Kind::kWritten;
      step.name = recipe.name;
      step.line = recipe.name;
      if (!progress(step)) {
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
