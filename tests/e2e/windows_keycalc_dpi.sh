#!/usr/bin/env bash
# The calculator window of the Windows build at each DPI the Windows tests
# cover under Wine (scripts/lib/wine.sh: a prefix each; the first has the
# standard DPI): in each scaled prefix the window and every control are as
# much larger as the DPI is, and nothing is clipped
# (tests/windows/dpi_check.py compares them with the standard one's); at
# every DPI, the codes' zeros and dashes are drawn apart
# (tests/windows/legibility_check.py).
#   windows_keycalc_dpi.sh BUILD_DIR PROGRAM.exe WINDOW_LAYOUT.exe
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing. Uses the X
# display in ZORVEL_WINE_DISPLAY (the Wine servers already running on it) if
# set, else starts its own Xvfb and restarts the Wine servers on it.
set -uo pipefail
build_dir=$1
program=$2
window_layout=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/wine.sh"
wine_test windows_keycalc_dpi "$build_dir" "" xdotool import convert compare
out=$WINE_TEST_DIR
# ZORVEL_DPI_OUTPUT=DIR keeps the layouts and screenshots there.
keep() { [ -z "${ZORVEL_DPI_OUTPUT-}" ] || cp "$out"/* "$ZORVEL_DPI_OUTPUT"/; }

# layout_at DPI: the window's layout (window_layout.exe) and its screenshot once
# it is drawn, $out/DPI.txt and $out/DPI.png, in the prefix of that DPI.
layout_at() {
  local dpi=$1
  wine_env "$build_dir" "$dpi"
  wine_serve
  wine_launch "$program" || return 1
  wine_layout "$window_layout" >"$out/$dpi.txt" || return 1
  xvfb_capture "$WINE_APP_WINDOW" "$out/$dpi.png" || return 1
  wine_close_app
  # On our own display, no server of the first prefix outlives the test.
  [ "$WINE_OWN_DISPLAY" = 0 ] || wine_stop
}

for dpi in "${WINE_DPIS[@]}"; do
  layout_at "$dpi" || exit 1
done
keep
python3=$(command -v /usr/bin/python3 python3 | head -1)
standard=${WINE_DPIS[0]}
failed=0
for dpi in "${WINE_DPIS[@]:1}"; do
  "$python3" "$root/tests/windows/dpi_check.py" "$out/$standard.txt" "$out/$standard.png" \
    "$out/$dpi.txt" "$out/$dpi.png" "$(awk "BEGIN { print $dpi / $standard }")" || {
    for shown in "$standard" "$dpi"; do
      echo "layout at $shown dpi:"
      sed 's/^/  /' "$out/$shown.txt"
    done
    failed=1
  }
done
for dpi in "${WINE_DPIS[@]}"; do
  "$python3" "$root/tests/windows/legibility_check.py" "$out/$dpi.txt" "$out/$dpi.png" |
    sed "s/^/at $dpi dpi: /"
  [ "${PIPESTATUS[0]}" = 0 ] || failed=1
done
exit "$failed"
