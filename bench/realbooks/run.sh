#!/usr/bin/env bash
# Reads real books no one here wrote, the EPUB and HTML manuals Debian ships, with
# `quickleaf --prepare` and with pandoc, by hand (never from ctest): their words compared a
# document at a time (matched, missing, extra) and their times side by side, Quickleaf to stay
# at least 10 x faster. compare.py says how the words are compared, plain.lua what is done to
# pandoc's text first. The books: debian-policy (EPUB and HTML), the live-manual EPUB in each
# of its languages, developers-reference and the Ubuntu packaging guide (EPUB and HTML),
# debian-reference and debian-handbook (HTML), and bench/epub's 10 MB EPUB of the KJV.
# Set QUICKLEAF_BINARY to read with another build, QUICKLEAF_BENCH_DATA for where the books
# and results go, QUICKLEAF_BENCH_RUNS for the runs of --prepare (10; pandoc's a fifth).
# Names given as arguments pick books by the start of their names: run.sh live-manual
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quickleaf=${QUICKLEAF_BINARY:-$top/build/quickleaf}
data=${QUICKLEAF_BENCH_DATA:-$top/build/bench-prepare}
runs=${QUICKLEAF_BENCH_RUNS:-10}

source "$top/scripts/packages.sh"
require_packages pandoc hyperfine python3 diffutils bible-kjv bible-kjv-text \
  debian-policy live-manual-epub developers-reference ubuntu-packaging-guide-epub \
  ubuntu-packaging-guide-html debian-reference-en debian-handbook
if [ ! -x "$quickleaf" ]; then
  echo "No $quickleaf: build it first (cmake --build build -j2 --target quickleaf)."
  exit 1
fi

quickleaf=$(cd "$(dirname "$quickleaf")" && pwd)/$(basename "$quickleaf")
mkdir -p "$data"
cd "$data"
source "$top/bench/books.sh"
make_books
if [ ! -s book10.epub ] || [ "$top/bench/epub/make-epub.py" -nt book10.epub ]; then
  python3 "$top/bench/epub/make-epub.py" prose10.txt book10.epub 100000
fi

python3 "$top/bench/realbooks/compare.py" "$quickleaf" "$data" "$runs" "$@"
echo "The tables are in $data/realbooks.md, the longest runs of words that differ in $data/details/."
