#!/usr/bin/python3
"""Starts a program on an X display and prints how long it took for its first window to be
mapped, in milliseconds; then closes it. Usage: firstmap.py DISPLAY PROGRAM [ARGUMENTS...]"""
import os
import subprocess
import sys
import time

from Xlib import X, display

screen_display = sys.argv[1]
program = sys.argv[2:]
x = display.Display(screen_display)
root = x.screen().root
root.change_attributes(event_mask=X.SubstructureNotifyMask)
x.sync()

env = dict(os.environ, DISPLAY=screen_display, QT_QPA_PLATFORM="xcb")
start = time.perf_counter()
child = subprocess.Popen(program, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
mapped = None
deadline = start + 20
while mapped is None and time.perf_counter() < deadline:
    while x.pending_events():
        event = x.next_event()
        if event.type == X.MapNotify and mapped is None:
            mapped = time.perf_counter()
    if mapped is None:
        time.sleep(0.0005)
child.terminate()
child.wait()
if mapped is None:
    sys.exit("no window was mapped")
print(f"{(mapped - start) * 1000:.1f}")
