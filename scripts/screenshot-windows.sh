#!/usr/bin/env bash
# Screenshot of the Windows build's calculator window under Wine and Xvfb,
# frame included (Wine draws it), after a number was typed:
# docs/screenshot-windows.png (or the file given).
# Usage: scripts/screenshot-windows.sh [OUTPUT.png] [NUMBER]
set -euo pipefail
cd "$(dirname "$0")/.."
output=${1:-docs/screenshot-windows.png}
number=${2:-+71234567890}
build_dir=build/windows
. scripts/lib/xvfb.sh
. scripts/lib/wine.sh

cmake --preset windows >/dev/null
cmake --build --preset windows --target zorvel-keycalc >/dev/null
exe=$(find "$build_dir" -name zorvel-keycalc.exe | head -1)

xvfb_start 1024x768x24
wine_env "$build_dir"
trap 'wine_close_app; wine_stop; xvfb_stop' EXIT
wine_restart # Wine's desktop process must draw on this display
wine_launch "$exe" || { echo "screenshot-windows.sh: no window appeared" >&2; exit 1; }
xdotool type --delay 20 "$number"
sleep 0.5
mkdir -p "$(dirname "$output")"
import -window "$WINE_APP_WINDOW" "$output"
echo "$output: $(identify -format '%wx%h' "$output")"
