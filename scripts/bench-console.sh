#!/usr/bin/env bash
# Times 1,000,000 numbers through the console front end, zorvel-keycode, in
# CSV and in JSON Lines with hyperfine (numbers on standard input, results
# through a pipe), against `cat` of the very bytes the program writes,
# through the same pipe: the floor that any program writing that output
# pays. In rounds: each round times the program and then cat three times
# each, so that the two meet the same machine (a shared machine's speed
# drifts over seconds, more than its load average shows). Prints the medians,
# numbers per second and the median of the rounds' ratios with their spread
# (target: at most 1.5x for both), and the load average
# before and after.
# Usage: scripts/bench-console.sh [--rounds N] [PROGRAM]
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
    -h | --help) sed -n '2,15p' "$0" | cut -c3-; exit 0 ;;
    -*) echo "bench-console.sh: unknown option '$1'; see 'scripts/bench-console.sh --help'" >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done

for tool in hyperfine jq; do
  command -v "$tool" >/dev/null || { echo "bench-console.sh: $tool is missing (scripts/setup.sh bench)" >&2; exit 1; }
done

program=$(bench_program "$program")

count=1000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_numbers "$count" >"$work/numbers.txt"

# One in fifty numbers is incorrect, so the program exits with 1: check that
# once, and that every number gave a result, then let hyperfine accept it.
# The output is kept: cat writes it for the floor.
for format in csv json; do
  status=0
  "$program" --format "$format" <"$work/numbers.txt" >"$work/out.$format" || status=$?
  lines=$(wc -l <"$work/out.$format")
  [ "$format" = json ] || lines=$((lines - 1))  # the CSV header row
  if [ "$status" != 1 ] || [ "$lines" != "$count" ]; then
    echo "bench-console.sh: $format: exit status $status (not 1), $lines results for $count numbers" >&2
    exit 1
  fi
done

echo "zorvel-keycode: $program"
echo "input: $count numbers, $(wc -c <"$work/numbers.txt") bytes; $rounds rounds of 3 runs each, results through a pipe"
echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
load_report before
for format in csv json; do
  target=1.5
  for round in $(seq 1 "$rounds"); do
    hyperfine --style basic --ignore-failure --warmup 1 --runs 3 --output pipe \
      --export-json "$work/$format.$round.json" \
      "'$program' --format $format < '$work/numbers.txt'" "cat '$work/out.$format'" \
      >"$work/hyperfine.log" 2>&1 ||
      { cat "$work/hyperfine.log" >&2; exit 1; }
  done
  jq -s -r --arg format "$format" --argjson n "$count" --argjson target "$target" \
    --argjson bytes "$(wc -c <"$work/out.$format")" '
    def median: sort | if length % 2 == 1 then .[length / 2 | floor]
                       else (.[length / 2 - 1] + .[length / 2]) / 2 end;
    def ms: . * 1000 | round;
    (map(.results[0].median) | median) as $p |
    (map(.results[1].median) | median) as $cat |
    (map(.results[0].user + .results[0].system) | median) as $cpu |
    (map(.results[0].median / .results[1].median) | sort) as $ratios |
    ($ratios | median) as $ratio |
    "\($format): median \($p | ms) ms (processor time \($cpu | ms) ms) = \($n / $p | floor) numbers/s\n" +
    "  cat of its \($bytes / 1000000 | floor) MB output: median \($cat | ms) ms\n" +
    "  ratio \($ratio * 100 | round / 100)x, the median of \($ratios | length) rounds (\($ratios[0] * 100 | round / 100)x to \($ratios[-1] * 100 | round / 100)x); " +
    "target at most \($target)x: \(if $ratio <= $target then "met" else "MISSED" end)"' \
    "$work/$format".*.json
done
load_report after
