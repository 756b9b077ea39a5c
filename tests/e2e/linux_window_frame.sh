#!/usr/bin/env bash
# The calculator's window under a real window manager (openbox on a private
# Xvfb): its outer size, frame included, is 599 x 410 and the frame's top
# left corner is at 272, 109, as designed.
# Usage: tests/e2e/linux_window_frame.sh [path/to/zorvel-keycalc]
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, openbox or xdotool missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../../build/default/zorvel-keycalc}
. "$here/../../scripts/lib/xvfb.sh"

if ! xvfb_have_tools Xvfb openbox xdotool xprop xwininfo; then
  echo "SKIP: Xvfb, openbox, xdotool and x11-utils are needed (scripts/setup.sh tests)"
  exit 77
fi
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

wm=""
# openbox keeps its log in the user's cache folder: here in one of its own.
wm_home=$(mktemp -d)
stop_all() {
  xvfb_stop
  [ -z "$wm" ] || { kill "$wm" 2>/dev/null || true; wait "$wm" 2>/dev/null || true; }
  rm -rf "$wm_home"
}
xvfb_start 1024x768x24
trap stop_all EXIT
XDG_CACHE_HOME=$wm_home XDG_CONFIG_HOME=$wm_home openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xvfb_launch "$exe" '^ZORVEL Version' || { echo "FAIL: the window did not appear"; exit 1; }

# The frame is known once the window manager has set its extents.
extents=""
for _ in $(seq 1 100); do
  extents=$(xprop -id "$XVFB_APP_WINDOW" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '[0-9, ]*$' || true)
  [ -n "$extents" ] && break
  sleep 0.05
done
[ -n "$extents" ] || { echo "FAIL: the window manager set no frame extents"; exit 1; }
IFS=', ' read -r left right top bottom <<<"$extents"

# The program resizes itself once it knows its frame: allow it a moment.
outer=""
for _ in $(seq 1 60); do
  info=$(xwininfo -id "$XVFB_APP_WINDOW")
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/^ *Width/ {print $NF}' <<<"$info")
  h=$(awk '/^ *Height/ {print $NF}' <<<"$info")
  outer="$((w + left + right))x$((h + top + bottom)) at $((x - left)),$((y - top))"
  [ "$outer" = "599x410 at 272,109" ] && break
  sleep 0.05
done
echo "frame $left,$right,$top,$bottom; client ${w}x${h}; outer $outer"
if [ "$outer" = "599x410 at 272,109" ]; then
  echo "PASS"
else
  echo "FAIL: expected outer 599x410 at 272,109"
  exit 1
fi
