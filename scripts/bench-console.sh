#!/usr/bin/env bash
# Times 1,000,000 numbers through the console front end, zorvel-keycode, in
# CSV and in JSON Lines with hyperfine (numbers on standard input, results
# through a pipe) and prints the median run time and numbers per second.
# Usage: scripts/bench-console.sh [--runs N] [PROGRAM]
#   PROGRAM  the zorvel-keycode to time; by default an optimised build of the
#            console alone, made in build/bench-console
set -euo pipefail
cd "$(dirname "$0")/.."

runs=10
program=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    -h | --help) sed -n '2,7p' "$0" | cut -c3-; exit 0 ;;
    -*) echo "bench-console.sh: unknown option '$1'; see 'scripts/bench-console.sh --help'" >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done

for tool in hyperfine jq; do
  command -v "$tool" >/dev/null || { echo "bench-console.sh: $tool is missing (scripts/setup.sh bench)" >&2; exit 1; }
done

if [ -z "$program" ]; then
  cmake -S . -B build/bench-console -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZORVEL_GUI=OFF -DZORVEL_TESTS=OFF -DZORVEL_BENCH=OFF >/dev/null
  cmake --build build/bench-console --target zorvel-keycode >/dev/null
  program=build/bench-console/console/zorvel-keycode
fi
program=$(realpath "$program")

count=1000000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A mix of writings: plain "+7XXXXXXXXXX", grouped with spaces and dashes,
# and one in fifty incorrect.
awk -v n="$count" 'BEGIN {
  for (i = 0; i < n; i++) {
    d = (i * 7919 + 12345) % 10000000000
    if (i % 50 == 49) printf "+7 (%03d) %07d\n", d % 1000, d % 10000000
    else if (i % 4 == 0) printf "+7 %03d %03d-%02d-%02d\n", int(d / 10000000), int(d / 10000) % 1000, int(d / 100) % 100, d % 100
    else printf "+7%010d\n", d
  }
}' >"$work/numbers.txt"

# One in fifty numbers is incorrect, so the program exits with 1: check that
# once, and that every number gave a result, then let hyperfine accept it.
for format in csv json; do
  status=0
  "$program" --format "$format" <"$work/numbers.txt" >"$work/out.$format" || status=$?
  lines=$(wc -l <"$work/out.$format")
  [ "$format" = json ] || lines=$((lines - 1))  # the CSV header row
  if [ "$status" != 1 ] || [ "$lines" != "$count" ]; then
    echo "bench-console.sh: $format: exit status $status (not 1), $lines results for $count numbers" >&2
    exit 1
  fi
  rm "$work/out.$format"
done

echo "zorvel-keycode: $program"
echo "input: $count numbers, $(wc -c <"$work/numbers.txt") bytes; $runs runs each, results through a pipe"
echo "machine: $(nproc) CPUs, $(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)"
for format in csv json; do
  hyperfine --style basic --ignore-failure --warmup 2 --runs "$runs" --output pipe \
    --export-json "$work/$format.json" \
    "'$program' --format $format < '$work/numbers.txt'" >"$work/hyperfine.log" 2>&1 ||
    { cat "$work/hyperfine.log" >&2; exit 1; }
  jq -r --arg format "$format" --argjson n "$count" '.results[0] |
    "\($format): median \(.median * 1000 | floor) ms (min \(.min * 1000 | floor), max \(.max * 1000 | floor); CPU \((.user + .system) * 1000 | floor) ms on average) = \($n / .median | floor) numbers/s"' \
    "$work/$format.json"
done
