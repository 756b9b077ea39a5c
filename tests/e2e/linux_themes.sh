#!/usr/bin/env bash
# The calculator window under what a desktop may ask of it, drawn on a
# private Xvfb and compared pixel for pixel with the plain window:
# - qt6ct as the platform theme, naming Fusion and another font (DejaVu
#   Sans 10 pt): the same window, since the form's font holds;
# - a style the user names (QT_STYLE_OVERRIDE=Windows, or -style Windows):
#   another drawing, the same by either way of naming it;
# - qt6ct naming the Windows style: that style too, not the plain window.
# If ARTIFACTS names a folder, the windows that failed are saved there as PNG.
# Each window is read once the focus is on a read-only field (no blinking
# text cursor) and it is drawn (xvfb_capture).
# Usage: tests/e2e/linux_themes.sh [path/to/zorvel-keycalc]
# Exit status: 0 passed, 1 failed, 77 skipped (Xvfb, xdotool, ImageMagick or qt6ct missing).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../../build/default/zorvel-keycalc}
. "$here/../../scripts/lib/xvfb.sh"
. "$here/../../scripts/lib/checks.sh"

if ! xvfb_have_tools Xvfb xdotool import qt6ct; then
  echo "SKIP: Xvfb, xdotool, imagemagick and qt6ct are needed (scripts/setup.sh tests)"
  exit 77
fi
[ -x "$exe" ] || { echo "FAIL: no program at $exe"; exit 1; }

work=$(mktemp -d)
xvfb_start 1024x768x24
trap 'xvfb_stop; rm -rf "$work"' EXIT

# qt6ct's settings, as its own dialog writes them.
qt6ct_config() { # DIR STYLE
  mkdir -p "$1/qt6ct"
  printf '[Appearance]\nstyle=%s\n\n[Fonts]\ngeneral="DejaVu Sans,10,-1,5,50,0,0,0,0,0"\nfixed="DejaVu Sans Mono,10,-1,5,50,0,0,0,0,0"\n' \
    "$2" >"$1/qt6ct/qt6ct.conf"
}
qt6ct_config "$work/fusion" Fusion
qt6ct_config "$work/windows" Windows

# capture NAME ENV... [-- ARGS...]: starts the program with the variables
# ENV (and arguments ARGS), moves the focus to the first read-only field
# (Tab: two check boxes and a third, then Edit2), and saves the settled
# window as NAME.rgb.
capture() {
  local name=$1 vars=() args=()
  shift
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    vars+=("$1")
    shift
  done
  [ $# -eq 0 ] || { shift; args=("$@"); }
  xvfb_launch env '^ZORVEL Version' -u QT_QPA_PLATFORMTHEME -u QT_STYLE_OVERRIDE "${vars[@]}" \
    "$exe" "${args[@]}" || { echo "FAIL: $name: the window did not appear"; exit 1; }
  size=$(xdotool getwindowgeometry "$XVFB_APP_WINDOW" | sed -n 's/^ *Geometry: //p')
  timeout 10 xdotool key --window "$XVFB_APP_WINDOW" Tab Tab Tab Tab
  xvfb_capture "$XVFB_APP_WINDOW" "rgb:$work/$name.rgb" ||
    { echo "FAIL: $name: the window did not settle"; exit 1; }
  xvfb_close_app
}

# same|differ A B WHAT
expect() {
  local how=$1 first=$2 second=$3 what=$4
  if cmp -s "$work/$first.rgb" "$work/$second.rgb"; then
    [ "$how" = same ] && echo "ok: $what" && return
  else
    [ "$how" = differ ] && echo "ok: $what" && return
  fi
  failed "$what ($first and $second: expected $how)"
  if [ -n "${ARTIFACTS:-}" ]; then
    convert -size "$size" -depth 8 "rgb:$work/$first.rgb" "$ARTIFACTS/theme-$first.png"
    convert -size "$size" -depth 8 "rgb:$work/$second.rgb" "$ARTIFACTS/theme-$second.png"
  fi
}

capture plain
capture qt6ct-font QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/fusion"
capture override QT_STYLE_OVERRIDE=Windows
capture argument -- -style Windows
capture qt6ct-windows QT_QPA_PLATFORMTHEME=qt6ct XDG_CONFIG_HOME="$work/windows"

expect same plain qt6ct-font "qt6ct with another font: the plain window, pixel for pixel"
expect differ plain override "QT_STYLE_OVERRIDE=Windows is honoured"
expect same override argument "-style Windows is the same style"
expect differ plain qt6ct-windows "qt6ct's style is honoured"
checks_end
