#!/usr/bin/python3
"""Measures the web page in headless Chromium: the site's size gzip-compressed,
the time from navigation to the first computed codes (first visit, each in a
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

    server = SiteServer(site)
    first, repeat = [], []
    for _ in range(runs):
        page = ChromiumPage()
        try:
            page.open(server.url)
            first.append(page.run(FIRST_CODES))
            page.run("return navigator.serviceWorker.ready.then(() => true)")
            page.open(server.url)
            repeat.append(page.run(FIRST_CODES))
        finally:
            page.quit()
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
