#!/usr/bin/env bash
# Start-up, memory and recalculation figures of the calculator window,
# measured side by side in one run against three windows of the same size
# built with the same flags (bench/linux/window_baseline.cpp): the least
# Qt 6 window showing one line of text in the calculator's face (the
# reference of the targets: start-up and memory at most 1.05x it), the bare
# least window, and the calculator's own controls written directly in Qt
# (what is left to it is the cost of the form file and the layer):
#  - start-up: exec to the first map of the window (X MapNotify), median of
#    RUNS runs per program, the programs alternating, on a private Xvfb;
#    and the processor time (user + system) used from exec until a moment
#    after the map (the first paint included), which waiting for a core on
#    a busy machine does not inflate;
#  - memory: VmRSS a moment after the window is up, median;
#  - instructions: the count from exec until the event loop starts, under
#    valgrind's callgrind, once per program: the same whatever the load;
#  - recalculation: one keystroke's OnChange in-process (offscreen), median
#    of 2000 runs, without and with the repaint;
#  - the load average before and after.
# Usage: scripts/bench-window.sh [RUNS, default 15]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
runs=${1:-15}
build=$root/build/bench-window
for tool in valgrind; do
  command -v "$tool" >/dev/null ||
    { echo "bench-window.sh: $tool is missing (scripts/setup.sh bench)" >&2; exit 1; }
done
. "$here/lib/xvfb.sh"
. "$here/lib/load.sh"

# Built as the .deb is (the default preset's configuration).
cmake --preset default -B "$build" -DZORVEL_GUI=ON \
  -DZORVEL_TESTS=OFF -DZORVEL_BENCH=ON >/dev/null
cmake --build "$build" --target zorvel-keycalc window_baseline map_watch recalc_bench >/dev/null

calc=$build/zorvel-keycalc
base=$build/bench/linux/window_baseline
watch=$build/bench/linux/map_watch

runtime=$(mktemp -d)
xvfb_start 1024x768x24
trap 'xvfb_stop; rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime
unset QT_QPA_PLATFORM

load_report before
# Warm the file cache once for each.
"$watch" 100 "$base" >/dev/null
"$watch" 100 "$calc" >/dev/null

: >"$runtime/base" && : >"$runtime/text" && : >"$runtime/calc" && : >"$runtime/controls"
for _ in $(seq 1 "$runs"); do
  "$watch" 300 "$base" >>"$runtime/base"
  "$watch" 300 "$calc" >>"$runtime/calc"
  "$watch" 300 "$base" text >>"$runtime/text"
  "$watch" 300 "$base" controls >>"$runtime/controls"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
base_ms=$(cut -d' ' -f1 "$runtime/base" | median)
calc_ms=$(cut -d' ' -f1 "$runtime/calc" | median)
base_kb=$(cut -d' ' -f2 "$runtime/base" | median)
text_ms=$(cut -d' ' -f1 "$runtime/text" | median)
text_kb=$(cut -d' ' -f2 "$runtime/text" | median)
calc_kb=$(cut -d' ' -f2 "$runtime/calc" | median)
base_cpu=$(cut -d' ' -f3 "$runtime/base" | median)
text_cpu=$(cut -d' ' -f3 "$runtime/text" | median)
calc_cpu=$(cut -d' ' -f3 "$runtime/calc" | median)
ctl_ms=$(cut -d' ' -f1 "$runtime/controls" | median)
ctl_kb=$(cut -d' ' -f2 "$runtime/controls" | median)
ctl_cpu=$(cut -d' ' -f3 "$runtime/controls" | median)

# Instructions from exec until the event loop starts: callgrind writes its
# first part on entering QCoreApplication::exec, ending it with "totals:".
instructions() {
  local out=$runtime/callgrind.$1 part
  shift
  valgrind --tool=callgrind --dump-before='QCoreApplication::exec()' \
    --callgrind-out-file="$out.%p" "$@" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 1 1200); do
    part=$(compgen -G "$out.*.1" || true)
    if [ -n "$part" ] && grep -q '^totals:' "$part"; then break; fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  if [ -n "$part" ]; then sed -n 's/^totals: *//p' "$part"; else echo 0; fi
}
text_ir=$(instructions text "$base" text)
ctl_ir=$(instructions controls "$base" controls)
calc_ir=$(instructions calc "$calc")

read -r _ rc_med rc_q1 rc_q3 < <("$build/bench/linux/recalc_bench")
read -r _ rp_med rp_q1 rp_q3 < <("$build/bench/linux/recalc_bench" paint)

awk -v runs="$runs" -v bm="$base_ms" -v cm="$calc_ms" -v bk="$base_kb" -v ck="$calc_kb" \
  -v tm="$text_ms" -v tk="$text_kb" -v bc="$base_cpu" -v tc="$text_cpu" -v cc="$calc_cpu" \
  -v om="$ctl_ms" -v ok="$ctl_kb" -v oc="$ctl_cpu" -v ti="$text_ir" -v oi="$ctl_ir" -v ci="$calc_ir" \
  -v rc="$rc_med" -v rq1="$rc_q1" -v rq3="$rc_q3" -v rp="$rp_med" -v pq1="$rp_q1" -v pq3="$rp_q3" '
function ratio(a, b) { return b > 0 ? a / b : 0 }
BEGIN {
  printf "start-up, exec to first map (median of %d, alternating):\n", runs
  printf "  least window            %7.1f ms\n", bm
  printf "  least window + one text %7.1f ms\n", tm
  printf "  same controls, plain Qt %7.1f ms\n", om
  printf "  zorvel-keycalc          %7.1f ms  %.2fx the text window (target <= 1.05x), %.2fx the same controls\n", cm, ratio(cm, tm), ratio(cm, om)
  printf "processor time, exec to shown and painted (median):\n"
  printf "  least window            %7.1f ms\n", bc
  printf "  least window + one text %7.1f ms\n", tc
  printf "  same controls, plain Qt %7.1f ms\n", oc
  printf "  zorvel-keycalc          %7.1f ms  %.2fx the text window, %.2fx the same controls\n", cc, ratio(cc, tc), ratio(cc, oc)
  printf "resident memory after showing (median VmRSS):\n"
  printf "  least window            %7.1f MB\n", bk / 1024
  printf "  least window + one text %7.1f MB\n", tk / 1024
  printf "  same controls, plain Qt %7.1f MB\n", ok / 1024
  printf "  zorvel-keycalc          %7.1f MB  %.3fx the text window (target <= 1.05x), %.3fx the same controls\n", ck / 1024, ratio(ck, tk), ratio(ck, ok)
  printf "instructions, exec until the event loop starts (callgrind):\n"
  printf "  least window + one text %7.1f M\n", ti / 1e6
  printf "  same controls, plain Qt %7.1f M\n", oi / 1e6
  printf "  zorvel-keycalc          %7.1f M   %.3fx the text window, %.3fx the same controls\n", ci / 1e6, ratio(ci, ti), ratio(ci, oi)
  printf "one keystroke, whole recalculation (median of 2000, offscreen):\n"
  printf "  handler (24 writes)     %7.1f us  (quartiles %.1f-%.1f; target <= 1000 us)\n", rc, rq1, rq3
  printf "  handler + repaint       %7.1f us  (quartiles %.1f-%.1f)\n", rp, pq1, pq3
}'
load_report after
