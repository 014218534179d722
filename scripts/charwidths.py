#!/usr/bin/env python3
"""Prints the ranges of East Asian Wide (W) and Fullwidth (F) characters for the table in
reading/charwidth.cpp, from the Unicode data of the Python that runs it.

Code points not yet assigned count as wide where Unicode says they will be (the CJK blocks
and planes 2 and 3), and a run of them between two wide ranges joins the ranges, which keeps
the table short: a character later put there most likely takes its neighbours' width.
"""
import sys
import unicodedata

DEFAULT_WIDE = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF),
                (0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]


def unassigned(code):
    return unicodedata.category(chr(code)) == "Cn"


def wide(code):
    if unassigned(code):
        return any(first <= code <= last for first, last in DEFAULT_WIDE)
    return unicodedata.east_asian_width(chr(code)) in ("W", "F")


def ranges():
    found = []
    for code in range(0x110000):
        if not wide(code):
            continue
        if found and found[-1][1] == code - 1:
            found[-1][1] = code
        else:
            found.append([code, code])
    joined = [found[0]]
    for first, last in found[1:]:
        if all(unassigned(c) for c in range(joined[-1][1] + 1, first)):
            joined[-1][1] = last
        else:
            joined.append([first, last])
    return joined


def main():
    table = ranges()
    print(f"// Unicode {unicodedata.unidata_version}, {len(table)} ranges: "
          f"python3 scripts/charwidths.py")
    line = ""
    for first, last in table:
        item = f"{{0x{first:X}, 0x{last:X}}},"
        if len(line) + len(item) + 1 > 96:
            print(line.rstrip())
            line = ""
        line += item + " "
    print(line.rstrip())


if __name__ == "__main__":
    sys.exit(main())
