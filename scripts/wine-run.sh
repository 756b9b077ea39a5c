#!/usr/bin/env bash
# Runs a Windows program under Wine with the build tree's private prefix:
#   scripts/wine-run.sh [--build-dir DIR] [--dpi DPI] PROGRAM.exe [ARGS...]
# Without --build-dir the prefix of build/windows is used; with --dpi (other
# than the standard one) the prefix of that DPI beside it (scripts/lib/wine.sh),
# whose DPI the program finds in WINE_DPI. ctest
# calls this as the cross-compiling emulator; scripts/test-windows.sh starts
# the Wine servers beforehand so that no Wine process is left holding
# ctest's pipes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=lib/wine.sh
. "$here/lib/wine.sh"
wine_fixed_layout "$0" "$@"
build_dir="$here/../build/windows"
dpi=""
while [ $# -gt 0 ]; do
  case "$1" in
    --build-dir) build_dir=$2 ;;
    --dpi) dpi=$2 ;;
    *) break ;;
  esac
  shift 2
done
wine_env "$build_dir" $dpi
[ -f "$WINEPREFIX/system.reg" ] || wine_start
exec "$WINE" "$@"
