#!/usr/bin/env bash
# Builds the web page (preset web: the engine compiled to WebAssembly, and the
# static site) and serves it on this machine only, at http://127.0.0.1:PORT/
# (default 8080), until stopped with Ctrl+C: each file in its brotli or gzip
# copy, hashed names cached for a year, the rest revalidated (see
# scripts/lib/site_server.py). The page's address is the last line printed
# before serving; requests are then logged on standard error.
# Usage: scripts/serve-web.sh [PORT]
set -euo pipefail
cd "$(dirname "$0")/.."

case "${1:-}" in
  -h | --help) sed -n '2,8p' "$0" | cut -c3-; exit 0 ;;
esac
[ $# -le 1 ] || { echo "serve-web.sh: one argument at most, the port; see 'scripts/serve-web.sh --help'" >&2; exit 2; }
port=${1:-8080}
if ! [[ "$port" =~ ^[0-9]{1,5}$ ]] || [ "$port" -lt 1 ] || [ "$port" -gt 65535 ]; then
  echo "serve-web.sh: '$port' is not a port number (1-65535)" >&2
  exit 2
fi

scripts/setup.sh web
cmake --preset web >/dev/null
cmake --build --preset web >&2

# Binds the port first, so that the address is printed only once it serves.
exec /usr/bin/python3 - "$port" build/web/site <<'EOF'
import sys
import threading

sys.path.insert(0, "scripts/lib")
from site_server import SiteServer

port, site = int(sys.argv[1]), sys.argv[2]
try:
    server = SiteServer(site, port, quiet=False)
except OSError as error:
    sys.exit(f"serve-web.sh: cannot serve on 127.0.0.1:{port}: {error.strerror}")
print(server.url, flush=True)
try:
    threading.Event().wait()
except KeyboardInterrupt:
    server.stop()
EOF
