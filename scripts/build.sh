#!/usr/bin/env bash
# Builds DiduV in build/ (or $DIDUV_BUILD_DIR) as our own development and CI builds do: warnings
# are errors (DIDUV_WERROR). Installs the missing Debian packages first (scripts/deps.sh).
#
#   scripts/build.sh [--program] [cmake configure arguments...]
#
# --program builds only the program `diduv` and what it needs, with only the packages for that;
# otherwise everything is built (the tests when GoogleTest is installed, see DIDUV_TESTS). The
# tree is configured when it is new or when an argument changes its settings. $DIDUV_JOBS limits
# the parallel jobs (all cores by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${DIDUV_BUILD_DIR:-$top/build}
jobs=${DIDUV_JOBS:-$(nproc)}

targets=()
packages=test
if [ "${1:-}" = "--program" ]; then
  shift
  targets=(--target diduv)
  packages=run
fi
"$top/scripts/deps.sh" "$packages"

cmake_args=(-DDIDUV_WERROR=ON "$@")
cache=$build/CMakeCache.txt
configure=0
[ -f "$cache" ] || configure=1
for arg in "${cmake_args[@]}"; do
  case $arg in
    -D*=*)
      definition=${arg#-D}
      name=${definition%%=*}
      name=${name%%:*}
      value=${definition#*=}
      # Configured already with this value?
      if ! grep -q "^$name:" "$cache" 2>/dev/null ||
        [ "$(sed -n "s/^$name:[A-Z]*=//p" "$cache" | head -n 1)" != "$value" ]; then
        configure=1
      fi
      ;;
    *) configure=1 ;;
  esac
done
if [ "$configure" -eq 1 ]; then
  cmake -S "$top" -B "$build" -G Ninja "${cmake_args[@]}" >/dev/null
fi
cmake --build "$build" -j "$jobs" "${targets[@]}"
