#!/usr/bin/env bash
# The calculator window of the Windows build at 96 and at 144 dpi under Wine
# (two prefixes: the build tree's own and one whose screen has 144 dpi): at
# 144 dpi the window and every control are 1.5 times as large, and nothing
# is clipped (tests/windows/dpi_check.py compares the two); at both, the
# codes' zeros and dashes are drawn apart (tests/windows/legibility_check.py).
#   windows_keycalc_dpi.sh BUILD_DIR PROGRAM.exe WINDOW_LAYOUT.exe
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing. Uses the X
# display in ZORVEL_WINE_DISPLAY (both Wine servers already running on it) if
# set, else starts its own Xvfb and restarts the Wine servers on it.
set -uo pipefail
build_dir=$1
program=$2
window_layout=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/wine.sh"

xvfb_have_tools Xvfb xdotool import convert || {
  echo "windows_keycalc_dpi: Xvfb, xdotool or ImageMagick missing: skipped"
  exit 77
}
wine_display 1280x1024x24 || exit 1
out=$(mktemp -d)
trap 'wine_leave; rm -rf "$out"' EXIT
# ZORVEL_DPI_OUTPUT=DIR keeps the layouts and screenshots there.
keep() { [ -z "${ZORVEL_DPI_OUTPUT-}" ] || cp "$out"/* "$ZORVEL_DPI_OUTPUT"/; }

# layout DPI: the window's layout (window_layout.exe) and its screenshot,
# $out/DPI.txt and $out/DPI.png, in the prefix of that DPI.
layout() {
  local dpi=$1
  wine_env "$build_dir" "$dpi"
  wine_serve
  wine_launch "$program" || return 1
  sleep 0.5 # painted
  timeout 20 "$WINE" "$window_layout" </dev/null 2>&1 | tr -d '\r' >"$out/$dpi.txt"
  import -window "$WINE_APP_WINDOW" "$out/$dpi.png"
  wine_close_app
  # On our own display, no server of the first prefix outlives the test.
  [ "$WINE_OWN_DISPLAY" = 0 ] || wine_stop
}

layout 96 || exit 1
layout 144 || exit 1
keep
python3=$(command -v /usr/bin/python3 python3 | head -1)
"$python3" "$root/tests/windows/dpi_check.py" "$out/96.txt" "$out/96.png" \
  "$out/144.txt" "$out/144.png" 1.5 || {
  echo "layout at 96 dpi:"
  sed 's/^/  /' "$out/96.txt"
  echo "layout at 144 dpi:"
  sed 's/^/  /' "$out/144.txt"
  exit 1
}
failed=0
for dpi in 96 144; do
  "$python3" "$root/tests/windows/legibility_check.py" "$out/$dpi.txt" "$out/$dpi.png" |
    sed "s/^/at $dpi dpi: /"
  [ "${PIPESTATUS[0]}" = 0 ] || failed=1
done
exit "$failed"
