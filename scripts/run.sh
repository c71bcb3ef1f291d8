#!/usr/bin/env bash
# Builds the program alone (no tests, no benchmarks) with the packages it needs, and starts it.
# Arguments go to the program (for example --data-dir DIR). Its data lives in
# ~/.local/share/DiduV/, never in the build tree (README.md, "Where the data lives").
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh" --program
exec "$build/bin/diduv" "$@"
