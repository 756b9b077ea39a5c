#!/usr/bin/python3
"""Measures the web page in headless Chromium: the site's size gzip-compressed,
what the first load of the page fetches (everything but the workbook writer,
which is fetched when a workbook is first asked for), the time from navigation to the first computed codes (first visit, each in a
fresh browser profile, and repeat visit through the service worker), and one
keystroke's recalculation. Prints medians.

Usage: bench/web/measure.py SITE_DIR [RUNS]"""

import gzip
import os
import statistics
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..",
                                "tests", "web"))
from browser import ChromiumPage, SiteServer  # noqa: E402

FIRST_CODES = "return performance.getEntriesByName('first-codes')[0].startTime"
# What the page itself fetched, as (path, bytes of the body as sent), the page
# first: the service worker's own fetches (which cache the whole site) are
# not the page's.
FETCHED = """
return [performance.getEntriesByType('navigation')[0],
        ...performance.getEntriesByType('resource')]
    .map((e) => [new URL(e.name).pathname, e.encodedBodySize]);
"""
# The workbook writer's files, fetched on first use only.
LAZY = ("workbook.",)

# Keystrokes in batches: the field is given the next text and its input event
# dispatched, as a typed character does; the handler recalculates and writes
# the status and the twelve fields. With layout: the page's style and layout
# are brought up to date after each one as well (not the paint).
KEYSTROKES = """
const [batches, perBatch, layout] = arguments;
const number = document.getElementById('number');
const texts = ['+7', '+79', '+791', '+7912', '+79123', '+791234', '+7912345', '+79123456',
               '+791234567', '+7912345678', '+79123456789', '+79123456789('];
const means = [];
let k = 0;
for (let b = 0; b < batches; ++b) {
  const start = performance.now();
  for (let i = 0; i < perBatch; ++i, ++k) {
    number.value = texts[k % texts.length];
    number.dispatchEvent(new Event('input'));
    if (layout) document.body.offsetHeight;
  }
  means.push((performance.now() - start) / perBatch);
}
return means;
"""


def sizes(site):
    """Each file's size and its gzip -9 size (the build's compressed copies
    themselves not counted as files)."""
    rows = []
    for name in sorted(os.listdir(site)):
        if name.endswith((".gz", ".br")):
            continue
        with open(os.path.join(site, name), "rb") as f:
            data = f.read()
        rows.append((name, len(data), len(gzip.compress(data, 9))))
    return rows


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    site = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 9

    print("file                              bytes   gzip -9")
    total = [0, 0]
    for name, raw, packed in sizes(site):
        print(f"{name:32} {raw:7} {packed:9}")
        total[0] += raw
        total[1] += packed
    print(f"{'whole site':32} {total[0]:7} {total[1]:9}  ({total[1] / 1024:.1f} KiB gzip)")
    lazy = [0, 0]
    for name, raw, packed in sizes(site):
        if name.startswith(LAZY):
            lazy[0] += raw
            lazy[1] += packed
    print(f"{'first load (all but the writer)':32} {total[0] - lazy[0]:7} "
          f"{total[1] - lazy[1]:9}  ({(total[1] - lazy[1]) / 1024:.1f} KiB gzip)")
    print(f"{'workbook writer, on first use':32} {lazy[0]:7} {lazy[1]:9}  "
          f"({lazy[1] / 1024:.1f} KiB gzip)")

    server = SiteServer(site)
    first, repeat = [], []
    fetched = None
    for _ in range(runs):
        page = ChromiumPage()
        try:
            page.open(server.url)
            first.append(page.run(FIRST_CODES))
            if not fetched:
                fetched = page.run(FETCHED)
            page.run("return navigator.serviceWorker.ready.then(() => true)")
            page.open(server.url)
            repeat.append(page.run(FIRST_CODES))
        finally:
            page.quit()
    body = sum(size for _, size in fetched)
    print(f"first visit, the page's own fetches as sent (brotli): {body} bytes "
          f"({body / 1024:.1f} KiB) in {len(fetched)} files; of the workbook writer: "
          f"{[path for path, _ in fetched if path.lstrip('/').startswith(LAZY)]}")
    print(f"navigation to first codes, first visit: median {statistics.median(first):.1f} ms "
          f"({runs} fresh profiles; min {min(first):.1f}, max {max(first):.1f})")
    print(f"navigation to first codes, repeat visit (service worker): median "
          f"{statistics.median(repeat):.1f} ms (min {min(repeat):.1f}, max {max(repeat):.1f})")

    page = ChromiumPage()
    try:
        page.open(server.url)
        for layout, what in ((False, "recalculation"), (True, "recalculation + style and layout")):
            means = page.run(KEYSTROKES, 15, 1000, layout)
            print(f"one keystroke, {what}: median {statistics.median(means) * 1000:.1f} µs "
                  f"(15 batches of 1000)")
    finally:
        page.quit()
        server.stop()


if __name__ == "__main__":
    main()
