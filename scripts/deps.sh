#!/usr/bin/env bash
# Installs the Debian packages DiduV needs, only those that are missing, so a second run costs
# nothing.
#
#   scripts/deps.sh run    what building and running the program needs (scripts/run.sh)
#   scripts/deps.sh test   that, and what the tests and benchmarks need (scripts/test.sh; the
#                          default)
#
# As root it runs apt-get itself; as a user, through sudo when sudo is installed. Without either
# it prints the one apt-get line to run as root and fails. $DIDUV_EXTRA_PACKAGES adds packages.
set -euo pipefail

set_name=${1:-test}
run_packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev qt6-qpa-plugins libpugixml-dev libarchive-dev fonts-dejavu-core
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev
  python3 python3-dbfread python3-dbf poppler-utils
  xvfb xauth desktop-file-utils appstream clang-format-14
  brewtarget sqlite3 lintian dpkg-dev shared-mime-info
)
case $set_name in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: $0 [run|test]" >&2
    exit 2
    ;;
esac
if [ "${DIDUV_EXTRA_PACKAGES:-}" != "" ]; then
  read -r -a extra <<<"$DIDUV_EXTRA_PACKAGES"
  packages+=("${extra[@]}")
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "These Debian packages are missing: ${missing[*]}" >&2
    echo "Run this as root (for example after 'su -'), then start again:" >&2
    echo "  apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
  echo "Installing through sudo: ${missing[*]}"
else
  echo "Installing: ${missing[*]}"
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
