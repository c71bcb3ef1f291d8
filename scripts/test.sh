#!/usr/bin/env bash
# Builds everything (the program, every test, the benchmarks) with the packages they need, checks
# the layers of the includes and runs every test with CTest; exits non-zero when anything fails.
# Qt tests run on the offscreen platform (set where CTest registers them). Extra arguments go to
# CMake's configure step; $DIDUV_JOBS limits the parallel jobs (all cores by default). The tests
# remove every temporary directory they make; DIDUV_KEEP_TEST_FILES=1 keeps them for inspection.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BUILD_DIR:-$top/build}
jobs=${DIDUV_JOBS:-$(nproc)}
"$top/scripts/build.sh" -DDIDUV_TESTS=ON "$@"
# The layers: every include points down the house plan.
python3 "$top/scripts/check_layers.py" "$top"
# The layout: every C++ file as .clang-format says.
"$top/scripts/check_format.sh"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
