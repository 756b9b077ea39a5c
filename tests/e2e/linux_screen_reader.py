#!/usr/bin/python3
"""The calculator worked from the keyboard under a real screen reader (Orca).

On the X display in $DISPLAY, with a private home, a private session bus and
accessibility bus, speech-dispatcher playing through libao's null driver and
Orca writing what it says to its debug log, the program is worked as a blind
user works it: Tab round all its stops, an incorrect then a correct number
typed, word moves in the number field. Each step waits for what Orca must say
(read from the log's "SPEECH OUTPUT" lines, within a deadline) and checks:
every stop is spoken with its name; each field's value is spoken whole, never
a character short; "Incorrect number" is spoken when the number turns
incorrect, and not again when it turns correct; the program still answers
after word moves.

Usage: linux_screen_reader.py path/to/zorvel-keycalc [--transcript FILE]
Exit status: 0 passed, 1 failed, 77 skipped (Orca, speech-dispatcher,
espeak-ng, xdotool or the AT-SPI tools missing).
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui"))
from accessibility import (ROWS, have_tools, import_atspi, report,  # noqa: E402
                           start_buses, start_program, stop, wait_for, walk)

NUMBER = "+71234567890"
# The Tab stops in order.
STOPS = (["Phone num:", "Jumper 4 set", "Jumper 5 set", "с лидирующими нулями"]
         + [f"{row} DEC" for row in ROWS] + [f"{row} HEX" for row in ROWS])
DEADLINE = 20.0

# Orca, its debug log written line by line: Orca opens it with Python's
# default buffering, which would hold what it said back until it has said
# more. argv: log, then Orca's arguments.
ORCA = r"""
import builtins, runpy, shutil, sys
log, io_open = sys.argv[1], builtins.open
def line_buffered(file, mode="r", *args, **kwargs):
    if file == log and not args:
        kwargs["buffering"] = 1
    return io_open(file, mode, *args, **kwargs)
builtins.open = line_buffered
sys.argv = ["orca"] + sys.argv[2:]
runpy.run_path(shutil.which("orca"), run_name="__main__")
"""


class Speech:
    """What Orca says, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.heard = []  # every utterance so far
        self.mark = 0  # utterances before it are consumed
        self.started = False  # Orca's main loop runs: it follows the focus

    def _read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                log.seek(self.offset)
                chunk = log.read()
        except FileNotFoundError:
            return
        # A line still being written is read again next time.
        complete = chunk[:chunk.rfind("\n") + 1]
        self.offset += len(complete.encode("utf-8", errors="replace"))
        for line in complete.splitlines():
            self.started = self.started or "ORCA: Starting registry" in line
            # The text, then the voice's settings where Orca logs them.
            found = re.search(r"SPEECH OUTPUT: '(.*)'(?:\s*\{.*\})?\s*$", line)
            if found:
                self.heard.append(found.group(1))

    def since_mark(self):
        self._read()
        return self.heard[self.mark:]

    def orca_started(self):
        self._read()
        return self.started

    def expect(self, what, predicate, seconds=DEADLINE):
        """Waits until an utterance since the mark satisfies predicate; returns
        the utterances up to it and moves the mark past it."""
        deadline = time.monotonic() + seconds
        while True:
            said = self.since_mark()
            for i, utterance in enumerate(said):
                if predicate(utterance):
                    self.mark += i + 1
                    return said[:i + 1]
            if time.monotonic() >= deadline:
                raise AssertionError(f"Orca did not say {what}; it said {said}")
            time.sleep(0.05)


def key(*keys):
    subprocess.run(["xdotool", "key", *keys], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)


def short_by_one(value, utterances):
    """An utterance that holds value less its last character as a whole word."""
    cut = re.escape(value[:-1]) + r"(?![" + re.escape(value[-1]) + r"])"
    return [u for u in utterances if re.search(r"(?<!\S)" + cut, u)]


def configure(home):
    """A private home: speech-dispatcher's configuration and libao's null driver."""
    config = os.path.join(home, ".config")
    os.makedirs(os.path.join(config, "speech-dispatcher"))
    with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as conf:
        conf.write('AudioOutputMethod "libao"\nDefaultModule espeak-ng\n')
    with open(os.path.join(home, ".libao"), "w") as libao:
        libao.write("default_driver=null\n")
    prefs = os.path.join(home, "orca")
    os.makedirs(prefs)
    os.environ.update(HOME=home, XDG_CONFIG_HOME=config,
                      XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                      XDG_CACHE_HOME=os.path.join(home, ".cache"))
    return prefs


def field_values(atspi, program):
    """Each named text field's value, as the program holds it (AT-SPI)."""
    desktop = atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == os.path.basename(program):
            return {n.get_name(): atspi.Text.get_text(n, 0, -1) for n in walk(app)
                    if n.get_role_name() == "text"}
    return {}


def stop_after_tab(speech, name, value, shift=False):
    """Tab (or Shift+Tab) to the stop: Orca names it and, for a field, then
    speaks its value whole (never a character short)."""
    key("shift+Tab" if shift else "Tab")
    said = speech.expect(repr(name), lambda u: u.startswith(name))
    if value is not None:
        said += speech.expect(f"{value!r} after {name!r}", lambda u: u.startswith(value))
        if short_by_one(value, said):
            raise AssertionError(f"{name!r}: {value!r} spoken a character short: {said}")
    return said


def work(speech, window, values):
    """The user's session; raises AssertionError at the first thing amiss."""
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    # The window gets the focus (the number field has it within).
    said = speech.expect("the window", lambda u: "ZORVEL" in u or "Phone num:" in u)
    print(f"ok: the window: {said}")

    # Round the window: every stop named, every value whole.
    for i in range(len(STOPS)):
        name = STOPS[(i + 1) % len(STOPS)]
        said = stop_after_tab(speech, name, values.get(name))
        print(f"ok: Tab: {said}")

    # An incorrect number, then a correct one (the field's text is selected).
    type_text("x")
    said = speech.expect("'Incorrect number'", lambda u: "Incorrect number" in u)
    print(f"ok: typed x: {said}")
    key("ctrl+a")
    type_text("65541")
    said = stop_after_tab(speech, STOPS[1], None)
    if any("Incorrect number" in u for u in said):
        raise AssertionError(f"'Incorrect number' spoken as the number turned correct: {said}")
    print(f"ok: typed 65541, Tab: {said}")

    # Word moves in the number field; the program answers afterwards.
    stop_after_tab(speech, STOPS[0], "65541", shift=True)
    type_text(NUMBER)
    speech.expect("the last digit typed", lambda u: u.strip() == NUMBER[-1])
    # Orca reads what the caret moved to: some of the number, or "blank" at its end.
    for move in ("ctrl+Left", "ctrl+Left", "ctrl+Right", "ctrl+Right"):
        key(move)
        said = speech.expect(f"a part of the number on {move}",
                             lambda u: u.strip() and u.strip() in NUMBER or u == "blank")
        print(f"ok: {move}: {said}")
    said = stop_after_tab(speech, STOPS[1], None)
    print(f"ok: the program answers: {said}")


def main():
    if len(sys.argv) not in (2, 4):
        print(__doc__.strip().splitlines()[-3], file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    transcript = sys.argv[3] if len(sys.argv) == 4 else None
    modules = import_atspi()
    if modules is None or not have_tools("orca", "speech-dispatcher", "espeak-ng", "xdotool"):
        return 77
    Atspi, Gio, GLib = modules

    processes = []
    home = tempfile.mkdtemp()
    speech = Speech(os.path.join(home, "orca-debug.log"))
    failure = None
    try:
        prefs = configure(home)
        runtime = os.path.join(home, "runtime")
        os.mkdir(runtime, 0o700)
        start_buses(Gio, GLib, runtime, processes)
        # Speech from here, not one Orca would start and leave running.
        processes.append(subprocess.Popen(["speech-dispatcher", "--run-single", "--timeout", "0"],
                                          stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL))
        wait_for("speech-dispatcher", lambda: os.path.exists(
            os.path.join(runtime, "speech-dispatcher", "speechd.sock")))
        start_program(program, processes)
        window = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^ZORVEL"], capture_output=True,
            text=True).stdout.split()[:1])[0]
        with open(os.path.join(home, "orca.out"), "w") as out:
            processes.append(subprocess.Popen(
                ["/usr/bin/python3", "-c", ORCA, speech.path, "-u", prefs, "--debug-file",
                 speech.path], stdin=subprocess.DEVNULL,
                stdout=out, stderr=subprocess.STDOUT))
        wait_for("Orca to start", speech.orca_started, 60)
        Atspi.init()
        wait_for("the 13 fields", lambda: len(field_values(Atspi, program)) == 13)
        work(speech, window, field_values(Atspi, program))
    except (AssertionError, RuntimeError, subprocess.CalledProcessError) as error:
        failure = str(error)
    finally:
        stop(processes)
        if transcript:
            speech.since_mark()
            with open(transcript, "w", encoding="utf-8") as out:
                out.write("".join(f"{u}\n" for u in speech.heard))
            if os.path.exists(speech.path):
                shutil.copy(speech.path, transcript + ".orca.log")
        shutil.rmtree(home, ignore_errors=True)
    return report([failure] if failure else [])


if __name__ == "__main__":
    sys.exit(main())
