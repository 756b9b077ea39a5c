#!/usr/bin/python3
"""Runs a Qt program (here a test) with accessibility active, as it is under
a screen reader: with the private session bus, accessibility bus and registry
of accessibility.py, on the X display in $DISPLAY (as linux_accessibility.sh
gives it), and QT_LINUX_ACCESSIBILITY_ALWAYS_ON.

Usage: with_accessibility.py PROGRAM [ARGUMENT...]
Exit status: the program's; 77 (skipped) when the AT-SPI tools are missing.
"""
import os
import shutil
import subprocess
import sys
import tempfile

from accessibility import have_tools, import_atspi, start_buses, stop


def main():
    if len(sys.argv) < 2:
        print(__doc__.strip().splitlines()[-2], file=sys.stderr)
        return 2
    modules = import_atspi()
    if modules is None or not have_tools():
        return 77
    _, Gio, GLib = modules
    processes = []
    runtime = tempfile.mkdtemp()
    try:
        start_buses(Gio, GLib, runtime, processes)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        return subprocess.run(sys.argv[1:], env=env, stdin=subprocess.DEVNULL,
                              check=False).returncode
    finally:
        stop(processes)
        shutil.rmtree(runtime, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
