#!/usr/bin/env bash
# Builds DiduV and runs every test with CTest; exits non-zero when anything fails. Qt tests run on
# the offscreen platform (set where CTest registers them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" "$@"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
