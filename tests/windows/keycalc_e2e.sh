#!/usr/bin/env bash
# The calculator window of the Windows build, driven as a person would under
# Wine and Xvfb: real keystrokes into the running zorvel-keycalc.exe, results
# read back by tabbing to a field, Ctrl+C and the X clipboard.
#   keycalc_e2e.sh BUILD_DIR PROGRAM.exe WINDOW_TEXTS.exe
# WINDOW_TEXTS.exe lists the texts of the window's controls (labels too).
# Exits 77 (skipped) when Xvfb, xdotool or xclip is missing. Uses the X
# display in ZORVEL_WINE_DISPLAY (Wine already running on it) if set, else
# starts its own Xvfb and restarts the Wine server on it.
#
# Tab order of the window: Edit1 (number), CheckBox1 (jumper 4),
# CheckBox2 (jumper 5), CheckBox3 (leading zeros), Edit2..Edit7 (decimal
# codes), Edit8..Edit13 (hexadecimal codes); it wraps at both ends. The focus
# starts in Edit1 with its text selected, so typing replaces it.
set -uo pipefail
build_dir=$1
program=$2
window_texts=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/wine.sh"

xvfb_have_tools Xvfb xdotool xclip || {
  echo "keycalc_e2e: Xvfb, xdotool or xclip missing: skipped"
  exit 77
}
# A display of our own: xvfb_start can be answered by a server another job
# started on the same number a moment earlier, while ours then gives up; so
# ours must still be running a moment later.
own_display() {
  local attempt
  for attempt in 1 2 3 4 5; do
    xvfb_start 1024x768x24 || return 1
    sleep 0.3
    kill -0 "$XVFB_PID" 2>/dev/null && return 0
    xvfb_stop
  done
  return 1
}
if [ -n "${ZORVEL_WINE_DISPLAY-}" ]; then
  # scripts/test-windows.sh started the X server and Wine on it.
  export DISPLAY=$ZORVEL_WINE_DISPLAY
else
  own_display || exit 1
fi
# No X client may wait forever on a program that stopped answering.
xdo() { timeout 10 xdotool "$@"; }
clip() { timeout 5 xclip "$@"; }
wine_env "$build_dir"
if [ -n "${ZORVEL_WINE_DISPLAY-}" ]; then
  wine_start
else
  wine_restart # Wine's desktop process must draw on our display
fi

pid=""
class=$(basename "$program" .exe)
# Ends the program and waits until its window is gone: the X server may
# still show it a moment after the process ended, and the next start must
# not find it.
stop_program() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
    for _ in $(seq 1 100); do
      [ -z "$(xdo search --onlyvisible --class "$class" 2>/dev/null)" ] && break
      sleep 0.05
    done
  fi
}
trap 'stop_program; xvfb_stop' EXIT

start_program() {
  "$WINE" "$program" </dev/null >/dev/null 2>&1 &
  pid=$!
  window=""
  for _ in $(seq 1 200); do
    window=$(xdo search --onlyvisible --class "$class" 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.05
  done
  [ -n "$window" ] || {
    echo "no window of $class appeared"
    return 1
  }
  xdo windowfocus --sync "$window"
}

# Puts a sentinel into the clipboard, presses Ctrl+C in the running program
# and prints what the clipboard then holds (the sentinel if nothing was copied).
copy_focused() {
  printf '(nothing copied)' | clip -selection clipboard -i >/dev/null 2>&1
  xdo key ctrl+c
  local text
  for _ in $(seq 1 40); do
    text=$(clip -o -selection clipboard 2>/dev/null)
    [ "$text" != '(nothing copied)' ] && break
    sleep 0.05
  done
  printf '%s' "$text"
}

failures=0
# NAME | TEXT TYPED INTO Edit1 | KEYS PRESSED THEN | WHAT Ctrl+C COPIES
# A key "click@X,Y" clicks at X,Y of the window, frame included: (300,48) is
# in Edit1 (client 96,16 233x21; Wine's frame adds about 4 left, 22 on top),
# right of its text.
cases=(
  "first decimal code|65541|Tab Tab Tab Tab|1.5"
  "decimal code of a long number|+71234567890|Tab Tab Tab Tab|38377.16082"
  "first hexadecimal code|+71234567890|Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab|95.E9.3E.D2"
  "Shift+Tab wraps to the last field|+71234567890|shift+Tab|00.95.E9.3E.D2"
  "Tab wraps back to the number|+71234567890|$(printf 'Tab %.0s' $(seq 1 16))|+71234567890"
  "space ticks leading zeros|65541|Tab Tab Tab space Tab|1.00005"
  "jumpers 4 and 5 set: key 0|65541|Tab space Tab space Tab Tab|0.0"
  "result fields ignore typing|65541|Tab Tab Tab Tab 7 8 BackSpace|1.5"
  "a click does not select the number|65541|Tab click@300,48 0 Tab Tab Tab Tab|10.50"
)

for entry in "${cases[@]}"; do
  IFS='|' read -r name typed keys expected <<<"$entry"
  if ! start_program; then
    failures=$((failures + 1))
    stop_program
    continue
  fi
  xdo type --delay 15 "$typed"
  for key in $keys; do
    case "$key" in
      click@*)
        IFS=',' read -r x y <<<"${key#click@}"
        xdo mousemove --window "$window" "$x" "$y" click 1
        ;;
      *) xdo key "$key" ;;
    esac
  done
  got=$(copy_focused)
  if [ "$got" = "$expected" ]; then
    echo "ok   $name: '$got'"
  else
    echo "FAIL $name: typed '$typed', pressed '$keys': expected '$expected', got '$got'"
    failures=$((failures + 1))
  fi
  stop_program
done

# Labels, read from outside: the status line reports an incorrect number,
# the hexadecimal row label follows the number, and the Cyrillic caption of
# the leading-zeros check box arrives intact.
# NAME | TEXT TYPED INTO Edit1 | LINE (class TAB text) THE WINDOW MUST HAVE
label_cases=(
  "incorrect number reported|12a|Static	Incorrect number"
  "hexadecimal label follows the number|65541|Static	00.01.00.05"
  "Cyrillic caption|65541|Button	с лидирующими нулями"
)
for entry in "${label_cases[@]}"; do
  IFS='|' read -r name typed line <<<"$entry"
  if ! start_program; then
    failures=$((failures + 1))
    stop_program
    continue
  fi
  xdo type --delay 15 "$typed"
  texts=$(timeout 20 "$WINE" "$window_texts" </dev/null 2>&1 | tr -d '\r')
  if grep -qxF "$line" <<<"$texts"; then
    echo "ok   $name"
  else
    echo "FAIL $name: typed '$typed', no line '$line' among:"
    sed 's/^/       /' <<<"$texts"
    failures=$((failures + 1))
  fi
  stop_program
done

# Closing the window (Alt+F4: WM_CLOSE) ends the program with status 0.
if start_program; then
  xdo key alt+F4
  status=timeout
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid"
      status=$?
      pid=""
      break
    fi
    sleep 0.05
  done
  if [ "$status" = 0 ]; then
    echo "ok   Alt+F4 ends the program"
  else
    echo "FAIL Alt+F4 ends the program: status $status"
    failures=$((failures + 1))
  fi
  stop_program
else
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || {
  echo "$failures case(s) failed"
  exit 1
}
