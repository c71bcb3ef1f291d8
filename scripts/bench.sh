#!/usr/bin/env bash
# Builds the benchmarks in Release and runs every one of them, each workload beside its peer in
# the same run, then prints one table with every workload's target and exits non-zero when a
# target was missed or a benchmark failed (bench/README.md says what each measures):
#
#   storage   the recipe table workloads of our engine beside SQLite at 1 000, 100 000 and
#             1 000 000 records (the last for the engine's own workloads only), one process per
#             size so that each size's peak memory is its own (storage_bench)
#   filter    the recipe filter with a search word beside SQLite's LIKE (filter_bench)
#   exchange  the ZXF import and export beside the same work in SQLite (exchange_bench)
#   BeerXML   `diduv import` of 1 000 recipes beside Brewtarget's --from-xml (run_beerxml.py)
#   start-up  the window program to its idle main window with 100 000 recipes and 10 000 log
#             entries beside its start on an empty data directory, and the recipe selection
#             dialog (startup_bench, run_startup.py)
#
# The raw results stay in <build>/bench-results/. (The storage benchmark measures memory itself:
# it resets the kernel's high-water mark before each workload, which would also reset what
# /usr/bin/time -v reports.)
#
#   DIDUV_BENCH_BUILD_DIR  build directory (default build-release/ beside build/)
#   DIDUV_BENCH_SIZES      the storage benchmark's sizes (default "1000 100000 1000000")
#   DIDUV_BENCH_ONLY       the parts to run (default "storage filter exchange beerxml startup")
#   TMPDIR                 where the scratch tables go (default /tmp; it should be a real disk,
#                          since the durable workloads measure fsync)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BENCH_BUILD_DIR:-$top/build-release}
sizes=${DIDUV_BENCH_SIZES:-"1000 100000 1000000"}
only=${DIDUV_BENCH_ONLY:-"storage filter exchange beerxml startup"}

"$top/scripts/deps.sh" # the test set: also Brewtarget, the BeerXML peer
# -O2, the level the figures in bench/README.md were measured at (g++ 12 at -O3 also raises a
# false -Wrestrict warning inside std::string concatenation).
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DDIDUV_BENCH=ON >/dev/null
cmake --build "$build" --target storage_bench filter_bench exchange_bench startup_bench diduv

results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
bin=$build/bin
# Runs a benchmark with its output in a log; shows the log and fails when it fails.
run() {
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log" >&2
    echo "failed: $*" >&2
    exit 1
  fi
}
for part in $only; do
  case $part in
    storage)
      for n in $sizes; do
        echo "Storage, $n records..." >&2
        run "$results/log-$n.txt" "$bin/storage_bench" --size="$n" \
          --benchmark_out="$results/bench-$n.json" --benchmark_out_format=json
      done
      ;;
    filter)
      echo "Recipe filter, 100000 recipes..." >&2
      run "$results/log-filter.txt" "$bin/filter_bench" --size=100000 \
        --benchmark_out="$results/bench-filter-100000.json" --benchmark_out_format=json
      ;;
    exchange)
      echo "ZXF import and export, 10000 and 100000 recipes..." >&2
      run "$results/log-exchange.txt" "$bin/exchange_bench" --json="$results/exchange.json"
      ;;
    beerxml)
      echo "BeerXML import beside Brewtarget, 1000 recipes..." >&2
      run "$results/log-beerxml.txt" python3 "$top/bench/run_beerxml.py" "$bin/diduv" \
        "$results/beerxml.json"
      ;;
    startup)
      echo "Start-up, 100000 recipes and 10000 log entries..." >&2
      run "$results/log-startup.txt" python3 "$top/bench/run_startup.py" "$bin/startup_bench" \
        "$results/startup.json"
      ;;
    *)
      echo "unknown part: $part" >&2
      exit 2
      ;;
  esac
done
python3 "$top/bench/report.py" "$results"
