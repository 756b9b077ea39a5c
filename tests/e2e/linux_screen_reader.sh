#!/usr/bin/env bash
# The calculator under a real screen reader: Orca (with speech-dispatcher and
# espeak-ng, playing to nowhere) against the real program on a private Xvfb,
# worked from the keyboard, with what Orca says read from its debug log
# (tests/e2e/linux_screen_reader.py).
# Usage: tests/e2e/linux_screen_reader.sh [path/to/zorvel-keycalc]
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, Orca or its speech missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../../build/default/zorvel-keycalc}
. "$here/../../scripts/lib/xvfb.sh"

if ! xvfb_have_tools Xvfb xdotool; then
  echo "SKIP: Xvfb and xdotool are needed (scripts/setup.sh tests)"
  exit 77
fi
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

xvfb_start 1024x768x24
status=0
/usr/bin/python3 "$here/linux_screen_reader.py" "$exe" || status=$?
exit "$status"
