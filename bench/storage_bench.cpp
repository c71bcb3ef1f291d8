// The storage benchmark: the brewer's workloads on the recipe table, by our engine and by SQLite,
// at one table size per process (--size=N), so that the peak memory of a process belongs to one
// size. The master tables of both sides are built first (untimed); then every workload runs in
// rounds, one run a side in turn (ours, SQLite, ours, ...), timed by the workload itself (manual
// time); the report takes the median of each side's runs. The two sides must agree on every
// workload's check value, or the later one is reported as an error.
//
// Counters of each run: ops (the operations timed, for a time per operation), peak_mib (the peak
// resident set while the workload ran, the high-water mark reset before it), base_mib (the
// resident set just before it, what the process held already), and for the bulk
// append and the pack the sizes of the table's files afterwards. The peak of the whole process
// is printed last, on standard error.
//
//   storage_bench --size=100000 [--side=ours|sqlite] [--benchmark_out=x.json ...]
//
// --side runs one side only (for profiling one of them); the sides are then not compared.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_util.h"
#include "bench/recipe_data.h"
#include "bench/side.h"
#include "database/session.h"

namespace diduv::bench {
namespace {

// The largest size at which every workload runs; above it only the engine's own (1, 3, 4, 6).
constexpr int32_t kFullSetLimit = 100000;

struct Context {
  Plan plan;
  std::vector<std::unique_ptr<Side>> sides;
  std::vector<std::string> masters;       // per side
  std::vector<std::string> pre_masters;   // per side, "" when there is no durable workload
  std::map<std::string, int64_t> checks;  // workload -> the first side's check value
  int64_t scan_matches = -1;              // what the memo scan must find, made up once
};

Context& Ctx() {
  static Context context;
  return context;
}

// The peak resident set of the whole process. Resetting the high-water mark for each workload
// also resets what getrusage (and so /usr/bin/time) reports, so the process keeps its own
// maximum, folding in the mark before every reset.
uint64_t& ProcessPeakKib() {
  static uint64_t peak = 0;
  return peak;
}

void NotePeakAndReset() {
  ProcessPeakKib() = std::max(ProcessPeakKib(), PeakMemoryKib());
  ResetPeakMemory();
}

int64_t ExpectedScanMatches() {
  Context& c = Ctx();
  if (c.scan_matches < 0) {
    c.scan_matches = 0;
    for (int32_t id = 1; id < c.plan.size; ++id) {
      if (TextHoldsWord(MakeRecipe(id), kScanWord)) ++c.scan_matches;
    }
  }
  return c.scan_matches;
}

enum class Cost { kLight, kHeavy, kBulk, kDurable };

struct Workload {
  const char* key;   // the benchmark's name
  bool engine_only;  // also at the sizes above kFullSetLimit
  Cost cost;
  // Runs once on a side; scratch is a fresh directory.
  Outcome (*run)(Side& side, size_t s, const std::string& scratch, benchmark::State& state);
  // The check value this workload must give, or nullptr when the sides are compared instead.
  int64_t (*expected)(const Plan& plan);
  // The operations timed.
  int64_t (*ops)(const Plan& plan);
};

void SetFileCounters(benchmark::State& state, const char* prefix, const TableFiles& f) {
  using benchmark::Counter;
  state.counters[std::string(prefix) + "data_bytes"] = Counter(static_cast<double>(f.data));
  state.counters[std::string(prefix) + "memo_bytes"] = Counter(static_cast<double>(f.memo));
  state.counters[std::string(prefix) + "index_bytes"] = Counter(static_cast<double>(f.index));
}

const Workload kWorkloads[] = {
    {"w1_bulk_append", true, Cost::kBulk,
     [](Side& side, size_t, const std::string& scratch, benchmark::State& state) {
       Outcome out = side.BulkAppend(Ctx().plan, scratch);
       SetFileCounters(state, "", side.Files(scratch));
       return out;
     },
     [](const Plan& p) { return int64_t{p.size}; },
     [](const Plan& p) { return int64_t{p.size - 1}; }},
    {"w2_durable_append", false, Cost::kDurable,
     [](Side& side, size_t s, const std::string& scratch, benchmark::State&) {
       return side.DurableAppends(Ctx().plan, Ctx().pre_masters[s], scratch);
     },
     [](const Plan& p) { return int64_t{p.size}; },
     [](const Plan&) { return int64_t{Plan::kDurableAppends}; }},
    {"w3a_find_id", true, Cost::kLight,
     [](Side& side, size_t s, const std::string&, benchmark::State&) {
       return side.FindById(Ctx().plan, Ctx().masters[s]);
     },
     [](const Plan& p) { return static_cast<int64_t>(p.find_ids.size()); },
     [](const Plan& p) { return static_cast<int64_t>(p.find_ids.size()); }},
    {"w3b_find_name", true, Cost::kLight,
     [](Side& side, size_t s, const std::string&, benchmark::State&) {
       return side.FindByName(Ctx().plan, Ctx().masters[s]);
     },
     [](const Plan& p) { return static_cast<int64_t>(p.find_prefixes.size()); },
     [](const Plan& p) { return static_cast<int64_t>(p.find_prefixes.size()); }},
    {"w4_walk_name", true, Cost::kLight,
     [](Side& side, size_t s, const std::string&, benchmark::State&) {
       return side.WalkByName(Ctx().plan, Ctx().masters[s]);
     },
     [](const Plan& p) { return int64_t{p.size}; }, [](const Plan& p) { return int64_t{p.size}; }},
    {"w5_memo_scan", false, Cost::kLight,
     [](Side& side, size_t s, const std::string&, benchmark::State&) {
       return side.MemoScan(Ctx().plan, Ctx().masters[s]);
     },
     [](const Plan&) { return ExpectedScanMatches(); },
     [](const Plan& p) { return int64_t{p.size}; }},
    {"w6_index_on", true, Cost::kHeavy,
     [](Side& side, size_t s, const std::string& scratch, benchmark::State&) {
       return side.BuildIndexes(Ctx().plan, Ctx().masters[s], scratch);
     },
     [](const Plan& p) { return int64_t{p.size}; }, [](const Plan& p) { return int64_t{p.size}; }},
    {"w7_replace_10pct", false, Cost::kHeavy,
     [](Side& side, size_t s, const std::string& scratch, benchmark::State&) {
       return side.ReplaceNames(Ctx().plan, Ctx().masters[s], scratch);
     },
     [](const Plan& p) { return static_cast<int64_t>(p.replace_ids.size()); },
     [](const Plan& p) { return static_cast<int64_t>(p.replace_ids.size()); }},
    {"w8_pack_10pct", false, Cost::kHeavy,
     [](Side& side, size_t s, const std::string& scratch, benchmark::State& state) {
       TableFiles after;
       Outcome out = side.PackDeleted(Ctx().plan, Ctx().masters[s], scratch, &after);
       SetFileCounters(state, "", after);
       return out;
     },
     [](const Plan& p) { return static_cast<int64_t>(p.size - p.delete_ids.size()); },
     [](const Plan& p) { return int64_t{p.size}; }},
    {"w9a_list_category", false, Cost::kLight,
     [](Side& side, size_t s, const std::string&, benchmark::State&) {
       return side.RecipeList(Ctx().plan, Ctx().masters[s], 'C');
     },
     nullptr, [](const Plan& p) { return int64_t{p.size}; }},
    {"w9b_list_name", false, Cost::kLight,
     [](Side& side, size_t s, const std::string&, benchmark::State&) {
       return side.RecipeList(Ctx().plan, Ctx().masters[s], 'N');
     },
     nullptr, [](const Plan& p) { return int64_t{p.size}; }},
};

// Enough rounds for a steady figure, few enough to keep the whole set within minutes.
int IterationsFor(Cost cost, int32_t size) {
  if (size > kFullSetLimit) return 3;  // three rounds a side: one run of a side moves with the load
  if (cost == Cost::kDurable) return 3;
  if (size <= 1000) return 10;
  switch (cost) {
    case Cost::kLight:
      return 5;
    case Cost::kHeavy:
      return 3;
    default:
      return 2;
  }
}

void RunWorkload(benchmark::State& state, const Workload* w, size_t s) {
  Context& c = Ctx();
  Side& side = *c.sides[s];
  malloc_trim(0);
  NotePeakAndReset();
  // What the process held before the workload (libraries, the plan), so that the report can tell
  // the engine's own share of the peak.
  const uint64_t base_kib = CurrentMemoryKib();
  int64_t check = 0;
  for (auto _ : state) {
    // The workloads that read the master table start from it in the system's cache, on both
    // sides alike, so that they time the engines rather than the machine's other work.
    if (w->cost == Cost::kLight) {
      state.PauseTiming();
      WarmDir(c.masters[s]);
      state.ResumeTiming();
    }
    const std::string scratch = FreshDir(std::string(w->key) + "-" + side.name());
    Outcome out = w->run(side, s, scratch, state);
    RemoveDir(scratch);
    if (!out.error.empty()) {
      state.SkipWithError((std::string(side.name()) + ": " + out.error).c_str());
      return;
    }
    state.SetIterationTime(out.seconds);
    check = out.check;
  }
  state.counters["peak_mib"] = static_cast<double>(PeakMemoryKib()) / 1024.0;
  state.counters["base_mib"] = static_cast<double>(base_kib) / 1024.0;
  state.counters["ops"] = static_cast<double>(w->ops(c.plan));
  std::string problem;
  if (w->expected != nullptr && check != w->expected(c.plan)) {
    problem = "check value " + std::to_string(check) + ", expected " +
              std::to_string(w->expected(c.plan));
  }
  auto [held, first] = c.checks.emplace(w->key, check);
  if (problem.empty() && !first && held->second != check) {
    problem = "check value " + std::to_string(check) + " differs from the other side's " +
              std::to_string(held->second);
  }
  if (!problem.empty()) state.SkipWithError((std::string(side.name()) + ": " + problem).c_str());
}

// Takes --size=N and --side=NAME out of argv; size 0 when it is missing or bad, side "" for both.
int32_t TakeOptions(int* argc, char** argv, std::string* side) {
  int32_t size = 0;
  int out = 1;
  for (int i = 1; i < *argc; ++i) {
    if (std::strncmp(argv[i], "--size=", 7) == 0) {
      size = static_cast<int32_t>(std::strtol(argv[i] + 7, nullptr, 10));
    } else if (std::strncmp(argv[i], "--side=", 7) == 0) {
      *side = argv[i] + 7;
    } else {
      argv[out++] = argv[i];
    }
  }
  *argc = out;
  return size;
}

int Main(int argc, char** argv) {
  diduv::DatabaseSession session;  // the state of the program's database side
  diduv::InstallSession(&session);
  std::string only;
  const int32_t size = TakeOptions(&argc, argv, &only);
  if (size < Plan::kDurableAppends + 2 || (!only.empty() && only != "ours" && only != "sqlite")) {
    std::fprintf(stderr, "usage: %s --size=N (N >= %d) [--side=ours|sqlite] [benchmark options]\n",
                 argv[0], Plan::kDurableAppends + 2);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  Context& c = Ctx();
  c.plan = MakePlan(size);
  if (only != "sqlite") c.sides.push_back(MakeEngineSide());
  if (only != "ours") c.sides.push_back(MakeSqliteSide());
  const bool full_set = size <= kFullSetLimit;
  for (const auto& side : c.sides) {
    const std::string master = FreshDir(std::string("master-") + side->name());
    const std::string pre = full_set ? FreshDir(std::string("pre-") + side->name()) : "";
    Stopwatch clock;
    const std::string error = side->BuildMaster(c.plan, master, pre);
    if (!error.empty()) {
      std::fprintf(stderr, "building the %s master table failed: %s\n", side->name(),
                   error.c_str());
      RemoveScratchRoot();
      return 1;
    }
    std::fprintf(stderr, "%s master table of %d records built in %.1f s\n", side->name(), size,
                 clock.Seconds());
    c.masters.push_back(master);
    c.pre_masters.push_back(pre);
  }

  // Each workload runs in rounds, the sides taking turns (ours, SQLite, ours, ...), so that a
  // change in what the machine does meanwhile falls on both; the report takes each side's median.
  for (const Workload& w : kWorkloads) {
    if (!full_set && !w.engine_only) continue;
    for (int round = 0; round < IterationsFor(w.cost, size); ++round) {
      for (size_t s = 0; s < c.sides.size(); ++s) {
        const std::string name =
            std::string(w.key) + "/" + c.sides[s]->name() + "/" + std::to_string(size);
        benchmark::RegisterBenchmark(name.c_str(), RunWorkload, &w, s)
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
      }
    }
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  ProcessPeakKib() = std::max(ProcessPeakKib(), PeakMemoryKib());
  std::fprintf(stderr, "process peak resident set: %llu KiB\n",
               static_cast<unsigned long long>(ProcessPeakKib()));
  RemoveScratchRoot();
  return 0;
}

}  // namespace
}  // namespace diduv::bench

int main(int argc, char** argv) { return diduv::bench::Main(argc, argv); }
