#!/usr/bin/env bash
# Installs what Quickleaf needs on Debian 12, then configures and builds it into build/.
# Sourced by run-quickleaf.sh and run-tests.sh; not meant to be run on its own.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${QUICKLEAF_BUILD_DIR:-$top/build}"

packages=(cmake g++ make pkg-config qt6-base-dev fonts-liberation2)
if [ "${QUICKLEAF_WITH_TESTS:-0}" = 1 ]; then
  packages+=(python3 poppler-utils)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" = 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Quickleaf needs these Debian packages first. Run:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
fi

cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE="${QUICKLEAF_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
cmake --build "$build_dir" -j"${QUICKLEAF_JOBS:-2}"
