#!/usr/bin/env bash
# Cross-builds the Windows .exe files with MinGW-w64 (preset "windows") and
# runs their tests under Wine: the engine and console tests through ctest,
# the window's end-to-end tests under Xvfb. Wine's server and background
# processes are started first with their standard streams on /dev/null, so
# that none of them holds ctest's pipes, and stopped at the end.
# Usage: scripts/test-windows.sh [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/wine.sh

build_dir=build/windows
cmake --preset windows >/dev/null
cmake --build --preset windows

wine_env "$build_dir"
trap wine_stop EXIT
wine_start
ctest --preset windows "$@"
