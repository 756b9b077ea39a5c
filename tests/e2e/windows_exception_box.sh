#!/usr/bin/env bash
# The layer's exception display under Wine, end to end: in throwing_form.exe
# an edit field's handler throws when the text ends with "!". Typing "ab!"
# must show the exception's message in a message box titled with the
# program's name, its text not clipped; after OK the program goes on:
# typing on (at the end of the field) runs the handler again, whose label
# then shows the text. The box and the label are read from outside with
# window_layout.exe (tests/windows), the box's text also in a screenshot.
#   windows_exception_box.sh BUILD_DIR THROWING_FORM.exe WINDOW_LAYOUT.exe [DPI]
# With DPI (other than the standard one) it runs in the Wine prefix of that
# DPI (scripts/lib/wine.sh), where the program scales its window and the box.
# Exits 77 (skipped) when Xvfb, xdotool or ImageMagick is missing. Uses the X
# display in ZORVEL_WINE_DISPLAY (Wine already running on it) if set, else
# starts its own Xvfb and restarts the Wine server on it.
set -uo pipefail
build_dir=$1
program=$2
window_layout=$3
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
. "$root/scripts/lib/xvfb.sh"
. "$root/scripts/lib/wine.sh"
. "$root/scripts/lib/checks.sh"
dpi=${4:-${WINE_DPIS[0]}}
wine_test windows_exception_box "$build_dir" "$dpi" xdotool import convert
out=$WINE_TEST_DIR

# wait_for CLASS [gone]: until a window of that class is there (or gone).
wait_for() {
  for _ in $(seq 1 100); do
    if wine_layout "$window_layout" "$1" >/dev/null 2>&1; then
      [ "${2-}" != gone ] && return 0
    else
      [ "${2-}" = gone ] && return 0
    fi
    sleep 0.1
  done
  return 1
}

name=$(basename "$program" .exe)
wine_launch "$program" || fail "no window of $name appeared"

# The field starts focused with its text selected: typing replaces it.
xdo type --delay 15 'ab!'
wait_for '#32770' || fail "no message box after typing 'ab!'"
box=$(wine_layout "$window_layout" '#32770')
grep -qP '^window\t.*\t\Q'"$name"'\E$' <<<"$box" || fail "box not titled '$name':"$'\n'"$box"
# The message as a sentence: it ends with a quote, so a full stop follows.
grep -qP '^Static\t.*\tCannot take "ab!"\.$' <<<"$box" ||
  fail "box without the exception's message:"$'\n'"$box"
echo "ok   the handler's exception is shown in a box titled '$name'"

# Its text whole, in a screenshot of the box (its X window bears its title);
# until the box is painted, its text is not drawn.
python3=$(command -v /usr/bin/python3 python3 | head -1)
box_window=$(wine_x_window "^$name\$") || fail "no X window of the box"
printf '%s\n' "$box" >"$out/box.txt"
whole=0
for _ in $(seq 1 50); do
  if import -window "$box_window" "$out/box.png" &&
    checked=$("$python3" "$root/tests/windows/box_check.py" "$out/box.txt" "$out/box.png" \
      'Cannot take "ab!".'); then
    whole=1
    break
  fi
  sleep 0.1
done
[ "$whole" = 1 ] || fail "the box's text at $dpi dpi: $checked"$'\n'"$box"
echo "ok   at $dpi dpi: $checked"

xdo key Return
wait_for '#32770' gone || fail "the box did not close on Enter"
kill -0 "$WINE_APP_PID" 2>/dev/null || fail "the program ended after the box"
xdo windowfocus --sync "$WINE_APP_WINDOW"
xdo key End
xdo type --delay 15 'c'
form=""
for _ in $(seq 1 50); do
  form=$(wine_layout "$window_layout" ZorvelForm)
  grep -qP '^Static\t.*\tab!c$' <<<"$form" && break
  sleep 0.1
done
grep -qP '^Static\t.*\tab!c$' <<<"$form" || fail "the handler did not run again:"$'\n'"$form"
echo "ok   the program goes on after the box: the label shows 'ab!c'"
