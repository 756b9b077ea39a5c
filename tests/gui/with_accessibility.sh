#!/usr/bin/env bash
# Runs a Qt program (here a test) with accessibility active, as it is under
# a screen reader: on a private Xvfb, with a private session bus and its
# accessibility bus (at-spi-bus-launcher), and QT_LINUX_ACCESSIBILITY_ALWAYS_ON.
# Usage: tests/gui/with_accessibility.sh PROGRAM [ARGUMENT...]
# Exit status: the program's; 77 (skipped) when Xvfb or the AT-SPI tools are
# missing.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/lib/xvfb.sh"
launcher=/usr/libexec/at-spi-bus-launcher

if ! xvfb_have_tools Xvfb dbus-daemon dbus-send || [ ! -x "$launcher" ]; then
  echo "SKIP: Xvfb, dbus-daemon and at-spi2-core are needed (scripts/setup.sh tests)"
  exit 77
fi

xvfb_start 1024x768x24
runtime=$(mktemp -d)
bus_pid=""
launcher_pid=""
cleanup() {
  [ -z "$launcher_pid" ] || kill "$launcher_pid" 2>/dev/null || true
  [ -z "$bus_pid" ] || kill "$bus_pid" 2>/dev/null || true
  rm -rf "$runtime"
  xvfb_stop
}
trap cleanup EXIT

dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$runtime/address" 4>"$runtime/pid"
bus_pid=$(cat "$runtime/pid")
DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$runtime/address")
export DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=$runtime
unset AT_SPI_BUS_ADDRESS
"$launcher" --launch-immediately --a11y=1 </dev/null >/dev/null 2>&1 &
launcher_pid=$!
# Asking for org.a11y.Bus before it has an owner would start a second launcher.
bus_owned() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q "boolean true"
}
deadline=$((SECONDS + 30))
until bus_owned; do
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: the accessibility bus did not start"
    exit 1
  fi
  sleep 0.05
done

status=0
QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$@" || status=$?
exit "$status"
