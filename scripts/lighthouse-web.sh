#!/usr/bin/env bash
# Builds the web page and measures it with Lighthouse (bench/web's npm lock
# file) in Debian's headless Chromium, against scripts/serve-web.sh's server
# (compressed copies, cache lifetimes): RUNS runs (default 5) with mobile
# settings, and one at desktop. Prints each category's median score and the
# median first contentful paint, largest contentful paint, total blocking
# time and cumulative layout shift; the last report is left in
# build/web/lighthouse-*.json.
# Usage: scripts/lighthouse-web.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h | --help) sed -n '2,9p' "$0" | cut -c3-; exit 0 ;;
esac
runs=${1:-5}
[[ "$runs" =~ ^[1-9][0-9]*$ ]] || { echo "lighthouse-web.sh: RUNS must be a positive number, not '$runs'" >&2; exit 2; }

scripts/setup.sh web
(cd bench/web && npm ci --no-audit --no-fund --loglevel=error)
cmake --preset web >/dev/null
cmake --build --preset web >/dev/null

port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
log=$(mktemp)
scripts/serve-web.sh "$port" >"$log" 2>/dev/null &
server=$!
trap 'kill "$server" 2>/dev/null || true; rm -f "$log"' EXIT
until grep -q "^http://" "$log"; do
  kill -0 "$server" 2>/dev/null || { echo "lighthouse-web.sh: the server did not start" >&2; exit 1; }
  sleep 0.2
done
url=$(head -1 "$log")

export CHROME_PATH=/usr/bin/chromium
run() {  # run NAME [lighthouse options]: one report into build/web/lighthouse-NAME.json
  local name=$1
  shift
  bench/web/node_modules/.bin/lighthouse "$url" --quiet --output=json \
    --output-path="build/web/lighthouse-$name.json" \
    --chrome-flags="--headless=new --no-sandbox --disable-gpu --disable-dev-shm-usage" "$@"
}
for i in $(seq 1 "$runs"); do
  run "mobile-$i"
done
run desktop --preset=desktop
exec /usr/bin/python3 - build/web "$runs" <<'PYEOF'
import json
import statistics
import sys

folder, runs = sys.argv[1], int(sys.argv[2])


def load(name):
    with open(f"{folder}/lighthouse-{name}.json", encoding="utf-8") as f:
        return json.load(f)


def summary(reports, label):
    categories = reports[0]["categories"].keys()
    scores = ", ".join(
        f"{reports[0]['categories'][c]['title'].lower()} "
        f"{statistics.median(r['categories'][c]['score'] * 100 for r in reports):.0f}"
        for c in categories)
    audits = [("first-contentful-paint", "FCP", "ms"), ("largest-contentful-paint", "LCP", "ms"),
              ("total-blocking-time", "TBT", "ms"), ("cumulative-layout-shift", "CLS", "")]
    times = ", ".join(
        f"{short} {statistics.median(r['audits'][a]['numericValue'] for r in reports):.{3 if not unit else 0}f}"
        f"{' ' + unit if unit else ''}" for a, short, unit in audits)
    print(f"{label}: {scores}; {times}")


summary([load(f"mobile-{i}") for i in range(1, runs + 1)], f"mobile, median of {runs}")
summary([load("desktop")], "desktop, one run")
PYEOF
