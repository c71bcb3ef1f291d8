#!/usr/bin/env bash
# Builds DiduV, checks the layers of its includes and runs every test with CTest; exits non-zero
# when anything fails. Qt tests run on the offscreen platform (set where CTest registers them).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" "$@"
# The layers: every include points down the house plan.
python3 "$top/scripts/check_layers.py" "$top"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
