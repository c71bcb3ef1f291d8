#!/usr/bin/env bash
# Tests scripts/deps.sh for a user who is not root, on a PATH of our own: without sudo it prints
# the one apt-get line to run as root and fails without trying anything; with sudo it installs
# through sudo (a stand-in that records what it was asked). A package that is installed is never
# asked for.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash=$(command -v bash)

mkdir "$work/bin"
for tool in dpkg-query grep; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
printf '#!%s\necho 1000\n' "$bash" >"$work/bin/id"
chmod +x "$work/bin/id"
missing=diduv-test-no-such-package
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# No sudo.
status=0
env -i PATH="$work/bin" DIDUV_EXTRA_PACKAGES="$missing" "$bash" "$top/scripts/deps.sh" run \
  >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "without sudo: status $status"
grep -qx "  apt-get install -y --no-install-recommends .*$missing" "$work/err" ||
  fail "without sudo, no apt-get line: $(cat "$work/err")"
[ "$(grep -c apt-get "$work/err")" -eq 1 ] || fail "more than one apt-get line"

# With sudo.
printf '#!%s\necho "$*" >>"%s/sudo.log"\n' "$bash" "$work" >"$work/bin/sudo"
chmod +x "$work/bin/sudo"
env -i PATH="$work/bin" DIDUV_EXTRA_PACKAGES="$missing" "$bash" "$top/scripts/deps.sh" run \
  >"$work/out" 2>"$work/err" || fail "with sudo: $(cat "$work/err")"
grep -q "apt-get install .*--no-install-recommends $missing\$" "$work/sudo.log" ||
  fail "with sudo: $(cat "$work/sudo.log")"
# Only what is missing: bash is installed on every Debian machine.
env -i PATH="$work/bin" DIDUV_EXTRA_PACKAGES="bash $missing" "$bash" "$top/scripts/deps.sh" run \
  >/dev/null 2>&1
! tail -n 1 "$work/sudo.log" | grep -qw bash || fail "asked for an installed package"
echo "deps.sh: ok"
