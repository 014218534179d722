#!/usr/bin/env python3
"""Reads real books, EPUB and HTML, with `quickleaf --prepare` and with `pandoc -t plain`, and
compares the two word for word; then times both on each book with hyperfine.

Usage: compare.py QUICKLEAF DATA RUNS [NAME...]

QUICKLEAF is the command, DATA a folder for what it makes (book10.epub is expected there,
made by bench/epub/run.sh's steps), RUNS the runs of `--prepare` hyperfine times (pandoc gets
a fifth of them, at least two). NAMEs, when given, pick books by the start of their names.

The words: Quickleaf's are those of its rows. pandoc's text (`-t plain --wrap=none`, through
plain.lua, which puts it in Quickleaf's conventions: see there) is laid out into rows by the
same `quickleaf --prepare`, so that a word longer than a cell is cut the same way on both
sides. The two lists of words are compared with diff, a document at a time: "matched" words
are pandoc's that Quickleaf has in the same order, "missing" pandoc's that it lacks, "extra"
its own that pandoc lacks. The longest runs of each go to DATA/details/BOOK.txt.
"""
import glob
import json
import os
import re
import shutil
import subprocess
import sys
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
filter_path = os.path.join(here, "plain.lua")


def files(pattern):
    return sorted(glob.glob(pattern))


def live_manuals():
    language = re.compile(r"live-manual\.(.+)\.epub$")
    return [("live-manual " + language.search(path).group(1), "EPUB", [path])
            for path in files("/usr/share/doc/live-manual/epub/live-manual.*.epub")]


policy_html = "/usr/share/doc/debian-policy/policy.html/"


def books(data):
    """(name, form, files) of each book, `data` holding book10.epub."""
    return [
        ("debian-policy", "EPUB", ["/usr/share/doc/debian-policy/policy.epub"]),
        ("debian-policy", "HTML", [policy_html + "index.html"] +
         files(policy_html + "ch-*.html") + files(policy_html + "ap-*.html") +
         [policy_html + "upgrading-checklist.html"]),
        *live_manuals(),
        ("developers-reference", "EPUB", ["/usr/share/developers-reference/developers-reference.epub"]),
        ("developers-reference", "HTML", ["/usr/share/developers-reference/developers-reference.html"]),
        ("ubuntu-packaging-guide", "EPUB",
         ["/usr/share/doc/ubuntu-packaging-guide-epub/ubuntu-packaging-guide.epub"]),
        ("ubuntu-packaging-guide", "HTML",
         ["/usr/share/doc/ubuntu-packaging-guide-html/singlehtml/index.html"]),
        ("debian-reference", "HTML", ["/usr/share/debian-reference/pr01.en.html"] +
         files("/usr/share/debian-reference/ch*.en.html") + ["/usr/share/debian-reference/apa.en.html"]),
        ("debian-handbook", "HTML", files("/usr/share/doc/debian-handbook/html/en-US/*.html")),
        ("book10 (bench/epub)", "EPUB", [os.path.join(data, "book10.epub")]),
    ]


def run(command, **kwargs):
    return subprocess.run(command, check=True, **kwargs)


def rows_words(rows_path):
    with open(rows_path, encoding="utf-8", errors="replace") as rows:
        return rows.read().split()


def pandoc_input(path, scratch):
    """The book as pandoc can read it. pandoc 2.17 takes a spine item's address for a file's
    name, fragment and all, and gives up on a spine such as live-manual's, which names
    "about-manual.xhtml#o8" after "about-manual.xhtml": its copy has each file once in its
    spine, where it first comes, as Quickleaf reads it. It reads a page's <nav> as if it were
    not there: a page holding one is given to it as a block whose role is navigation, which
    plain.lua leaves out as Quickleaf does."""
    if not path.endswith(".epub"):
        with open(path, "rb") as page:
            html = page.read()
        if not re.search(rb"<nav\b", html, re.I):
            return path
        copy = os.path.join(scratch, "for-pandoc-" + os.path.basename(path))
        with open(copy, "wb") as out:
            out.write(re.sub(rb"</nav\s*>", b"</div>",
                             re.sub(rb"<nav\b[^>]*>", b'<div role="navigation">', html, flags=re.I),
                             flags=re.I))
        return copy
    with zipfile.ZipFile(path) as book:
        package_name = next(n for n in book.namelist() if n.endswith(".opf"))
        package = book.read(package_name).decode("utf-8")
        hrefs = dict(re.findall(r'<item\s[^>]*?id="([^"]+)"[^>]*?href="([^"]+)"', package))
        hrefs.update({i: h for h, i in
                      re.findall(r'<item\s[^>]*?href="([^"]+)"[^>]*?id="([^"]+)"', package)})
        if not any("#" in href for href in hrefs.values()):
            return path
        seen = set()

        def itemref(match):
            href = hrefs.get(match.group(1), "").split("#")[0]
            if href in seen:
                return ""
            seen.add(href)
            return match.group(0)

        package = re.sub(r'<itemref\s[^>]*?idref="([^"]+)"[^>]*/>', itemref, package)
        package = re.sub(r'<item\s[^>]*?href="[^"]*#[^"]*"[^>]*/>', "", package)
        copy = os.path.join(scratch, "for-pandoc-" + os.path.basename(path))
        with zipfile.ZipFile(copy, "w") as out:
            for info in book.infolist():
                content = package.encode() if info.filename == package_name else book.read(info)
                out.writestr(info, content)
    return copy


def diff_words(ours, theirs, scratch):
    """(missing, extra, runs of missing, runs of extra) of `ours` against `theirs`."""
    mine, other = os.path.join(scratch, "quickleaf.words"), os.path.join(scratch, "pandoc.words")
    for path, words in ((mine, ours), (other, theirs)):
        with open(path, "w", encoding="utf-8") as out:
            out.write("\n".join(words) + "\n")
    result = subprocess.run(["diff", other, mine], capture_output=True, text=True,
                            encoding="utf-8", errors="replace")
    missing = extra = 0
    runs_missing, runs_extra = [], []
    hunk_missing, hunk_extra = [], []

    def close_hunk():
        if hunk_missing:
            runs_missing.append(" ".join(hunk_missing))
        if hunk_extra:
            runs_extra.append(" ".join(hunk_extra))
        hunk_missing.clear()
        hunk_extra.clear()

    for line in result.stdout.splitlines():
        if line.startswith("< "):
            missing += 1
            hunk_missing.append(line[2:])
        elif line.startswith("> "):
            extra += 1
            hunk_extra.append(line[2:])
        elif line and line[0].isdigit():
            close_hunk()
    close_hunk()
    return missing, extra, runs_missing, runs_extra


def compare(name, kind, paths, scratch):
    totals = {"quickleaf": 0, "pandoc": 0, "missing": 0, "extra": 0}
    runs_missing, runs_extra = [], []
    for path in paths:
        ours = os.path.join(scratch, "quickleaf.rows")
        run([quickleaf, "--prepare", path, "--output", ours], stderr=subprocess.DEVNULL)
        text = os.path.join(scratch, "pandoc.txt")
        run(["pandoc", "-t", "plain", "--wrap=none", "--lua-filter", filter_path,
             pandoc_input(path, scratch), "-o", text], stderr=subprocess.DEVNULL)
        theirs = os.path.join(scratch, "pandoc.rows")
        run([quickleaf, "--prepare", text, "--output", theirs], stderr=subprocess.DEVNULL)
        our_words, their_words = rows_words(ours), rows_words(theirs)
        missing, extra, more_missing, more_extra = diff_words(our_words, their_words, scratch)
        totals["quickleaf"] += len(our_words)
        totals["pandoc"] += len(their_words)
        totals["missing"] += missing
        totals["extra"] += extra
        where = os.path.basename(path)
        runs_missing += [(len(r.split()), where, r) for r in more_missing]
        runs_extra += [(len(r.split()), where, r) for r in more_extra]
    details = os.path.join(data, "details", re.sub(r"[^\w.-]+", "-", f"{name}-{kind}") + ".txt")
    with open(details, "w", encoding="utf-8") as out:
        for title, found in (("missing", runs_missing), ("extra", runs_extra)):
            out.write(f"== Longest runs of {title} words\n")
            for words, where, text in sorted(found, key=lambda r: -r[0])[:40]:
                out.write(f"[{where}, {words}] {text[:400]}\n")
    totals["matched"] = totals["pandoc"] - totals["missing"]
    return totals


def hyperfine(name, commands, count, scratch):
    """Mean and standard deviation in seconds of the shell command that runs each of
    `commands` in turn."""
    script = os.path.join(scratch, "run.sh")
    with open(script, "w") as out:
        out.write("\n".join(commands) + "\n")
    export = os.path.join(scratch, "time.json")
    run(["hyperfine", "--warmup", "1", "--runs", str(count), "--export-json", export,
         "--command-name", name, "sh " + script], stdout=subprocess.DEVNULL)
    result = json.load(open(export))["results"][0]
    return result["mean"], result["stddev"]


def quote(path):
    return "'" + path.replace("'", "'\\''") + "'"


def main():
    scratch = os.path.join(data, "scratch")
    os.makedirs(scratch, exist_ok=True)
    os.makedirs(os.path.join(data, "details"), exist_ok=True)
    words_table = ["| book | form | files | Quickleaf words | pandoc words | matched | missing | "
                   "extra | matched of pandoc's |", "|---|---|---:|---:|---:|---:|---:|---:|---:|"]
    time_table = ["| book | form | `--prepare` | pandoc | pandoc ÷ Quickleaf |",
                  "|---|---|---:|---:|---:|"]
    slowest = None
    for name, kind, paths in books(data):
        if wanted and not any(name.startswith(w) for w in wanted):
            continue
        paths = [p for p in paths if os.path.exists(p)]
        if not paths:
            print(f"{name} ({kind}): not installed, left out", file=sys.stderr)
            continue
        print(f"== {name} ({kind}), {len(paths)} file(s)", file=sys.stderr)
        t = compare(name, kind, paths, scratch)
        share = 100 * t["matched"] / t["pandoc"] if t["pandoc"] else 0
        words_table.append(f"| {name} | {kind} | {len(paths)} | {t['quickleaf']:,} | "
                           f"{t['pandoc']:,} | {t['matched']:,} | {t['missing']:,} | "
                           f"{t['extra']:,} | {share:.2f} % |")
        ours = hyperfine("quickleaf", [f"{quickleaf} --prepare {quote(p)} --output /dev/null"
                                       for p in paths], runs, scratch)
        inputs = [pandoc_input(p, scratch) for p in paths]
        theirs = hyperfine("pandoc", [f"pandoc -t plain --wrap=none {quote(p)} -o /dev/null"
                                      for p in inputs], max(2, runs // 5), scratch)
        ratio = theirs[0] / ours[0]
        slowest = min(slowest or ratio, ratio)
        time_table.append(f"| {name} | {kind} | {ours[0] * 1000:.1f} ± {ours[1] * 1000:.1f} ms | "
                          f"{theirs[0] * 1000:.0f} ± {theirs[1] * 1000:.0f} ms | {ratio:.0f} × |")
    report = "\n".join(["## Words: Quickleaf's `--prepare` against `pandoc -t plain`", "",
                        *words_table, "", "## Time", "", *time_table, ""])
    if slowest is not None:
        verdict = "met" if slowest >= 10 else "MISSED"
        report += f"\nTarget: Quickleaf at least 10 × faster than pandoc on every book: " \
                  f"{verdict} (least {slowest:.0f} ×)\n"
    with open(os.path.join(data, "realbooks.md"), "w", encoding="utf-8") as out:
        out.write(report)
    print(report)
    shutil.rmtree(scratch)


if __name__ == "__main__":
    quickleaf, data, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    wanted = sys.argv[4:]
    main()
