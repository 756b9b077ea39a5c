#!/usr/bin/env bash
# The calculator window started where it cannot open a window: with no
# display given, with an X or a Wayland display that does not answer, and
# without the platform plugin for the display given, it prints one line on
# standard error, saying which it was (naming the missing plugin's package)
# and naming the console front end, and ends with status 1 (no abort, no
# core). --help and --version answer without a display.
# Usage: tests/e2e/linux_no_display.sh path/to/zorvel-keycalc VERSION
# Exit status: 0 passed, 1 failed.
set -uo pipefail
. "$(dirname "$0")/../../scripts/lib/checks.sh"
exe=$1
version=$2
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run NAME ENV... -- ARGS...: runs the program (PROGRAM, default the one
# given) with no display, no platform chosen and stdin closed, plus the
# variables ENV; sets status.
run() {
  local name=$1
  shift
  local env=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u QT_PLUGIN_PATH
    -u QT_QPA_PLATFORM_PLUGIN_PATH XDG_RUNTIME_DIR="$out")
  while [ "$1" != "--" ]; do
    env+=("$1")
    shift
  done
  shift
  timeout 20 "${env[@]}" "${PROGRAM:-$exe}" "$@" >"$out/$name.out" 2>"$out/$name.err" </dev/null
  status=$?
}

# A display number no server listens on: its socket is absent.
unused=:4099
while [ -e "/tmp/.X11-unix/X${unused#:}" ]; do unused=:$((${unused#:} + 1)); done

# Copies of the program whose qt.conf points Qt at another plugin folder:
# one with no plugin at all, one with the X plugin alone (as with no
# qt6-wayland), to show what a user without those packages sees.
plugins=$(qtpaths6 -query QT_INSTALL_PLUGINS 2>/dev/null)
for copy in none xcb-only; do
  mkdir -p "$out/$copy/plugins/platforms"
  cp "$exe" "$out/$copy/zorvel-keycalc"
  printf '[Paths]\nPlugins=plugins\n' >"$out/$copy/qt.conf"
done
if [ -f "$plugins/platforms/libqxcb.so" ]; then
  cp "$plugins/platforms/libqxcb.so" "$out/xcb-only/plugins/platforms/"
else
  failed "no X platform plugin at $plugins/platforms (qtpaths6 -query QT_INSTALL_PLUGINS)"
fi

# NAME | PROGRAM (a copy above, or empty) | ENVIRONMENT | WHAT THE LINE SAYS
cases=(
  "no display|||no display given (neither DISPLAY nor WAYLAND_DISPLAY is set)"
  "X display silent||DISPLAY=$unused|display \"$unused\" does not answer"
  "Wayland display silent||WAYLAND_DISPLAY=zorvel-absent|Wayland display \"zorvel-absent\" does not answer"
  "no X plugin|none|DISPLAY=$unused|the Qt platform plugin \"xcb\" is not installed (it comes with the package libqt6gui6)"
  "no Wayland plugin|xcb-only|WAYLAND_DISPLAY=zorvel-absent|the Qt platform plugin \"wayland\" is not installed (it comes with the package qt6-wayland)"
)
for case in "${cases[@]}"; do
  IFS='|' read -r name copy vars want <<<"$case"
  read -r -a vars <<<"$vars"
  file=${name// /-}
  PROGRAM=${copy:+$out/$copy/zorvel-keycalc} run "$file" "${vars[@]}" --
  err=$(cat "$out/$file.err")
  lines=$(wc -l <"$out/$file.err")
  if [ "$status" -ne 1 ]; then
    failed "$name: exit status $status, expected 1; stderr: $err"
  elif [ "$lines" -ne 1 ] || [ -s "$out/$file.out" ]; then
    failed "$name: expected one line on stderr and nothing on stdout, got: $err"
  elif ! grep -qF "cannot open a window: $want." <<<"$err" || ! grep -q 'zorvel-keycode' <<<"$err"; then
    failed "$name: the line must say '$want' and name zorvel-keycode: $err"
  else
    echo "ok: $name: $err"
  fi
done

run help -- --help
if [ "$status" -ne 0 ] || [ -s "$out/help.err" ]; then
  failed "--help: status $status, stderr: $(cat "$out/help.err")"
elif ! head -n 1 "$out/help.out" | grep -q '^Usage: zorvel-keycalc'; then
  failed "--help does not start with a usage line: $(head -n 1 "$out/help.out")"
else
  for want in --help --version zorvel-keycode; do
    grep -q -- "$want" "$out/help.out" || failed "--help does not mention $want"
  done
  echo "ok: --help without a display"
fi

run version -- --version
first=$(head -n 1 "$out/version.out")
if [ "$status" -ne 0 ] || [ "$first" != "zorvel-keycalc $version" ]; then
  failed "--version: status $status, first line '$first', expected 'zorvel-keycalc $version'"
else
  echo "ok: --version without a display: $first"
fi

checks_end
