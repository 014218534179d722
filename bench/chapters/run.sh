#!/usr/bin/env bash
# What working out chapters costs, and the chapter list, by hand (never from ctest):
#   1. `quickleaf --prepare` of the 44 MB text and of the King James Bible as an EPUB of 1,189
#      chapters (made by make-kjv-epub.py), by this build and by the same program with chapters
#      not worked out (QUICKLEAF_BEFORE, a build folder: make-baseline.sh builds one), in one
#      hyperfine run: at most 5 %
#      more;
#   2. "Choose New Source" of the same two books in the window (bench_open), the same way;
#   3. the chapter list of 1,189 entries drawn: under 100 ms;
#   4. natural rhythm over 1,000 cells with chapter and paragraph pauses: within 1 %.
# Set QUICKLEAF_BUILD for this build folder, QUICKLEAF_BENCH_DATA for where the books go.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=${QUICKLEAF_BUILD:-$top/build}
before=${QUICKLEAF_BEFORE:?set QUICKLEAF_BEFORE to a build folder from bench/chapters/make-baseline.sh}
data=${QUICKLEAF_BENCH_DATA:-$top/build/bench-prepare}
runs=${QUICKLEAF_BENCH_RUNS:-20}

source "$top/scripts/packages.sh"
require_packages bible-kjv bible-kjv-text hyperfine python3
for program in "$build/quickleaf" "$build/bench/bench_open" "$build/bench/bench_chapterlist" \
               "$build/bench/bench_rhythm" "$before/quickleaf" "$before/bench/bench_open"; do
  if [ ! -x "$program" ]; then
    echo "No $program: build it first (targets quickleaf bench_open bench_chapterlist bench_rhythm)."
    exit 1
  fi
done

mkdir -p "$data"
cd "$data"
source "$top/bench/books.sh"
make_books
if [ ! -s kjv.epub ] || [ "$top/bench/chapters/make-kjv-epub.py" -nt kjv.epub ]; then
  python3 "$top/bench/chapters/make-kjv-epub.py" kjv.epub
fi

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME=$home XDG_CONFIG_HOME=$home/.config QT_QPA_PLATFORM=offscreen

for book in book44.txt kjv.epub; do
  echo "== $book"
  hyperfine --warmup 2 --runs "$runs" --export-json "chapters-$book.json" \
    "$before/quickleaf --prepare $book --output /dev/null" \
    "$build/quickleaf --prepare $book --output /dev/null" \
    "$before/bench/bench_open choose $book" \
    "$build/bench/bench_open choose $book"
  python3 - "chapters-$book.json" <<'PY'
import json, sys
prepare_before, prepare_after, open_before, open_after = [
    r["median"] for r in json.load(open(sys.argv[1]))["results"]]
for name, before, after in (("--prepare", prepare_before, prepare_after),
                            ("Choose New Source", open_before, open_after)):
    more = (after / before - 1) * 100
    print(f"{name}: {before * 1000:.1f} ms before, {after * 1000:.1f} ms with chapters, "
          f"{more:+.1f} %: {'met' if more <= 5 else 'MISSED'} (at most 5 %)")
PY
done

echo "== The chapter list"
"$build/bench/bench_chapterlist" 1189
echo "== Natural rhythm with pauses"
"$build/bench/bench_rhythm"
