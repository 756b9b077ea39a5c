"""Serves the built web page (build/web/site) as a fast site is served: each
file in its brotli or gzip copy written by the build, as the browser accepts
(Content-Encoding, Vary: Accept-Encoding); files whose names carry their hash
kept by browsers for a year (Cache-Control: immutable), index.html, the
service worker, the manifest and the icons revalidated on every use
(Cache-Control: no-cache, answered 304 when unchanged). Used by
scripts/serve-web.sh and the web page's tests."""

import functools
import http.server
import os
import re
import threading

HASHED_NAME = re.compile(r"\.[0-9a-f]{16}\.[a-z]+$")
LONG = "public, max-age=31536000, immutable"
SHORT = "no-cache"
# The compressed copies, best first: (Content-Encoding, suffix).
ENCODINGS = [("br", ".br"), ("gzip", ".gz")]


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webmanifest": "application/manifest+json",
                      ".js": "text/javascript"}

    def translate_path(self, path):
        """The file to send: index.html for the folder, then its best
        compressed copy the browser accepts (remembered for the headers)."""
        local = super().translate_path(path)
        if os.path.isdir(local) and os.path.isfile(os.path.join(local, "index.html")):
            local = os.path.join(local, "index.html")
        self.encoding = None
        self.plain = local
        accepted = {part.split(";")[0].strip()
                    for part in self.headers.get("Accept-Encoding", "").split(",")}
        for encoding, suffix in ENCODINGS:
            if encoding in accepted and os.path.isfile(local + suffix):
                self.encoding = encoding
                return local + suffix
        return local

    def guess_type(self, path):
        return super().guess_type(self.plain)

    def end_headers(self):
        if getattr(self, "plain", None) is not None:
            self.send_header("Cache-Control",
                             LONG if HASHED_NAME.search(self.plain) else SHORT)
            self.send_header("Vary", "Accept-Encoding")
            if self.encoding:
                self.send_header("Content-Encoding", self.encoding)
        super().end_headers()


class QuietSiteHandler(SiteHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """The site folder over HTTP on 127.0.0.1, at port (0: one the system
    picks), served from a thread until stop()."""

    def __init__(self, site, port=0, quiet=True):
        handler = functools.partial(QuietSiteHandler if quiet else SiteHandler, directory=site)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        """Stops serving and closes the port: the network is gone."""
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()
