#!/usr/bin/env bash
# Builds everything and runs every test, once per compiler: the clang-format
# check; the icons against scripts/make-icon.py; g++ with warnings as errors
# (engine, console, window offscreen, end to end under Xvfb and qt6ct,
# natively on Wayland in sway); clang with warnings as errors, running the
# fuzzer for 30 s and the in-process tests; the AddressSanitizer +
# UndefinedBehaviorSanitizer build with every test; the .deb (lintian,
# desktop entry, AppStream metadata, manual pages, icon sizes, dependencies);
# the Windows .exe files cross-built with MinGW-w64, tested under Wine, and
# their zip and .msi; the web page built with Emscripten, tested in Chromium,
# Firefox and WebKit against the console.
# Installs what is missing first, and ends with the time of each step.
# Usage: scripts/test.sh [--no-windows] [--no-web]
set -euo pipefail
cd "$(dirname "$0")/.."

windows=1
web=1
for arg in "$@"; do
  case "$arg" in
    --no-windows) windows=0 ;;
    --no-web) web=0 ;;
    -h | --help) sed -n '2,12p' "$0" | cut -c3-; exit 0 ;;
    *) echo "test.sh: unknown argument '$arg'; see 'scripts/test.sh --help'" >&2; exit 2 ;;
  esac
done

# step NAME: starts the step NAME, ending the one before; the time of each
# is printed at the end as a table (also when a step fails).
step_names=()
step_starts=()
step() {
  step_names+=("$*")
  step_starts+=("$(date +%s)")
  printf '\n==== %s\n' "$*"
}
step_times() {
  local status=$? end i seconds
  end=$(date +%s)
  [ ${#step_names[@]} -gt 0 ] || return "$status"
  printf '\n==== time per step%s\n\n| step | seconds |\n|---|---|\n' \
    "$([ "$status" = 0 ] || echo " (the last one failed)")"
  for i in "${!step_names[@]}"; do
    seconds=$(((i + 1 < ${#step_starts[@]} ? step_starts[i + 1] : end) - step_starts[i]))
    printf '| %s | %d |\n' "${step_names[i]}" "$seconds"
  done
  printf '| whole run | %d |\n' $((end - step_starts[0]))
  return "$status"
}
trap step_times EXIT

groups=(build window tests deb bench)
[ "$windows" = 0 ] || groups+=(windows)
[ "$web" = 0 ] || groups+=(web)
step "setup: install what is missing"
scripts/setup.sh "${groups[@]}"

# check_package FILE BUILD_DIR ENTRY...: the package holds every file that
# BUILD_DIR installs (cmake --install: the build's own list) and every ENTRY
# (a path suffix).
check_package() {
  local file=$1 build_dir=$2 listing entry staged installed
  shift 2
  case "$file" in
    *.deb) listing=$(dpkg-deb -c "$file" | awk '{print $6}') ;;
    *.msi) listing=$(msiinfo export "$file" File | tail -n +4 | cut -f3 | sed 's|^|/|') ;;
    *) listing=$(cmake -E tar tf "$file") ;;
  esac
  staged=$(mktemp -d)
  cmake --install "$build_dir" --prefix "$staged" >/dev/null
  mapfile -t installed < <(cd "$staged" && find . -type f | sed 's|^\./||')
  rm -rf "$staged"
  [ ${#installed[@]} -gt 0 ] || { echo "test.sh: $build_dir installs nothing" >&2; exit 1; }
  for entry in "${installed[@]}" "$@"; do
    grep -q -- "/$entry\$" <<<"$listing" || { echo "test.sh: $file lacks $entry" >&2; exit 1; }
  done
  echo "$file: ok"
}
# configure_build PRESET: configures and builds PRESET; run_tests PRESET: its tests.
configure_build() {
  step "$1: configure, build"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
}
run_tests() {
  step "$1: test"
  # Two at a time: the end-to-end tests spend most of theirs waiting for
  # their private X server.
  ctest --preset "$1" --parallel 2
}

step "format: clang-format"
git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
echo "every C++ file is formatted"

step "icons: res/ holds what scripts/make-icon.py draws"
icons=$(mktemp -d)
scripts/make-icon.py "$icons"
cmp "$icons/MAINICON.ico" res/MAINICON.ico && diff -r "$icons/icons" res/icons ||
  { echo "test.sh: res/ differs from what scripts/make-icon.py draws; run it" >&2; exit 1; }
rm -rf "$icons"
echo "res/MAINICON.ico and res/icons: as drawn"

configure_build ci
run_tests ci
# clang: its warnings, the fuzzer (clang only) and the in-process tests
# (test preset clang); the end-to-end tests run in ci and asan.
configure_build clang
run_tests clang
configure_build asan
run_tests asan
step "packages: .deb"
(cd build/ci && cpack >/dev/null)
check_package build/ci/zorvel-keycalc_*.deb build/ci usr/bin/zorvel-keycalc usr/bin/zorvel-keycode \
  usr/share/doc/zorvel-keycalc/copyright
scripts/check-deb.sh build/ci/zorvel-keycalc_*.deb
if [ "$windows" = 1 ]; then
  configure_build windows
  step "windows: test under Wine"
  scripts/test-windows.sh --no-build
  step "packages: Windows zip and .msi"
  (cd build/windows && cpack >/dev/null)
  check_package build/windows/zorvel-keycalc-*-windows-x64.zip build/windows zorvel-keycalc.exe zorvel-keycode.exe README.md LICENSE
  check_package build/windows/zorvel-keycalc-*-windows-x64.msi build/windows zorvel-keycalc.exe zorvel-keycode.exe README.md LICENSE
fi
if [ "$web" = 1 ]; then
  configure_build web
  step "web: test in Chromium, Firefox and WebKit"
  scripts/test-web.sh build/web/site build/ci/console/zorvel-keycode
fi
echo
echo "all tests passed"
