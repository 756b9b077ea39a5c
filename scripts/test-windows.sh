#!/usr/bin/env bash
# Cross-builds the Windows .exe files with MinGW-w64 (preset "windows") and
# runs their tests under Wine: the engine and console tests through ctest,
# the window's end-to-end tests under Xvfb. Wine's server and background
# processes are started first with their standard streams on /dev/null, so
# that none of them holds ctest's pipes, and stopped at the end.
# Wine draws on one private Xvfb display started here, which the window
# tests use too (ZORVEL_WINE_DISPLAY); a prefix for each DPI the tests cover
# (scripts/lib/wine.sh: WINE_DPIS) serves the scaling tests.
# Usage: scripts/test-windows.sh [--no-build] [ctest arguments...]
#   --no-build  test the build tree as it is (scripts/test.sh has built it)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/xvfb.sh
. scripts/lib/wine.sh
wine_fixed_layout "$PWD/scripts/test-windows.sh" "$@"

build_dir=build/windows
if [ "${1-}" = --no-build ]; then
  shift
else
  cmake --preset windows >/dev/null
  cmake --build --preset windows
fi

# A prefix for each DPI, the build tree's own at the standard one; each
# server draws on our display.
stop_wine() {
  local dpi
  for dpi in "${WINE_DPIS[@]}"; do
    wine_env "$build_dir" "$dpi"
    wine_stop
  done
}
if xvfb_have_tools Xvfb && xvfb_start 1280x1024x24; then
  export ZORVEL_WINE_DISPLAY=$DISPLAY
fi
# After xvfb_start, which sets its own.
trap 'stop_wine; xvfb_stop' EXIT
# The standard prefix last: its environment is the one ctest inherits.
for ((i = ${#WINE_DPIS[@]} - 1; i >= 0; i--)); do
  wine_env "$build_dir" "${WINE_DPIS[i]}"
  wine_restart
done
ctest --preset windows "$@"
