"""Shared by the web page's tests and measurements: the built site served on
127.0.0.1 at a free port, and Debian's Chromium, headless, driven through
chromium-driver."""

import functools
import http.server
import tempfile
import threading

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.support.ui import WebDriverWait

CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM = "/usr/bin/chromium"


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


class SiteServer:
    """The site folder over HTTP on 127.0.0.1, on a port the system picks."""

    def __init__(self, site):
        handler = functools.partial(QuietHandler, directory=site)
        self._server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self._server.server_address[1]}/"
        self._thread = threading.Thread(target=self._server.serve_forever, daemon=True)
        self._thread.start()

    def stop(self):
        """Stops serving and closes the port: the network is gone."""
        self._server.shutdown()
        self._server.server_close()
        self._thread.join()


def start_chromium(width=1000, height=800, downloads=None):
    """A fresh headless Chromium with a profile of its own (removed when the
    driver is quit through quit_chromium)."""
    profile = tempfile.TemporaryDirectory(prefix="zorvel-chromium-")
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-dev-shm-usage", "--hide-scrollbars",
                f"--window-size={width},{height}", f"--user-data-dir={profile.name}"):
        options.add_argument(arg)
    driver = webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER), options=options)
    driver.set_script_timeout(120)
    driver.zorvel_profile = profile
    if downloads:
        driver.execute_cdp_cmd("Page.setDownloadBehavior",
                               {"behavior": "allow", "downloadPath": downloads})
    return driver


def quit_chromium(driver):
    driver.quit()
    driver.zorvel_profile.cleanup()


def open_page(driver, url, timeout=20):
    """Navigates to the page and waits until its engine has computed."""
    driver.get(url)
    WebDriverWait(driver, timeout).until(
        lambda d: d.execute_script("return document.body.dataset.engine === 'ready'"))
