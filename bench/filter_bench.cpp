// The recipe filter benchmark: the brewer's Filter command with one search word, run by the
// program's own filter (RunRecipeFilter: BuildRecipeList through the record test, every recipe
// text searched in any letter case by MemoHoldsAnyWord) beside SQLite's
// LIKE '%word%' over the same texts, in the same run and on the same recipes as storage_bench
// (names, categories and texts of 5 to 60 lines made up by recipe_data.h). Both sides build the
// selection list (category, TAB, name; one line per distinct line, in byte order) and must agree
// on a hash of it. Making up and storing the recipes is never timed.
//
//   filter_bench --size=100000 [--benchmark_out=x.json ...]
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/recipe_data.h"
#include "bench/side.h"
#include "database/lists.h"
#include "database/recipe_filter.h"
#include "database/records.h"
#include "database/session.h"
#include "database/settings.h"
#include "database/tables.h"
#include "storage/engine.h"
#include "storage/error_state.h"
#include "storage/index.h"

namespace diduv::bench {
namespace {

// The word the brewer types, in lower case as a brewer would; both sides ignore the case.
constexpr const char* kWord = "hallertau";

struct Context {
  Plan plan;
  std::string ours;    // the engine's master table
  std::string sqlite;  // SQLite's
  int64_t check = 0;   // the first side's hash, which the second must give
  bool have_check = false;
};

Context& Ctx() {
  static Context context;
  return context;
}

// A hash of the list's lines in order (FNV-1a over the lines and their ends).
int64_t HashOf(const std::vector<std::string>& lines) {
  uint64_t h = 1469598103934665603ull;
  for (const std::string& line : lines) {
    for (char c : line) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    h = (h ^ 0x0a) * 1099511628211ull;
  }
  return static_cast<int64_t>(h);
}

Outcome OursFilter() {
  Outcome out;
  const std::string& dir = Ctx().ours;
  InitEngine();
  SetErrorReporter([&out](const ErrorReport& report) {
    if (out.error.empty()) out.error = report.message;
  });
  Select(kRecipeArea);
  USE(dir + std::string(kRecipeTable), &Recipe(), kRecipeRecordSize);
  SetDeleted(true);
  SET_INDEX_TO(dir + std::string(kRecipeIdIndex.opened_as), RecipeIdKey, kRecipeIdIndex.order);
  SET_INDEX_TO(dir + std::string(kRecipeNameIndex.opened_as), RecipeNameKey,
               kRecipeNameIndex.order);
  SetSortOrder('C');
  RecipeFilter filter;
  filter.search_text = kWord;
  int64_t shown = 0;  // what the status window would have been told
  Stopwatch clock;
  const bool listed = RunRecipeFilter(filter, [&shown](const std::string&) {
    ++shown;
    return true;
  });
  out.seconds = clock.Seconds();
  if (!listed && out.error.empty()) out.error = "the run was cancelled";
  out.check = HashOf(RecipeList().items());
  ResetRecipeFilter();
  Select(kRecipeArea);
  USE("");
  SetErrorReporter(nullptr);
  return out;
}

Outcome SqliteFilter() {
  Outcome out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((Ctx().sqlite + "ZYMSRCP.DB").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) !=
      SQLITE_OK) {
    out.error = "cannot open the SQLite master";
    sqlite3_close(db);
    return out;
  }
  const std::string sql = std::string(
                              "SELECT cat_rcp, nam_rcp FROM zymsrcp WHERE id_rcp <> 0 AND "
                              "txt_rcp LIKE '%") +
                          kWord + "%'";
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &query, nullptr) != SQLITE_OK) {
    out.error = sqlite3_errmsg(db);
  }
  Stopwatch clock;
  std::vector<std::string> lines;
  std::string line;
  while (query != nullptr && sqlite3_step(query) == SQLITE_ROW) {
    const auto* category = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(query, 1));
    line = category != nullptr ? category : "";
    line.resize(25, ' ');
    line += '\t';
    if (name != nullptr) line += name;
    if (line.size() > 76) line.resize(76);
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  out.seconds = clock.Seconds();
  sqlite3_finalize(query);
  sqlite3_close(db);
  out.check = HashOf(lines);
  return out;
}

void Run(benchmark::State& state, Outcome (*side)()) {
  int64_t check = 0;
  for (auto _ : state) {
    Outcome out = side();
    if (!out.error.empty()) {
      state.SkipWithError(out.error.c_str());
      return;
    }
    state.SetIterationTime(out.seconds);
    check = out.check;
  }
  Context& c = Ctx();
  if (!c.have_check) {
    c.check = check;
    c.have_check = true;
  } else if (c.check != check) {
    state.SkipWithError("the sides listed different recipes");
  }
  state.counters["recipes"] = static_cast<double>(c.plan.size - 1);
}

int Main(int argc, char** argv) {
  diduv::DatabaseSession session;  // the state of the program's database side
  diduv::InstallSession(&session);
  int32_t size = 0;
  int out = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0) {
      size = static_cast<int32_t>(std::strtol(argv[i] + 7, nullptr, 10));
    } else {
      argv[out++] = argv[i];
    }
  }
  argc = out;
  if (size < Plan::kDurableAppends + 2 || size > 100000) {
    std::fprintf(stderr, "usage: %s --size=N (%d <= N <= 100000) [benchmark options]\n", argv[0],
                 Plan::kDurableAppends + 2);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  Context& c = Ctx();
  c.plan = MakePlan(size);
  c.ours = FreshDir("filter-master-ours");
  c.sqlite = FreshDir("filter-master-sqlite");
  const std::unique_ptr<Side> sides[] = {MakeEngineSide(), MakeSqliteSide()};
  const std::string* dirs[] = {&c.ours, &c.sqlite};
  for (int i = 0; i < 2; ++i) {
    const std::string error = sides[i]->BuildMaster(c.plan, *dirs[i], "");
    if (!error.empty()) {
      std::fprintf(stderr, "building the %s master table failed: %s\n", sides[i]->name(),
                   error.c_str());
      RemoveScratchRoot();
      return 1;
    }
  }
  // Rounds of one run a side, the sides taking turns; the report takes each side's median.
  const int rounds = size <= 1000 ? 20 : 5;
  const std::string n = std::to_string(size);
  for (int round = 0; round < rounds; ++round) {
    benchmark::RegisterBenchmark(("filter_word/ours/" + n).c_str(), Run, &OursFilter)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("filter_word/sqlite/" + n).c_str(), Run, &SqliteFilter)
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  RemoveScratchRoot();
  return 0;
}

}  // namespace
}  // namespace diduv::bench

int main(int argc, char** argv) { return diduv::bench::Main(argc, argv); }
