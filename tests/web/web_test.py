#!/usr/bin/python3
"""The web page in Debian's headless Chromium: the window's behaviour and
texts, names for screen readers, phone width, the batch's CSV byte for byte
against zorvel-keycode, the WebAssembly engine against the native console on
random numbers under every switch setting, and a reload with the network off.

Usage: tests/web/web_test.py SITE_DIR ZORVEL_KEYCODE [unittest options]"""

import json
import os
import random
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import WebDriverWait

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser import SiteServer, open_page, quit_chromium, start_chromium  # noqa: E402

SITE = None
CONSOLE = None

TITLES = ["DS1990 mode:", "Wg26 mode:", "Wg34 mode:", "Wg37 mode:", "Wg40 mode:", "Wg42 mode:"]
# Switches as the console's options; the page's check box ids beside them.
SWITCHES = [("-4", "jumper4"), ("-5", "jumper5"), ("-z", "zeros")]
SETTINGS = [[flag for bit, (flag, _) in enumerate(SWITCHES) if mask >> bit & 1] for mask in range(8)]

# The page's state: status, then every code field, HEX and DEC of each row.
READ_PAGE = """
const fields = [...document.querySelectorAll('#codes input')];
return [document.getElementById('status').textContent, ...fields.map((f) => f.value)];
"""


def console(args, text):
    """zorvel-keycode's standard output (bytes) for the lines of text."""
    result = subprocess.run([CONSOLE, *args], input=text.encode(), capture_output=True,
                            check=False, timeout=120)
    if result.returncode not in (0, 1):
        raise AssertionError(f"zorvel-keycode {args} failed: {result.stderr!r}")
    return result.stdout


def page_state(status, hex_codes, dec_codes):
    return [status] + [code for pair in zip(hex_codes, dec_codes) for code in pair]


class PageTest(unittest.TestCase):
    """One browser for the class; every test opens the page anew."""

    width, height = 1000, 900

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(SITE)
        cls.downloads = tempfile.TemporaryDirectory(prefix="zorvel-downloads-")
        cls.driver = start_chromium(cls.width, cls.height, downloads=cls.downloads.name)

    @classmethod
    def tearDownClass(cls):
        quit_chromium(cls.driver)
        cls.server.stop()
        cls.downloads.cleanup()

    def setUp(self):
        open_page(self.driver, self.server.url)
        self.number = self.driver.find_element(By.ID, "number")

    def state(self):
        return self.driver.execute_script(READ_PAGE)

    def type_number(self, text):
        self.number.send_keys(Keys.CONTROL, "a")
        self.number.send_keys(text)

    def tick(self, box_id):
        self.driver.find_element(By.ID, box_id).click()

    def download_csv(self):
        folder = self.downloads.name
        for name in os.listdir(folder):
            os.remove(os.path.join(folder, name))
        self.driver.find_element(By.ID, "download").click()
        path = os.path.join(folder, "zorvel-codes.csv")
        deadline = time.monotonic() + 10
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(path, "rb") as f:
            return f.read()

    def set_batch(self, text):
        self.driver.execute_script("""
            const batch = document.getElementById('batch');
            batch.value = arguments[0];
            batch.dispatchEvent(new Event('input'))""", text)

    def copy_with(self, button):
        """Presses a copy button; returns what the clipboard then holds."""
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": self.server.url.rstrip("/"),
            "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        self.driver.execute_script("navigator.clipboard.writeText('sentinel')")
        button.send_keys(Keys.ENTER)
        WebDriverWait(self.driver, 5).until(lambda d: button.text == "Copied")
        return self.driver.execute_async_script(
            "navigator.clipboard.readText().then(arguments[0])")

    def set_switches(self, args):
        """Ticks the check boxes of the console's switch options in args, clears the rest."""
        for flag, box_id in SWITCHES:
            box = self.driver.find_element(By.ID, box_id)
            if box.is_selected() != (flag in args):
                box.click()


class WindowBehaviour(PageTest):
    # "+71234567890" with no switch set: key 95E93ED2.
    KEY_95E93ED2 = page_state(
        "", ["95.E9.3E.D2", "E9.3E.D2", "95.E9.3E.D2"] + ["00.95.E9.3E.D2"] * 3,
        ["38377.16082", "233.16082"] + ["38377.16082"] * 4)

    def test_start_shows_the_default_number_computed_focused_and_selected(self):
        d = self.driver
        self.assertEqual(d.title, "ZORVEL Version 29 may 2015")
        self.assertEqual(self.number.get_attribute("value"), "+71234567890")
        self.assertEqual(d.switch_to.active_element, self.number)
        self.assertEqual(d.execute_script(
            "const n = document.getElementById('number');"
            "return [n.selectionStart, n.selectionEnd]"), [0, 12])
        self.assertEqual(self.state(), self.KEY_95E93ED2)
        body = d.find_element(By.TAG_NAME, "body").text
        for text in ["Phone num:", "Jumper 4 set", "Jumper 5 set", "с лидирующими нулями", "HEX",
                     "DEC", *TITLES, "Numbers, one per line", "Download CSV"]:
            self.assertIn(text, body)
        self.assertEqual([b.is_selected() for b in d.find_elements(By.CSS_SELECTOR,
                          "input[type=checkbox]")], [False] * 3)

    def test_typing_and_switches_recalculate(self):
        self.number.send_keys("65541")  # replaces the selected default number
        hex_codes = ["00.01.00.05", "01.00.05", "00.01.00.05", "00.00.01.00.05",
                     "00.00.01.00.05", "00.00.01.00.05"]
        self.assertEqual(self.state(), page_state("", hex_codes, ["1.5"] * 6))
        self.tick("zeros")
        self.assertEqual(self.state(), page_state("", hex_codes, ["1.00005"] * 6))
        self.type_number("+71234567890")
        self.tick("zeros")
        self.tick("jumper5")
        self.assertEqual(self.state()[1], "38.F2.F6.C5")
        self.tick("jumper4")  # both jumpers: key 0
        self.assertEqual(self.state(), page_state("", ["00.00.00.00", "00.00.00", "00.00.00.00"]
                                                  + ["00.00.00.00.00"] * 3, ["0.0"] * 6))

    def test_incorrect_number_keeps_the_last_codes(self):
        self.number.send_keys(Keys.END, "(")
        self.assertEqual(self.state(), ["Incorrect number"] + self.KEY_95E93ED2[1:])
        self.tick("jumper5")  # still incorrect: nothing changes
        self.assertEqual(self.state(), ["Incorrect number"] + self.KEY_95E93ED2[1:])
        self.number.send_keys(Keys.BACKSPACE)
        self.assertEqual(self.state()[:2], ["", "38.F2.F6.C5"])
        self.type_number(Keys.DELETE)  # the empty number is key 0
        self.assertEqual(self.state()[1:3], ["00.00.00.00", "0.0"])

    def test_pasted_text_keeps_its_first_line(self):
        for pasted, expected in [("8 912 345-67-89\r\nsecond", "8 912 345-67-89"),
                                 ("65541\nx", "65541"), ("\n123", "")]:
            with self.subTest(pasted=pasted):
                self.number.send_keys(Keys.CONTROL, "a")
                self.driver.execute_script("""
                    const data = new DataTransfer();
                    data.setData('text/plain', arguments[0]);
                    document.getElementById('number').dispatchEvent(new ClipboardEvent(
                        'paste', { clipboardData: data, bubbles: true, cancelable: true }));
                """, pasted)
                self.assertEqual(self.number.get_attribute("value"), expected)
                single = json.loads(console(["--format", "json", "--", expected], ""))
                self.assertEqual(self.state()[1], single["codes"][0]["hex"])

    def test_tab_selects_a_read_only_code_and_its_button_copies_it(self):
        self.number.send_keys("65541")
        for _ in range(4):  # the three switches, then the first code
            self.driver.switch_to.active_element.send_keys(Keys.TAB)
        field = self.driver.switch_to.active_element
        self.assertEqual(field.accessible_name, "DS1990 mode: HEX")
        self.assertEqual(self.driver.execute_script(
            "const f = document.activeElement;"
            "return f.value.substring(f.selectionStart, f.selectionEnd)"), "00.01.00.05")
        field.send_keys("9", Keys.BACKSPACE)  # read-only: typing changes nothing
        self.assertEqual(field.get_attribute("value"), "00.01.00.05")
        field.send_keys(Keys.TAB, Keys.TAB, Keys.TAB)  # its button, the DEC field, its button
        button = self.driver.switch_to.active_element
        self.assertEqual(button.accessible_name, "Copy DS1990 mode: DEC")
        self.assertEqual(self.copy_with(button), "1.5")


class AccessibleNames(PageTest):
    def test_controls_are_named_for_screen_readers(self):
        d = self.driver
        named = {"number": "Phone num:", "jumper4": "Jumper 4 set", "jumper5": "Jumper 5 set",
                 "zeros": "с лидирующими нулями", "batch": "Numbers, one per line",
                 "download": "Download CSV"}
        for element_id, name in named.items():
            with self.subTest(element_id):
                self.assertEqual(d.find_element(By.ID, element_id).accessible_name, name)
        fields = d.find_elements(By.CSS_SELECTOR, "#codes input")
        buttons = d.find_elements(By.CSS_SELECTOR, "#codes button")
        expected = [f"{title} {column}" for title in TITLES for column in ("HEX", "DEC")]
        self.assertEqual([f.accessible_name for f in fields], expected)
        self.assertEqual([b.accessible_name for b in buttons], [f"Copy {e}" for e in expected])
        self.assertTrue(all(f.get_attribute("readonly") for f in fields))
        status = d.find_element(By.ID, "status")
        self.assertEqual(status.aria_role, "status")
        self.number.send_keys(Keys.END, "x")
        self.assertEqual(status.text, "Incorrect number")


class PhoneWidth(PageTest):
    width, height = 360, 740

    def setUp(self):
        self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 360, "height": 740, "deviceScaleFactor": 2, "mobile": True})
        super().setUp()
        self.driver.find_element(By.ID, "batch").send_keys("+71234567890\n8(123)\n")

    def test_no_horizontal_scrolling_codes_whole_touch_targets_44_px(self):
        d = self.driver
        self.assertEqual(d.execute_script("return window.innerWidth"), 360)
        self.assertLessEqual(d.execute_script(
            "return document.documentElement.scrollWidth"), 360)
        self.assertEqual(d.execute_script("""
            return [...document.querySelectorAll('#codes input')]
                .filter((f) => f.scrollWidth > f.clientWidth).map((f) => f.ariaLabel)"""), [])
        small = d.execute_script("""
            const targets = [...document.querySelectorAll(
                'input:not([type=checkbox]), button, a, textarea, label.switch')];
            return targets.map((t) => [t.id || t.ariaLabel || t.textContent,
                                       t.getBoundingClientRect()])
                .filter(([, r]) => r.width < 44 || r.height < 44)
                .map(([name, r]) => `${name}: ${r.width}x${r.height}`)""")
        self.assertEqual(small, [])

    def test_dark_scheme(self):
        d = self.driver
        light = d.execute_script("return getComputedStyle(document.body).backgroundColor")
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {
            "features": [{"name": "prefers-color-scheme", "value": "dark"}]})
        dark = d.execute_script("return getComputedStyle(document.body).backgroundColor")
        d.execute_cdp_cmd("Emulation.setEmulatedMedia", {"features": []})
        self.assertEqual(light, "rgb(240, 240, 240)")
        self.assertEqual(dark, "rgb(27, 28, 30)")


class BatchCsv(PageTest):
    LINES = ["+71234567890", "8(123)", "", " 65541", "65541 ", 'a"b,c', "+7 912 345-67-89",
             "с лидирующими", "\t12", "1" * 55, "++1", "-", "+", "12\u00a034", "ß,\"x\""]

    def test_csv_is_the_consoles_bytes(self):
        texts = ["", "\n", "\n".join(self.LINES), "\n".join(self.LINES) + "\n\n"]
        for args in ([], ["-4"], ["-5", "-z"]):
            self.set_switches(args)
            for text in texts:
                with self.subTest(switches=args, text=text[:20]):
                    self.set_batch(text)
                    self.assertEqual(self.download_csv(),
                                     console(["--format", "csv", *args], text))

    def test_table_shows_each_line(self):
        self.driver.find_element(By.ID, "batch").send_keys("65541\n8(123)\n\n")
        rows = self.driver.execute_script("""
            return [...document.querySelectorAll('#results tbody tr')]
                .map((tr) => [...tr.cells].map((td) => td.textContent))""")
        self.assertEqual(rows[0][:3], ["65541", "00.01.00.05", "1.5"])
        self.assertEqual(rows[1], ["8(123)", "Incorrect number"])
        self.assertEqual(rows[2][:3], ["", "00.00.00.00", "0.0"])
        self.assertEqual(len(rows), 3)


class Differential(PageTest):
    """The page against zorvel-keycode on random numbers, every switch
    setting: each input typed into the number field as an input event, and
    all of them as a batch, downloaded as CSV."""

    COUNT = 10000
    VALID = "0123456789" * 4 + "  --"
    OTHER = "+()./x#ф٣\t*"

    def random_input(self, rng):
        length = rng.choice([rng.randint(0, 14), rng.randint(0, 60)])
        text = "".join(rng.choice(self.VALID) for _ in range(length))
        if rng.random() < 0.5:
            text = "+" + text
        if rng.random() < 0.25:  # one foreign character anywhere, also past the 50th
            at = rng.randint(0, len(text))
            text = text[:at] + rng.choice(self.OTHER) + text[at:]
        return text

    def test_page_equals_console_on_random_numbers(self):
        rng = random.Random(20150529)
        inputs = [self.random_input(rng) for _ in range(self.COUNT)]
        incorrect = 0
        for args in SETTINGS:
            with self.subTest(switches=args):
                self.set_switches(args)
                last = self.state()
                shown = self.driver.execute_script("""
                    const number = document.getElementById('number');
                    const read = () => { %s };
                    return arguments[0].map((text) => {
                        number.value = text;
                        number.dispatchEvent(new Event('input'));
                        return read();
                    });""" % READ_PAGE, inputs)
                lines = console(["--format", "json", *args], "\n".join(inputs) + "\n")
                for text, line, page in zip(inputs, lines.decode().splitlines(), shown):
                    result = json.loads(line)
                    if result["status"]:
                        incorrect += 1
                        expected = [result["status"]] + last[1:]
                    else:
                        expected = page_state("", [c["hex"] for c in result["codes"]],
                                              [c["dec"] for c in result["codes"]])
                    self.assertEqual(page, expected, f"number {text!r}")
                    last = expected
                self.assertEqual(len(shown), self.COUNT)
                self.set_batch("\n".join(inputs))
                self.assertEqual(self.download_csv(),
                                 console(["--format", "csv", *args], "\n".join(inputs)))
        # Both kinds are well represented.
        self.assertGreater(incorrect, len(SETTINGS) * self.COUNT // 10)
        self.assertLess(incorrect, len(SETTINGS) * self.COUNT // 2)


class Installable(PageTest):
    def test_manifest_icons_and_worker_make_an_app_without_errors(self):
        d = self.driver
        d.execute_async_script("navigator.serviceWorker.ready.then(() => arguments[0]())")
        self.assertEqual(d.execute_cdp_cmd("Page.getInstallabilityErrors", {}),
                         {"installabilityErrors": []})
        self.assertEqual(d.execute_async_script("""
            const done = arguments[0];
            fetch('manifest.webmanifest').then((r) => r.json()).then((manifest) =>
                Promise.all(manifest.icons.map((icon) => new Promise((resolve) => {
                    const image = new Image();
                    image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
                    image.onerror = () => resolve(`${icon.src} failed`);
                    image.src = icon.src;
                })))).then(done)"""), ["192x192", "512x512"])
        self.assertEqual(d.get_log("browser"), [])


class Offline(PageTest):
    def test_page_loads_computes_and_copies_with_the_server_gone(self):
        d = self.driver
        d.execute_async_script(
            "navigator.serviceWorker.ready.then(() => arguments[0]())")
        self.server.stop()
        d.execute_cdp_cmd("Network.enable", {})
        d.execute_cdp_cmd("Network.emulateNetworkConditions", {
            "offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        try:
            open_page(d, self.server.url)
            number = d.find_element(By.ID, "number")
            number.send_keys(Keys.CONTROL, "a")  # whatever focus the reload left
            number.send_keys("65541")
            self.assertEqual(self.state()[:3], ["", "00.01.00.05", "1.5"])
            self.assertEqual(self.copy_with(d.find_element(
                By.CSS_SELECTOR, "[aria-label='Copy DS1990 mode: HEX']")), "00.01.00.05")
        finally:
            d.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

    @classmethod
    def tearDownClass(cls):
        quit_chromium(cls.driver)
        cls.downloads.cleanup()


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    SITE, CONSOLE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    unittest.main(argv=[sys.argv[0], *sys.argv[3:]], verbosity=2)
