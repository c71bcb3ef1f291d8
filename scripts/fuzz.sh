#!/usr/bin/env bash
# Builds one fuzz target with clang (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer) in
# build-fuzz/ (or $DIDUV_FUZZ_BUILD_DIR) and runs it for SECONDS on one core, starting from the
# seeds in fuzz/seeds/TARGET/. The corpus it grows is kept in build-fuzz/corpus/TARGET; an input
# that crashes, hangs or trips a sanitizer is written to build-fuzz/artifacts/TARGET/.
#   scripts/fuzz.sh dbf|dbt|ind|sdf|settings|preferences|backup|zxf|beerxml SECONDS [extra libFuzzer flags...]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 dbf|dbt|ind|sdf|settings|preferences|backup|zxf|beerxml SECONDS [libFuzzer flags...]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_FUZZ_BUILD_DIR:-$top/build-fuzz}
DIDUV_EXTRA_PACKAGES="clang libclang-rt-14-dev ${DIDUV_EXTRA_PACKAGES:-}" "$top/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DDIDUV_FUZZ=ON -DDIDUV_BENCH=OFF \
    -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build "$build" --target "fuzz_$target"
corpus=$build/corpus/$target
artifacts=$build/artifacts/$target
mkdir -p "$corpus" "$artifacts"
exec "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
  -artifact_prefix="$artifacts/" "$@" "$corpus" "$top/fuzz/seeds/$target"
