#!/usr/bin/env bash
# Builds every library, program and test with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-asan/ (or $DIDUV_ASAN_BUILD_DIR) and runs the whole test suite there; exits non-zero when a
# test fails or a sanitizer reports anything (a report ends the test that caused it). Extra
# arguments go to CTest; $DIDUV_JOBS limits the parallel jobs (all cores by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_ASAN_BUILD_DIR:-$top/build-asan}
jobs=${DIDUV_JOBS:-$(nproc)}
"$top/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DDIDUV_SANITIZE=ON -DDIDUV_BENCH=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1:suppressions=$top/scripts/asan.supp}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$top/scripts/lsan.supp:print_suppressions=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
ctest --test-dir "$build" --output-on-failure -j "$jobs" "$@"
