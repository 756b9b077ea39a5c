#!/usr/bin/env bash
# Cross-builds the Windows .exe files with MinGW-w64 (preset "windows") and
# runs their tests under Wine: the engine and console tests through ctest,
# the window's end-to-end tests under Xvfb. Wine's server and background
# processes are started first with their standard streams on /dev/null, so
# that none of them holds ctest's pipes, and stopped at the end.
# Wine draws on one private Xvfb display started here, which the window
# tests use too (ZORVEL_WINE_DISPLAY); a second prefix at 144 dpi serves the
# scaling tests.
# Usage: scripts/test-windows.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/xvfb.sh
. scripts/lib/wine.sh

build_dir=build/windows
cmake --preset windows >/dev/null
cmake --build --preset windows

# Two prefixes: the build tree's own at 96 dpi, and one at 144 dpi for the
# scaling tests; each server draws on our display.
stop_wine() {
  local dpi
  for dpi in 144 96; do
    wine_env "$build_dir" "$dpi"
    wine_stop
  done
}
if xvfb_have_tools Xvfb && xvfb_start 1280x1024x24; then
  export ZORVEL_WINE_DISPLAY=$DISPLAY
fi
# After xvfb_start, which sets its own.
trap 'stop_wine; xvfb_stop' EXIT
for dpi in 144 96; do
  wine_env "$build_dir" "$dpi"
  wine_restart
done
ctest --preset windows "$@"
