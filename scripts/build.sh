#!/usr/bin/env bash
# Configures (once) and builds the tree in build/ (or $DIDUV_BUILD_DIR). Extra arguments go to
# CMake's configure step.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BUILD_DIR:-$top/build}
"$top/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ] || [ $# -gt 0 ]; then
  cmake -S "$top" -B "$build" -G Ninja "$@" >/dev/null
fi
cmake --build "$build" -j "$(nproc)"
