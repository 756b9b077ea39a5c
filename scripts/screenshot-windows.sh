#!/usr/bin/env bash
# Screenshot of the Windows build's calculator window under Wine and Xvfb,
# frame included (Wine draws it), after a number was typed:
# docs/screenshot-windows.png (or the file given). With --dpi N, in a Wine
# prefix whose screen has N dpi (the window scales itself):
# docs/screenshot-windows-Ndpi.png by default.
# Usage: scripts/screenshot-windows.sh [--dpi N] [OUTPUT.png] [NUMBER]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/xvfb.sh
. scripts/lib/wine.sh
dpi=${WINE_DPIS[0]}
if [ "${1-}" = --dpi ]; then
  dpi=$2
  shift 2
fi
default_output=docs/screenshot-windows.png
[ "$dpi" = "${WINE_DPIS[0]}" ] || default_output=docs/screenshot-windows-${dpi}dpi.png
output=${1:-$default_output}
number=${2:-+71234567890}
build_dir=build/windows

cmake --preset windows >/dev/null
cmake --build --preset windows --target zorvel-keycalc >/dev/null
exe=$(find "$build_dir" -name zorvel-keycalc.exe | head -1)

# Room for the window at 144 dpi and more, at its designed place.
xvfb_start 1600x1200x24
trap 'wine_close_app; wine_stop; xvfb_stop' EXIT
# Wine's desktop process must draw on this display.
wine_env "$build_dir" "$dpi"
wine_restart
wine_launch "$exe" || { echo "screenshot-windows.sh: no window appeared" >&2; exit 1; }
xdotool type --delay 20 "$number"
mkdir -p "$(dirname "$output")"
xvfb_capture "$WINE_APP_WINDOW" "$output"
echo "$output: $(identify -format '%wx%h' "$output")"
