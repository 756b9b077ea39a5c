# The calculator window's end-to-end scenarios, one table for every build:
# the Linux program under Xvfb (tests/e2e/linux_window.sh) and the Windows
# program under Wine (tests/e2e/windows_keycalc.sh). Each scenario starts
# the program afresh, types into the number field (focused, its text
# selected), presses keys, then copies the focused field with Ctrl+C and
# compares the clipboard, as a person would read a result.
#
# Source it, define the launcher's two functions, then call
# run_window_scenarios; it sets scenario_failures.
#   scenario_start   start the program and focus its window; set
#                    scenario_window (the X window) and scenario_origin
#                    ("X,Y": where the client area starts in that window)
# and, where the window is scaled, scenario_dpi (its DPI; default 96).
#   scenario_stop    end the program; return once its window is gone
#
# Tab order of the window: Edit1 (number), CheckBox1 (jumper 4), CheckBox2
# (jumper 5), CheckBox3 (leading zeros), the decimal codes, then the
# hexadecimal codes, a field of each for each format (its rows are those of
# tests/fixtures/rows.json); it wraps at both ends.
_scenario_rows=$(grep -c '"title"' "$(dirname "${BASH_SOURCE[0]}")/../fixtures/rows.json")
# "Tab Tab ...": N presses of Tab.
_scenario_tabs() { printf 'Tab %.0s' $(seq 1 "$1"); }

# NAME | TEXT TYPED INTO Edit1 | KEYS PRESSED THEN | WHAT Ctrl+C COPIES
# A key "click@X,Y" clicks at X,Y of the client area as designed (at 96
# dpi, scaled to scenario_dpi): (296,26) is in Edit1 (96,16 233x21), right
# of its text. A key "paste@TEXT" puts TEXT with a line end (CR LF, as a
# spreadsheet cell copies) into the clipboard and presses Ctrl+V.
window_scenarios=(
  "first decimal code|65541|Tab Tab Tab Tab|1.5"
  "decimal code of a long number|+71234567890|Tab Tab Tab Tab|38377.16082"
  "first hexadecimal code|+71234567890|$(_scenario_tabs $((4 + _scenario_rows)))|95.E9.3E.D2"
  "hexadecimal code of 65541|65541|$(_scenario_tabs $((4 + _scenario_rows)))|00.01.00.05"
  "Shift+Tab wraps to the last field|+71234567890|shift+Tab|00.95.E9.3E.D2"
  "Tab wraps back to the number|+71234567890|$(_scenario_tabs $((4 + 2 * _scenario_rows)))|+71234567890"
  "space ticks leading zeros|65541|Tab Tab Tab space Tab|1.00005"
  "jumpers 4 and 5 set: key 0|65541|Tab space Tab space Tab Tab|0.0"
  "result fields ignore typing|65541|Tab Tab Tab Tab 7 8 BackSpace|1.5"
  "a click does not select the number|65541|Tab click@296,26 0 Tab Tab Tab Tab|10.50"
  "a pasted number keeps its first line|6|BackSpace paste@65541 Tab Tab Tab Tab|1.5"
)

# No X client may wait forever on a program that stopped answering.
_scenario_xdo() { timeout 10 xdotool "$@"; }
_scenario_clip() { timeout 5 xclip "$@"; }

# What the window shows, as the signature of a capture (empty if none).
_scenario_look() {
  timeout 10 import -silent -window "$scenario_window" miff:- 2>/dev/null |
    identify -format '%#' - 2>/dev/null
}

# Clicks at X,Y of the window and returns once the window shows what the
# click changed: the focus leaves the control that had it (its frame goes)
# and the caret comes into the field. A key pressed before the program has
# handled the click may reach the control that had the focus before it.
# First the window settles (the same for 0.6 s, longer than half a caret
# blink), so that a change seen afterwards is the click's; bounded, 10 s
# each, with a line saying which wait gave up.
_scenario_click() {
  local before now same=0 _
  before=$(_scenario_look)
  for _ in $(seq 1 100); do
    sleep 0.1
    now=$(_scenario_look)
    if [ -n "$now" ] && [ "$now" = "$before" ]; then
      same=$((same + 1))
      [ "$same" -ge 6 ] && break
    else
      same=0
      before=$now
    fi
  done
  [ "$same" -ge 6 ] || echo "note: the window did not settle before the click at $1,$2" >&2
  _scenario_xdo mousemove --window "$scenario_window" "$1" "$2" click 1
  for _ in $(seq 1 100); do
    now=$(_scenario_look)
    [ -n "$now" ] && [ "$now" != "$before" ] && return 0
    sleep 0.1
  done
  echo "note: the window did not change in 10 s after the click at $1,$2" >&2
}

# Puts TEXT into the clipboard and waits until the clipboard serves it:
# xclip hands the text to a child that may take the selection only later,
# and were that after the program's own copy, the program's would be lost.
_scenario_set_clipboard() {
  local _
  printf '%s' "$1" | _scenario_clip -selection clipboard -i >/dev/null 2>&1
  for _ in $(seq 1 100); do
    [ "$(_scenario_clip -o -selection clipboard 2>/dev/null | od -An -c)" = \
      "$(printf '%s' "$1" | od -An -c)" ] && return 0
    sleep 0.05
  done
}

# Puts a sentinel into the clipboard, presses Ctrl+C in the running program
# and prints what the clipboard then holds (the sentinel if nothing was
# copied).
_scenario_copy() {
  local text="" _
  _scenario_set_clipboard '(nothing copied)'
  _scenario_xdo key ctrl+c
  # A loaded machine may take seconds to deliver the keys and the copy.
  for _ in $(seq 1 300); do
    text=$(_scenario_clip -o -selection clipboard 2>/dev/null)
    [ "$text" != '(nothing copied)' ] && break
    sleep 0.05
  done
  printf '%s' "$text"
}

run_window_scenarios() {
  local entry name typed keys expected key x y ox oy got
  scenario_failures=0
  for entry in "${window_scenarios[@]}"; do
    IFS='|' read -r name typed keys expected <<<"$entry"
    if ! scenario_start; then
      echo "FAIL $name: the window did not appear"
      scenario_failures=$((scenario_failures + 1))
      scenario_stop
      continue
    fi
    IFS=',' read -r ox oy <<<"$scenario_origin"
    _scenario_xdo type --delay 15 "$typed"
    for key in $keys; do
      case "$key" in
        click@*)
          IFS=',' read -r x y <<<"${key#click@}"
          x=$((x * ${scenario_dpi:-96} / 96))
          y=$((y * ${scenario_dpi:-96} / 96))
          _scenario_click $((ox + x)) $((oy + y))
          ;;
        paste@*)
          _scenario_set_clipboard "${key#paste@}"$'\r\n'
          _scenario_xdo key ctrl+v
          ;;
        *) _scenario_xdo key "$key" ;;
      esac
    done
    got=$(_scenario_copy)
    if [ "$got" = "$expected" ]; then
      echo "ok   $name: '$got'"
    else
      echo "FAIL $name: typed '$typed', pressed '$keys': expected '$expected', got '$got'"
      scenario_failures=$((scenario_failures + 1))
    fi
    scenario_stop
  done
}
