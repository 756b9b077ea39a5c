#!/usr/bin/env bash
# The calculator window of the Windows build, driven as a person would under
# Wine and Xvfb: the end-to-end scenarios every build runs
# (tests/e2e/window_scenarios.sh), then what only this build can show: the
# labels' texts read from outside, and Alt+F4 ending the program.
#   windows_keycalc.sh BUILD_DIR PROGRAM.exe WINDOW_LAYOUT.exe [DPI]
# WINDOW_LAYOUT.exe (tests/windows) lists the window's controls with their
# texts (labels too). With DPI (other than the standard one) it runs in the
# Wine prefix of that DPI (scripts/lib/wine.sh), where the window is scaled.
# Exits 77 (skipped) when Xvfb, xdotool or xclip is missing. Uses the X
# display in ZORVEL_WINE_DISPLAY (Wine already running on it) if set, else
# starts its own Xvfb and restarts the Wine server on it.
set -uo pipefail
build_dir=$1
program=$2
window_layout=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/wine.sh"
. "$root/tests/e2e/window_scenarios.sh"
dpi=${4:-${WINE_DPIS[0]}}
wine_test windows_keycalc "$build_dir" "$dpi" xdotool xclip


scenario_origin=""
scenario_dpi=$dpi
scenario_start() {
  wine_launch "$program" || return 1
  scenario_window=$WINE_APP_WINDOW
  local left top _
  if [ -z "$scenario_origin" ]; then
    # The layout's first line is the window's own, with where its client
    # area starts (Wine draws the frame inside the X window).
    IFS=$'\t' read -r _ left top _ < <(wine_layout "$window_layout" | head -1)
    scenario_origin=$left,$top
  fi
}
scenario_stop() { wine_close_app; }

run_window_scenarios
failures=$scenario_failures

# Labels, read from outside: the status line reports an incorrect number,
# the hexadecimal row label follows the number, and the Cyrillic caption of
# the leading-zeros check box arrives intact.
# NAME | TEXT TYPED INTO Edit1 | LINE (class TAB text) THE WINDOW MUST HAVE
label_cases=(
  "incorrect number reported|12a|Static	Incorrect number"
  "hexadecimal label follows the number|65541|Static	00.01.00.05"
  "Cyrillic caption|65541|Button	с лидирующими нулями"
)
for entry in "${label_cases[@]}"; do
  IFS='|' read -r name typed line <<<"$entry"
  if ! wine_launch "$program"; then
    failures=$((failures + 1))
    wine_close_app
    continue
  fi
  xdo type --delay 15 "$typed"
  texts=$(wine_layout "$window_layout" | awk -F'\t' 'NR > 1 { print $1 "\t" $6 }')
  if grep -qxF "$line" <<<"$texts"; then
    echo "ok   $name"
  else
    echo "FAIL $name: typed '$typed', no line '$line' among:"
    sed 's/^/       /' <<<"$texts"
    failures=$((failures + 1))
  fi
  wine_close_app
done

# Closing the window (Alt+F4: WM_CLOSE) ends the program with status 0.
if wine_launch "$program"; then
  xdo key alt+F4
  status=timeout
  for _ in $(seq 1 100); do
    if ! kill -0 "$WINE_APP_PID" 2>/dev/null; then
      wait "$WINE_APP_PID"
      status=$?
      WINE_APP_PID=""
      break
    fi
    sleep 0.05
  done
  if [ "$status" = 0 ]; then
    echo "ok   Alt+F4 ends the program"
  else
    echo "FAIL Alt+F4 ends the program: status $status"
    failures=$((failures + 1))
  fi
  wine_close_app
else
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || {
  echo "$failures case(s) failed"
  exit 1
}
