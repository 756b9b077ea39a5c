#!/usr/bin/env bash
# Times zorvel-keycode --check on 1,000,000 numbers against -f csv of the
# same input (target: at most 2x), with hyperfine, numbers on standard input
# and results through a pipe; with no jumper (the key is the number modulo
# 2^32) and with jumper 5 (a CRC: Wg26 codes shared at the birthday rate,
# tens of thousands of reports). In rounds, as scripts/bench-console.sh
# does: each round times --check and then -f csv three times each, so that
# both meet the same machine; prints the medians and the median of the
# rounds' ratios with their spread. Then the peak memory (maximum resident
# set) of --check: for 250,000, 500,000 and 1,000,000 different numbers,
# and for 1,000,000 lines that hold only 1,000 different numbers (memory
# grows with the different numbers, not with the lines). And the load
# average before and after.
# Usage: bench/bench-check.sh [--rounds N] [PROGRAM]
#   --rounds N  how many rounds (default 10)
#   PROGRAM     the zorvel-keycode to time; by default the console alone,
#               built as the .deb's is (the default preset), in build/bench-console
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/load.sh
. scripts/lib/console_bench.sh

rounds=10
program=
while [ $# -gt 0 ]; do
  case "$1" in
    --rounds) rounds=${2:?--rounds needs a number}; shift 2 ;;
    -h | --help) sed -n '2,19p' "$0" | cut -c3-; exit 0 ;;
    -*) echo "bench-check.sh: unknown option '$1'; see 'bench/bench-check.sh --help'" >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done

for tool in hyperfine jq; do
  command -v "$tool" >/dev/null || { echo "bench-check.sh: $tool is missing (scripts/setup.sh bench)" >&2; exit 1; }
done

program=$(bench_program "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
count=1000000
bench_numbers "$count" >"$work/numbers.txt"

echo "zorvel-keycode: $program"
echo "input: $count different numbers, $(wc -c <"$work/numbers.txt") bytes; $rounds rounds of 3 runs each, results through a pipe"
echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
load_report before
for jumpers in "" "-5"; do
  summary=$("$program" --check $jumpers <"$work/numbers.txt" | tail -n 1) || true
  for round in $(seq 1 "$rounds"); do
    hyperfine --style basic --ignore-failure --warmup 1 --runs 3 --output pipe \
      --export-json "$work/check$jumpers.$round.json" \
      "'$program' --check $jumpers < '$work/numbers.txt'" \
      "'$program' -f csv $jumpers < '$work/numbers.txt'" \
      >"$work/hyperfine.log" 2>&1 ||
      { cat "$work/hyperfine.log" >&2; exit 1; }
  done
  jq -s -r --arg jumpers "${jumpers:-no jumper}" --arg summary "$summary" '
    def median: sort | if length % 2 == 1 then .[length / 2 | floor]
                       else (.[length / 2 - 1] + .[length / 2]) / 2 end;
    def ms: . * 1000 | round;
    (map(.results[0].median) | median) as $check |
    (map(.results[1].median) | median) as $csv |
    (map(.results[0].median / .results[1].median) | sort) as $ratios |
    ($ratios | median) as $ratio |
    "\($jumpers): --check median \($check | ms) ms, -f csv median \($csv | ms) ms (\($summary))\n" +
    "  ratio \($ratio * 100 | round / 100)x, the median of \($ratios | length) rounds (\($ratios[0] * 100 | round / 100)x to \($ratios[-1] * 100 | round / 100)x); " +
    "target at most 2x: \(if $ratio <= 2 then "met" else "MISSED" end)"' \
    "$work/check$jumpers".*.json
done

echo "peak memory of --check (maximum resident set):"
for spec in "250000 250000" "500000 500000" "1000000 1000000" "1000000 1000"; do
  read -r n distinct <<<"$spec"
  bench_numbers "$n" "$distinct" >"$work/memory.txt"
  /usr/bin/time -f "%M" -o "$work/rss" "$program" --check <"$work/memory.txt" >/dev/null || true
  echo "  $n lines, $distinct different numbers: $(( $(tail -n 1 "$work/rss") / 1024 )) MiB"
done
load_report after
