// The backup benchmark: what keeping the data safe costs on data directories of 10 000 and
// 100 000 recipes with their texts (those of the storage benchmark, bench/recipe_data.h), all
// indexes built, the other tables at their first records and the seed lists:
//
//   backup     MakeBackup of every data file into a new zip (what Back Up Now, `diduv backup` and
//              the start's backup after a change do)
//   unchanged  DataChangedSinceNewestBackup when nothing changed (what every start pays)
//   check      CheckData over every table, memo reference and index
//   restore    StageRestore (copied out and checked) and RestoreStaged (the data as it was backed
//              up first, then put in place)
//
// Each workload runs three times on the same files; the median run is shown with the peak of
// memory of the first, and the sizes of the data and of its zip.
//
//   backup_bench [SIZE ...]        (default: 10000 100000)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/recipe_data.h"
#include "database/backup.h"
#include "database/data_check.h"
#include "database/open_database.h"
#include "database/recipe_store.h"
#include "database/records.h"
#include "database/session.h"
#include "database/tables.h"
#include "storage/country.h"
#include "storage/engine.h"

namespace diduv::bench {
namespace {

struct Figure {
  double seconds = 0;
  uint64_t peak_kib = 0;
  std::string error;
};

// A data directory as the program leaves it at its end: the tables made and seeded, the recipes
// 1 .. size - 1 with their texts, every table closed.
void MakeDataDirectory(int32_t size, const std::string& dir) {
  InitEngine();
  SetDataDirectory(dir);
  SetCentury(true);
  for (const char* seed : {"ZYMSMALT.SDF", "ZYMSAHA.SDF"}) {
    std::filesystem::copy_file(std::string(DIDUV_SOURCE_DIR) + "/resources/" + seed, dir + seed);
  }
  if (!OpenDatabase().ok) std::fprintf(stderr, "cannot open the tables in %s\n", dir.c_str());
  SetCommitOnWrite(false);
  SetIndexCommit(false);
  Select(kRecipeArea);
  for (int32_t id = 1; id < size; ++id) {
    const RecipeData recipe = MakeRecipe(id);
    AppendRecipeRecord(id, recipe, recipe.lines);
  }
  SetCommitOnWrite(true);
  SetIndexCommit(true);
  CloseAllAreas();
}

Figure Time(const std::function<std::string()>& work) {
  Figure f;
  ResetPeakMemory();
  Stopwatch clock;
  f.error = work();
  f.seconds = clock.Seconds();
  f.peak_kib = PeakMemoryKib();
  return f;
}

constexpr int kRuns = 3;

void Row(const char* what, int32_t size, const Figure& f) {
  std::printf("| %-9s | %7d | %8.3f s | %5llu MiB |%s\n", what, size - 1, f.seconds,
              static_cast<unsigned long long>(f.peak_kib / 1024),
              f.error.empty() ? "" : (" " + f.error).c_str());
}

int Run(int32_t size) {
  const std::string dir = FreshDir("data");
  MakeDataDirectory(size, dir);
  WarmDir(dir);
  InitEngine();
  SetCentury(true);
  int failures = 0;
  auto run = [&](const char* what, const std::function<std::string()>& work) {
    std::vector<Figure> runs;
    for (int i = 0; i < kRuns; ++i) runs.push_back(Time(work));
    const Figure median = MedianRun(runs);
    Row(what, size, median);
    if (!median.error.empty()) ++failures;
  };

  std::string zip;
  run("backup", [&] {
    const Status s = MakeBackup(dir, BackupFolderOf(dir), &zip);
    return s.ok() ? std::string() : s.message();
  });
  run("unchanged", [&] {
    return DataChangedSinceNewestBackup(dir, BackupFolderOf(dir)) ? std::string("changed?")
                                                                  : std::string();
  });
  run("check", [&] {
    const DataCheckResult check = CheckData(dir);
    return check.ran && check.damage() == 0 && check.indexes == 9 ? std::string() : check.Summary();
  });
  run("restore", [&] {
    std::string refusal;
    if (!StageRestore(zip, dir, &refusal)) return refusal;
    std::string safety;
    const Status s = RestoreStaged(dir, 1000, zip, &safety);
    return s.ok() ? std::string() : s.message();
  });
  std::printf("| data %llu KiB, its zip %llu KiB |\n",
              static_cast<unsigned long long>(DirSize(dir) / 1024),
              static_cast<unsigned long long>(FileSize(zip) / 1024));
  RemoveDir(dir);
  return failures;
}

}  // namespace
}  // namespace diduv::bench

int main(int argc, char** argv) {
  std::vector<int32_t> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]) + 1);
  if (sizes.empty()) sizes = {10001, 100001};
  diduv::DatabaseSession session;  // the state of the program's database side
  diduv::InstallSession(&session);
  std::printf("| Workload  | Recipes |     Time   |  Peak     |\n");
  int failures = 0;
  for (int32_t size : sizes) failures += diduv::bench::Run(size);
  diduv::bench::RemoveScratchRoot();
  return failures == 0 ? 0 : 1;
}
