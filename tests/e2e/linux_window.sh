#!/usr/bin/env bash
# End-to-end test of the calculator window: the real program under a private
# Xvfb, driven with real keystrokes and clicks (xdotool), results read back
# the way a person would take them: Tab to a field, Ctrl+C, and the
# clipboard (xclip) while the program is still running. The scenarios are
# those of the Windows build (tests/e2e/window_scenarios.sh).
# Usage: tests/e2e/linux_window.sh [path/to/zorvel-keycalc]
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, xdotool or xclip missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../../build/default/zorvel-keycalc}
. "$here/../../scripts/lib/xvfb.sh"
. "$here/window_scenarios.sh"

if ! xvfb_have_tools Xvfb xdotool xclip; then
  echo "SKIP: Xvfb, xdotool and xclip are needed (scripts/setup.sh tests)"
  exit 77
fi
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

xvfb_start 1024x768x24
# No window manager: the X window is the client area.
scenario_start() {
  xvfb_launch "$exe" '^ZORVEL Version' || return 1
  scenario_window=$XVFB_APP_WINDOW
  scenario_origin=0,0
}
scenario_stop() { xvfb_close_app; }

run_window_scenarios
[ "$scenario_failures" -eq 0 ] || { echo "$scenario_failures scenario(s) failed"; exit 1; }
echo "PASS"
