#!/usr/bin/env bash
# Builds the storage benchmark in Release and runs the whole set: the recipe table workloads of our
# engine beside SQLite at 1 000, 100 000 and 1 000 000 records (the last for the engine's own
# workloads only), one process per size so that each size's peak memory is its own, then prints
# one table. The raw results stay in <build>/bench-results/. (The benchmark measures memory
# itself: it resets the kernel's high-water mark before each workload, which would also reset
# what /usr/bin/time -v reports.)
#
#   DIDUV_BENCH_BUILD_DIR  build directory (default build-release/ beside build/)
#   DIDUV_BENCH_SIZES      the sizes to run (default "1000 100000 1000000")
#   TMPDIR                 where the scratch tables go (default /tmp; it should be a real disk,
#                          since the durable workloads measure fsync)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BENCH_BUILD_DIR:-$top/build-release}
sizes=${DIDUV_BENCH_SIZES:-"1000 100000 1000000"}

"$top/scripts/deps.sh"
# -O2, the level the figures in bench/README.md were measured at (g++ 12 at -O3 also raises a
# false -Wrestrict warning inside std::string concatenation).
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" -DDIDUV_BENCH=ON >/dev/null
cmake --build "$build" --target storage_bench

results=$build/bench-results
rm -rf "$results"
mkdir -p "$results"
for n in $sizes; do
  echo "Running $n records..." >&2
  if ! "$build/bin/storage_bench" --size="$n" \
      --benchmark_out="$results/bench-$n.json" --benchmark_out_format=json \
      >"$results/log-$n.txt" 2>&1; then
    cat "$results/log-$n.txt" >&2
    exit 1
  fi
done
python3 "$top/bench/report.py" "$results"
