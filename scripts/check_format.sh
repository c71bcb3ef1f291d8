#!/usr/bin/env bash
# Checks that every C++ file of the repository is laid out as the repository's .clang-format says
# (Debian 12's clang-format-14), and every form (resources/forms/*.ui) as Qt Designer saves it,
# one element a line, so that a change to a form is a change of its lines. Prints the files that
# differ and exits 1 when there is any; `scripts/check_format.sh --fix` formats the C++ files in
# place instead (a form is saved again from Designer).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
format=${CLANG_FORMAT:-clang-format-14}
if ! command -v "$format" >/dev/null 2>&1; then
  echo "$format is not installed (Debian package clang-format-14)" >&2
  exit 1
fi
mapfile -t forms < <(git ls-files 'resources/forms/*.ui')
crowded=$(grep -l '><[A-Za-z]' "${forms[@]}" /dev/null || true)
if [ -n "$crowded" ]; then
  printf '%s holds more than one element on a line (save it from Qt Designer)\n' $crowded >&2
  exit 1
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
  "$format" -i "${files[@]}"
  exit 0
fi
# --dry-run prints a warning naming the file and line of every difference.
out=$(printf '%s\0' "${files[@]}" | xargs -0 -n 16 -P "$(nproc)" "$format" --dry-run 2>&1 || true)
bad=$(printf '%s\n' "$out" | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: warning:.*/\1/p' | sort -u)
if [ -n "$bad" ]; then
  printf '%s is not formatted (scripts/check_format.sh --fix formats it)\n' $bad >&2
  exit 1
fi
