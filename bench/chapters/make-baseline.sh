#!/usr/bin/env bash
# Builds this commit with chapters and paragraph ends no longer worked out (the row builder and
# the EPUB reader handed no tracker), the fairest "before" for run.sh: the same program in all
# else. Prints the build folder to give run.sh as QUICKLEAF_BEFORE.
#   bench/chapters/make-baseline.sh [folder, default build/chapters-baseline]
set -euo pipefail

top=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
folder=${1:-$top/build/chapters-baseline}
source=$folder/source

rm -rf "$source"
mkdir -p "$folder"
git -C "$top" archive --format=tar HEAD | (mkdir -p "$source" && tar -x -C "$source")

# Each change must take: a line moved or renamed stops here rather than measuring the wrong thing.
unhand() {
  local file=$1 from=$2 to=$3 count
  count=$(grep -cF -- "$from" "$source/$file" || true)
  if [ "$count" -eq 0 ]; then
    echo "make-baseline.sh: \"$from\" is no longer in $file" >&2
    exit 1
  fi
  FROM=$from TO=$to perl -0pi -e 's/\Q$ENV{FROM}\E/$ENV{TO}/g' "$source/$file"
}
unhand command/preparecommand.cpp 'reading::RowStream rows(writer, &structure);' \
  'reading::RowStream rows(writer, nullptr);'
unhand command/preparecommand.cpp 'layOutLatin1, layOut, &chapters)' 'layOutLatin1, layOut, nullptr)'
unhand command/preparecommand.cpp 'reading::buildRows(text, writer, {}, &structure);' \
  'reading::buildRows(text, writer, {}, nullptr);'
unhand mainwindow/window1_reading.cpp 'wait->showRowNumber(row); }, &structure);' \
  'wait->showRowNumber(row); }, nullptr);'

cmake -S "$source" -B "$folder/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS=-Wno-unused-parameter >/dev/null
cmake --build "$folder/build" -j2 --target quickleaf bench_open >/dev/null
echo "$folder/build"
