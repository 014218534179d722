#!/usr/bin/env bash
# Times `quickleaf --prepare` on an EPUB book against the same text as a plain-text file, by
# hand (never from ctest). The text is the benchmark's 10 MB of prose (bench/books.sh: the
# King James Bible from Debian's bible-kjv packages), made into an EPUB of chapters of about
# 100 KB, a paragraph a line, deflated: "a 10 MB EPUB" is one that holds those 10 MB of text.
# Set QUICKLEAF_BINARY to time another build, QUICKLEAF_BENCH_DATA for where the books go.
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
quickleaf=${QUICKLEAF_BINARY:-$top/build/quickleaf}
data=${QUICKLEAF_BENCH_DATA:-$top/build/bench-prepare}
runs=${QUICKLEAF_BENCH_RUNS:-20}

source "$top/scripts/packages.sh"
require_packages bible-kjv bible-kjv-text hyperfine python3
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
python3 - <<'PY'
import os, zipfile
book = zipfile.ZipFile("book10.epub")
chapters = [i for i in book.infolist() if i.filename.endswith(".xhtml")]
print(f"book10.epub: {os.path.getsize('book10.epub') / 1e6:.1f} MB on disk, {len(chapters)} chapters, "
      f"{sum(i.file_size for i in chapters) / 1e6:.1f} MB of XHTML; prose10.txt: "
      f"{os.path.getsize('prose10.txt') / 1e6:.1f} MB")
PY

# The same text, so the same rows: but for the first, where the text file's leading blank
# line makes a space.
"$quickleaf" --prepare book10.epub --output rows-epub.txt
"$quickleaf" --prepare prose10.txt --output rows-text.txt
if cmp -s <(tail -n +2 rows-epub.txt) <(tail -n +2 rows-text.txt); then
  echo "The EPUB's rows are the text file's."
else
  echo "The EPUB's rows differ from the text file's."
fi
rm -f rows-epub.txt rows-text.txt

echo "== 10 MB of text: EPUB against plain text"
hyperfine --warmup 3 --runs "$runs" --export-json epub.json \
  "$quickleaf --prepare book10.epub --output /dev/null" \
  "$quickleaf --prepare prose10.txt --output /dev/null"

echo "== Target"
python3 - <<'PY'
import json
epub, text = (r["mean"] for r in json.load(open("epub.json"))["results"])
verdict = "met" if epub <= 2 * text else "MISSED"
print(f"EPUB {epub * 1000:.0f} ms, text {text * 1000:.0f} ms, {epub / text:.2f} x: "
      f"{verdict} (at most 2 x)")
PY
