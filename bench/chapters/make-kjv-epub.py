#!/usr/bin/env python3
"""Makes an EPUB 3 book of the King James Bible from Debian's bible-kjv, with a table of
contents of its 1,189 chapters.

A document a book of the Bible (66), each chapter an <h2 id="cN">Exodus 12</h2> followed by
its verses, a <p> each; a navigation document whose <nav epub:type="toc"> lists the books by
name (a <span>, no link) and under each its chapters, 1,189 links "Genesis 1" ...
"Revelation 22" to doc#cN; and an NCX for EPUB 2 readers listing the same chapters, flat.

Usage: make-kjv-epub.py EPUB [TEXT]
TEXT is the output of `bible 'Gen1:1-Rev22:21' </dev/null` (bench/books.sh); without it the
script runs that command itself."""
import html
import re
import subprocess
import sys
import zipfile

target = sys.argv[1]
if len(sys.argv) > 2:
    with open(sys.argv[2], encoding="utf-8") as f:
        text = f.read()
else:
    text = subprocess.run(["bible", "Gen1:1-Rev22:21"], stdin=subprocess.DEVNULL,
                          capture_output=True, text=True, check=True).stdout

# The text: a heading line "Genesis 1" between blank lines, then the chapter's verses, each
# beginning "  N " on a line of its own and running on over unindented lines.
books = []  # (name, [(chapter number, [verses])])
for block in re.split(r"\n\s*\n", text.strip("\n")):
    heading = re.fullmatch(r"(\S.*) (\d+)", block.strip())
    if heading and "\n" not in block.strip():
        name, number = heading.group(1), int(heading.group(2))
        if not books or books[-1][0] != name:
            books.append((name, []))
        books[-1][1].append((number, []))
        continue
    if not books:
        sys.exit("The text does not begin with a chapter's heading.")
    verses = books[-1][1][-1][1]
    for line in block.split("\n"):
        if re.match(r"\s+\d+ ", line):
            verses.append(line.strip())
        elif line.strip():
            verses[-1] += " " + line.strip()

chapters = sum(len(chs) for _, chs in books)
if len(books) != 66 or chapters != 1189:
    sys.exit(f"Found {len(books)} books and {chapters} chapters, not 66 and 1,189.")

def esc(s):
    return html.escape(s, quote=False)

def document(name, chs):
    parts = []
    for number, verses in chs:
        parts.append(f'<h2 id="c{number}">{esc(name)} {number}</h2>')
        for verse in verses:
            n, rest = verse.split(" ", 1)
            parts.append(f'<p><span class="verse">{n}</span> {esc(rest)}</p>')
    body = "\n".join(parts)
    return ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE html>\n'
            '<html xmlns="http://www.w3.org/1999/xhtml" '
            'xmlns:epub="http://www.idpf.org/2007/ops" lang="en" xml:lang="en">\n'
            f'<head><title>{esc(name)}</title></head>\n<body>\n{body}\n</body>\n</html>\n')

names = [f"text/book{n:02d}.xhtml" for n in range(1, len(books) + 1)]

toc = []
for (name, chs), href in zip(books, names):
    links = "\n".join(f'        <li><a href="{href}#c{number}">{esc(name)} {number}</a></li>'
                      for number, _ in chs)
    toc.append(f"    <li><span>{esc(name)}</span>\n      <ol>\n{links}\n      </ol>\n    </li>")
nav = ('<?xml version="1.0" encoding="utf-8"?>\n<!DOCTYPE html>\n'
       '<html xmlns="http://www.w3.org/1999/xhtml" xmlns:epub="http://www.idpf.org/2007/ops">\n'
       '<head><title>Contents</title></head>\n<body>\n'
       '<nav epub:type="toc" id="toc">\n  <h1>Contents</h1>\n  <ol>\n' + "\n".join(toc) +
       '\n  </ol>\n</nav>\n</body>\n</html>\n')

points = []
order = 0
for (name, chs), href in zip(books, names):
    for number, _ in chs:
        order += 1
        points.append(f'    <navPoint id="p{order}" playOrder="{order}">'
                      f'<navLabel><text>{esc(name)} {number}</text></navLabel>'
                      f'<content src="{href}#c{number}"/></navPoint>')
ncx = ('<?xml version="1.0" encoding="utf-8"?>\n'
       '<ncx xmlns="http://www.daisy.org/z3986/2005/ncx/" version="2005-1">\n'
       '  <head><meta name="dtb:uid" content="quickleaf-kjv"/></head>\n'
       '  <docTitle><text>The King James Bible</text></docTitle>\n  <navMap>\n' +
       "\n".join(points) + '\n  </navMap>\n</ncx>\n')

manifest = "\n".join(f'    <item id="b{n}" href="{name}" media-type="application/xhtml+xml"/>'
                     for n, name in enumerate(names, 1))
spine = "\n".join(f'    <itemref idref="b{n}"/>' for n in range(1, len(names) + 1))
package = f'''<?xml version="1.0" encoding="utf-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:identifier id="id">quickleaf-kjv</dc:identifier>
    <dc:title>The King James Bible</dc:title>
    <dc:language>en</dc:language>
    <meta property="dcterms:modified">2024-01-01T00:00:00Z</meta>
  </metadata>
  <manifest>
    <item id="nav" href="nav.xhtml" media-type="application/xhtml+xml" properties="nav"/>
    <item id="ncx" href="toc.ncx" media-type="application/x-dtbncx+xml"/>
{manifest}
  </manifest>
  <spine toc="ncx">
{spine}
  </spine>
</package>
'''
container = '''<?xml version="1.0" encoding="utf-8"?>
<container version="1.0" xmlns="urn:oasis:names:tc:opendocument:xmlns:container">
  <rootfiles>
    <rootfile full-path="OEBPS/content.opf" media-type="application/oebps-package+xml"/>
  </rootfiles>
</container>
'''

with zipfile.ZipFile(target, "w") as book:
    book.writestr(zipfile.ZipInfo("mimetype"), "application/epub+zip", zipfile.ZIP_STORED)
    deflated = {"compress_type": zipfile.ZIP_DEFLATED, "compresslevel": 9}
    book.writestr("META-INF/container.xml", container, **deflated)
    book.writestr("OEBPS/content.opf", package, **deflated)
    book.writestr("OEBPS/nav.xhtml", nav, **deflated)
    book.writestr("OEBPS/toc.ncx", ncx, **deflated)
    for (name, chs), href in zip(books, names):
        book.writestr("OEBPS/" + href, document(name, chs), **deflated)
print(f"{target}: {len(books)} books, {chapters} chapters")
