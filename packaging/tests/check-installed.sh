#!/usr/bin/env bash
# check-installed.sh CHECK PREFIX ID VERSION SITE: checks one kind of installed file under
# PREFIX (desktop, metainfo, icons or manpage) with the tools the desktops and Debian use.
set -euo pipefail
check=$1 prefix=$2 id=$3 version=$4 site=$5

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# A template variable configure_file did not know stays in the file as @NAME@.
no_placeholders() {
  if grep -n '@[A-Za-z_]*@' "$1"; then fail "$1 keeps a template variable"; fi
}

case $check in
desktop)
  f=$prefix/share/applications/$id.desktop
  [ -f "$f" ] || fail "no desktop entry at $f"
  desktop-file-validate "$f" || fail "desktop-file-validate rejects $f"
  key() { sed -n "s/^$1=//p" "$f"; }
  exec_line=$(key Exec)
  program=${exec_line%% *}
  [ -x "$prefix/bin/$program" ] || fail "Exec names '$program', which is not installed in bin/"
  # Without a file field code a file manager cannot hand the program a book.
  [[ " $exec_line " == *" %f "* ]] || fail "Exec '$exec_line' takes no file (%f)"
  [ "$(key Icon)" = "$id" ] || fail "Icon is '$(key Icon)', not the id $id"
  # Every kind of book the program reads: plain text, EPUB, HTML and XHTML.
  for type in text/plain application/epub+zip text/html application/xhtml+xml; do
    [[ ";$(key MimeType)" == *";$type;"* ]] || fail "MimeType lacks $type"
  done
  [[ ";$(key Categories)" == *";Education;"* ]] || fail "Categories lack Education"
  ;;
metainfo)
  f=$prefix/share/metainfo/$id.metainfo.xml
  [ -f "$f" ] || fail "no metainfo at $f"
  no_placeholders "$f"
  appstreamcli validate --no-net "$f" || fail "appstreamcli rejects $f"
  # The references the validator cannot follow: to the other installed files and the build.
  python3 - "$f" "$prefix" "$id" "$version" "$site" <<'PY' || fail "metainfo does not match the build"
import os, sys
import xml.etree.ElementTree as ET
f, prefix, app_id, version, site = sys.argv[1:]
root = ET.parse(f).getroot()
problems = []
def expect(what, actual, wanted):
    if actual != wanted:
        problems.append(f"{what} is {actual!r}, not {wanted!r}")
expect("id", root.findtext("id"), app_id)
launchable = root.findtext("launchable[@type='desktop-id']")
expect("launchable", launchable, app_id + ".desktop")
if not os.path.isfile(os.path.join(prefix, "share/applications", launchable or "")):
    problems.append(f"launchable {launchable!r} is not installed")
binary = root.findtext("provides/binary")
if not os.access(os.path.join(prefix, "bin", binary or ""), os.X_OK):
    problems.append(f"provided binary {binary!r} is not installed")
expect("newest release", root.find("releases/release").get("version"), version)
expect("homepage", root.findtext("url[@type='homepage']"), site)
description = " ".join("".join(root.find("description").itertext()).split())
for kind in ("plain text", "EPUB", "HTML"):
    if kind not in description:
        problems.append(f"the description does not say that the program reads {kind}")
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
  ;;
icons)
  svg=$prefix/share/icons/hicolor/scalable/apps/$id.svg
  [ -f "$svg" ] || fail "no scalable icon at $svg"
  # Each size's PNG signature, then its IHDR chunk's width and height, big-endian.
  python3 - "$prefix/share/icons/hicolor" "$id" 16 32 48 64 128 256 <<'PY' || fail "icons are missing or of the wrong size"
import os, struct, sys
hicolor, app_id, *sizes = sys.argv[1:]
problems = []
for size in map(int, sizes):
    png = os.path.join(hicolor, f"{size}x{size}", "apps", app_id + ".png")
    try:
        head = open(png, "rb").read(24)
    except OSError as error:
        problems.append(str(error))
        continue
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        problems.append(f"{png} is not a PNG")
    else:
        width, height = struct.unpack(">II", head[16:24])
        if (width, height) != (size, size):
            problems.append(f"{png} is {width}x{height}, not {size}x{size}")
for p in problems:
    print(p, file=sys.stderr)
sys.exit(1 if problems else 0)
PY
  ;;
manpage)
  f=$prefix/share/man/man1/quickleaf.1
  [ -f "$f" ] || fail "no man page at $f"
  no_placeholders "$f"
  warnings=$(groff -man -Tutf8 -ww -z "$f" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about $f:"$'\n'"$warnings"
  text=$(groff -man -Tascii -P-cbou "$f" 2>/dev/null)
  for wanted in NAME SYNOPSIS DESCRIPTION OPTIONS FILES ENVIRONMENT "EXIT STATUS" \
      "quickleaf --prepare SOURCE [--output FILE]" "Quickleaf $version" \
      quickleafspec.txt quickleafbook1.plist eBookshelf XDG_CONFIG_HOME QUICKLEAF_SITE; do
    [[ $text == *"$wanted"* ]] || fail "the rendered man page lacks '$wanted'"
  done
  ;;
*)
  fail "unknown check '$check'"
  ;;
esac
