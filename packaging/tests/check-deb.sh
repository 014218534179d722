#!/usr/bin/env bash
# check-deb.sh CPACK BUILD ID VERSION MAINTAINER SITE: makes the Debian package from the
# build into a temporary folder and checks its name, fields, contents, and that the program
# in it runs.
set -euo pipefail
cpack=$1 build=$2 id=$3 version=$4 maintainer=$5 site=$6

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }

arch=$(dpkg --print-architecture)
deb=$work/out/quickleaf_$version-1_$arch.deb
[ -f "$deb" ] || fail "no $(basename "$deb"); cpack made: $(cd "$work/out" && echo *.deb)"

# Exactly the program and its desktop files: no tests, benchmarks or libraries of the build.
expected=(
  ./usr/bin/quickleaf
  ./usr/libexec/quickleaf/quickleaf-chart.so
  ./usr/libexec/quickleaf/quickleaf-pdf.so
  ./usr/libexec/quickleaf/quickleaf-window
  "./usr/share/applications/$id.desktop"
  "./usr/share/icons/hicolor/128x128/apps/$id.png"
  "./usr/share/icons/hicolor/16x16/apps/$id.png"
  "./usr/share/icons/hicolor/256x256/apps/$id.png"
  "./usr/share/icons/hicolor/32x32/apps/$id.png"
  "./usr/share/icons/hicolor/48x48/apps/$id.png"
  "./usr/share/icons/hicolor/64x64/apps/$id.png"
  "./usr/share/icons/hicolor/scalable/apps/$id.svg"
  ./usr/share/man/man1/quickleaf.1
  "./usr/share/metainfo/$id.metainfo.xml"
)
dpkg-deb -c "$deb" >"$work/listing"
awk '$6 !~ /\/$/ { print $6 }' "$work/listing" | LC_ALL=C sort >"$work/files"
printf '%s\n' "${expected[@]}" | LC_ALL=C sort >"$work/expected"
diff -u "$work/expected" "$work/files" || fail "the package holds other files than expected"
# dpkg installs what the archive says: root's, readable by all, only the programs executable.
awk 'function program(f) { return f == "./usr/bin/quickleaf" || f ~ /quickleaf-window$/ }
     $2 != "root/root" { print "owner " $2 ": " $6 }
     $1 ~ /^-/ && program($6) && $1 != "-rwxr-xr-x" { print "mode " $1 ": " $6 }
     $1 ~ /^-/ && !program($6) && $1 != "-rw-r--r--" { print "mode " $1 ": " $6 }
     $1 ~ /^d/ && $1 != "drwxr-xr-x" { print "mode " $1 ": " $6 }' "$work/listing" >"$work/bad"
[ ! -s "$work/bad" ] || fail "wrong owners or modes:"$'\n'"$(cat "$work/bad")"

field() { dpkg-deb -f "$deb" "$1"; }
while IFS='|' read -r name wanted; do
  [ "$(field "$name")" = "$wanted" ] || fail "$name is '$(field "$name")', not '$wanted'"
done <<FIELDS
Package|quickleaf
Version|$version-1
Architecture|$arch
Section|education
Priority|optional
Maintainer|$maintainer
Homepage|$site
FIELDS
# dpkg-shlibdeps found the Qt libraries the program links.
depends=$(field Depends)
[[ ", $depends," =~ ,\ libqt6widgets6[\ ,] ]] || fail "Depends '$depends' lacks libqt6widgets6"
[ "$(field Description | wc -l)" -gt 1 ] || fail "the description has no long part"
# What the program reads, said in the summary line that package lists show.
# sed reads to the end: a reader that stops early would fail the pipe under pipefail.
summary=$(field Description | sed -n 1p)
for kind in plain-text EPUB HTML PDF; do
  [[ $summary == *"$kind"* ]] || fail "the summary '$summary' does not name $kind"
done
[ "$(field Recommends)" = "hunspell-en-us | hunspell-dictionary" ] ||
  fail "Recommends is '$(field Recommends)', not a spelling dictionary"
# Package managers show the description as it is, in 80 columns.
long_lines=$(field Description | awk 'length > 79')
[ -z "$long_lines" ] || fail "description lines too long for Debian:"$'\n'"$long_lines"

dpkg-deb -x "$deb" "$work/root"
program=$work/root/usr/bin/quickleaf
window=$work/root/usr/libexec/quickleaf/quickleaf-window
modules=$work/root/usr/libexec/quickleaf
for binary in "$program" "$window" "$modules/quickleaf-chart.so" "$modules/quickleaf-pdf.so"; do
  if readelf -S "$binary" | grep '\.debug_info' >/dev/null; then fail "$binary is not stripped"; fi
done
# Qt Charts comes with the reading log's chart module, never with the window's start.
if readelf -d "$window" | grep 'Qt6Charts' >/dev/null; then fail "the window links Qt Charts"; fi
readelf -d "$modules/quickleaf-chart.so" | grep 'Qt6Charts' >/dev/null ||
  fail "the chart module does not link Qt Charts"
# Poppler comes with the PDF reader module alone.
for binary in "$program" "$window"; do
  if readelf -d "$binary" | grep 'poppler' >/dev/null; then fail "$binary links Poppler"; fi
done
[[ ", $(field Depends)," =~ ,\ libpoppler-qt6-[0-9]+[\ ,] ]] ||
  fail "Depends '$(field Depends)' lacks Poppler's Qt 6 library"
actual=$("$program" --version) || fail "the packaged program fails to run"
[ "$actual" = "quickleaf $version" ] || fail "--version prints '$actual'"
# The command starts the reading window from where the package put it: the window's first
# start writes the settings file.
home=$work/home
mkdir -p "$home"
status=0
HOME=$home XDG_CONFIG_HOME=$home/.config timeout 10 "$program" -platform offscreen \
  >"$work/window.log" 2>&1 || status=$?
[ "$status" = 124 ] || fail "the packaged window did not keep running (status $status): $(cat "$work/window.log")"
[ -f "$home/.config/quickleaf/quickleafspec.txt" ] || fail "the packaged window never started"
