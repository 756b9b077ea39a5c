#!/usr/bin/env bash
# Times zorvel-keycode -f xlsx against -f csv for the same 1,000,000 numbers
# (hyperfine, side by side, results to a file with -o), and reads the peak
# resident memory of -f xlsx for 100,000 and for 1,000,000 numbers (GNU
# time's maximum RSS): constant-memory mode keeps it flat. Prints the
# medians, their ratio (target: xlsx at most 3x csv), both peaks, and the
# load average before and after.
# Usage: bench/bench-xlsx.sh [--runs N] [PROGRAM]
#   --runs N  hyperfine runs of each (default 5)
#   PROGRAM   the zorvel-keycode to time; by default the console alone,
#             built as the .deb's is (the default preset), in build/bench-console
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/load.sh
. scripts/lib/console_bench.sh

runs=5
program=
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=${2:?--runs needs a number}; shift 2 ;;
    -h | --help) sed -n '2,11p' "$0" | cut -c3-; exit 0 ;;
    -*) echo "bench-xlsx.sh: unknown option '$1'; see 'bench/bench-xlsx.sh --help'" >&2; exit 2 ;;
    *) program=$1; shift ;;
  esac
done
for tool in hyperfine jq /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "bench-xlsx.sh: $tool is missing (scripts/setup.sh bench)" >&2; exit 1; }
done
program=$(bench_program "$program")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bench_numbers 1000000 >"$work/1m"
head -n 100000 "$work/1m" >"$work/100k"

load_report before
hyperfine --ignore-failure --runs "$runs" --warmup 1 --export-json "$work/times.json" \
  -n csv "$program -f csv -o $work/out.csv < $work/1m" \
  -n xlsx "$program -f xlsx -o $work/out.xlsx < $work/1m" >&2
jq -r '.results | (.[0].median) as $csv | (.[1].median) as $xlsx |
  "csv  median \($csv * 1000 | round) ms\nxlsx median \($xlsx * 1000 | round) ms\nxlsx / csv \($xlsx / $csv * 100 | round / 100)"' \
  "$work/times.json"
for size in 100k 1m; do
  # One in fifty numbers is incorrect: status 1 is the expected one.
  status=0
  /usr/bin/time -f "%M" -o "$work/rss" "$program" -f xlsx -o "$work/out.xlsx" <"$work/$size" ||
    status=$?
  [ "$status" -le 1 ] || { echo "bench-xlsx.sh: -f xlsx ended with status $status" >&2; exit 1; }
  echo "xlsx peak RSS, $size numbers: $(tail -n 1 "$work/rss") KiB"
done
load_report after
