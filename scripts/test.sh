#!/usr/bin/env bash
# Builds everything and runs every test: the clang-format check; g++ with
# warnings as errors (engine, console, window offscreen, end to end under
# Xvfb and qt6ct, natively on Wayland in sway); clang; the AddressSanitizer +
# UndefinedBehaviorSanitizer build; the fuzzer for 30 s; the icons against
# scripts/make-icon.py; the .deb (lintian, desktop entry, AppStream metadata,
# manual pages, icon sizes, dependencies); the Windows .exe files cross-built
# with MinGW-w64, tested under Wine, and their zip; and the web page built
# with Emscripten, tested in Chromium, Firefox and WebKit against the console.
# Installs what is missing first. Usage: scripts/test.sh [--no-windows] [--no-web]
set -euo pipefail
cd "$(dirname "$0")/.."

windows=1
web=1
for arg in "$@"; do
  case "$arg" in
    --no-windows) windows=0 ;;
    --no-web) web=0 ;;
    -h | --help) sed -n '2,10p' "$0" | cut -c3-; exit 0 ;;
    *) echo "test.sh: unknown argument '$arg'; see 'scripts/test.sh --help'" >&2; exit 2 ;;
  esac
done

groups=(build window tests deb bench)
[ "$windows" = 0 ] || groups+=(windows)
[ "$web" = 0 ] || groups+=(web)
scripts/setup.sh "${groups[@]}"

step() { printf '\n==== %s\n' "$*"; }
# check_package FILE ENTRY...: the package holds every ENTRY (a path suffix).
check_package() {
  local file=$1 listing entry
  shift
  case "$file" in
    *.deb) listing=$(dpkg-deb -c "$file" | awk '{print $6}') ;;
    *) listing=$(cmake -E tar tf "$file") ;;
  esac
  for entry in "$@"; do
    grep -q -- "/$entry\$" <<<"$listing" || { echo "test.sh: $file lacks $entry" >&2; exit 1; }
  done
  echo "$file: ok"
}
run_preset() {
  step "$1: configure, build, test"
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1"
  ctest --preset "$1"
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

run_preset ci
run_preset clang
run_preset asan
run_preset fuzz
step "packages: .deb"
(cd build/ci && cpack >/dev/null)
check_package build/ci/zorvel-keycalc_*.deb usr/bin/zorvel-keycalc usr/bin/zorvel-keycode \
  usr/share/doc/zorvel-keycalc/copyright
scripts/check-deb.sh build/ci/zorvel-keycalc_*.deb
if [ "$windows" = 1 ]; then
  step "windows: cross-build with MinGW-w64, test under Wine"
  scripts/test-windows.sh
  step "packages: Windows zip"
  (cd build/windows && cpack >/dev/null)
  check_package build/windows/zorvel-keycalc-*-windows-x64.zip zorvel-keycalc.exe zorvel-keycode.exe README.md LICENSE
fi
if [ "$web" = 1 ]; then
  step "web: the engine compiled with Emscripten, the page tested in Chromium, Firefox and WebKit"
  cmake --preset web >/dev/null
  cmake --build --preset web
  scripts/test-web.sh build/web/site build/ci/console/zorvel-keycode
fi
step "all tests passed"
