#!/usr/bin/env bash
# The screen-reader test beside the user's own Orca: an Orca started as a
# desktop starts it (plain `orca`, on a display and buses of its own:
# tests/gui/with_accessibility.py under linux_accessibility.sh), then tests/e2e/linux_screen_reader.py
# through tests/e2e/linux_accessibility.sh (an Orca the user runs already
# serves as theirs). The check passes (or skips, where
# it cannot run its Orca apart and the other stays), and the user's Orca is
# still running afterwards.
# Usage: tests/e2e/linux_screen_reader_beside_orca.sh path/to/zorvel-keycalc
# Exit status: 0 passed, 1 failed, 77 skipped (the check skipped, or Orca or
# the AT-SPI tools missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=$1

if [ -z "${ZORVEL_USER_DESKTOP-}" ]; then
  command -v orca >/dev/null && command -v pgrep >/dev/null || {
    echo "SKIP: Orca and pgrep (procps) are needed (scripts/setup.sh tests)"
    exit 77
  }
  exec "$here/linux_accessibility.sh" /usr/bin/env "$here/../gui/with_accessibility.py" \
    ZORVEL_USER_DESKTOP=1 "$0" "$@"
fi

# On the user's desktop: their Orca, with a home of its own (its settings);
# or the one the user runs already (one per user), which is not ours to end.
home=$(mktemp -d)
orca_pid=""
# Whether process $1 runs (an ended one not yet waited for does not).
running() {
  local state
  state=$(ps -o stat= -p "$1" 2>/dev/null) && [ "${state:0:1}" != Z ]
}
# Ours ends on SIGTERM, or within five seconds on SIGKILL.
cleanup() {
  if [ -n "$orca_pid" ]; then
    kill "$orca_pid" 2>/dev/null || true
    for _ in $(seq 1 50); do
      running "$orca_pid" || break
      sleep 0.1
    done
    kill -KILL "$orca_pid" 2>/dev/null || true
    wait "$orca_pid" 2>/dev/null || true
  fi
  rm -rf "$home"
}
trap cleanup EXIT
# Whether an Orca is on this desktop: it has passed its launcher's check.
orca_on_desktop() {
  /usr/bin/python3 -c '
import sys, gi
gi.require_version("Atspi", "2.0")
from gi.repository import Atspi
desktop = Atspi.get_desktop(0)
apps = (desktop.get_child_at_index(i) for i in range(desktop.get_child_count()))
sys.exit(0 if any(app is not None and app.get_name() == "orca" for app in apps) else 1)'
}
# Our Orca carries ZORVEL_STAND_IN_ORCA in its environment. One of another
# run of this test (a second clone's suite) is not the user's: it ends when
# that test does, so wait for it, then start ours. Two started at once: the
# launcher lets one run, and the other looks again.
# The environment of process $1, a line each; status 1 once it has ended.
environment() { tr '\0' '\n' 2>/dev/null <"/proc/$1/environ"; }
users_orca=""
deadline=$((SECONDS + 120))
while [ -z "$users_orca" ]; do
  others=""
  for pid in $(pgrep -u "$(id -u)" -x orca || true); do
    # One that ends while it is looked at (such as another test's, refused
    # by the launcher) is no one's.
    env=$(environment "$pid") && [ -n "$env" ] || continue
    if grep -qx ZORVEL_STAND_IN_ORCA=1 <<<"$env"; then
      others=$pid
    else
      users_orca=$pid
      break
    fi
  done
  [ -z "$users_orca" ] || break
  if [ "$SECONDS" -ge "$deadline" ]; then
    echo "FAIL: another test's Orca (pid $others) still ran after 120 s"
    exit 1
  fi
  if [ -n "$others" ]; then
    sleep 0.2
    continue
  fi
  ZORVEL_STAND_IN_ORCA=1 HOME=$home XDG_CONFIG_HOME=$home XDG_DATA_HOME=$home \
    XDG_CACHE_HOME=$home orca </dev/null >"$home/orca.out" 2>&1 &
  orca_pid=$!
  until orca_on_desktop; do
    if ! running "$orca_pid"; then
      wait "$orca_pid" 2>/dev/null || true
      orca_pid=""
      # Its launcher found another Orca, started meanwhile: look again.
      pgrep -u "$(id -u)" -x orca >/dev/null && break
      echo "FAIL: the user's Orca did not start: $(tail -n 5 "$home/orca.out")"
      exit 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      echo "FAIL: the user's Orca did not start in 120 s: $(tail -n 5 "$home/orca.out")"
      exit 1
    fi
    sleep 0.2
  done
  users_orca=$orca_pid
done

status=0
"$here/linux_accessibility.sh" "$exe" "$here/linux_screen_reader.py" || status=$?
if ! running "$users_orca"; then
  echo "FAIL: the user's Orca (pid $users_orca) ended during the screen-reader test"
  exit 1
fi
case "$status" in
  0) echo "PASS: beside the user's Orca, which still runs" ;;
  77) echo "SKIP: the screen-reader test skipped beside the user's Orca, which still runs" ;;
  *) echo "FAIL: the screen-reader test failed beside the user's Orca (status $status)"; exit 1 ;;
esac
exit "$status"
