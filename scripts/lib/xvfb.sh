# Shared helper: a private, headless X server for scripts and tests.
# Source it from bash, then call xvfb_start:
#   . scripts/lib/xvfb.sh
#   xvfb_start [geometry]     # default 1024x768x24; exports DISPLAY
#   ... run X clients ...
#   (xvfb_start sets an EXIT trap running xvfb_stop, replacing any earlier
#   EXIT trap: set your own trap after xvfb_start and call xvfb_stop in it)
# The server runs with -noreset (it must not reset when its last client
# leaves), on the first free display number from 90 up, with no access
# control, no listening TCP socket, 96 dpi. xvfb_start returns once the server
# answers requests, and fails (status 1) if it cannot start.
# xvfb_have_tools NAME... reports (status 1) whether the named programs are
# all installed, so that a test can skip when they are not.

XVFB_PID=""
XVFB_DISPLAY=""

xvfb_have_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null 2>&1 || return 1
  done
}

# True when an X server answers on $1 (":N").
_xvfb_answers() {
  if command -v xdpyinfo >/dev/null 2>&1; then
    DISPLAY="$1" xdpyinfo >/dev/null 2>&1
  elif command -v xset >/dev/null 2>&1; then
    DISPLAY="$1" xset q >/dev/null 2>&1
  else
    [ -S "/tmp/.X11-unix/X${1#:}" ]
  fi
}

xvfb_stop() {
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

xvfb_start() {
  local geometry="${1:-1024x768x24}" n tries
  command -v Xvfb >/dev/null 2>&1 || { echo "xvfb.sh: Xvfb is not installed" >&2; return 1; }
  for n in $(seq 90 190); do
    # A lock file or socket means the display is taken (possibly by a
    # server being started by someone else right now).
    [ -e "/tmp/.X${n}-lock" ] || [ -e "/tmp/.X11-unix/X${n}" ] && continue
    Xvfb ":$n" -screen 0 "$geometry" -dpi 96 -noreset -nolisten tcp -ac >/dev/null 2>&1 &
    XVFB_PID=$!
    trap xvfb_stop EXIT
    for tries in $(seq 1 100); do
      if ! kill -0 "$XVFB_PID" 2>/dev/null; then
        XVFB_PID=""
        break # lost a race for this display number: try the next one
      fi
      if _xvfb_answers ":$n"; then
        XVFB_DISPLAY=":$n"
        export DISPLAY=":$n"
        return 0
      fi
      sleep 0.05
    done
    xvfb_stop
  done
  echo "xvfb.sh: could not start Xvfb" >&2
  return 1
}
