#!/usr/bin/python3
"""Takes screenshots of the built web page in headless Chromium: at phone
width (360 px, with a number being typed and a short batch) into
docs/screenshot-web-phone.png, and at desktop width into
docs/screenshot-web-desktop.png. Builds nothing: run scripts/serve-web.sh or
the web preset's build first.
Usage: scripts/screenshot-web.py [SITE_DIR, default build/web/site]"""

import os
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(root, "tests", "web"))
from browser import ChromiumPage, SiteServer  # noqa: E402


def shoot(server, width, height, out, batch):
    page = ChromiumPage(width, height)
    try:
        page.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 700})
        page.open(server.url)
        page.type("#batch", batch)
        page.key("#number", "SelectAll")
        page.type("#number", "+7 912 345-67-89")
        page.run("window.scrollTo(0, 0)")
        page.driver.save_screenshot(out)
    finally:
        page.quit()
    print(out)


def main():
    site = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "web", "site")
    server = SiteServer(site)
    try:
        docs = os.path.join(root, "docs")
        shoot(server, 360, 780, os.path.join(docs, "screenshot-web-phone.png"), "+71234567890\n8(123)")
        shoot(server, 760, 640, os.path.join(docs, "screenshot-web-desktop.png"),
              "+71234567890\n65541\n8(123)")
    finally:
        server.stop()


if __name__ == "__main__":
    main()
