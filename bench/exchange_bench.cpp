// The exchange benchmark: export and import of ZXF files of 10 000 and 100 000 recipes with their
// texts, by the program (ZxfExport, ZxfImport over our tables) and by the same work done with
// SQLite in the same run. Both sides read and write the same file through the same ZXF reader and
// writer of recipe lines, so what differs is the table work:
//
//   import   ours: ZxfImport into empty tables (the skip rule by name key, StoreRecipe with the
//            automatic flushing off, one commit at the end)
//            SQLite: the file read by ZxfReader; per recipe a lookup of its 25-character name key
//            and an INSERT of the row with its text; one transaction, synchronous=FULL
//   export   ours: ZxfExport with RecipeList empty (built by the run, as after a start), the file
//            synced at the end
//            SQLite: SELECT every recipe in name order with its text, each row filled into one
//            RecipeData over the strings of the row before and written by AppendZxfRecipe, the
//            file synced
//
// Each side runs each workload five times, the sides taking turns; the median run is shown, with
// the peak of memory of the first.
//
// The recipes are those of the storage benchmark (bench/recipe_data.h). Both sides must import
// the same number of recipes and export byte-identical files, or the run reports an error.
//
//   exchange_bench [--side=ours|sqlite] [--json=FILE] [SIZE ...]
//                                          (default: both sides, 10000 100000)
//
// --json=FILE also writes the rows as JSON (for scripts/bench.sh's table).
//
// --side runs one side only (for profiling it); the sides are then not compared.
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/recipe_data.h"
#include "database/lists.h"
#include "database/open_database.h"
#include "database/recipe_lookup.h"
#include "database/session.h"
#include "database/settings.h"
#include "database/tables.h"
#include "interchange/zxf_reader.h"
#include "interchange/zxf_writer.h"
#include "storage/country.h"
#include "storage/engine.h"
#include "storage/error_state.h"

namespace diduv::bench {
namespace {

struct Figure {
  double seconds = 0;
  int64_t count = 0;
  uint64_t peak_kib = 0;
  std::string error;
};

diduv::RecipeData ToRecipe(const RecipeData& b) {
  diduv::RecipeData r;
  r.type = b.type;
  r.name = b.name;
  r.category = b.category;
  r.volume = b.volume;
  r.unit = b.unit;
  r.age_weeks = b.age_weeks;
  r.method = b.method;
  r.sg = b.sg;
  r.fg = b.fg;
  r.efficiency = b.efficiency;
  r.lines = b.lines;
  return r;
}

// The ZXF file of recipes 1 .. size - 1 (untimed).
void WriteZxf(int32_t size, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  std::string lines;
  for (int32_t id = 1; id < size; ++id) {
    lines.clear();
    AppendZxfRecipe(ToRecipe(MakeRecipe(id)), &lines);
    out << lines;
  }
}

void OpenTables(const std::string& dir) {
  std::filesystem::create_directories(dir);
  InitEngine();
  SetDataDirectory(dir);
  SetCentury(true);
  if (!OpenDatabase().ok) std::fprintf(stderr, "cannot open the tables in %s\n", dir.c_str());
  CreateLists();
  SetSortOrder('N');
  SetCommitOnWrite(true);
  SetIndexCommit(true);
}

Figure OursImport(const std::string& zxf, const std::string& dir) {
  OpenTables(dir);
  Figure f;
  ResetPeakMemory();
  Stopwatch clock;
  const ImportResult result = ZxfImport(zxf);
  f.seconds = clock.Seconds();
  f.peak_kib = PeakMemoryKib();
  f.count = result.imported;
  if (result.status != ImportResult::Status::kDone) f.error = result.message;
  CloseAllAreas();
  return f;
}

[[gnu::noinline]] Figure OursExport(const std::string& dir, const std::string& out) {
  OpenTables(dir);
  RecipeList().Clear();
  Figure f;
  ResetPeakMemory();
  Stopwatch clock;
  const ExportResult result = ZxfExport(out, ExportFormat::kZxf);
  f.seconds = clock.Seconds();
  f.peak_kib = PeakMemoryKib();
  f.count = result.written;
  if (result.status != ExportResult::Status::kDone) f.error = result.message;
  CloseAllAreas();
  return f;
}

class Db {
 public:
  explicit Db(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Exec("PRAGMA synchronous=FULL");
  }
  ~Db() { sqlite3_close(db_); }
  void Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK && error_.empty()) {
      error_ = message ? message : "sqlite error";
    }
    sqlite3_free(message);
  }
  sqlite3_stmt* Prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &s, nullptr) != SQLITE_OK && error_.empty()) {
      error_ = sqlite3_errmsg(db_);
    }
    return s;
  }
  const std::string& error() const { return error_; }

 private:
  sqlite3* db_ = nullptr;
  std::string error_;
};

void Bind(sqlite3_stmt* s, int n, const std::string& text) {
  sqlite3_bind_text(s, n, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string_view ColumnView(sqlite3_stmt* s, int n) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, n));
  return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(s, n)))
              : std::string_view();
}

Figure SqliteImport(const std::string& zxf, const std::string& path) {
  Figure f;
  Db db(path);
  db.Exec(
      "CREATE TABLE zymsrcp (id_rcp INTEGER, cde_type TEXT, nam_rcp TEXT, name_key TEXT, "
      "cat_rcp TEXT, qty_rcp REAL, uom_rcp TEXT, tme_age_wk INTEGER, txt_method TEXT, "
      "avg_sg REAL, avg_fg REAL, qty_eff INTEGER, txt_rcp TEXT)");
  db.Exec("CREATE INDEX rcpid ON zymsrcp (id_rcp)");
  db.Exec("CREATE INDEX rcpnam ON zymsrcp (name_key)");
  sqlite3_stmt* find = db.Prepare("SELECT 1 FROM zymsrcp WHERE name_key = ?");
  sqlite3_stmt* insert = db.Prepare("INSERT INTO zymsrcp VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)");
  ResetPeakMemory();
  Stopwatch clock;
  std::unique_ptr<File> file;
  if (!DefaultFileSystem()->Open(zxf, OpenMode::kReadOnly, &file).ok()) f.error = "cannot open";
  ZxfReader reader(std::move(file));
  db.Exec("BEGIN");
  int32_t next_id = 1;
  diduv::RecipeData r;
  std::string refusal;
  if (reader.FirstLineIsZxf()) {
    while (reader.NextRecipe(&r, &refusal)) {
      if (!refusal.empty()) continue;
      const std::string key = NameKeyOf(r.name);
      Bind(find, 1, key);
      const bool taken = sqlite3_step(find) == SQLITE_ROW;
      sqlite3_reset(find);
      if (taken) continue;
      std::string text;
      for (const std::string& line : r.lines) text += line + "\r\n";
      sqlite3_bind_int(insert, 1, next_id++);
      Bind(insert, 2, r.type);
      Bind(insert, 3, r.name);
      Bind(insert, 4, key);
      Bind(insert, 5, r.category);
      sqlite3_bind_double(insert, 6, r.volume);
      Bind(insert, 7, r.unit);
      sqlite3_bind_int(insert, 8, r.age_weeks);
      Bind(insert, 9, r.method);
      sqlite3_bind_double(insert, 10, r.sg);
      sqlite3_bind_double(insert, 11, r.fg);
      sqlite3_bind_int(insert, 12, r.efficiency);
      Bind(insert, 13, text);
      if (sqlite3_step(insert) != SQLITE_DONE && f.error.empty()) f.error = "insert failed";
      sqlite3_reset(insert);
      ++f.count;
    }
  }
  db.Exec("COMMIT");
  f.seconds = clock.Seconds();
  f.peak_kib = PeakMemoryKib();
  sqlite3_finalize(find);
  sqlite3_finalize(insert);
  if (f.error.empty()) f.error = db.error();
  return f;
}

[[gnu::noinline]] Figure SqliteExport(const std::string& path, const std::string& out) {
  Figure f;
  Db db(path);
  sqlite3_stmt* all = db.Prepare(
      "SELECT cde_type, nam_rcp, cat_rcp, qty_rcp, uom_rcp, tme_age_wk, txt_method, avg_sg, "
      "avg_fg, qty_eff, txt_rcp FROM zymsrcp ORDER BY nam_rcp, id_rcp");
  ResetPeakMemory();
  Stopwatch clock;
  const int fd = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::string buffer;
  // One row's recipe, filled over the strings of the row before (as our side's walk does).
  diduv::RecipeData r;
  while (sqlite3_step(all) == SQLITE_ROW) {
    r.type.assign(ColumnView(all, 0));
    r.name.assign(ColumnView(all, 1));
    r.category.assign(ColumnView(all, 2));
    r.volume = sqlite3_column_double(all, 3);
    r.unit.assign(ColumnView(all, 4));
    r.age_weeks = sqlite3_column_int(all, 5);
    r.method.assign(ColumnView(all, 6));
    r.sg = sqlite3_column_double(all, 7);
    r.fg = sqlite3_column_double(all, 8);
    r.efficiency = sqlite3_column_int(all, 9);
    const std::string_view text = ColumnView(all, 10);
    size_t count = 0;
    for (size_t at = 0; at < text.size(); ++count) {
      const size_t end = text.find("\r\n", at);
      const std::string_view line = text.substr(at, end - at);
      if (count < r.lines.size()) {
        r.lines[count].clear();
        r.lines[count].append(line);
      } else {
        r.lines.emplace_back(line);
      }
      at = end + 2;
    }
    r.lines.resize(count);
    AppendZxfRecipe(r, &buffer);
    if (buffer.size() >= (1 << 16)) {
      if (::write(fd, buffer.data(), buffer.size()) < 0) f.error = "write failed";
      buffer.clear();
    }
    ++f.count;
  }
  if (::write(fd, buffer.data(), buffer.size()) < 0) f.error = "write failed";
  ::fsync(fd);
  ::close(fd);
  f.seconds = clock.Seconds();
  f.peak_kib = PeakMemoryKib();
  sqlite3_finalize(all);
  if (f.error.empty()) f.error = db.error();
  return f;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The rows for --json=FILE, one JSON object each.
std::vector<std::string>& JsonRows() {
  static std::vector<std::string> rows;
  return rows;
}

void Row(const char* what, int32_t size, const Figure& ours, const Figure& theirs) {
  char json[512];
  std::snprintf(json, sizeof json,
                "{\"key\": \"zxf_%s\", \"size\": %d, \"ours\": %.6f, \"peer\": %.6f, "
                "\"ours_peak_mib\": %.1f, \"peer_peak_mib\": %.1f, \"error\": %s}",
                what[0] == 'I' ? "import" : "export", size - 1, ours.seconds, theirs.seconds,
                static_cast<double>(ours.peak_kib) / 1024.0,
                static_cast<double>(theirs.peak_kib) / 1024.0,
                ours.error.empty() && theirs.error.empty() ? "false" : "true");
  JsonRows().push_back(json);
  std::printf("| %s %d | %.3f s | %.3f s | %.2f | %llu / %llu |%s%s\n", what, size - 1,
              ours.seconds, theirs.seconds, ours.seconds / theirs.seconds,
              static_cast<unsigned long long>(ours.peak_kib / 1024),
              static_cast<unsigned long long>(theirs.peak_kib / 1024),
              ours.error.empty() ? "" : (" ours: " + ours.error).c_str(),
              theirs.error.empty() ? "" : (" sqlite: " + theirs.error).c_str());
}

constexpr int kRuns = 5;

std::string& OnlySide() {
  static std::string side;
  return side;
}

int Run(int32_t size) {
  const std::string dir = FreshDir("exchange");
  const std::string zxf = dir + "IN.ZXF";
  WriteZxf(size, zxf);
  const bool ours = OnlySide() != "sqlite";
  const bool sqlite = OnlySide() != "ours";
  // Both workloads end with a sync whose time varies from run to run with what the disk is
  // doing: each side runs each workload kRuns times, the sides taking turns, and the median run
  // counts. Every import goes into tables of its own; the exports read those of the first.
  std::vector<Figure> ours_runs;
  std::vector<Figure> sqlite_runs;
  for (int run = 0; run < kRuns; ++run) {
    const std::string n = std::to_string(run);
    if (ours) ours_runs.push_back(OursImport(zxf, dir + "tables" + n + "/"));
    if (sqlite) sqlite_runs.push_back(SqliteImport(zxf, dir + "recipes" + n + ".sqlite"));
    if (run > 0) {  // the disk space back
      RemoveDir(dir + "tables" + n + "/");
      std::filesystem::remove(dir + "recipes" + n + ".sqlite");
    }
  }
  const Figure ours_in = ours ? MedianRun(ours_runs) : Figure{};
  const Figure sqlite_in = sqlite ? MedianRun(sqlite_runs) : Figure{};
  ours_runs.clear();
  sqlite_runs.clear();
  for (int run = 0; run < kRuns; ++run) {
    if (ours) ours_runs.push_back(OursExport(dir + "tables0/", dir + "OURS.ZXF"));
    if (sqlite) sqlite_runs.push_back(SqliteExport(dir + "recipes0.sqlite", dir + "SQLITE.ZXF"));
  }
  const Figure ours_out = ours ? MedianRun(ours_runs) : Figure{};
  const Figure sqlite_out = sqlite ? MedianRun(sqlite_runs) : Figure{};
  Row("Import", size, ours_in, sqlite_in);
  Row("Export", size, ours_out, sqlite_out);
  int failures = 0;
  if (!ours || !sqlite) {
    RemoveDir(dir);
    return 0;
  }
  if (ours_in.count != sqlite_in.count || ours_out.count != sqlite_out.count) {
    std::printf("counts differ: import %lld / %lld, export %lld / %lld\n",
                static_cast<long long>(ours_in.count), static_cast<long long>(sqlite_in.count),
                static_cast<long long>(ours_out.count), static_cast<long long>(sqlite_out.count));
    ++failures;
  }
  if (Bytes(dir + "OURS.ZXF") != Bytes(dir + "SQLITE.ZXF")) {
    std::printf("the exported files differ\n");
    ++failures;
  }
  if (!ours_in.error.empty() || !sqlite_in.error.empty() || !ours_out.error.empty() ||
      !sqlite_out.error.empty()) {
    ++failures;
  }
  RemoveDir(dir);
  return failures;
}

}  // namespace
}  // namespace diduv::bench

int main(int argc, char** argv) {
  diduv::DatabaseSession session;  // the state of the program's database side
  diduv::InstallSession(&session);
  std::vector<int32_t> sizes;
  std::string json_path;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--json=", 0) == 0) {
      json_path = arg.substr(7);
    } else if (arg.rfind("--side=", 0) == 0) {
      diduv::bench::OnlySide() = arg.substr(7);
    } else {
      sizes.push_back(std::atoi(argv[i]) + 1);
    }
  }
  if (sizes.empty()) sizes = {10001, 100001};
  diduv::SetHaltOnError(false);
  std::printf("| Workload | Ours | SQLite | Ours/SQLite | Peak MiB ours / SQLite |\n");
  std::printf("|---|---|---|---|---|\n");
  int failures = 0;
  for (int32_t size : sizes) failures += diduv::bench::Run(size);
  diduv::bench::RemoveScratchRoot();
  if (!json_path.empty()) {
    std::ofstream out(json_path);
    out << "{\"rows\": [\n";
    const std::vector<std::string>& rows = diduv::bench::JsonRows();
    for (size_t i = 0; i < rows.size(); ++i)
      out << "  " << rows[i] << (i + 1 < rows.size() ? ",\n" : "\n");
    out << "], \"failures\": " << failures << "}\n";
  }
  return failures == 0 ? 0 : 1;
}
