# Shared helper: a private, headless X server for scripts and tests.
# Source it from bash, then call xvfb_start:
#   . scripts/lib/xvfb.sh
#   xvfb_start [geometry]     # default 1024x768x24; exports DISPLAY
#   ... run X clients ...
#   (xvfb_start sets an EXIT trap running xvfb_stop, replacing any earlier
#   EXIT trap: set your own trap after xvfb_start and call xvfb_stop in it)
# The server runs with -noreset (it must not reset when its last client
# leaves), on a display number it chooses itself (-displayfd), with no access
# control, no listening TCP socket, 96 dpi, no key repeat (a key a slow test
# holds down must not type again). xvfb_start returns once the server
# answers requests and is still running a moment later (a few attempts), and
# fails (status 1) if it cannot start.
# xvfb_launch PROGRAM TITLE_REGEX [ARG...] starts PROGRAM with the ARGs on
# that display (in the background, XVFB_APP_PID; with a private
# XDG_RUNTIME_DIR, without QT_QPA_PLATFORM) and waits until a window whose
# title matches appears, then focuses it (XVFB_APP_WINDOW); status 1 if the
# program ended or no window appeared. PROGRAM may be env, chroot or the
# like, to start the program itself with what they set;
# xvfb_close_app ends the program and returns once its window is gone;
# xvfb_stop ends the program too.
# xvfb_capture WINDOW FILE saves a screenshot of the X window (ImageMagick,
# 8 bits a channel; FILE's extension or prefix, as "rgb:NAME", names the
# format) once it is drawn: two captures in a row agree, and hold more than
# one colour. Status 1 if it did not settle within 10 s.
# xvfb_have_tools NAME... reports (status 1) whether the named programs are
# all installed, so that a test can skip when they are not.

XVFB_PID=""
XVFB_DISPLAY=""
XVFB_APP_PID=""
XVFB_APP_WINDOW=""
XVFB_APP_RUNTIME=""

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

xvfb_close_app() {
  local _
  if [ -n "$XVFB_APP_PID" ]; then
    kill "$XVFB_APP_PID" 2>/dev/null || true
    wait "$XVFB_APP_PID" 2>/dev/null || true
    XVFB_APP_PID=""
  fi
  # The server may still show the window a moment after the program ended:
  # the next launch must not find it.
  if [ -n "$XVFB_APP_WINDOW" ]; then
    for _ in $(seq 1 100); do
      timeout 5 xdotool getwindowname "$XVFB_APP_WINDOW" >/dev/null 2>&1 || break
      sleep 0.05
    done
    XVFB_APP_WINDOW=""
  fi
  if [ -n "$XVFB_APP_RUNTIME" ]; then
    rm -rf "$XVFB_APP_RUNTIME"
    XVFB_APP_RUNTIME=""
  fi
}

xvfb_stop() {
  xvfb_close_app
  if [ -n "$XVFB_PID" ]; then
    kill "$XVFB_PID" 2>/dev/null || true
    wait "$XVFB_PID" 2>/dev/null || true
    XVFB_PID=""
  fi
}

xvfb_start() {
  local _
  command -v Xvfb >/dev/null 2>&1 || { echo "xvfb.sh: Xvfb is not installed" >&2; return 1; }
  # The display that answers may be another job's, started on the same
  # number a moment earlier while ours gave up: ours must still be running
  # a moment later.
  for _ in 1 2 3 4 5; do
    if _xvfb_start_once "${1:-1024x768x24}"; then
      sleep 0.3
      kill -0 "$XVFB_PID" 2>/dev/null && return 0
    fi
    xvfb_stop
  done
  echo "xvfb.sh: could not start Xvfb" >&2
  return 1
}

_xvfb_start_once() {
  local geometry=$1 fdfile n="" tries
  # The server picks a free display number itself and writes it to fd 3
  # once it accepts connections: no race with other servers starting now.
  fdfile=$(mktemp)
  Xvfb -displayfd 3 -screen 0 "$geometry" -dpi 96 -noreset -nolisten tcp -ac -r \
    3>"$fdfile" >/dev/null 2>&1 &
  XVFB_PID=$!
  trap xvfb_stop EXIT
  for tries in $(seq 1 200); do
    n=$(tr -dc '0-9' <"$fdfile")
    [ -n "$n" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.05
  done
  rm -f "$fdfile"
  if [ -n "$n" ] && kill -0 "$XVFB_PID" 2>/dev/null && _xvfb_answers ":$n"; then
    XVFB_DISPLAY=":$n"
    export DISPLAY=":$n"
    return 0
  fi
  return 1
}

xvfb_capture() {
  local window=$1 file=$2 last next _ settled=1
  last=$(mktemp --suffix=.miff)
  next=$(mktemp --suffix=.miff)
  timeout 10 import -silent -window "$window" "$last" || settled=0
  for _ in $(seq 1 100); do
    [ "$settled" = 1 ] || break
    sleep 0.1
    timeout 10 import -silent -window "$window" "$next" || break
    if compare -metric AE "$last" "$next" null: 2>/dev/null &&
      [ "$(convert "$next" -format %k info:)" -gt 1 ]; then
      convert "$next" -depth 8 "$file"
      rm -f "$last" "$next"
      return 0
    fi
    mv "$next" "$last"
  done
  rm -f "$last" "$next"
  return 1
}

xvfb_launch() {
  local program=$1 title=$2 _
  shift 2
  XVFB_APP_RUNTIME=$(mktemp -d)
  env -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$XVFB_APP_RUNTIME" "$program" "$@" &
  XVFB_APP_PID=$!
  XVFB_APP_WINDOW=""
  for _ in $(seq 1 400); do
    XVFB_APP_WINDOW=$(timeout 5 xdotool search --onlyvisible --name "$title" 2>/dev/null |
      head -n 1 || true)
    [ -n "$XVFB_APP_WINDOW" ] && break
    kill -0 "$XVFB_APP_PID" 2>/dev/null || break
    sleep 0.05
  done
  [ -n "$XVFB_APP_WINDOW" ] || return 1
  timeout 10 xdotool windowfocus --sync "$XVFB_APP_WINDOW"
}
