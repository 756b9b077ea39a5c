#!/usr/bin/env bash
# Runs the same suites again and again on two cores, to show that every test
# passes every time on a small machine: the ci preset's tests (ctest, two at
# a time, as scripts/test.sh runs them) and the Windows suite under Wine
# (scripts/test-windows.sh), RUNS times each, pinned to the CPUs given
# (taskset); with --web the web page's tests in its three engines
# (scripts/test-web.sh) as well. Builds the presets first (not pinned).
# Prints each run's result as it ends, then each test that failed with how
# often, and the total last. Each run's output is kept in build/steady/.
# Usage: scripts/test-steady.sh [--runs N] [--cpus LIST] [--no-windows] [--web]
#   --runs N     runs of each suite (default 8)
#   --cpus LIST  the CPUs to run on, as taskset takes them (default 0,1)
# Exit status: 0 every run passed, 1 some run failed, 2 usage error.
set -euo pipefail
cd "$(dirname "$0")/.."

runs=8
cpus=0,1
windows=1
web=0
usage() { echo "test-steady.sh: $1; see 'scripts/test-steady.sh --help'" >&2; exit 2; }
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) [ $# -ge 2 ] || usage "--runs needs a number"; runs=$2; shift ;;
    --cpus) [ $# -ge 2 ] || usage "--cpus needs a CPU list"; cpus=$2; shift ;;
    --no-windows) windows=0 ;;
    --web) web=1 ;;
    -h | --help) sed -n '2,13p' "$0" | cut -c3-; exit 0 ;;
    *) usage "unknown argument '$1'" ;;
  esac
  shift
done
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || usage "--runs takes a whole number above 0, not '$runs'"
taskset -c "$cpus" true 2>/dev/null || usage "cannot run on CPUs '$cpus' (taskset -c)"

groups=(build window tests)
suites=(ci)
[ "$windows" = 0 ] || { groups+=(windows); suites+=(windows); }
[ "$web" = 0 ] || { groups+=(web); suites+=(web); }
scripts/setup.sh "${groups[@]}"
for preset in "${suites[@]}"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset"
done

logs=build/steady
rm -rf "$logs"
mkdir -p "$logs"
# failures[SUITE: TEST]: how many runs it failed in.
declare -A failures=()
failed_runs=0
total_runs=0
. scripts/lib/load.sh
load_report before

for suite in "${suites[@]}"; do
  for ((run = 1; run <= runs; run++)); do
    log="$logs/$suite-$run.log"
    # The tests that failed, a line each, as ctest lists them: NUMBER:NAME.
    failed_list="build/$suite/Testing/Temporary/LastTestsFailed.log"
    [ "$suite" != web ] || failed_list="$logs/web-$run.failed"
    rm -f "$failed_list"
    start=$(date +%s)
    status=0
    case "$suite" in
      ci) taskset -c "$cpus" ctest --preset ci --parallel 2 >"$log" 2>&1 || status=$? ;;
      windows) taskset -c "$cpus" scripts/test-windows.sh --no-build >"$log" 2>&1 || status=$? ;;
      web)
        taskset -c "$cpus" scripts/test-web.sh build/web/site build/ci/console/zorvel-keycode \
          >"$log" 2>&1 || status=$?
        # The page's tests name a failure as unittest does, under the
        # engine's heading: "ENGINE: Class.test", once however many of its
        # subtests failed.
        awk '/^---- / { engine = $2 }
             /^(FAIL|ERROR): / { sub(/^\(__main__\./, "", $3); sub(/\)$/, "", $3)
                                 name = engine ": " $3; if (!seen[name]++) print NR ":" name }' \
          "$log" >"$failed_list"
        ;;
    esac
    total_runs=$((total_runs + 1))
    result="passed"
    if [ "$status" != 0 ]; then
      failed_runs=$((failed_runs + 1))
      result="FAILED (status $status, $log)"
      # ctest names each failed test as NUMBER:NAME; a run that failed
      # before any test did is counted as the run itself.
      if [ -s "$failed_list" ]; then
        while IFS= read -r line; do
          name="$suite: ${line#*:}"
          failures[$name]=$((${failures[$name]:-0} + 1))
        done <"$failed_list"
      else
        name="$suite: (the run itself, no test failed)"
        failures[$name]=$((${failures[$name]:-0} + 1))
      fi
    fi
    echo "$suite run $run of $runs on CPUs $cpus: $result in $(($(date +%s) - start)) s"
  done
done

load_report after
echo
if [ ${#failures[@]} -gt 0 ]; then
  echo "failed:"
  for name in "${!failures[@]}"; do
    echo "  $name: ${failures[$name]} of $runs runs"
  done | sort
fi
echo "total: $failed_runs of $total_runs runs failed"
[ "$failed_runs" = 0 ]
