#!/usr/bin/env bash
# The calculator window started where it cannot open a window: with no
# display at all and with a display that does not answer, it prints one line
# on standard error, saying what failed and naming the console front end,
# and ends with status 1 (no abort, no core). --help and --version answer
# without a display.
# Usage: scripts/e2e-no-display.sh path/to/zorvel-keycalc VERSION
# Exit status: 0 passed, 1 failed.
set -uo pipefail
exe=$1
version=$2
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# run NAME DISPLAY ARGS...: runs the program with that DISPLAY ("" = unset),
# no Wayland and no platform chosen, stdin closed; sets status.
run() {
  local name=$1 display=$2
  shift 2
  local env=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$out")
  [ -z "$display" ] || env+=(DISPLAY="$display")
  timeout 20 "${env[@]}" "$exe" "$@" >"$out/$name.out" 2>"$out/$name.err" </dev/null
  status=$?
}

# A display number no server listens on: its socket is absent.
unused=:4099
while [ -e "/tmp/.X11-unix/X${unused#:}" ]; do unused=:$((${unused#:} + 1)); done

for case in "unset|" "unreachable|$unused"; do
  name=${case%%|*}
  run "$name" "${case#*|}"
  err=$(cat "$out/$name.err")
  lines=$(wc -l <"$out/$name.err")
  if [ "$status" -ne 1 ]; then
    fail "display $name: exit status $status, expected 1; stderr: $err"
  elif [ "$lines" -ne 1 ] || [ -s "$out/$name.out" ]; then
    fail "display $name: expected one line on stderr and nothing on stdout, got: $err"
  elif ! grep -q 'display' <<<"$err" || ! grep -q 'zorvel-keycode' <<<"$err"; then
    fail "display $name: the line must say what failed and name zorvel-keycode: $err"
  else
    echo "ok: display $name: $err"
  fi
done
grep -q "$unused" "$out/unreachable.err" || fail "the unreachable display is not named"

run help "" --help
if [ "$status" -ne 0 ] || [ -s "$out/help.err" ]; then
  fail "--help: status $status, stderr: $(cat "$out/help.err")"
elif ! head -n 1 "$out/help.out" | grep -q '^Usage: zorvel-keycalc'; then
  fail "--help does not start with a usage line: $(head -n 1 "$out/help.out")"
else
  for want in --help --version zorvel-keycode; do
    grep -q -- "$want" "$out/help.out" || fail "--help does not mention $want"
  done
  echo "ok: --help without a display"
fi

run version "" --version
first=$(head -n 1 "$out/version.out")
if [ "$status" -ne 0 ] || [ "$first" != "zorvel-keycalc $version" ]; then
  fail "--version: status $status, first line '$first', expected 'zorvel-keycalc $version'"
else
  echo "ok: --version without a display: $first"
fi

[ "$failures" -eq 0 ] && echo "PASS" || exit 1
