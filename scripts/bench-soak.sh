#!/usr/bin/env bash
# Memory over a long run of both programs:
#  - the window (zorvel-keycalc) on a private Xvfb takes KEYS keystrokes
#    (default 20,000) of select-all-and-type, as a person retyping numbers
#    does: Ctrl+A, then a nine-character number, a new one each round
#    (xdotool). Its resident memory (VmRSS) is read after every 1,000, once
#    the window has handled them all (Ctrl+A Ctrl+C, and the clipboard read
#    back with xclip holds the last number typed). Reports the growth after
#    the first 1,000 keystrokes: flat is what the number field's single level
#    of undo promises;
#  - the console (zorvel-keycode) computes 10,000,000 numbers to CSV and to
#    JSON Lines; its peak resident memory (VmHWM) stays small and bounded,
#    whatever the input's length.
# And the load average before and after.
# Usage: scripts/bench-soak.sh [KEYS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
keys=${1:-20000}
case "$keys" in
  -h | --help) sed -n '2,15p' "$0" | cut -c3-; exit 0 ;;
  *[!0-9]* | '') echo "bench-soak.sh: KEYS must be a number; see 'scripts/bench-soak.sh --help'" >&2; exit 2 ;;
esac
build=$root/build/bench-window
. "$here/lib/xvfb.sh"
. "$here/lib/load.sh"
for tool in Xvfb xdotool xclip; do
  command -v "$tool" >/dev/null || { echo "bench-soak.sh: $tool is missing (scripts/setup.sh tests)" >&2; exit 1; }
done

# The same build as scripts/bench-window.sh's: the .deb's configuration.
cmake --preset default -B "$build" -DZORVEL_GUI=ON \
  -DZORVEL_TESTS=OFF -DZORVEL_BENCH=ON >/dev/null
cmake --build "$build" --target zorvel-keycalc zorvel-keycode >/dev/null
calc=$build/zorvel-keycalc
console=$build/console/zorvel-keycode

work=$(mktemp -d)
xvfb_start 1024x768x24
trap 'xvfb_stop; rm -rf "$work"' EXIT
load_report before

# --- The window ---------------------------------------------------------
xvfb_launch "$calc" '^ZORVEL Version' || { echo "bench-soak.sh: the window did not appear" >&2; exit 1; }
rss_kb() { sed -n 's/^VmRSS:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$XVFB_APP_PID/status"; }
# Waits until the window has handled every keystroke sent: the field, all
# selected and copied, holds the last number typed.
settled() {
  local _
  for _ in $(seq 1 600); do
    xdotool key ctrl+a ctrl+c
    [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ] && return 0
    sleep 0.1
  done
  echo "bench-soak.sh: the window did not take the keystrokes" >&2
  return 1
}

per_round=10 # Ctrl+A and nine characters
block=1000
round=0
sent=0
: >"$work/window"
echo "window: $keys keystrokes of select-all-and-type, resident memory every $block"
while [ "$sent" -lt "$keys" ]; do
  # One xdotool for the block: Ctrl+A, then the number's keys ("plus" and
  # the digits' names are the digits).
  keynames=()
  for _ in $(seq 1 $((block / per_round))); do
    round=$((round + 1))
    number=$(printf '+7%07d' "$round")
    keynames+=(ctrl+a plus $(echo "${number#+}" | sed 's/./& /g'))
  done
  xdotool key --delay 1 "${keynames[@]}"
  settled "$number"
  sent=$((sent + block))
  kb=$(rss_kb)
  echo "$sent $kb" >>"$work/window"
  printf '  %6d keystrokes  %7d kB\n' "$sent" "$kb"
done
xvfb_close_app
awk -v block="$block" 'NR == 1 { first = $2; at = $1 } { last = $2; keys = $1 }
  END {
    if (keys <= at) { print "  (too few keystrokes for a growth figure)"; exit }
    printf "  growth after the first %d keystrokes: %+d kB over %d more (%+.2f bytes a keystroke)\n",
      at, last - first, keys - at, (last - first) * 1024 / (keys - at)
  }' "$work/window"

# --- The console --------------------------------------------------------
count=10000000
awk -v n="$count" 'BEGIN {
  for (i = 0; i < n; i++) {
    d = (i * 7919 + 12345) % 10000000000
    if (i % 4 == 0) printf "+7 %03d %03d-%02d-%02d\n", int(d / 10000000), int(d / 10000) % 1000, int(d / 100) % 100, d % 100
    else printf "+7%010d\n", d
  }
}' >"$work/numbers.txt"
echo "console: $count numbers ($(($(wc -c <"$work/numbers.txt") / 1000000)) MB), peak resident memory"
for format in csv json; do
  "$console" --format "$format" <"$work/numbers.txt" >/dev/null &
  pid=$!
  peak=0
  while kill -0 "$pid" 2>/dev/null; do
    kb=$(sed -n 's/^VmHWM:[[:space:]]*\([0-9]*\) kB/\1/p' "/proc/$pid/status" 2>/dev/null || true)
    [ -n "$kb" ] && [ "$kb" -gt "$peak" ] && peak=$kb
    sleep 0.05
  done
  wait "$pid"
  if [ "$peak" -eq 0 ]; then
    echo "  $format  ended before its memory could be read"
  else
    printf '  %-4s  peak %6d kB\n' "$format" "$peak"
  fi
done
load_report after
