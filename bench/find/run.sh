#!/usr/bin/env bash
# Times Find's search over the 44 MB book, by hand (never from ctest). The text is the King
# James Bible from Debian's bible-kjv packages, repeated; QUICKLEAF_BENCH_DATA says where it goes.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
data=${QUICKLEAF_BENCH_DATA:-$top/build/bench-prepare}

source "$top/scripts/packages.sh"
require_packages bible-kjv bible-kjv-text
cmake --build "$top/build" -j2 --target bench_find

mkdir -p "$data"
cd "$data"
source "$top/bench/books.sh"
make_books
"$top/build/bench/bench_find" book44.txt "${QUICKLEAF_BENCH_RUNS:-9}"
