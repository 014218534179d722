#!/usr/bin/env python3
"""Makes an EPUB book of a plain text: a chapter a file of about CHAPTER_BYTES, a paragraph a
line, in XHTML, deflated as e-book makers do.

Usage: make-epub.py TEXT EPUB [CHAPTER_BYTES]"""
import html
import sys
import zipfile

source, target = sys.argv[1], sys.argv[2]
chapter_bytes = int(sys.argv[3]) if len(sys.argv) > 3 else 100_000

with open(source, encoding="utf-8") as f:
    lines = f.read().split("\n")

chapters, current, size = [], [], 0
for line in lines:
    current.append(line)
    size += len(line) + 1
    if size >= chapter_bytes:
        chapters.append(current)
        current, size = [], 0
if current:
    chapters.append(current)

def xhtml(number, paragraphs):
    body = "\n".join(f"<p>{html.escape(p, quote=False)}</p>" for p in paragraphs if p.strip())
    return ('<?xml version="1.0" encoding="utf-8"?>\n'
            '<!DOCTYPE html>\n'
            '<html xmlns="http://www.w3.org/1999/xhtml">\n'
            f"<head><title>Chapter {number}</title>"
            '<link rel="stylesheet" type="text/css" href="../style.css"/></head>\n'
            f'<body>\n{body}\n</body>\n</html>\n')

names = [f"text/chapter{n:04d}.xhtml" for n in range(1, len(chapters) + 1)]
manifest = "\n".join(f'    <item id="c{n}" href="{name}" media-type="application/xhtml+xml"/>'
                     for n, name in enumerate(names, 1))
spine = "\n".join(f'    <itemref idref="c{n}"/>' for n in range(1, len(names) + 1))
package = f'''<?xml version="1.0" encoding="utf-8"?>
<package xmlns="http://www.idpf.org/2007/opf" version="3.0" unique-identifier="id">
  <metadata xmlns:dc="http://purl.org/dc/elements/1.1/">
    <dc:identifier id="id">quickleaf-bench</dc:identifier>
    <dc:title>Benchmark</dc:title>
    <dc:language>en</dc:language>
  </metadata>
  <manifest>
    <item id="css" href="style.css" media-type="text/css"/>
{manifest}
  </manifest>
  <spine>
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
    book.writestr("mimetype", "application/epub+zip", compress_type=zipfile.ZIP_STORED)
    book.writestr("META-INF/container.xml", container, compress_type=zipfile.ZIP_DEFLATED)
    book.writestr("OEBPS/content.opf", package, compress_type=zipfile.ZIP_DEFLATED)
    book.writestr("OEBPS/style.css", "p { text-indent: 1em; }\n", compress_type=zipfile.ZIP_DEFLATED)
    for n, (name, paragraphs) in enumerate(zip(names, chapters), 1):
        book.writestr("OEBPS/" + name, xhtml(n, paragraphs), compress_type=zipfile.ZIP_DEFLATED)
