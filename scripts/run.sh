#!/usr/bin/env bash
# Builds DiduV and starts it. The data directory is the program's own directory in the build tree
# (build/bin), a portable install; arguments go to the program (for example --data-dir DIR).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BUILD_DIR:-$top/build}
"$top/scripts/build.sh"
exec "$build/bin/diduv" "$@"
