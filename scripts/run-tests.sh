#!/usr/bin/env bash
# Sets up, builds and runs every test, headless.
set -euo pipefail
QUICKLEAF_WITH_TESTS=1
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"
cd "$build_dir"
ctest --output-on-failure -j"${QUICKLEAF_JOBS:-2}" --timeout 300
# The fuzz targets, built with clang and the sanitizers, each run once over its seed corpus so
# that a crash found and fixed stays fixed.
"$top/fuzz/run-corpora.sh"
