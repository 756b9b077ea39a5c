"""Shared by the web page's tests and measurements: the built site served on
127.0.0.1 at a free port (as scripts/serve-web.sh serves it), and a page in
one of three engines behind one small interface (Page): Debian's Chromium,
headless, through chromium-driver; WebKitGTK's MiniBrowser through
WebKitWebDriver, on an X display; Firefox ESR through WebDriver BiDi with
puppeteer-core (firefox.mjs). Only Debian's browsers are run; nothing
downloads one."""

import json
import os
import subprocess
import sys
import tempfile
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "scripts", "lib"))
from site_server import SiteServer  # noqa: E402,F401  (for the tests and measurements)

CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM = "/usr/bin/chromium"
WEBKITDRIVER = "/usr/bin/WebKitWebDriver"
MINIBROWSER = "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser"
ENGINES = ("chromium", "firefox", "webkit")

# Named keys, as Page.key takes them, in Selenium's terms.
SELENIUM_KEYS = {"End": (Keys.END,), "Backspace": (Keys.BACKSPACE,), "Delete": (Keys.DELETE,),
                 "Tab": (Keys.TAB,), "Enter": (Keys.ENTER,), "SelectAll": (Keys.CONTROL, "a"),
                 "Paste": (Keys.CONTROL, "v")}


class WaitTimeout(AssertionError):
    pass


class Page:
    """One browser session showing one page. run() runs a function body in the
    page with arguments (a returned promise is awaited); type() and key() send
    real key events to the element of a CSS selector (None: the focused
    element), focusing it first only if it is not focused, so that its
    selection stays as the test set it."""

    engine = None

    def goto(self, url):
        raise NotImplementedError

    def run(self, body, *args):
        raise NotImplementedError

    def type(self, selector, text):
        raise NotImplementedError

    def key(self, selector, key):
        raise NotImplementedError

    def click(self, selector):
        raise NotImplementedError

    def choose_file(self, selector, path):
        """Gives the file input of selector the file at path, as a user's
        choice in the file picker does (a change event follows)."""
        raise NotImplementedError

    def clipboard(self):
        """The text the system clipboard holds."""
        return self.run("return navigator.clipboard.readText()")

    def set_clipboard(self, text):
        self.run("return navigator.clipboard.writeText(arguments[0])", text)

    def quit(self):
        raise NotImplementedError

    def wait_for(self, body, *args, timeout=60, message=None):
        """Runs body until it returns a true value, which it returns."""
        deadline = time.monotonic() + timeout
        while True:
            value = self.run(body, *args)
            if value:
                return value
            if time.monotonic() > deadline:
                raise WaitTimeout(message or f"waited {timeout} s for: {body.strip()[:120]}")
            time.sleep(0.05)

    def open(self, url):
        """Navigates to the page and waits until its engine has computed, and
        for the focus its start gives the number field."""
        self.goto(url)
        self.wait_for("return document.body.dataset.engine === 'ready'",
                      message=f"the page at {url} did not start in {self.engine}")


class SeleniumPage(Page):
    def __init__(self, driver):
        self.driver = driver
        driver.set_script_timeout(120)

    def goto(self, url):
        self.driver.get(url)

    def run(self, body, *args):
        return self.driver.execute_script(body, *args)

    def _element(self, selector):
        if selector is None:
            return self.driver.switch_to.active_element
        return self.driver.find_element(By.CSS_SELECTOR, selector)

    def type(self, selector, text):
        # A line break as the Enter key: WebKit's driver types no "\n".
        self._element(selector).send_keys(text.replace("\n", Keys.ENTER))

    def key(self, selector, key):
        self._element(selector).send_keys(*SELENIUM_KEYS[key])

    def click(self, selector):
        self._element(selector).click()

    def choose_file(self, selector, path):
        self._element(selector).send_keys(path)

    def quit(self):
        self.driver.quit()


class ChromiumPage(SeleniumPage):
    """Headless Chromium with a profile of its own; downloads go to
    self.downloads. self.driver gives its DevTools commands."""

    engine = "chromium"

    def __init__(self, width=1000, height=900):
        self.profile = tempfile.TemporaryDirectory(prefix="zorvel-chromium-")
        self.downloads = os.path.join(self.profile.name, "downloads")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for arg in ("--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
                    "--disable-background-networking", "--disable-component-update",
                    "--disable-sync", "--disable-dev-shm-usage", "--hide-scrollbars",
                    f"--window-size={width},{height}",
                    f"--user-data-dir={os.path.join(self.profile.name, 'profile')}"):
            options.add_argument(arg)
        super().__init__(webdriver.Chrome(service=Service(executable_path=CHROMEDRIVER),
                                          options=options))
        self.driver.execute_cdp_cmd("Page.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})
        # The page keeps the focus a user's window has: a headless window can
        # lose it to DevTools, and the clipboard refuses an unfocused page
        # ("Document is not focused").
        self.driver.execute_cdp_cmd("Emulation.setFocusEmulationEnabled", {"enabled": True})

    def allow_clipboard(self, url):
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})

    def quit(self):
        super().quit()
        self.profile.cleanup()


class WebKitPage(SeleniumPage):
    """WebKitGTK's MiniBrowser in automation mode, on the X display of
    $DISPLAY; its clipboard is that display's, read with xclip. Its pages
    prefer the colour scheme of the GTK theme (and a frame's color-scheme does
    not change that): dark=True starts it with GTK's dark theme."""

    engine = "webkit"

    # Painted on the CPU: on a machine without a GPU, WebKit's GPU painting
    # threads run on Mesa's software GL, and one of them now and then takes a
    # general protection fault inside swrast_dri.so (the kernel's log names
    # the thread SkiaGPUWorker), which ends the page and the session.
    ENVIRONMENT = {"WEBKIT_SKIA_ENABLE_CPU_RENDERING": "1"}

    def __init__(self, dark=False):
        options = webdriver.WebKitGTKOptions()
        options.binary_location = MINIBROWSER
        options.add_argument("--automation")
        environment = {**self.ENVIRONMENT, "GTK_THEME": "Adwaita:dark" if dark else "Adwaita"}
        saved = {name: os.environ.get(name) for name in environment}
        os.environ.update(environment)
        try:  # the driver, and the browser it starts, take the environment
            super().__init__(webdriver.WebKitGTK(executable_path=WEBKITDRIVER, options=options))
        finally:
            for name, value in saved.items():
                if value is None:
                    del os.environ[name]
                else:
                    os.environ[name] = value

    def clipboard(self):
        return subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True,
                              text=True, check=True, timeout=20).stdout

    def set_clipboard(self, text):
        # xclip keeps serving the text in the background until another
        # program takes the clipboard.
        subprocess.run(["xclip", "-i", "-selection", "clipboard"], input=text, text=True,
                       check=True, timeout=20)


class FirefoxPage(Page):
    """Firefox ESR, headless, through tests/web/firefox.mjs: the commands go to
    node as JSON lines, and the answers come back the same way."""

    engine = "firefox"

    def __init__(self):
        env = dict(os.environ)
        self.process = subprocess.Popen(["node", os.path.join(HERE, "firefox.mjs")],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, env=env)

    def _command(self, op, **fields):
        self.process.stdin.write(json.dumps({"op": op, **fields}) + "\n")
        self.process.stdin.flush()
        line = self.process.stdout.readline()
        if not line:
            raise RuntimeError(f"firefox.mjs ended (status {self.process.wait()})")
        answer = json.loads(line)
        if "error" in answer:
            raise RuntimeError(f"Firefox, {op}: {answer['error']}")
        return answer["value"]

    def goto(self, url):
        self._command("goto", url=url)

    def run(self, body, *args):
        return self._command("run", body=body, args=list(args))

    def type(self, selector, text):
        self._command("type", selector=selector, text=text)

    def key(self, selector, key):
        self._command("key", selector=selector, key=key)

    def click(self, selector):
        self._command("click", selector=selector)

    def choose_file(self, selector, path):
        self._command("upload", selector=selector, path=path)

    def quit(self):
        self.process.stdin.close()
        self.process.wait(timeout=60)


def start(engine):
    """A fresh browser session of engine (one of ENGINES)."""
    return {"chromium": ChromiumPage, "firefox": FirefoxPage, "webkit": WebKitPage}[engine]()
