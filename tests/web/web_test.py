#!/usr/bin/python3
"""The web page in one browser engine (Chromium, Firefox or WebKit): the
window's behaviour and texts, names for screen readers, the batch's table and
CSV byte for byte against zorvel-keycode, the WebAssembly engine against the
native console on random numbers typed under every switch setting, widths
from 320 px to desktop in light and dark schemes with axe-core's audit, and a
reload with the server gone. One browser session for the whole run.
Chromium, the reference, also checks what only its DevTools can show: the
downloaded file, installability, layout shift and the page offline as the
network sees it.

Usage: tests/web/web_test.py [--engine chromium|firefox|webkit] SITE_DIR
       ZORVEL_KEYCODE [unittest options]
(webkit needs an X display in $DISPLAY; firefox, tests/web/node_modules from
npm ci.)"""

import functools
import gzip
import hashlib
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
from browser import SiteServer  # noqa: E402

SITE = None
CONSOLE = None
ENGINE = "chromium"
PAGE = None  # the browser session of the run
AXE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "node_modules", "axe-core",
                   "axe.min.js")

# The rows and what they show for a few keys, as every front end's tests have them.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "rows.json"),
          encoding="utf-8") as fixture:
    ROWS = json.load(fixture)
TITLES = [row["title"] for row in ROWS["rows"]]
# Switches as the console's options; the page's check box ids beside them.
SWITCHES = [("-4", "jumper4"), ("-5", "jumper5"), ("-z", "zeros")]
SETTINGS = [[flag for bit, (flag, _) in enumerate(SWITCHES) if mask >> bit & 1] for mask in range(8)]

# The page's state: status, then every code field, HEX and DEC of each row.
READ_PAGE = """
const fields = [...document.querySelectorAll('#codes input')];
return [document.getElementById('status').textContent, ...fields.map((f) => f.value)];
"""
# The batch table's cells, row by row, and whether any cell holds an element.
READ_TABLE = """
const rows = [...document.querySelectorAll('#results tbody tr')];
return [rows.map((tr) => [...tr.cells].map((td) => td.textContent)),
        rows.some((tr) => [...tr.cells].some((td) => td.children.length > 0))];
"""


# Watches the page for a change that leaves a polite live region (role
# status, or aria-live polite) saying "Copied", and then puts that region in
# window.zorvelCopied: a change, so that a region still saying it from an
# earlier copy does not count.
WATCH_COPIED = """
const live = '[role=status], [aria-live=polite]';
window.zorvelCopied = null;
const observer = new MutationObserver((records) => {
    for (const record of records) {
        const node = record.target.nodeType === Node.ELEMENT_NODE
            ? record.target : record.target.parentElement;
        const region = node && node.closest(live);
        if (region && region.textContent === 'Copied') {
            observer.disconnect();
            window.zorvelCopied = region;
            return;
        }
    }
});
observer.observe(document.body, { childList: true, characterData: true, subtree: true });"""


def console(args, text):
    """zorvel-keycode's standard output (bytes) for the lines of text."""
    result = subprocess.run([CONSOLE, *args], input=text.encode(), capture_output=True,
                            check=False, timeout=120)
    if result.returncode not in (0, 1):
        raise AssertionError(f"zorvel-keycode {args} failed: {result.stderr!r}")
    return result.stdout


def page_state(status, hex_codes, dec_codes):
    return [status] + [code for pair in zip(hex_codes, dec_codes) for code in pair]


def key_state(key, zeros=False):
    """The page's state showing key (eight hex digits), as the rows fixture has
    its codes."""
    case = next(c for c in ROWS["cases"] if c["key"] == key and c["leading_zeros"] == zeros)
    return page_state("", [code["hex"] for code in case["codes"]],
                      [code["dec"] for code in case["codes"]])


def chromium_only(reason):
    """Skips a test or a class of tests in engines other than Chromium (the
    engine is known only once the command line is read)."""
    def decorate(target):
        if isinstance(target, type):
            set_up_class = target.setUpClass.__func__

            def skipping_set_up_class(cls):
                if ENGINE != "chromium":
                    raise unittest.SkipTest(reason)
                set_up_class(cls)
            target.setUpClass = classmethod(skipping_set_up_class)
            return target

        @functools.wraps(target)
        def skipping_test(self):
            if ENGINE != "chromium":
                self.skipTest(reason)
            target(self)
        return skipping_test
    return decorate


def setUpModule():
    global PAGE
    PAGE = browser.start(ENGINE)


def tearDownModule():
    PAGE.quit()


class PageTest(unittest.TestCase):
    """The site served for the class; every test opens the page anew, with
    the number field focused and its text selected, as the page starts."""

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(SITE)
        cls.page = PAGE

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def setUp(self):
        self.open(self.server.url)

    def open(self, url):
        self.page.open(url)
        self.page.wait_for("""
            const n = document.getElementById('number');
            return document.activeElement === n && n.selectionStart === 0
                && n.selectionEnd === n.value.length""",
                           message="the number field is not focused with its text selected")

    def state(self):
        return self.page.run(READ_PAGE)

    def wait_value(self, selector, value):
        """Waits until the field holds value: a driver may return before the
        page has handled every key it typed."""
        try:
            self.page.wait_for(
                "return document.querySelector(arguments[0]).value === arguments[1]",
                selector, value)
        except browser.WaitTimeout:
            held = self.page.run("return document.querySelector(arguments[0]).value", selector)
            raise browser.WaitTimeout(f"{selector} never held {value!r}; it holds {held!r}") \
                from None

    def type_number(self, text):
        """Replaces the number with text, typed key by key."""
        self.page.key("#number", "SelectAll")
        self.page.type("#number", text)

    def tick(self, box_id):
        self.page.click(f"#{box_id}")

    def set_switches(self, args):
        """Ticks the check boxes of the console's switch options in args, clears the rest."""
        for flag, box_id in SWITCHES:
            if self.page.run(f"return document.getElementById('{box_id}').checked") != (
                    flag in args):
                self.tick(box_id)

    def set_batch(self, text):
        self.page.run("""
            const batch = document.getElementById('batch');
            batch.value = arguments[0];
            batch.dispatchEvent(new Event('input'))""", text)

    def csv(self):
        """The CSV that Download CSV gives, as the link's bytes (its click
        handler runs; the download itself is kept from starting)."""
        data = self.page.run("""
            const link = document.getElementById('download');
            const stop = (event) => event.preventDefault();
            link.addEventListener('click', stop, { once: true });
            link.click();
            return fetch(link.href).then((r) => r.arrayBuffer()).then((buffer) =>
                [...new Uint8Array(buffer)])""")
        return bytes(data)

    def allow_clipboard(self):
        if ENGINE == "chromium":
            self.page.allow_clipboard(self.server.url)

    def copy_with(self, selector):
        """Presses a copy button by key; waits until a polite live region has
        been given the text "Copied" (which a screen reader announces; the
        code is written by then); returns what the clipboard then holds."""
        self.allow_clipboard()
        self.page.set_clipboard("sentinel")
        self.page.run(WATCH_COPIED)
        self.page.key(selector, "Enter")
        self.page.wait_for("return window.zorvelCopied !== null",
                           message=f'{selector}: no polite live region said "Copied"')
        return self.page.clipboard()


class WindowBehaviour(PageTest):
    # "+71234567890" with no switch set: key 95E93ED2.
    KEY_95E93ED2 = key_state("95E93ED2")

    def test_start_shows_the_default_number_computed(self):
        p = self.page
        self.assertEqual(p.run("return document.title"), "ZORVEL Version 29 may 2015")
        self.assertEqual(p.run("return document.getElementById('number').value"),
                         "+71234567890")
        self.assertEqual(self.state(), self.KEY_95E93ED2)
        body = p.run("return document.body.innerText")
        for text in ["Phone num:", "Jumper 4 set", "Jumper 5 set", "с лидирующими нулями", "HEX",
                     "DEC", *TITLES, "Numbers, one per line", "Download CSV"]:
            self.assertIn(text, body)
        self.assertEqual(p.run("return [...document.querySelectorAll('input[type=checkbox]')]"
                               ".map((b) => b.checked)"), [False] * 3)
        # The rows' titles are the console's.
        codes = json.loads(console(["--format", "json", "--", "1"], ""))["codes"]
        self.assertEqual([c["title"] for c in codes], TITLES)

    def test_typing_and_switches_recalculate(self):
        self.page.type("#number", "65541")  # replaces the default number, selected at start
        self.wait_value("#number", "65541")
        self.assertEqual(self.state(), key_state("00010005"))
        self.tick("zeros")
        self.assertEqual(self.state(), key_state("00010005", zeros=True))
        self.type_number("+71234567890")
        self.tick("zeros")
        self.tick("jumper5")
        self.assertEqual(self.state()[1], "38.F2.F6.C5")
        self.tick("jumper4")  # both jumpers: key 0
        self.assertEqual(self.state(), key_state("00000000"))

    def test_incorrect_number_keeps_the_last_codes(self):
        self.page.key("#number", "End")
        self.page.type("#number", "(")
        self.wait_value("#number", "+71234567890(")
        self.assertEqual(self.state(), ["Incorrect number"] + self.KEY_95E93ED2[1:])
        self.tick("jumper5")  # still incorrect: nothing changes
        self.assertEqual(self.state(), ["Incorrect number"] + self.KEY_95E93ED2[1:])
        self.page.key("#number", "Backspace")
        self.assertEqual(self.state()[:2], ["", "38.F2.F6.C5"])
        self.page.key("#number", "SelectAll")
        self.page.key("#number", "Delete")  # the empty number is key 0
        self.assertEqual(self.state()[1:3], ["00.00.00.00", "0.0"])

    def test_pasted_text_keeps_its_first_line(self):
        self.allow_clipboard()
        for pasted, expected in [("8 912 345-67-89\r\nsecond", "8 912 345-67-89"),
                                 ("65541\nx", "65541"), ("65541\r7", "65541"), ("\n123", "")]:
            with self.subTest(pasted=pasted):
                self.page.set_clipboard(pasted)
                self.page.key("#number", "SelectAll")
                self.page.key("#number", "Paste")
                self.assertEqual(self.page.run("return document.getElementById('number').value"),
                                 expected)
                single = json.loads(console(["--format", "json", "--", expected], ""))
                self.assertEqual(self.state()[1], single["codes"][0]["hex"])

    def test_tab_selects_a_read_only_code_and_its_button_copies_it(self):
        self.type_number("65541")
        for _ in range(4):  # the three switches, then the first code
            self.page.key(None, "Tab")
        self.assertEqual(self.page.run("""
            const f = document.activeElement;
            return [f.ariaLabel, f.value.substring(f.selectionStart, f.selectionEnd)]"""),
                         ["DS1990 mode: HEX", "00.01.00.05"])
        self.page.type(None, "9")  # read-only: typing changes nothing
        self.page.key(None, "Backspace")
        self.assertEqual(self.state()[1], "00.01.00.05")
        for _ in range(3):  # its button, the DEC field, its button
            self.page.key(None, "Tab")
        self.assertEqual(self.page.run("return document.activeElement.ariaLabel"),
                         "Copy DS1990 mode: DEC")
        self.assertEqual(self.copy_with("[aria-label='Copy DS1990 mode: DEC']"), "1.5")


class AccessibleNames(PageTest):
    """What a screen reader is told. Chromium's WebDriver and DevTools give
    the names and the accessibility tree as the browser computes them (axe-core
    checks every engine's names in Layouts); the language of the Russian
    caption and the "Copied" region are checked in every engine's DOM."""

    def ax_node(self, expression):
        """Chromium's accessibility node of the element that the JavaScript
        expression gives."""
        d = self.page.driver
        handle = d.execute_cdp_cmd("Runtime.evaluate", {"expression": expression})["result"]
        return d.execute_cdp_cmd("Accessibility.getPartialAXTree", {
            "objectId": handle["objectId"], "fetchRelatives": False})["nodes"][0]

    @chromium_only("the names as the browser computes them: Chromium's WebDriver gives them")
    def test_controls_are_named_for_screen_readers(self):
        from selenium.webdriver.common.by import By
        d = self.page.driver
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
        self.page.key("#number", "End")
        self.page.type("#number", "x")
        self.assertEqual(status.text, "Incorrect number")

    @chromium_only("the whole accessibility tree is Chromium's DevTools'")
    def test_each_name_is_given_once(self):
        """A name is heard once: no two objects of the page carry one name
        (as a landmark around a field, named by the field's label, would)."""
        tree = self.page.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
        roles = {}
        for node in tree:
            name = node.get("name", {}).get("value")
            role = node.get("role", {}).get("value")
            if name and not node.get("ignored") and role not in ("StaticText", "InlineTextBox"):
                roles.setdefault(name, []).append(role)
        self.assertEqual({name: r for name, r in roles.items() if len(r) > 1}, {})
        self.assertEqual(roles["Numbers, one per line"], ["textbox"])

    def test_copied_is_said_in_a_polite_live_region(self):
        # Twice at once: the second copy is said again.
        self.assertEqual(self.copy_with("[aria-label='Copy DS1990 mode: HEX']"), "95.E9.3E.D2")
        self.assertEqual(self.copy_with("[aria-label='Copy Wg26 mode: DEC']"), "233.16082")
        if ENGINE == "chromium":  # and the browser has it as a live region
            node = self.ax_node("window.zorvelCopied")
            self.assertFalse(node["ignored"])
            properties = {p["name"]: p["value"]["value"] for p in node["properties"]}
            self.assertEqual(properties.get("live"), "polite")

    def test_russian_caption_and_its_check_box_are_russian(self):
        """The language a screen reader's synthesizer may be given: the check
        box's own, and its label's, whose text is its name (Orca reads the
        language of an object's place in its parent's text)."""
        self.assertEqual(self.page.run("""
            return [...document.querySelectorAll('label.switch')].map((label) =>
                [label.textContent, label.querySelector('input').matches(':lang(ru)'),
                 label.matches(':lang(ru)')])"""),
                         [["Jumper 4 set", False, False], ["Jumper 5 set", False, False],
                          ["с лидирующими нулями", True, True]])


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
                    self.assertEqual(self.csv(), console(["--format", "csv", *args], text))

    @chromium_only("the file as the browser saves it; every engine checks the link's bytes")
    def test_downloaded_file_is_the_consoles_bytes(self):
        folder = self.page.downloads
        path = os.path.join(folder, "zorvel-codes.csv")
        if os.path.exists(path):
            os.remove(path)
        text = "\n".join(self.LINES)
        self.set_batch(text)
        self.page.click("#download")
        deadline = time.monotonic() + 30
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(path, "rb") as f:
            self.assertEqual(f.read(), console(["--format", "csv"], text))

    def test_table_shows_each_line_as_text(self):
        self.page.type("#batch", "65541\n8(123)\n\n")
        self.wait_value("#batch", "65541\n8(123)\n\n")
        rows, markup = self.page.run(READ_TABLE)
        self.assertEqual(rows[0][:3], ["65541", "00.01.00.05", "1.5"])
        self.assertEqual(rows[1], ["8(123)", "Incorrect number"])
        self.assertEqual(rows[2][:3], ["", "00.00.00.00", "0.0"])
        self.assertEqual(len(rows), 3)
        self.assertFalse(markup)
        # Lines that would be markup in HTML are shown as they are.
        lines = ["<b>1</b>", "a & b", '"2"<', "&amp;", "<i>x</i>"]
        self.set_batch("\n".join(lines))
        rows, markup = self.page.run(READ_TABLE)
        self.assertEqual([row[0] for row in rows], lines)
        self.assertEqual([row[1] for row in rows], ["Incorrect number"] * len(lines))
        self.assertFalse(markup)

    def test_a_long_batch_shows_its_first_thousand_and_says_so(self):
        note = "return document.getElementById('batch-note').textContent"
        lines = [str(n) for n in range(1001)]
        self.set_batch("\n".join(lines))
        rows, _ = self.page.run(READ_TABLE)
        self.assertEqual([row[0] for row in rows], lines[:1000])
        self.assertEqual(self.page.run(note),
                         "The table shows the first 1000 of 1001 numbers; the CSV has them all.")
        self.assertEqual(self.csv().count(b"\r\n"), 1 + len(lines))
        self.set_batch("\n".join(lines[:1000]))
        self.assertEqual(self.page.run(note), "")


# A residents' list as a spreadsheet program saves it (UTF-8, CR LF), with
# what the list's check must find: rows 2 and 3 one number written two ways
# (a repeat), row 4 an incorrect number, rows 5 and 6 two numbers 2^24 apart,
# whose keys share the Wiegand 26 code (24 bits of 32); and the cells that a
# workbook must keep as text: a leading '+', quotes and the delimiter inside
# a cell, formula-like cells, Cyrillic.
RESIDENTS = (
    "Flat,Name,Phone,Note\r\n"
    "1,Иванов Иван,+79123456780,\r\n"
    '2,"Smith, John",+7 912 345-67-80,"the same number, spelled otherwise"\r\n'
    "3,Petrov,8(123),incorrect\r\n"
    '4,"A ""quoted"" name",16777216,\r\n'
    "5,Zero,0,=1+1\r\n"
    '6,@sum,65541,"=HYPERLINK(""x"")"\r\n').encode()
# The same kind of list as Excel saves it on a Russian Windows: Windows-1251,
# semicolons.
RESIDENTS_1251 = (
    "Квартира;ФИО;Телефон\r\n"
    "1;Иванов Иван Иванович;+79123456780\r\n"
    "2;Щукина Ёлка;8 912 345-67-89\r\n"
    "3;Петров;0\r\n"
    "4;Сидоров;16777216\r\n").encode("cp1251")

# Gives the page a list file as a drop on its drop zone does (arguments: the
# file's name and bytes).
DROP_LIST = """
const [name, bytes] = arguments;
const data = new DataTransfer();
data.items.add(new File([new Uint8Array(bytes)], name, { type: 'text/csv' }));
const zone = document.getElementById('drop-zone');
for (const type of ['dragenter', 'dragover', 'drop']) {
  zone.dispatchEvent(new DragEvent(type, { dataTransfer: data, bubbles: true, cancelable: true }));
}"""
# Records every change of the polite live region of id arguments[0]: its
# texts, one per change, in window.zorvelSaid[id].
WATCH_REGION = """
const region = document.getElementById(arguments[0]);
window.zorvelSaid = window.zorvelSaid || {};
const said = window.zorvelSaid[region.id] = [];
new MutationObserver(() => said.push(region.textContent))
    .observe(region, { childList: true, characterData: true, subtree: true });"""
# Presses "Download spreadsheet (.xlsx)" and keeps the file it saves from
# being downloaded: its blob goes to window.zorvelSaved (with its name).
CATCH_SAVED = """
window.zorvelSaved = null;
const create = URL.createObjectURL;
URL.createObjectURL = (blob) => {
  URL.createObjectURL = create;
  window.zorvelSaved = { blob };
  return create.call(URL, blob);
};
const keep = (event) => {
  if (event.target.matches('a[download]')) {
    window.zorvelSaved.name = event.target.download;
    event.preventDefault();
    document.removeEventListener('click', keep, true);
  }
};
document.addEventListener('click', keep, true);
document.getElementById('download-xlsx').click();"""
SAVED_BYTES = """
return window.zorvelSaved.blob.arrayBuffer().then((buffer) => [...new Uint8Array(buffer)]);"""
# A table's body cells, row by row.
READ_ROWS = """
return [...document.querySelectorAll(`#${arguments[0]} tbody tr`)].map((tr) =>
    [...tr.cells].map((td) => td.textContent));"""
# Whether the page has asked for a file of the workbook writer.
WORKBOOK_REQUESTED = """
return performance.getEntriesByType('resource').some((e) => /\\/workbook\\./.test(e.name));"""


def workbook_cells(data):
    """Every sheet of the workbook (its bytes) as its title and its rows of
    (value, type) cells, read with openpyxl."""
    import io
    import openpyxl
    book = openpyxl.load_workbook(io.BytesIO(data))
    return [(sheet.title, [[(cell.value, cell.data_type) for cell in row]
                           for row in sheet.iter_rows()]) for sheet in book.worksheets]


class ResidentsList(PageTest):
    """A residents' list given to the page by its picker or by a drop, its
    number column chosen, against zorvel-keycode --column on the same file:
    the workbook's cells, the check's report, the rows a code finds, and what
    a screen reader hears of them."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.folder = tempfile.TemporaryDirectory(prefix="zorvel-lists-")

    @classmethod
    def tearDownClass(cls):
        cls.folder.cleanup()
        super().tearDownClass()

    def path(self, name, data):
        path = os.path.join(self.folder.name, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def give_list(self, name, data, how="picker"):
        """Gives the page the list, by its file picker or by a drop; waits
        until it is read."""
        self.page.run("document.getElementById('list-note').textContent = ''")
        if how == "picker":
            self.page.choose_file("#list-file", self.path(name, data))
        else:
            self.page.run(DROP_LIST, name, list(data))
        return self.page.wait_for("return document.getElementById('list-note').textContent",
                                  message=f"the list {name} given by {how} was not read")

    def columns(self):
        return self.page.run("""
            return [...document.getElementById('list-column').options].map((o) => o.text)""")

    def choose_column(self, name):
        """Chooses the number column by its header's name in the select, as
        a user does (a change event)."""
        self.page.run("""
            const select = document.getElementById('list-column');
            select.selectedIndex = [...select.options].findIndex((o) => o.text === arguments[0]);
            select.dispatchEvent(new Event('change'))""", name)

    def workbook(self):
        """The bytes of the workbook that the page saves, and its file name."""
        self.page.run(CATCH_SAVED)
        self.page.wait_for("return window.zorvelSaved && window.zorvelSaved.name",
                           message="the page saved no workbook")
        return bytes(self.page.run(SAVED_BYTES)), self.page.run("return window.zorvelSaved.name")

    def console_file(self, args, data, name="list.csv"):
        """zorvel-keycode's standard output for args and the list file."""
        result = subprocess.run([CONSOLE, *args, self.path(name, data)], capture_output=True,
                                check=False, timeout=120)
        if result.returncode not in (0, 1):
            raise AssertionError(f"zorvel-keycode {args} failed: {result.stderr!r}")
        return result.stdout

    def console_workbook(self, args, data):
        out = os.path.join(self.folder.name, "console.xlsx")
        self.console_file([*args, "--format", "xlsx", "-o", out], data)
        with open(out, "rb") as f:
            return f.read()

    def test_list_by_picker_and_by_drop_gives_the_consoles_workbook(self):
        cases = [("picker", RESIDENTS, "Phone", ["--column", "Phone"], "UTF-8"),
                 ("drop", RESIDENTS, "Phone", ["--column", "3", "-5", "-z"], "UTF-8"),
                 ("picker", RESIDENTS_1251, "Телефон",
                  ["--column", "3", "--encoding", "windows-1251", "-4"], "Windows-1251"),
                 ("drop", RESIDENTS_1251, "Телефон",
                  ["--column", "3", "--encoding", "windows-1251"], "Windows-1251")]
        for how, data, column, args, encoding in cases:
            with self.subTest(how=how, args=args):
                self.setUp()
                note = self.give_list("residents.csv", data, how)
                self.assertIn(encoding, note)
                header = data.decode("cp1251" if encoding != "UTF-8" else "utf-8")
                names = header.split("\r\n", 1)[0].replace(";", ",").split(",")
                self.assertEqual(self.columns()[1:], names)
                self.set_switches([a for a in args if a in ("-4", "-5", "-z")])
                self.choose_column(column)
                self.assertFalse(self.page.run(WORKBOOK_REQUESTED))
                page_bytes, name = self.workbook()
                self.assertEqual(name, "residents-codes.xlsx")
                self.assertTrue(self.page.run(WORKBOOK_REQUESTED))
                cells = workbook_cells(page_bytes)
                self.assertEqual(cells, workbook_cells(self.console_workbook(args, data)))
                rows = cells[0][1]
                self.assertEqual(len(rows), header.count("\r\n"))  # the header's and each row
                self.assertEqual({kind for row in rows for _, kind in row if _ is not None},
                                 {"s"})

    @chromium_only("the file as the browser saves it; every engine checks the saved blob")
    def test_downloaded_workbook_is_the_consoles(self):
        path = os.path.join(self.page.downloads, "residents-codes.xlsx")
        if os.path.exists(path):
            os.remove(path)
        self.give_list("residents.csv", RESIDENTS)
        self.choose_column("Phone")
        self.page.click("#download-xlsx")
        deadline = time.monotonic() + 60
        while not os.path.exists(path) and time.monotonic() < deadline:
            time.sleep(0.05)
        with open(path, "rb") as f:
            self.assertEqual(workbook_cells(f.read()),
                             workbook_cells(self.console_workbook(["--column", "Phone"],
                                                                  RESIDENTS)))

    def test_nothing_of_the_list_leaves_the_page(self):
        self.give_list("residents.csv", RESIDENTS)
        self.choose_column("Phone")
        self.workbook()
        site = {f"/{name}" for name in os.listdir(SITE)}
        asked = self.page.run("""
            return performance.getEntriesByType('resource').map((e) => e.name)""")
        self.assertEqual([url for url in asked if not url.startswith(self.server.url)
                          or "/" + url[len(self.server.url):].split("?")[0] not in site], [])

    def test_a_list_that_cannot_be_read_says_why_in_one_line(self):
        cases = [("broken.csv", b"Flat,Phone\r\n1,\"+7912\r\n2,65541\r\n",
                  "the quote opened on line 2 of the list is never closed"),
                 ("empty.csv", b"", "the file is empty")]
        for name, data, why in cases:
            with self.subTest(name=name):
                self.give_list("residents.csv", RESIDENTS)
                self.choose_column("Phone")
                self.assertEqual(self.give_list(name, data), f"{name}: {why}")
                self.assertTrue(self.page.run(
                    "return document.getElementById('list-actions').hidden"))
                self.assertTrue(self.page.run("return document.getElementById('check').hidden"))

    def expected_report(self, args):
        """The report's rows as the page shows zorvel-keycode --check's
        JSON, and the summary its table ends with."""
        names = {"incorrect": "Incorrect number", "repeat": "Repeat", "shared": "Shared code",
                 "same key": "Same key"}
        problems = [json.loads(line) for line in
                    self.console_file(["--check", "-f", "json", *args], RESIDENTS).splitlines()]
        rows = [[names[p["problem"]], p.get("format", ""), p.get("code", p.get("key", "")),
                 p.get("number", ", ".join(p.get("numbers", []))),
                 ", ".join(str(line) for line in p["lines"])] for p in problems]
        summary = self.console_file(["--check", *args], RESIDENTS).decode().splitlines()[-1]
        return rows, summary

    def test_report_is_the_consoles_check_and_said_once(self):
        self.give_list("residents.csv", RESIDENTS)
        for args, column in [([], "Phone"), (["-5"], "Phone"), (["-4", "-5"], "Phone"),
                             ([], "Flat")]:
            with self.subTest(switches=args, column=column):
                self.set_switches(args)
                self.choose_column("Name")  # another report first
                self.page.run(WATCH_REGION, "check-summary")
                self.choose_column(column)
                rows, summary = self.expected_report(["--column", column, *args])
                self.assertEqual(self.page.run(READ_ROWS, "check-table"), rows)
                time.sleep(1.5)  # a later change would be heard again
                self.assertEqual(self.page.run("return window.zorvelSaid['check-summary']"),
                                 [summary])
        # Flat's numbers 1 to 6 are clean; Phone's have every kind of problem.
        self.assertEqual(summary, "6 numbers: no problem.")
        self.assertEqual({row[0] for row in self.expected_report(["--column", "Phone"])[0]},
                         {"Incorrect number", "Repeat", "Shared code"})

    def test_find_shows_the_consoles_rows_and_is_said_once(self):
        self.give_list("residents.csv", RESIDENTS)
        self.choose_column("Phone")
        # The shared Wiegand 26 code of rows 5 and 6, the whole key of one row
        # in hex and in decimal, a code no row has, and text that is no code.
        cases = [("00.00.00", "Rows 5, 6 have this code."),
                 ("00.01.00.05", "Row 7 has this code."),
                 ("1.5", None),
                 ("12.34.56.78", "No row has this code."),
                 ("zz", None)]
        for code, summary in cases:
            with self.subTest(code=code):
                self.page.key("#find-code", "SelectAll")
                self.page.key("#find-code", "Delete")
                self.page.run(WATCH_REGION, "find-result")
                self.page.type("#find-code", code)  # key by key
                said = self.page.wait_for("return window.zorvelSaid['find-result'].join('')",
                                          message=f"nothing was said for {code!r}")
                time.sleep(1.5)
                # Emptied while the code is typed (which says nothing), then
                # the result once.
                said = [text for text in self.page.run("return window.zorvelSaid['find-result']")
                        if text]
                self.assertEqual(len(said), 1, said)
                result = subprocess.run(
                    [CONSOLE, "--find", code, "--column", "Phone", "-f", "json",
                     self.path("list.csv", RESIDENTS)], capture_output=True, check=False,
                    timeout=60)
                if result.returncode == 2:
                    self.assertIn("not a code", said[0])
                    self.assertEqual(self.page.run(READ_ROWS, "find-table"), [])
                    continue
                found = [json.loads(line) for line in result.stdout.splitlines()]
                expected = [[", ".join(str(n) for n in row["lines"]), row["number"],
                             ", ".join(f"{m['format']} {m['column']}" for m in row["matched"])]
                            for row in found]
                shown = (self.page.run(READ_ROWS, "find-table")
                         if not self.page.run("return document.getElementById('find-box').hidden")
                         else [])
                self.assertEqual(shown, expected)
                if summary:
                    self.assertEqual(said[0], summary)


class Differential(PageTest):
    """The page against zorvel-keycode on random numbers, every switch
    setting: each input given to the number field as a typed character gives
    it (an input event), and all of them as a batch, as CSV. Chromium, the
    reference, takes the full sample; the other engines a smaller one."""

    COUNT = 10000
    EXTRA_ENGINE_COUNT = 1000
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
        count = self.COUNT if ENGINE == "chromium" else self.EXTRA_ENGINE_COUNT
        rng = random.Random(20150529)
        inputs = [self.random_input(rng) for _ in range(count)]
        incorrect = 0
        for args in SETTINGS:
            with self.subTest(switches=args):
                self.set_switches(args)
                last = self.state()
                shown = self.page.run("""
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
                self.assertEqual(len(shown), count)
                self.set_batch("\n".join(inputs))
                self.assertEqual(self.csv(), console(["--format", "csv", *args], "\n".join(inputs)))
        # Both kinds are well represented.
        self.assertGreater(incorrect, len(SETTINGS) * count // 10)
        self.assertLess(incorrect, len(SETTINGS) * count // 2)


# A fresh copy of the page in an iframe of the given size and colour scheme,
# on the test's page: a frame's width is exact in every engine (a window's is
# not), and media queries, scroll bars and layout are the frame's own. Waits
# until its engine has computed; returns whether the frame's page sees the
# scheme (prefers-color-scheme follows the frame's color-scheme).
OPEN_FRAME = """
const [width, height, scheme] = arguments;
document.querySelectorAll('iframe.zorvel-test').forEach((old) => old.remove());
const frame = document.createElement('iframe');
frame.className = 'zorvel-test';
frame.style.cssText = `width: ${width}px; height: ${height}px; border: 0; color-scheme: ${scheme}`;
frame.src = './';
document.body.append(frame);
return new Promise((resolve) => frame.addEventListener('load', () => resolve(true)));
"""
FRAME_READY = """
const frame = document.querySelector('iframe.zorvel-test');
const doc = frame.contentDocument;
return doc && doc.body && doc.body.dataset.engine === 'ready'
    && frame.contentWindow.matchMedia(`(prefers-color-scheme: ${arguments[0]})`).matches;
"""
# Runs body in the frame's window (w) and document (doc).
IN_FRAME = """
const frame = document.querySelector('iframe.zorvel-test');
const w = frame.contentWindow;
const doc = frame.contentDocument;
"""
# What a reader of any width must get, as a list of problems: no sideways
# scrolling, every code field's text whole, nothing outside the page's width
# (the tables scroll in their own boxes), touch targets of 44 px below
# 700 px, and every control's outline (a check box's ticked fill too) at 3:1
# against the page at least (WCAG 1.4.11).
LAYOUT_PROBLEMS = IN_FRAME + """
const problems = [];
const root = doc.documentElement;
const width = root.clientWidth;
if (root.scrollWidth > width) problems.push(`scrolls sideways: ${root.scrollWidth} > ${width}`);
for (const field of doc.querySelectorAll('.code, #number')) {
  if (field.scrollWidth > field.clientWidth) {
    problems.push(`clipped: ${field.ariaLabel || field.id} ${field.scrollWidth} > ${field.clientWidth}`);
  }
}
for (const element of doc.querySelectorAll('main *')) {
  const r = element.getBoundingClientRect();
  if (r.width > 1 && !element.closest('.table-box') && (r.left < 0 || r.right > width + 0.5)) {
    problems.push(`outside: ${element.tagName} ${element.id || element.className} ${r.left}..${r.right} of ${width}`);
  }
}
if (width < 700) {
  for (const target of doc.querySelectorAll(
      'input:not([type=checkbox]), button, a, textarea, label.switch')) {
    const r = target.getBoundingClientRect();
    if (r.width < 44 || r.height < 44) {
      problems.push(`small target: ${target.id || target.ariaLabel || target.textContent} ${r.width}x${r.height}`);
    }
  }
}
const rgb = (text) => text.match(/[\\d.]+/g).slice(0, 3).map(Number);
const luminance = (color) => {
  const [r, g, b] = rgb(color).map((c) => c / 255)
    .map((c) => (c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4));
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
};
const contrast = (a, b) => {
  const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (hi + 0.05) / (lo + 0.05);
};
const page = w.getComputedStyle(doc.body).backgroundColor;
const outlines = [...doc.querySelectorAll(
    '#number, .code, .copy, #download, textarea, #list-column, #download-xlsx, #find-code')]
  .map((e) => [e.id || e.ariaLabel, w.getComputedStyle(e).borderTopColor]);
for (const box of doc.querySelectorAll('input[type=checkbox]')) {
  const style = w.getComputedStyle(box);
  if (style.appearance !== 'none' && style.webkitAppearance !== 'none') {
    problems.push(`${box.id}: drawn by the engine (appearance ${style.appearance})`);
  }
  outlines.push([box.id, style.borderTopColor]);
  box.checked = !box.checked;
  outlines.push([`${box.id} ticked`, w.getComputedStyle(box).backgroundColor]);
  box.checked = !box.checked;
}
for (const [name, color] of outlines) {
  const ratio = contrast(color, page);
  if (ratio < 3) problems.push(`outline ${name}: ${color} on ${page}, ${ratio.toFixed(2)}:1`);
}
return problems;
"""
# axe-core's violations in the frame (arguments[0]: axe.min.js), one line each.
AXE_VIOLATIONS = IN_FRAME + """
if (!w.axe) w.eval(arguments[0]);
return w.axe.run(doc, { resultTypes: ['violations'] }).then((result) => result.violations.map(
  (v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`));
"""
# The frame's page in the states a reader sees.
FRAME_STATES = {
    "on load": "",
    "with an incorrect number": """
        const number = doc.getElementById('number');
        number.value += '(';
        number.dispatchEvent(new w.Event('input'));""",
    "with a batch shown": """
        const batch = doc.getElementById('batch');
        batch.value = '+71234567890\\n8(123)\\n<b>&amp;"</b>\\n' + '9'.repeat(60);
        batch.dispatchEvent(new w.Event('input'));""",
    "with a list checked and a code found": """
        const data = new w.DataTransfer();
        data.items.add(new w.File(['Flat,Name,Phone\\r\\n1,Иванов,+79123456780\\r\\n'
            + '2,"B, b",8(123)\\r\\n3,C,0\\r\\n4,D,16777216\\r\\n5,E,+7 912 345-67-80\\r\\n'],
            'list.csv'));
        doc.getElementById('drop-zone').dispatchEvent(new w.DragEvent('drop',
            { dataTransfer: data, bubbles: true, cancelable: true }));
        return new Promise((resolve) => {
          const chosen = () => {
            if (!doc.getElementById('list-note').textContent) return w.setTimeout(chosen, 20);
            const select = doc.getElementById('list-column');
            select.value = '2';
            select.dispatchEvent(new w.Event('change'));
            const find = doc.getElementById('find-code');
            find.value = '00.00.00';
            find.dispatchEvent(new w.KeyboardEvent('keydown', { key: 'Enter' }));
            return resolve(true);
          };
          chosen();
        });""",
}
# The frame's cumulative layout shift since it started loading (Chromium: the
# Layout Instability API).
LAYOUT_SHIFT = IN_FRAME + """
const observer = new w.PerformanceObserver(() => {});
observer.observe({ type: 'layout-shift', buffered: true });
const shift = observer.takeRecords().filter((e) => !e.hadRecentInput)
  .reduce((sum, e) => sum + e.value, 0);
observer.disconnect();
return shift;
"""


class Layouts(PageTest):
    """Each width from the narrowest phone to desktop, in light and dark
    schemes, in each state a reader sees: the layout holds and axe-core finds
    no violation; and the page does not move while it loads."""

    SIZES = [(320, 640), (360, 740), (414, 800), (1280, 800)]

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        with open(AXE, encoding="utf-8") as f:
            cls.axe = f.read()
        cls.dark_webkit = None

    @classmethod
    def tearDownClass(cls):
        if cls.dark_webkit:
            cls.dark_webkit.quit()
        super().tearDownClass()

    def page_in(self, scheme):
        """The session that shows pages in scheme: the run's, or in WebKit a
        second one started with GTK's dark theme."""
        if ENGINE != "webkit" or scheme == "light":
            return self.page
        if not self.dark_webkit:
            type(self).dark_webkit = browser.WebKitPage(dark=True)
            self.dark_webkit.open(self.server.url)
        return self.dark_webkit

    def open_frame(self, width, height, scheme):
        page = self.page_in(scheme)
        page.run(OPEN_FRAME, width, height, scheme)
        page.wait_for(FRAME_READY, scheme,
                      message=f"the page in a {width} px frame did not start in {scheme}")
        return page

    def test_every_width_and_scheme_is_whole_and_accessible(self):
        for width, height in self.SIZES:
            for scheme in ("light", "dark"):
                page = self.open_frame(width, height, scheme)
                for state, change in FRAME_STATES.items():
                    with self.subTest(width=width, scheme=scheme, state=state):
                        page.run(IN_FRAME + change)
                        self.assertEqual(page.run(LAYOUT_PROBLEMS), [])
                        self.assertEqual(page.run(AXE_VIOLATIONS, self.axe), [])

    @chromium_only("the Layout Instability API is Chromium's")
    def test_no_layout_shift_while_loading(self):
        for width, height in self.SIZES:
            for scheme in ("light", "dark"):
                with self.subTest(width=width, scheme=scheme):
                    self.open_frame(width, height, scheme)
                    self.assertLess(self.page.run(LAYOUT_SHIFT), 0.01)


@chromium_only("installability is judged by Chromium's DevTools")
class Installable(PageTest):
    def test_manifest_icons_and_worker_make_an_app_without_errors(self):
        d = self.page.driver
        self.page.run("return navigator.serviceWorker.ready.then(() => true)")
        self.assertEqual(d.execute_cdp_cmd("Page.getInstallabilityErrors", {}),
                         {"installabilityErrors": []})
        self.assertEqual(self.page.run("""
            return fetch('manifest.webmanifest').then((r) => r.json()).then((manifest) =>
                Promise.all(manifest.icons.map((icon) => new Promise((resolve) => {
                    const image = new Image();
                    image.onload = () => resolve(`${image.naturalWidth}x${image.naturalHeight}`);
                    image.onerror = () => resolve(`${icon.src} failed`);
                    image.src = icon.src;
                }))))"""), ["192x192", "512x512"])
        self.assertEqual(d.get_log("browser"), [])


# The paths of the origin's Cache Storage (the service worker's cache), sorted.
CACHED_PATHS = """
return caches.keys()
    .then((names) => Promise.all(names.map((name) => caches.open(name).then((c) => c.keys()))))
    .then((lists) => lists.flat().map((request) => new URL(request.url).pathname).sort());
"""


class Offline(PageTest):
    """A first visit, then the server gone: the page loads from its service
    worker and computes and copies, and writes a list's workbook with the
    writer it had not loaded before. The worker's cache holds every file of
    the site; Chromium also forgets its HTTP cache (where the hashed files,
    kept for a year, would be found too) and goes offline as DevTools sees
    it. (Its own server, a new origin: a worker of its own, and the other
    tests' server untouched.)"""

    def test_page_loads_computes_and_copies_with_the_server_gone(self):
        server = SiteServer(SITE)
        self.open(server.url)
        self.page.wait_for("""
            return navigator.serviceWorker.ready.then((r) => r.active.state === 'activated')""",
                           message="the service worker did not become active")
        site_files = sorted(f"/{name}" for name in os.listdir(SITE)
                            if not name.endswith((".gz", ".br")) and name != "sw.js")
        self.assertEqual(self.page.run(CACHED_PATHS), ["/"] + site_files)
        server.stop()
        offline = ENGINE == "chromium"
        if offline:
            self.page.driver.execute_cdp_cmd("Network.enable", {})
            self.page.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
            self.page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": True, "latency": 0, "downloadThroughput": -1,
                "uploadThroughput": -1})
        try:
            self.server = server  # the clipboard's origin
            self.open(server.url)
            self.type_number("65541")
            self.assertEqual(self.state()[:3], ["", "00.01.00.05", "1.5"])
            self.assertEqual(self.copy_with("[aria-label='Copy DS1990 mode: HEX']"),
                             "00.01.00.05")
            # The workbook writer, never loaded before, comes from the cache.
            self.page.run(DROP_LIST, "residents.csv", list(RESIDENTS))
            self.page.wait_for("return document.getElementById('list-note').textContent")
            self.page.run("""
                const select = document.getElementById('list-column');
                select.value = '2';
                select.dispatchEvent(new Event('change'))""")
            self.page.run(CATCH_SAVED)
            self.page.wait_for("return window.zorvelSaved && window.zorvelSaved.name",
                               message="no workbook was written offline")
            self.assertEqual(len(workbook_cells(bytes(self.page.run(SAVED_BYTES)))[0][1]), 7)
        finally:
            del self.server
            if offline:
                self.page.driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                    "offline": False, "latency": 0, "downloadThroughput": -1,
                    "uploadThroughput": -1})


@chromium_only("the server is the same for every engine: tested once")
class Served(unittest.TestCase):
    """The site as scripts/serve-web.sh serves it: each file in the
    compressed copy the browser accepts, with the right type, and cached for
    a year exactly when its name carries its hash."""

    @classmethod
    def setUpClass(cls):
        cls.server = SiteServer(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.stop()

    def get(self, name, encodings):
        request = urllib.request.Request(self.server.url + name,
                                         headers={"Accept-Encoding": encodings})
        with urllib.request.urlopen(request, timeout=60) as response:
            return response.headers, response.read()

    def test_compressed_copies_types_and_cache_lifetimes(self):
        names = {os.path.basename(path) for path in os.listdir(SITE)
                 if not path.endswith((".gz", ".br"))}
        wasm = next(name for name in names if name.endswith(".wasm"))
        decode = {"br": lambda data: subprocess.run(["brotli", "-d", "-c"], input=data,
                                                    capture_output=True, check=True).stdout,
                  "gzip": gzip.decompress, None: lambda data: data}
        cases = [("", "br, gzip", "br", "text/html", "no-cache"),
                 ("index.html", "gzip", "gzip", "text/html", "no-cache"),
                 ("sw.js", "", None, "text/javascript", "no-cache"),
                 (wasm, "gzip, deflate, br", "br", "application/wasm",
                  "public, max-age=31536000, immutable"),
                 ("icon-192.png", "br, gzip", None, "image/png", "no-cache")]
        for name, accepted, encoding, kind, cache in cases:
            with self.subTest(name=name, accepted=accepted):
                headers, body = self.get(name, accepted)
                self.assertEqual(headers.get("Content-Encoding"), encoding)
                self.assertEqual(headers.get_content_type(), kind)
                self.assertEqual(headers.get("Cache-Control"), cache)
                with open(os.path.join(SITE, name or "index.html"), "rb") as f:
                    self.assertEqual(decode[encoding](body), f.read())
        # A name with a hash, cached for a year, names exactly what it holds.
        hashed = [name for name in names if re.search(r"\.[0-9a-f]{16}\.", name)]
        self.assertEqual(len(hashed), 6)
        for name in hashed:
            with open(os.path.join(SITE, name), "rb") as f:
                self.assertEqual(name.split(".")[1], hashlib.sha256(f.read()).hexdigest()[:16])


def main():
    global SITE, CONSOLE, ENGINE
    args = sys.argv[1:]
    if args[:1] == ["--engine"] and len(args) > 1:
        ENGINE = args[1]
        args = args[2:]
    if len(args) < 2 or ENGINE not in browser.ENGINES:
        sys.exit(__doc__)
    SITE, CONSOLE = os.path.abspath(args[0]), os.path.abspath(args[1])
    unittest.main(argv=[sys.argv[0], *args[2:]], verbosity=2)


if __name__ == "__main__":
    main()
