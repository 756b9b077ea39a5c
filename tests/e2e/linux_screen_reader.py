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
espeak-ng, xdotool or the AT-SPI tools missing; or another Orca of this user
running, past a wait, where the test cannot isolate its own).

One Orca per user: Orca's launcher counts the processes named "orca" of its
user id (pgrep -u UID -x orca, which reads /proc) and exits when it finds one
("Another screen reader process is already running for this session");
--replace kills them. A private home, XDG dirs and buses do not hide them:
the processes are the user's. What does is a PID namespace of the test's own
with its own /proc (unshare --pid --fork --mount-proc; as a user other than
root, inside a user namespace mapping only that user: --user
--map-current-user), where pgrep sees only this test's processes, and where
everything started ends with the test. The test runs itself in one when
unshare can make it. In the other direction, this test's Orca is given a
process name of its own, so that the launcher of an Orca started beside it
neither counts it nor kills it with --replace. Where no namespace can be
made, the test waits for another Orca of the user to end, and skips when it
does not; it never ends an Orca it did not start.
"""
import collections
import os
import re
import shlex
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
# Waiting for another Orca of the user to end, where this test cannot isolate its own.
OTHER_ORCA_WAIT = 60.0
# The process name of this test's Orca: not "orca", which Orca's launcher counts.
ORCA_NAME = "orca-test"
# How this test runs itself in a PID namespace of its own, with its own
# /proc: as root, or, for another user, inside a user namespace of its own.
# --kill-child: if unshare is killed (a test timeout), the namespace ends too.
NAMESPACES = (["--pid", "--fork", "--mount-proc", "--kill-child"],
              ["--user", "--map-current-user", "--pid", "--fork", "--mount-proc", "--kill-child"])
ISOLATED = "ZORVEL_ORCA_NAMESPACE"

# Orca under its own process name, its debug log (what it says, the keys it
# receives: level INFO) written line by line: Orca's --debug would open it
# with Python's default buffering, which holds what it said back until it has
# said more, and log at every level, which slows it down.
# argv: log, process name, then Orca's arguments.
ORCA = r"""
import runpy, shutil, sys
from orca import debug
log, name = sys.argv[1:3]
sys.argv = ["orca"] + sys.argv[3:]
debug.debugLevel = debug.LEVEL_INFO
debug.eventDebugLevel = debug.LEVEL_OFF
debug.debugFile = open(log, "w", buffering=1)
launcher = runpy.run_path(shutil.which("orca"), run_name="orca_launcher")
set_name = launcher["setProcessName"]
launcher["main"].__globals__["setProcessName"] = lambda _: set_name(name)
sys.exit(launcher["main"]())
"""


class Speech:
    """What Orca says, read from its debug log as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.heard = []  # every utterance so far
        self.mark = 0  # utterances before it are consumed
        self.started = False  # Orca's main loop runs: it follows the focus
        self.keys = []  # the key events Orca received: KEY_PRESSED_EVENT, ...
        self.queued = 0  # events Orca put in its queue
        self.handled = 0  # and took from it, to handle
        # The values Orca read as the program put them in its fields:
        # (field, value): how often.
        self.read = collections.Counter()
        # The program's fields' values, asked through AT-SPI: the program
        # answers once it has handled what it was doing (a key, and what the
        # key changed).
        self.program_fields = dict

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
            received = re.match(r"KEYBOARD_EVENT:\s+type=(?:ATSPI_)?(\w+)", line)
            if received:
                self.keys.append(received.group(1))
            self.queued += "EVENT MANAGER: Queueing " in line
            self.handled += "EVENT MANAGER: Dequeued " in line
            inserted = re.search(r"EVENT MANAGER: Dequeued object:text-changed:insert"
                                 r" \[text \| (.*?)\] \(\d+,\d+,(.*)\) from \[", line)
            if inserted:
                self.read[inserted.groups()] += 1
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

    def key_events(self, kind):
        """How many key events of that kind Orca has received."""
        self._read()
        return self.keys.count(kind)

    def settle(self):
        """Waits until Orca has handled every event it queued."""
        def idle():
            self._read()
            return self.handled >= self.queued
        try:
            wait_for("Orca to handle its events", idle, DEADLINE)
        except RuntimeError:
            raise AssertionError(f"Orca handled {self.handled} of the {self.queued} events it"
                                 f" queued within {DEADLINE:.0f} s") from None

    def read_changes(self, before, after, counts):
        """Waits until Orca has read each field's new value (AFTER against
        BEFORE; the number field's own typing excepted), COUNTS being how
        often it had read each before."""
        changed = [(name, value) for name, value in after.items()
                   if name != STOPS[0] and before.get(name) != value]
        def all_read():
            self._read()
            return all(self.read[change] > counts[change] for change in changed)
        try:
            wait_for("Orca to read the changed fields", all_read, DEADLINE)
        except RuntimeError:
            unread = [change for change in changed if self.read[change] <= counts[change]]
            raise AssertionError(f"Orca did not read the new values {unread}") from None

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


# The X keys of the characters typed that need more than their own name: on
# the X server's standard (US) keyboard map.
KEY_NAMES = {"+": ("shift", "equal")}


def press(speech, *keys):
    """Presses the keys together (X key names, modifiers first) as a user
    does, one X key event at a time, each once Orca has received the one
    before, the program has handled it (it answers a question then), Orca
    has read every field it changed (a typed digit changes every result
    field, and Orca reads those changes well after the key itself) and has
    handled all it was given. The program waits 100 ms (Qt's limit) for the
    accessibility registry to say whether Orca takes a key; past that it
    handles the key itself, and every key queued behind it at once, before
    Orca has seen them (it logs "QSpiApplication::keyEventError ...
    NoReply"): Orca then hears a caret move it cannot place, and says
    nothing. Keys sent all at once queue behind each other, and on a busy
    machine the last ones miss that limit; so do keys sent while Orca is
    still reading what the keys before them changed."""
    for action, kind, order in (("keydown", "KEY_PRESSED_EVENT", keys),
                                ("keyup", "KEY_RELEASED_EVENT", reversed(keys))):
        for name in order:
            speech.settle()
            received, fields = speech.key_events(kind), speech.program_fields()
            counts = collections.Counter(speech.read)
            subprocess.run(["xdotool", action, name], check=True)
            wait_for(f"Orca to receive the {action} of {name}",
                     lambda: speech.key_events(kind) > received, DEADLINE)
            speech.read_changes(fields, speech.program_fields(), counts)


def key(speech, combination):
    """A key with its modifiers, as xdotool names them: "ctrl+Left"."""
    press(speech, *combination.split("+"))


def type_text(speech, text):
    for character in text:
        press(speech, *KEY_NAMES.get(character, (character,)))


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


def text_fields(atspi, program):
    """The program's named text fields (AT-SPI), by name."""
    desktop = atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == os.path.basename(program):
            return {n.get_name(): n for n in walk(app) if n.get_role_name() == "text"}
    return {}


def field_values(atspi, program):
    """Each named text field's value, as the program holds it (AT-SPI)."""
    return {name: atspi.Text.get_text(node, 0, -1)
            for name, node in text_fields(atspi, program).items()}


def stop_after_tab(speech, name, value, shift=False):
    """Tab (or Shift+Tab) to the stop: Orca names it and, for a field, then
    speaks its value whole (never a character short)."""
    key(speech, "shift+Tab" if shift else "Tab")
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
    type_text(speech, "x")
    said = speech.expect("'Incorrect number'", lambda u: "Incorrect number" in u)
    print(f"ok: typed x: {said}")
    key(speech, "ctrl+a")
    type_text(speech, "65541")
    said = stop_after_tab(speech, STOPS[1], None)
    if any("Incorrect number" in u for u in said):
        raise AssertionError(f"'Incorrect number' spoken as the number turned correct: {said}")
    print(f"ok: typed 65541, Tab: {said}")

    # Word moves in the number field; the program answers afterwards.
    stop_after_tab(speech, STOPS[0], "65541", shift=True)
    type_text(speech, NUMBER)
    speech.expect("the last digit typed", lambda u: u.strip() == NUMBER[-1])
    # Orca reads what the caret moved to: some of the number, or "blank" at its end.
    for move in ("ctrl+Left", "ctrl+Left", "ctrl+Right", "ctrl+Right"):
        key(speech, move)
        said = speech.expect(f"a part of the number on {move}",
                             lambda u: u.strip() and u.strip() in NUMBER or u == "blank")
        print(f"ok: {move}: {said}")
    said = stop_after_tab(speech, STOPS[1], None)
    print(f"ok: the program answers: {said}")


def isolate():
    """Runs this test again in a PID namespace of its own, where Orca's
    launcher sees no other Orca; returns its exit status, or None where no
    namespace can be made (or this is the run inside it)."""
    if os.environ.get(ISOLATED) or not shutil.which("unshare"):
        return None
    for flags in NAMESPACES:
        if subprocess.run(["unshare", *flags, "true"], stdin=subprocess.DEVNULL,
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0:
            print(f"Orca in a PID namespace of its own: unshare {shlex.join(flags)}", flush=True)
            return subprocess.run(["unshare", *flags, sys.executable, *sys.argv],
                                  env=dict(os.environ, **{ISOLATED: "1"})).returncode
    return None


def other_orcas():
    """The processes named orca of this user that this /proc shows, this
    test's own excepted (they bear another name)."""
    found = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"],
                           capture_output=True, text=True).stdout
    return [int(pid) for pid in found.split()]


def wait_for_other_orcas():
    """Waits, bounded, until no other Orca of this user runs; the ones left."""
    deadline = time.monotonic() + OTHER_ORCA_WAIT
    while (others := other_orcas()) and time.monotonic() < deadline:
        time.sleep(0.5)
    return others


def orca_started(speech, orca, out):
    """Whether Orca's main loop runs; raises if Orca ended instead."""
    if speech.orca_started():
        return True
    if orca.poll() is not None:
        with open(out, encoding="utf-8", errors="replace") as said:
            raise RuntimeError(f"Orca ended with status {orca.returncode}: {said.read().strip()}")
    return False


def main():
    if len(sys.argv) not in (2, 4):
        print(next(line for line in __doc__.splitlines() if line.startswith("Usage:")),
              file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    transcript = sys.argv[3] if len(sys.argv) == 4 else None
    modules = import_atspi()
    if modules is None or not have_tools("orca", "speech-dispatcher", "espeak-ng", "xdotool"):
        return 77
    Atspi, Gio, GLib = modules
    status = isolate()
    if status is not None:
        return status
    if not os.environ.get(ISOLATED) and (others := wait_for_other_orcas()):
        print(f"SKIP: another Orca of this user runs (pid {', '.join(map(str, others))}) "
              f"after {OTHER_ORCA_WAIT:.0f} s, and no PID namespace could be made for this one")
        return 77

    processes = []
    home = tempfile.mkdtemp()
    program_errors = None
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
        program_errors = os.path.join(home, "program.err")
        with open(program_errors, "w") as errors:
            start_program(program, processes, stderr=errors)
        window = wait_for("the window", lambda: subprocess.run(
            ["xdotool", "search", "--onlyvisible", "--name", "^ZORVEL"], capture_output=True,
            text=True).stdout.split()[:1])[0]
        orca_out = os.path.join(home, "orca.out")
        with open(orca_out, "w") as out:
            orca = subprocess.Popen(["/usr/bin/python3", "-c", ORCA, speech.path, ORCA_NAME,
                                     "-u", prefs], stdin=subprocess.DEVNULL,
                                    stdout=out, stderr=subprocess.STDOUT)
            processes.append(orca)
        wait_for("Orca to start", lambda: orca_started(speech, orca, orca_out), 60)
        Atspi.init()
        wait_for("the 13 fields", lambda: len(field_values(Atspi, program)) == 13)
        fields = text_fields(Atspi, program)
        speech.program_fields = lambda: {name: Atspi.Text.get_text(node, 0, -1)
                                         for name, node in fields.items()}
        work(speech, window, field_values(Atspi, program))
    except (AssertionError, RuntimeError, subprocess.CalledProcessError) as error:
        failure = str(error)
    finally:
        stop(processes)
        if program_errors and os.path.exists(program_errors):
            with open(program_errors, encoding="utf-8", errors="replace") as errors:
                said = errors.read()
            sys.stderr.write(said)
            unanswered = said.count("keyEventError")
            if failure and unanswered:
                failure += (f" (the program handled {unanswered} key events itself, Orca's"
                            " answer not in time: keyEventError)")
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
