#!/usr/bin/env bash
# The calculator window natively on Wayland (QT_QPA_PLATFORM=wayland), in a
# headless sway with no GPU: the window opens with its title and its size,
# 599 x 410, announces the desktop entry's name as its app id (read from
# sway's tree), and recomputes a number typed into it with wtype: Tab to the
# first decimal code, Ctrl+C, and the Wayland clipboard (wl-paste) holds it.
# sway refuses to run as root: run as root, the test starts it as nobody.
# Usage: tests/e2e/linux_wayland.sh path/to/zorvel-keycalc DESKTOP_ID
# Exit status: 0 passed, 1 failed, 77 skipped (sway, wtype, wl-clipboard or
# Qt's Wayland plugin missing).
set -uo pipefail
. "$(dirname "$0")/../../scripts/lib/checks.sh"
exe=$1
desktop_id=$2
title="ZORVEL Version 29 may 2015"

for tool in sway swaymsg wtype wl-copy wl-paste python3 qtpaths6; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "SKIP: $tool is missing (scripts/setup.sh tests)"; exit 77; }
done
[ -f "$(qtpaths6 -query QT_INSTALL_PLUGINS)/platforms/libqwayland-generic.so" ] ||
  { echo "SKIP: Qt's Wayland plugin is missing (qt6-wayland; scripts/setup.sh tests)"; exit 77; }
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

# sway's own runtime folder (its sockets, its configuration, its log), and
# the program's.
compositor=$(mktemp -d)
runtime=$(mktemp -d)
sway_pid="" app_pid=""
stop_app() {
  [ -z "$app_pid" ] || { kill "$app_pid" 2>/dev/null; wait "$app_pid" 2>/dev/null; }
  app_pid=""
}
cleanup() {
  stop_app
  [ -z "$sway_pid" ] || { kill "$sway_pid" 2>/dev/null; wait "$sway_pid" 2>/dev/null; }
  rm -rf "$compositor" "$runtime"
}
trap cleanup EXIT

# Windows float at their own size (sway would tile them to the output's).
echo 'for_window [app_id=".*"] floating enable' >"$compositor/config"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R 65534:65534 "$compositor"
  as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
"${as_user[@]}" env -i PATH="$PATH" HOME="$compositor" XDG_RUNTIME_DIR="$compositor" \
  WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman \
  sway -c "$compositor/config" >"$runtime/sway.log" 2>&1 &
sway_pid=$!
socket="" ipc=""
for _ in $(seq 1 200); do
  socket=$(find "$compositor" -maxdepth 1 -type s -name 'wayland-*' | head -n 1)
  ipc=$(find "$compositor" -maxdepth 1 -type s -name 'sway-ipc.*' | head -n 1)
  [ -n "$socket" ] && [ -n "$ipc" ] && break
  kill -0 "$sway_pid" 2>/dev/null || break
  sleep 0.05
done
if [ -z "$socket" ] || [ -z "$ipc" ]; then
  echo "FAIL: sway did not start:"
  cat "$runtime/sway.log"
  exit 1
fi
# Clients of the compositor: the program, wtype, wl-clipboard.
export WAYLAND_DISPLAY=$socket XDG_RUNTIME_DIR=$runtime SWAYSOCK=$ipc
unset DISPLAY

# The program's window in sway's tree: "FOCUSED|APP_ID|WIDTH|HEIGHT|TITLE",
# empty until it is there.
window() {
  timeout 5 swaymsg -t get_tree 2>/dev/null | python3 -c '
import json, sys
def walk(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("pid") == int(sys.argv[1]):
            r = child["window_rect"]
            fields = [child["focused"], child["app_id"], r["width"], r["height"], child["name"]]
            print("|".join(str(field) for field in fields))
            sys.exit()
        walk(child)
walk(json.load(sys.stdin))' "$app_pid"
}

# start: the program, returning once its window has the keyboard focus.
start() {
  env QT_QPA_PLATFORM=wayland "$exe" >"$runtime/app.log" 2>&1 </dev/null &
  app_pid=$!
  seen=""
  for _ in $(seq 1 200); do
    seen=$(window)
    [ "${seen%%|*}" = True ] && return 0
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.05
  done
  echo "FAIL: no focused window of the program appeared (last seen: '$seen')"
  cat "$runtime/app.log"
  exit 1
}


start
IFS='|' read -r _ app_id width height name <<<"$seen"
[ "$name" = "$title" ] && echo "ok: title '$name'" || failed "title '$name', expected '$title'"
[ "$width x $height" = "599 x 410" ] && echo "ok: size $width x $height" ||
  failed "size $width x $height, expected 599 x 410"
[ "$app_id" = "$desktop_id" ] && echo "ok: app id $app_id" ||
  failed "app id '$app_id', expected the desktop entry's name '$desktop_id'"

# The number field is focused with its text selected: typing replaces it.
# wtype's new virtual keyboard may lose its first key while the program
# takes its keymap: a Shift goes first. A key lost all the same shows as
# another result; the typing is then tried again in a fresh window, twice
# at most.
copied=""
for try in 1 2 3; do
  [ "$try" -eq 1 ] || { stop_app; start; }
  timeout 5 wl-copy sentinel
  timeout 10 wtype -d 10 -k Shift_L 65541 -k Tab -k Tab -k Tab -k Tab -M ctrl -k c -m ctrl
  for _ in $(seq 1 100); do
    copied=$(timeout 5 wl-paste -n 2>/dev/null)
    [ "$copied" != sentinel ] && break
    sleep 0.05
  done
  [ "$copied" = 1.5 ] && break
  echo "note: try $try copied '$copied'"
done
[ "$copied" = 1.5 ] && echo "ok: 65541 typed gives the first decimal code 1.5" ||
  failed "65541 typed: the first decimal code copied is '$copied', expected 1.5"

checks_end
