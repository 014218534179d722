#!/usr/bin/env python3
"""Checks that includes between the program's folders point down the layers.

Each folder belongs to one library and sits on one floor; a file may include files of its
own folder and of the folders below it, never above. The core library's folders include no
header of Qt's window, network or printing modules, and the fuzz targets, which link the
core library alone, include only its folders. Among the program's files (a header and its
sources taken as one), includes form no circle. Only platform/simd.h reaches for the
processor's vector instructions, so that the build without them covers every other file.

Prints every wrong include and exits 1, or exits 0 when there is none.
Usage: check-layers.py [SOURCE_DIR]
"""

import glob
import os
import re
import sys

# Lowest first. The core library links Qt Core alone; the ui library is built on top of it.
# spelling/ is a small library of its own, Qt Core and Hunspell, which only the ui library
# links; it keeps to the core library's rules.
LAYERS = [
    ("platform", "core"),
    ("reading", "core"),
    ("sources", "core"),
    ("storage", "core"),
    ("command", "core"),
    ("windowlogic", "core"),
    ("spelling", "core"),
    ("widgets", "ui"),
    ("windows", "ui"),
    ("mainwindow", "ui"),
]
FLOOR = {folder: floor for floor, (folder, _) in enumerate(LAYERS)}
LIBRARY = dict(LAYERS)
CORE_ONLY_USERS = ["fuzz", "pdf"]
# Qt modules the core library must not reach: their headers are named like QWidget, QPainter.
UI_QT_MODULES = ["QtGui", "QtWidgets", "QtNetwork", "QtPrintSupport", "QtCharts"]

OWN_INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([A-Za-z0-9_]+)\.h"')
VECTOR_CODE = re.compile(r"^\s*#\s*include\s+<\w*intrin\.h>|__SSE|__AVX|__ARM_NEON")
VECTOR_HOME = "platform/simd.h"
QT_INCLUDE = re.compile(r"^\s*#\s*include\s+<(?:(Qt[A-Za-z]+)/)?(Q[A-Za-z0-9]+)>")


def qt_headers():
    """Maps each header of the ui-side Qt modules to its module."""
    headers = {}
    for root in glob.glob("/usr/include/*/qt6") + glob.glob("/usr/include/qt6"):
        for module in UI_QT_MODULES:
            for path in glob.glob(os.path.join(root, module, "Q*")):
                name = os.path.basename(path)
                if "." not in name:
                    headers.setdefault(name, module)
    return headers


def source_files(top, folder):
    return sorted(glob.glob(os.path.join(top, folder, "*.h")) +
                  glob.glob(os.path.join(top, folder, "*.cpp")))


def room(folder, path):
    # window1_books.cpp is part of window1, as a header's sources are.
    stem = os.path.splitext(os.path.basename(path))[0]
    return folder + "/" + stem.split("_")[0]


def find_circle(edges):
    """Returns one circle among the rooms as a list, or None."""
    state = {}
    stack = []

    def visit(node):
        state[node] = "open"
        stack.append(node)
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return stack[stack.index(nxt):] + [nxt]
            if nxt not in state:
                found = visit(nxt)
                if found:
                    return found
        stack.pop()
        state[node] = "done"
        return None

    for node in sorted(edges):
        if node not in state:
            found = visit(node)
            if found:
                return found
    return None


def main():
    top = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                          os.path.join(os.path.dirname(__file__), ".."))
    ui_qt = qt_headers()
    faults = []
    edges = {}

    for folder, library in LAYERS:
        for path in source_files(top, folder):
            shown = os.path.relpath(path, top)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    own = OWN_INCLUDE.match(line)
                    if own and own.group(1) in FLOOR:
                        target = own.group(1)
                        if FLOOR[target] > FLOOR[folder]:
                            faults.append(f"{shown}:{number}: {folder}/ includes "
                                          f"{target}/{own.group(2)}.h, a higher layer")
                        here, there = room(folder, path), room(target, own.group(2))
                        if here != there:
                            edges.setdefault(here, set()).add(there)
                    if VECTOR_CODE.search(line) and shown != VECTOR_HOME:
                        faults.append(f"{shown}:{number}: vector instructions belong in "
                                      f"{VECTOR_HOME} alone")
                    qt = QT_INCLUDE.match(line)
                    if qt and library == "core":
                        module = qt.group(1) or ui_qt.get(qt.group(2))
                        if module in UI_QT_MODULES:
                            faults.append(f"{shown}:{number}: {folder}/ is in the core "
                                          f"library but includes {qt.group(2)} from {module}")

    for folder in CORE_ONLY_USERS:
        for path in source_files(top, folder):
            shown = os.path.relpath(path, top)
            with open(path, encoding="utf-8") as f:
                for number, line in enumerate(f, 1):
                    own = OWN_INCLUDE.match(line)
                    if own and LIBRARY.get(own.group(1)) == "ui":
                        faults.append(f"{shown}:{number}: {folder}/ links the core library "
                                      f"alone but includes {own.group(1)}/{own.group(2)}.h")

    circle = find_circle(edges)
    if circle:
        faults.append("includes go round in a circle: " + " -> ".join(circle))

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} wrong include(s); the layers, lowest first: " +
              " ".join(f"{folder}/ ({library})" for folder, library in LAYERS))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
