#!/usr/bin/env python3
"""Counts the chapters `quickleaf --prepare` finds in the real books of compare.py against
each book's own table of contents, read here from the book itself.

Usage: chapters.py QUICKLEAF DATA [NAME...]

The chapters found are those the command keeps beside its output (storage/bookstructurefile:
"chapter<TAB>row<TAB>title" lines in $XDG_CONFIG_HOME/quickleaf/chapters/), each book prepared
in a configuration folder of its own. The book's own table of contents:
- an EPUB's: the entries of its navigation document's <nav epub:type="toc"> (else its first
  <nav>), or without entries there its NCX's navMap, in document order;
- an HTML page's: its h1, h2 and h3 headings, outside navigation (nav, role="navigation",
  Sphinx's sidebar and related bars), without their permalink marks (a.headerlink, a link whose
  text is only a pilcrow, section sign, # or link symbol).
Titles are compared with their white space collapsed. "found" is the longest run of the
book's titles that the program's chapters hold in the same order (a longest common
subsequence); "junk" are the program's chapters outside it: titles no entry has ("Navigation",
"Title¶"), or entries found again out of order. An HTML book of many files is counted file by
file and added up.
"""
import glob
import html.parser
import os
import re
import subprocess
import sys
import tempfile
import zipfile
import posixpath

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from compare import books  # noqa: E402

MARKS = {"\u00b6", "\u00a7", "#", "\U0001f517"}


def collapse(text):
    return " ".join(text.split())


class Outline(html.parser.HTMLParser):
    """The entries of a navigation document's table of contents, or a page's headings."""

    def __init__(self, headings):
        super().__init__(convert_charrefs=True)
        self.headings = headings
        self.stack = []        # open elements, each (tag, is navigation, is permalink)
        self.entries = []      # (href, title) or title
        self.current = None    # text of the entry or heading open
        self.navs = []         # the entries of each outermost <nav>, with whether it is the toc
        self.nav_depth = 0
        self.in_link = 0

    def navigation_open(self):
        return any(nav for _, nav, _ in self.stack)

    def permalink_open(self):
        return any(mark for _, _, mark in self.stack)

    def handle_starttag(self, tag, attrs):
        if tag in ("br", "img", "meta", "link", "hr", "input", "wbr", "col", "area", "base"):
            return
        a = dict(attrs)
        classes = (a.get("class") or "").split()
        navigation = (tag == "nav" or (a.get("role") or "") == "navigation" or
                      "sphinxsidebar" in classes or "related" in classes)
        permalink = tag == "a" and ("headerlink" in classes or "aria-hidden" in a)
        self.stack.append((tag, navigation, permalink))
        if not self.headings:
            if tag == "nav":
                self.nav_depth += 1
                if self.nav_depth == 1:
                    types = " ".join(v or "" for k, v in attrs if k.endswith("type")).split()
                    self.navs.append(["toc" in types, []])
            elif tag == "a" and self.nav_depth and a.get("href") is not None:
                self.current = [a["href"], ""]
            return
        if tag in ("h1", "h2", "h3") and not self.navigation_open():
            self.current = [None, ""]

    def handle_endtag(self, tag):
        while self.stack:
            open_tag = self.stack.pop()[0]
            if open_tag == tag:
                break
        if not self.headings:
            if tag == "nav":
                self.nav_depth -= 1
            elif tag == "a" and self.current is not None:
                title = collapse(self.current[1])
                if title:
                    self.navs[-1][1].append((self.current[0], title))
                self.current = None
            return
        if tag in ("h1", "h2", "h3") and self.current is not None:
            title = collapse(self.current[1])
            if title:
                self.entries.append(title)
            self.current = None

    def handle_data(self, data):
        if self.current is None:
            return
        if self.permalink_open() or data.strip() in MARKS:
            return
        self.current[1] += data

    def toc(self):
        for is_toc, entries in self.navs:
            if is_toc:
                return entries
        return self.navs[0][1] if self.navs else []


def epub_toc(path):
    with zipfile.ZipFile(path) as book:
        container = book.read("META-INF/container.xml").decode("utf-8", "replace")
        package_name = re.search(r'full-path="([^"]+)"', container).group(1)
        package = book.read(package_name).decode("utf-8", "replace")
        folder = posixpath.dirname(package_name)
        nav = re.search(r'<item\s[^>]*properties="[^"]*\bnav\b[^"]*"[^>]*>', package)
        titles = []
        if nav:
            href = re.search(r'href="([^"]+)"', nav.group(0)).group(1)
            outline = Outline(False)
            outline.feed(book.read(posixpath.join(folder, href)).decode("utf-8", "replace"))
            titles = [title for _, title in outline.toc()]
        if not titles:
            ncx = re.search(r'<item\s[^>]*media-type="application/x-dtbncx\+xml"[^>]*>', package)
            if ncx:
                href = re.search(r'href="([^"]+)"', ncx.group(0)).group(1)
                text = book.read(posixpath.join(folder, href)).decode("utf-8", "replace")
                text = text[text.find("<navMap"):text.find("</navMap>")]
                titles = [collapse(html.unescape(re.sub(r"<[^>]+>", "", t)))
                          for t in re.findall(r"<navLabel>\s*<text>(.*?)</text>", text, re.S)]
        return [t for t in titles if t]


def html_toc(path):
    outline = Outline(True)
    with open(path, "rb") as page:
        outline.feed(page.read().decode("utf-8", "replace"))
    return outline.entries


def found_chapters(quickleaf, path, scratch):
    config = tempfile.mkdtemp(dir=scratch)
    rows = os.path.join(scratch, "rows.txt")
    env = dict(os.environ, XDG_CONFIG_HOME=config)
    subprocess.run([quickleaf, "--prepare", path, "--output", rows], check=True, env=env,
                   stderr=subprocess.DEVNULL)
    titles = []
    for kept in glob.glob(os.path.join(config, "quickleaf", "chapters", "*.txt")):
        with open(kept, encoding="utf-8", errors="replace") as lines:
            for line in lines:
                parts = line.rstrip("\n").split("\t", 2)
                if parts[0] == "chapter" and len(parts) == 3:
                    titles.append(collapse(parts[2]))
    return titles


def in_order(ours, theirs):
    """How many of `theirs` `ours` holds in the same order: a longest common subsequence."""
    previous = [0] * (len(theirs) + 1)
    for a in ours:
        current = [0]
        for k, b in enumerate(theirs):
            current.append(previous[k] + 1 if a == b else max(previous[k + 1], current[k]))
        previous = current
    return previous[-1]


def main():
    quickleaf, data = sys.argv[1], sys.argv[2]
    wanted = sys.argv[3:]
    scratch = tempfile.mkdtemp(prefix="chapters-")
    table = ["| book | form | found | expected | junk |", "|---|---|---:|---:|---:|"]
    for name, kind, paths in books(data):
        if wanted and not any(name.startswith(w) for w in wanted):
            continue
        paths = [p for p in paths if os.path.exists(p)]
        if not paths:
            continue
        found = expected = junk = 0
        for path in paths:
            theirs = epub_toc(path) if path.endswith(".epub") else html_toc(path)
            ours = found_chapters(quickleaf, path, scratch)
            matched = in_order(ours, theirs)
            found += matched
            expected += len(theirs)
            junk += len(ours) - matched
        table.append(f"| {name} | {kind} | {found:,} | {expected:,} | {junk:,} |")
        print(table[-1], file=sys.stderr)
    print("\n".join(table))
    subprocess.run(["rm", "-rf", scratch])


if __name__ == "__main__":
    main()
