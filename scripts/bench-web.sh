#!/usr/bin/env bash
# Builds the web page (preset web) and measures it in headless Chromium: the
# size of every file and of the whole site gzip-compressed, the time from
# navigation to the first computed codes (first and repeat visit) and one
# keystroke's recalculation; medians; and the load average before and after.
# Usage: scripts/bench-web.sh [RUNS]   (fresh browser starts, default 9)
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/lib/load.sh

case "${1:-}" in
  -h | --help) sed -n '2,6p' "$0" | cut -c3-; exit 0 ;;
esac
scripts/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null
load_report before
/usr/bin/python3 bench/web/measure.py build/web/site "$@"
load_report after
