# Wine for the Windows build: a private prefix in the build tree, quiet, and
# offline (no Mono or Gecko downloads). Source this file, then:
#   wine_env BUILD_DIR [DPI]  export WINEPREFIX, WINEDEBUG, WINEDLLOVERRIDES,
#                        WINE, FONTCONFIG_FILE (Wine's fonts: wine-fonts.conf)
#                        and WINE_DPI: the prefix BUILD_DIR/wineprefix at the
#                        standard DPI (the default, a new prefix's),
#                        BUILD_DIR/wineprefix-DPI, whose screen has that DPI,
#                        at any other
#   wine_start           create the prefix if missing, give it its DPI, start
#                        the server
#   wine_stop            stop the server and every Wine process of the prefix
#   wine_restart         wine_stop, then wine_start
#   wine_launch PROGRAM.exe  start a window program (WINE_APP_PID), wait
#                        until a visible window of its class appears and
#                        focus it (WINE_APP_WINDOW); status 1 if none did
#   wine_close_app       end that program; returns once its window is gone
#   wine_layout WINDOW_LAYOUT.exe [CLASS]  what window_layout.exe
#                        (tests/windows) reads of the running program's
#                        window (or of the window of that class), its line
#                        ends Unix ones; status 1 when there is none
#   wine_x_window TITLE  print the X window of a visible window whose title
#                        matches the regex TITLE, once there is one (10 s at
#                        most; status 1 if none): Wine maps it a moment after
#                        the window is made, and a search that meets another
#                        window as it goes fails (BadWindow)
# Window programs of one server share Wine's desktop process, which draws on
# the X display of the program that started it (or on none, if started
# without DISPLAY). Start the X server and export DISPLAY first; a script
# that brings its own X server restarts the server on it. For a test that
# may run alone or under scripts/test-windows.sh (which starts the servers
# on its display and says so in ZORVEL_WINE_DISPLAY), with xvfb.sh sourced:
#   wine_display GEOMETRY  DISPLAY: ZORVEL_WINE_DISPLAY, else a private Xvfb
#                        of that geometry (WINE_OWN_DISPLAY=1)
#   wine_serve           wine_start, on our own display wine_restart
#   wine_leave           at exit: end the program, and on our own display the
#                        server and the display; the server of a prefix in
#                        WINE_TEST_DIR (a test's own, below) on any display
# An end-to-end test under Wine starts, with xvfb.sh sourced, with
#   wine_test NAME BUILD_DIR DPI TOOL...
#                        exit 77 (skipped) unless Xvfb and every TOOL are
#                        installed; take a display (wine_display); at exit
#                        wine_leave and remove WINE_TEST_DIR, a scratch
#                        folder; with a DPI, serve its prefix (wine_env,
#                        wine_serve); with none, the test serves a prefix
#                        itself, such as one of its own in WINE_TEST_DIR
# and runs X clients through xdo (xdotool that gives up after 10 s).
# WINE_DPIS: the DPIs the Windows tests run at, one prefix each: the
# standard one first (tests/windows/CMakeLists.txt reads them here).
# Wine reads the DPI (LogPixels) when its server starts: wine_start restarts
# a server that ran with another value.
# The server and Wine's background processes inherit the standard streams of
# whoever starts them first, so wine_start gives them /dev/null: otherwise a
# caller reading the pipes (ctest, $(...)) waits for them to exit.

WINE_DPIS=(96 144)

# wine_fixed_layout "$0" "$@": at the top of a script that starts Wine, runs
# the script again without address-space randomisation, unless it already
# runs so; Wine's server and every process Wine starts inherit that.
# Debian's Wine has no preloader to reserve the Windows address space before
# anything else is mapped: its loader, wine64, is an executable fixed at
# 0x7d000000, and the kernel puts the loader's brk heap at a random place up
# to 1 GiB above it. Now and then (about one start in a few thousand) that
# heap lies over 0x7ffe0000, where every Windows process maps its shared
# user data, and the new process dies while it starts ("failed to map the
# shared user data: c0000018"; its CreateProcess fails with "Internal
# error"). Unrandomised, the heap starts right above the loader.
wine_fixed_layout() {
  local personality
  personality=$(</proc/self/personality)
  (((0x$personality & 0x0040000) != 0)) ||  # ADDR_NO_RANDOMIZE
    exec setarch "$(uname -m)" --addr-no-randomize "$BASH" "$@"
}

wine_find() {
  local dir
  for dir in /usr/lib/wine /usr/lib64/wine /opt/wine-stable/bin; do
    if [ -x "$dir/wine64" ]; then
      WINE="$dir/wine64"
      WINESERVER="$dir/wineserver"
      [ -x "$WINESERVER" ] || WINESERVER=$(command -v wineserver)
      export WINELOADER="$WINE"
      return 0
    fi
  done
  WINE=$(command -v wine64 || command -v wine) || {
    echo "wine.sh: Wine not found (scripts/setup.sh windows)" >&2
    return 1
  }
  WINESERVER=$(command -v wineserver)
}

wine_env() {
  local build_dir=$1
  WINE_DPI=${2:-${WINE_DPIS[0]}}
  mkdir -p "$build_dir"
  WINEPREFIX="$(cd "$build_dir" && pwd)/wineprefix"
  [ "$WINE_DPI" = "${WINE_DPIS[0]}" ] || WINEPREFIX="$WINEPREFIX-$WINE_DPI"
  export WINEPREFIX WINE_DPI
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export WINEARCH=win64
  # Wine takes its fonts from fontconfig: only those setup.sh installs for
  # it, so that the window's text looks the same on every machine.
  FONTCONFIG_FILE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/wine-fonts.conf"
  export FONTCONFIG_FILE
  wine_find
  export WINE WINESERVER
}

wine_start() {
  # A new prefix is created by wineboot (10-15 s); the server needs it first.
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    "$WINE" wineboot --init </dev/null >/dev/null 2>&1 || true
    # Wine draws the window frames itself (X servers here run without a
    # window manager): title bar and borders are part of the window.
    "$WINE" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /t REG_SZ /d N /f \
      </dev/null >/dev/null 2>&1 || true
    # Debian's Wine does not load its own fonts; the frame's buttons need
    # Marlett (as on Windows), else they show letters.
    local marlett
    for marlett in /usr/share/wine/fonts/marlett.ttf /usr/share/wine/wine/fonts/marlett.ttf; do
      if [ -f "$marlett" ]; then
        cp "$marlett" "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
        break
      fi
    done
    # Let the set-up session end by itself (its registry is saved then): its
    # desktop process may have had no display.
    "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
  fi
  # Persistent server (already running: nothing to do), then the background
  # processes; returns once they are up.
  "$WINESERVER" -p </dev/null >/dev/null 2>&1 || true
  "$WINE" wineboot </dev/null >/dev/null 2>&1 || true
  # A new prefix has the standard DPI.
  [ "$WINE_DPI" != "${WINE_DPIS[0]}" ] || return 0
  local key='HKCU\Control Panel\Desktop'
  if ! "$WINE" reg query "$key" /v LogPixels </dev/null 2>/dev/null |
    grep -qw "$(printf '0x%x' "$WINE_DPI")"; then
    "$WINE" reg add "$key" /v LogPixels /t REG_DWORD /d "$WINE_DPI" /f </dev/null >/dev/null 2>&1
    wine_restart
  fi
}

wine_stop() {
  "$WINESERVER" -k </dev/null >/dev/null 2>&1 || true
  "$WINESERVER" -w </dev/null >/dev/null 2>&1 || true
}

wine_restart() {
  wine_stop
  wine_start
}

WINE_OWN_DISPLAY=0

wine_display() {
  if [ -n "${ZORVEL_WINE_DISPLAY-}" ]; then
    export DISPLAY=$ZORVEL_WINE_DISPLAY
  else
    xvfb_start "$1" || return 1
    WINE_OWN_DISPLAY=1
  fi
}

# Wine's desktop process must draw on our display, not on the one a running
# server's was started on.
wine_serve() {
  if [ "$WINE_OWN_DISPLAY" = 1 ]; then wine_restart; else wine_start; fi
}

wine_leave() {
  wine_close_app
  if [ "$WINE_OWN_DISPLAY" = 1 ] || [[ -n "${WINE_TEST_DIR-}" && "${WINEPREFIX-}" == "$WINE_TEST_DIR"/* ]]; then
    wine_stop
  fi
  [ "$WINE_OWN_DISPLAY" = 0 ] || xvfb_stop
}

wine_test() {
  local name=$1 build_dir=$2 dpi=$3
  shift 3
  xvfb_have_tools Xvfb "$@" || {
    echo "$name: Xvfb or one of $* missing: skipped"
    exit 77
  }
  wine_display 1280x1024x24 || exit 1
  WINE_TEST_DIR=$(mktemp -d)
  trap 'wine_leave; rm -rf "$WINE_TEST_DIR"' EXIT
  [ -z "$dpi" ] || {
    wine_env "$build_dir" "$dpi"
    wine_serve
  }
}

# No X client may wait forever on a program that stopped answering.
xdo() { timeout 10 xdotool "$@"; }

WINE_APP_PID=""
WINE_APP_WINDOW=""
WINE_APP_CLASS=""

wine_launch() {
  local _
  WINE_APP_CLASS=$(basename "$1" .exe)
  "$WINE" "$1" </dev/null >/dev/null 2>&1 &
  WINE_APP_PID=$!
  WINE_APP_WINDOW=""
  for _ in $(seq 1 200); do
    WINE_APP_WINDOW=$(timeout 5 xdotool search --onlyvisible --class "$WINE_APP_CLASS" 2>/dev/null |
      head -1)
    [ -n "$WINE_APP_WINDOW" ] && break
    sleep 0.05
  done
  [ -n "$WINE_APP_WINDOW" ] || {
    echo "wine.sh: no window of $WINE_APP_CLASS appeared" >&2
    return 1
  }
  timeout 10 xdotool windowfocus --sync "$WINE_APP_WINDOW"
}

wine_layout() { timeout 20 "$WINE" "$@" </dev/null | tr -d '\r'; }

wine_close_app() {
  local _
  [ -n "$WINE_APP_PID" ] || return 0
  kill "$WINE_APP_PID" 2>/dev/null
  # Its status is that of the kill; a caller under set -e must not stop here.
  wait "$WINE_APP_PID" 2>/dev/null || true
  WINE_APP_PID=""
  # The X server may still show the window a moment after the program ended:
  # the next launch must not find it.
  for _ in $(seq 1 100); do
    [ -z "$(timeout 5 xdotool search --onlyvisible --class "$WINE_APP_CLASS" 2>/dev/null)" ] && break
    sleep 0.05
  done
}

wine_x_window() {
  local found _
  for _ in $(seq 1 100); do
    found=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}
