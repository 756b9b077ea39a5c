#!/usr/bin/env bash
# Figures of the Windows window program: size of zorvel-keycalc.exe, its
# start-up to the first map of its window under Wine (server already running)
# and its resident memory, each against the least Win32 window of the same
# size built here with the same toolchain, flags and application manifest.
# Medians of RUNS runs (default 10), the two programs alternating; and the
# load average before and after.
# Usage: scripts/bench-windows.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-10}
build_dir=build/windows
exe=$build_dir/zorvel-keycalc.exe
. scripts/lib/xvfb.sh
. scripts/lib/wine.sh
. scripts/lib/load.sh

cmake --preset windows >/dev/null
cmake --build --preset windows --target zorvel-keycalc >/dev/null
[ -f "$exe" ] || exe=$(find "$build_dir" -name zorvel-keycalc.exe | head -1)

# The baseline carries the calculator's application manifest, so that both
# start with the same activation context and DPI awareness.
baseline=$build_dir/bench/least_window.exe
mkdir -p "$(dirname "$baseline")"
printf '1 24 "%s"\n' "$PWD/res/zorvel-keycalc.manifest" >"$build_dir/bench/least_window.rc"
x86_64-w64-mingw32-windres "$build_dir/bench/least_window.rc" -O coff \
  -o "$build_dir/bench/least_window.res.o"
x86_64-w64-mingw32-g++-posix -std=c++20 -Os -ffunction-sections -fdata-sections \
  -DUNICODE -D_UNICODE bench/windows/least_window.cpp "$build_dir/bench/least_window.res.o" \
  -o "$baseline" -static -s -mwindows -Wl,--gc-sections

echo "size: $(basename "$exe") $(stat -c %s "$exe") bytes," \
  "$(basename "$baseline") $(stat -c %s "$baseline") bytes"
for f in "$exe" "$baseline"; do
  echo "imports of $(basename "$f"):" \
    $(x86_64-w64-mingw32-objdump -p "$f" | sed -n 's/.*DLL Name: //p' | sort | tr '\n' ' ')
done

xvfb_start 1024x768x24
wine_env "$build_dir"
trap 'wine_stop; xvfb_stop' EXIT
wine_restart # Wine's desktop process must draw on this display
load_report before
python3 bench/windows/startup.py "$runs" "$WINE" "$exe" "$baseline"
load_report after
