#!/usr/bin/env bash
# The calculator as a screen reader meets it: the real program under a
# private Xvfb, with a check that starts its own session and accessibility
# buses and reads the program through AT-SPI. By default
# tests/gui/accessibility.py (the window's accessible tree); or another
# check: tests/gui/text_boundaries.py (the fields' text as a screen reader
# reads it), tests/e2e/linux_screen_reader.py (Orca itself, worked from the
# keyboard), tests/gui/with_accessibility.py (any Qt program, with the
# ARGUMENTs, under those buses). Each check skips (77) when the tools it
# needs are missing.
# Usage: tests/e2e/linux_accessibility.sh [path/to/zorvel-keycalc [CHECK.py [ARGUMENT...]]]
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb or the AT-SPI tools missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../../build/default/zorvel-keycalc}
check=${2:-$here/../gui/accessibility.py}
. "$here/../../scripts/lib/xvfb.sh"

if ! xvfb_have_tools Xvfb dbus-daemon; then
  echo "SKIP: Xvfb and dbus-daemon are needed (scripts/setup.sh tests)"
  exit 77
fi
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

xvfb_start 1024x768x24
status=0
/usr/bin/python3 "$check" "$exe" "${@:3}" || status=$?
exit "$status"
