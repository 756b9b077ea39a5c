#!/usr/bin/env bash
# Tests the built web page in the three engines, one browser session each:
# Chromium (headless, the full typed sample and what only its DevTools show),
# Firefox ESR (headless, through puppeteer-core) and WebKitGTK (on a private
# Xvfb display), each against the console. Installs the tests' npm packages
# (tests/web/package-lock.json) first; no browser is downloaded. Prints each
# engine's time.
# Usage: scripts/test-web.sh SITE_DIR ZORVEL_KEYCODE
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -eq 2 ] || { sed -n '2,8p' "$0" | cut -c3- >&2; exit 2; }
site=$1
console=$2

(cd tests/web && npm ci --no-audit --no-fund --loglevel=error)

. scripts/lib/xvfb.sh
xvfb_start 1280x1024x24

times=()
for engine in chromium firefox webkit; do
  printf '\n---- %s\n' "$engine"
  start=$SECONDS
  /usr/bin/python3 tests/web/web_test.py --engine "$engine" "$site" "$console"
  times+=("$engine $((SECONDS - start)) s")
done
printf '\nweb tests, time per engine: %s\n' "$(IFS=,; echo "${times[*]}" | sed 's/,/, /g')"
