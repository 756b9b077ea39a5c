#!/usr/bin/env bash
# Builds everything and runs every test: g++ with warnings as errors (engine,
# console, window offscreen and end to end under Xvfb), clang, the
# AddressSanitizer + UndefinedBehaviorSanitizer build, the fuzzer for 30 s,
# and the Windows .exe files cross-built with MinGW-w64 and tested under Wine.
# Installs what is missing first. Usage: scripts/test.sh [--no-windows]
set -euo pipefail
cd "$(dirname "$0")/.."

windows=1
for arg in "$@"; do
  case "$arg" in
    --no-windows) windows=0 ;;
    -h | --help) sed -n '2,7p' "$0" | cut -c3-; exit 0 ;;
    *) echo "test.sh: unknown argument '$arg'; see 'scripts/test.sh --help'" >&2; exit 2 ;;
  esac
done

groups=(build window tests bench)
[ "$windows" = 0 ] || groups+=(windows)
scripts/setup.sh "${groups[@]}"

step() { printf '\n==== %s\n' "$*"; }
run_preset() {
  step "$1: configure, build, test"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1"
}

run_preset ci
run_preset clang
run_preset asan
run_preset fuzz
if [ "$windows" = 1 ]; then
  step "windows: cross-build with MinGW-w64, test under Wine"
  scripts/test-windows.sh
fi
step "all tests passed"
