#!/usr/bin/env bash
# Installs what Quickleaf needs on Debian 12, then configures and builds it into build/.
# Sourced by run-quickleaf.sh and run-tests.sh; not meant to be run on its own. A script that
# sets build_targets builds only those (and what they need); otherwise everything is built.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build_dir="${QUICKLEAF_BUILD_DIR:-$top/build}"
source "$top/scripts/packages.sh"

packages=(cmake g++ make pkg-config qt6-base-dev libquazip1-qt6-dev libdeflate-dev qt6-charts-dev libqt6opengl6-dev libpoppler-qt6-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n fonts-liberation2 librsvg2-bin libhunspell-dev hunspell-en-us)
if [ "${QUICKLEAF_WITH_TESTS:-0}" = 1 ]; then
  packages+=(python3 poppler-utils desktop-file-utils appstream dpkg-dev groff-base clang-14 libfuzzer-14-dev libclang-rt-14-dev)
fi

require_packages "${packages[@]}"

cmake -S "$top" -B "$build_dir" -DCMAKE_BUILD_TYPE="${QUICKLEAF_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
target_options=()
for target in ${build_targets[@]+"${build_targets[@]}"}; do
  target_options+=(--target "$target")
done
cmake --build "$build_dir" -j"${QUICKLEAF_JOBS:-2}" ${target_options[@]+"${target_options[@]}"}
