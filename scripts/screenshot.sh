#!/usr/bin/env bash
# Takes a screenshot of the calculator window under a private Xvfb (no
# window manager) into docs/screenshot-linux.png. Builds nothing: run it
# after a build. With --typed, it first types a number and ticks the
# leading-zeros box with real keystrokes (xdotool).
# Usage: scripts/screenshot.sh [--typed] [path/to/zorvel-keycalc] [output.png]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
typed=0
if [ "${1:-}" = "--typed" ]; then
  typed=1
  shift
fi
exe=${1:-$here/../build/default/zorvel-keycalc}
out=${2:-$here/../docs/screenshot-linux.png}
. "$here/lib/xvfb.sh"

for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is needed (scripts/setup.sh tests)" >&2; exit 1; }
done
[ -x "$exe" ] || { echo "screenshot.sh: no program at $exe (build first)" >&2; exit 1; }

xvfb_start 1024x768x24
xvfb_launch "$exe" '^ZORVEL Version' || { echo "screenshot.sh: the window did not appear" >&2; exit 1; }
if [ "$typed" -eq 1 ]; then
  xdotool type --delay 20 '+7 495 123-45-67'
  xdotool key --delay 20 Tab Tab Tab space
fi
mkdir -p "$(dirname "$out")"
xvfb_capture "$XVFB_APP_WINDOW" "$out"
echo "$out"
