#!/usr/bin/env bash
# End-to-end test of the calculator window: the real program under a private
# Xvfb, driven with real keystrokes (xdotool), results read back the way a
# person would take them: Tab to a read-only field, Ctrl+C, and the
# clipboard (xclip) while the program is still running.
# Usage: scripts/e2e-window.sh [path/to/zorvel-keycalc]
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, xdotool or xclip missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../build/default/zorvel-keycalc}
. "$here/lib/xvfb.sh"

if ! xvfb_have_tools Xvfb xdotool xclip; then
  echo "SKIP: Xvfb, xdotool and xclip are needed (scripts/setup.sh tests)"
  exit 77
fi
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

xvfb_start 1024x768x24
xvfb_launch "$exe" '^ZORVEL Version' || { echo "FAIL: the window did not appear"; exit 1; }

failures=0
# Copies the focused field and compares the clipboard with $1 ($2 names it).
expect_copy() {
  local want=$1 what=$2 got="" i
  printf 'sentinel' | xclip -selection clipboard
  xdotool key ctrl+c
  for i in $(seq 1 40); do
    got=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$got" != "sentinel" ] && break
    sleep 0.05
  done
  if [ "$got" = "$want" ]; then
    echo "ok: $what = $got"
  else
    echo "FAIL: $what: expected '$want', clipboard has '$got'"
    failures=$((failures + 1))
  fi
}
keys() { xdotool key --delay 20 "$@"; }  # XTEST: real key events

# Focus starts in the number field with its text selected: typing replaces it.
xdotool type --delay 20 65541
keys Tab Tab Tab Tab                      # CheckBox1..3, then Edit2 (DS1990 decimal)
expect_copy "1.5" "DS1990 decimal of 65541"
keys Tab Tab Tab Tab Tab Tab              # Edit8 (DS1990 hexadecimal)
expect_copy "00.01.00.05" "DS1990 hexadecimal of 65541"

# The leading-zeros box, ticked with the space bar, changes the decimal result.
keys shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab shift+Tab  # back to CheckBox3
keys space Tab
expect_copy "1.00005" "DS1990 decimal with leading zeros"

# Typing into a read-only field changes nothing.
xdotool type --delay 20 999
expect_copy "1.00005" "read-only field after typing"

# A number copied from a spreadsheet cell carries a line end: pasted, it
# keeps its first line and computes.
keys Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab      # wraps to Edit1, the number
printf '+71234567890\r\n' | xclip -selection clipboard
keys ctrl+v Tab Tab Tab Tab                               # Edit2
expect_copy "38377.16082" "DS1990 decimal of a pasted number with its line end"

kill -0 "$XVFB_APP_PID" 2>/dev/null || { echo "FAIL: the program ended"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ] && echo "PASS" || exit 1
