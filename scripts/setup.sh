#!/usr/bin/env bash
# Installs what the build needs from Debian's (or Ubuntu's) packages.
# Usage: scripts/setup.sh [build] [window] [tests] [windows] [bench] [web] [deb]
#   build    compiler, CMake, Ninja, the libraries of the console front end
#            (libxlsxwriter for its workbooks, and zlib, which its pkg-config file names
#            but its package does not bring) and help2man for the manual pages
#   window   Qt 6 Widgets and the font of the calculator window
#   tests    GoogleTest, clang with libFuzzer, Xvfb, AT-SPI and the tools of the window tests;
#            qt6ct (a platform theme), a headless Wayland compositor (sway) with Qt's
#            Wayland plugin, wtype and wl-clipboard; the Orca screen reader with
#            speech-dispatcher, espeak-ng and libao (whose null driver plays to nowhere), and
#            pgrep (procps), with which Orca finds another of its user; LibreOffice Calc
#            (headless) and openpyxl, to open the console's workbooks
#   windows  MinGW-w64 and Wine, to build and test the Windows .exe files (their
#            manifests read back with python3-pefile), and MinGW-w64's zlib for
#            the libxlsxwriter built from source there; wixl to build the .msi,
#            msitools and liblnk-utils (lnkinfo: its shortcut) to test it
#   bench    Google Benchmark, hyperfine and valgrind
#   web      Emscripten for the web page (make for the zlib built for it),
#            brotli to precompress it; Chromium,
#            Firefox ESR and WebKitGTK's WebDriver, Selenium, npm (for
#            puppeteer-core and axe-core) and fonts to test it
#   deb      lintian and the desktop's validators, to check the .deb; Python
#            for the icon script
# Packages already present are skipped; safe to run again. Runs apt-get as
# root, through sudo otherwise.
set -euo pipefail

declare -A groups=(
  [build]="g++ cmake ninja-build pkg-config dpkg-dev file libcli11-dev nlohmann-json3-dev libxlsxwriter-dev zlib1g-dev help2man"
  [window]="qt6-base-dev fonts-freefont-ttf"
  [tests]="libgtest-dev clang clang-format libclang-rt-dev xvfb xauth xdotool xclip x11-utils imagemagick openbox at-spi2-core dbus-daemon python3-gi gir1.2-atspi-2.0 qt6ct qt6-wayland sway wtype wl-clipboard orca procps speech-dispatcher speech-dispatcher-espeak-ng speech-dispatcher-audio-plugins espeak-ng libao4 python3-openpyxl libreoffice-calc-nogui"
  [windows]="g++-mingw-w64-x86-64-posix googletest libz-mingw-w64-dev wine wine64 fonts-liberation xvfb xauth xdotool xclip x11-utils imagemagick python3-pefile wixl msitools liblnk-utils"
  [bench]="libbenchmark-dev hyperfine valgrind x11-utils libx11-dev python3"
  [web]="cmake ninja-build make emscripten nodejs npm node-acorn brotli python3 chromium chromium-driver firefox-esr webkit2gtk-driver xvfb xauth xclip python3-selenium fonts-dejavu-core"
  [deb]="lintian desktop-file-utils appstream man-db imagemagick python3"
)

wanted=()
[ $# -gt 0 ] || set -- build
for group in "$@"; do
  if [ -z "${groups[$group]+set}" ]; then
    echo "setup.sh: unknown group '$group' (known: ${!groups[*]})" >&2
    exit 2
  fi
  read -r -a pkgs <<<"${groups[$group]}"
  wanted+=("${pkgs[@]}")
done

missing=()
for pkg in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  # A Node.js from elsewhere brings its own npm (and conflicts with Debian's).
  [ "$pkg" != npm ] || ! command -v npm >/dev/null || continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "install ok installed" ] || missing+=("$pkg")
done
[ ${#missing[@]} -gt 0 ] || exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup.sh: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

# apt_get ARGS...: apt-get, waiting up to 10 minutes (and saying so) while
# another package manager, such as a first boot's unattended upgrades, holds
# the package lock.
apt_get() {
  local waited=0 output
  while ! output=$("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get -qq "$@" 2>&1 >/dev/null); do
    if ! grep -q 'Could not get lock\|Unable to acquire\|Unable to lock' <<<"$output" ||
      [ "$waited" -ge 600 ]; then
      echo "$output" >&2
      return 1
    fi
    [ "$waited" -gt 0 ] || echo "setup.sh: another package manager holds the lock; waiting for it (at most 10 minutes)" >&2
    sleep 5
    waited=$((waited + 5))
  done
}

echo "setup.sh: installing ${missing[*]}" >&2
apt_get update
apt_get install -y "${missing[@]}"
