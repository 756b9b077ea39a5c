#!/usr/bin/env bash
# Runs a Windows program under Wine with the build tree's private prefix:
#   scripts/wine-run.sh [--build-dir DIR] PROGRAM.exe [ARGS...]
# Without --build-dir the prefix of build/windows is used. ctest calls this as
# the cross-compiling emulator; scripts/test-windows.sh starts the Wine server
# beforehand so that no Wine process is left holding ctest's pipes.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build_dir="$here/../build/windows"
if [ "${1-}" = "--build-dir" ]; then
  build_dir=$2
  shift 2
fi
# shellcheck source=lib/wine.sh
. "$here/lib/wine.sh"
wine_env "$build_dir"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  wine_start
fi
exec "$WINE" "$@"
