#!/usr/bin/env bash
# Builds the calculator and opens its window. Without a display it says so
# and shows the console front end's result for the default number instead.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh build window
cmake --preset release >/dev/null
cmake --build --preset release

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/zorvel-keycalc "$@"
fi
echo "No display (DISPLAY and WAYLAND_DISPLAY are unset): showing the console front end instead." >&2
exec build/release/console/zorvel-keycode "${@:-+71234567890}"
