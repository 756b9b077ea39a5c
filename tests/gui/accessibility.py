#!/usr/bin/python3
"""The calculator window as a screen reader hears it, read through AT-SPI.

Starts a private session bus and accessibility bus (with its registry) on
the X display in $DISPLAY, starts the program with Qt's accessibility on,
reads the window's accessible tree the way a screen reader does, and checks
that the window is a frame, that every field is announced by name: the number
field as its caption, each result field as its row's format and its column,
the check boxes by their captions; that each result field holds its row's
code for the opening number (tests/fixtures/rows.json); that the result
labels, which show what the fields hold, are not there; that the status is a
notification; and that each node's index in its parent is its place among the
parent's children.

Usage: accessibility.py path/to/zorvel-keycalc
Exit status: 0 passed, 1 failed, 77 skipped (AT-SPI tools missing).
"""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
REGISTRY = "/usr/libexec/at-spi2-registryd"

# The rows and their codes as every front end's tests have them; the first
# case is what the window opens with.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "rows.json"),
          encoding="utf-8") as fixture:
    FIXTURE = json.load(fixture)
ROWS = [row["title"] for row in FIXTURE["rows"]]
OPENING_CODES = FIXTURE["cases"][0]["codes"]
CHECK_BOXES = ["Jumper 4 set", "Jumper 5 set", "с лидирующими нулями"]


def wait_for(what, predicate, seconds=20.0):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = predicate()
        if result:
            return result
        time.sleep(0.05)
    raise RuntimeError(f"timed out waiting for {what}")


def connect(gio, address):
    return gio.DBusConnection.new_for_address_sync(
        address, gio.DBusConnectionFlags.AUTHENTICATION_CLIENT
        | gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None, None)


def call(gio, connection, name, path, interface, method, args=None):
    return connection.call_sync(name, path, interface, method, args, None,
                                gio.DBusCallFlags.NONE, -1, None).unpack()


def has_owner(gio, glib, connection, name):
    return call(gio, connection, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus", "NameHasOwner", glib.Variant("(s)", (name,)))[0]


def start_buses(gio, glib, runtime, processes):
    """A private session bus, the accessibility bus and its registry."""
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           stdout=subprocess.PIPE, stdin=subprocess.DEVNULL,
                           stderr=subprocess.DEVNULL, text=True)
    processes.append(bus)
    address = bus.stdout.readline().strip()
    os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
    os.environ["XDG_RUNTIME_DIR"] = runtime
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    session = connect(gio, address)
    # Its own bus daemon warns that it may not raise its file limit: not ours to see.
    processes.append(subprocess.Popen([LAUNCHER, "--launch-immediately", "--a11y=1"],
                                      stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL))
    # Asking org.a11y.Bus before it has an owner would start a second launcher.
    wait_for("the accessibility bus", lambda: has_owner(gio, glib, session, "org.a11y.Bus"))
    a11y = connect(gio, call(gio, session, "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                             "GetAddress")[0])
    processes.append(subprocess.Popen([REGISTRY], stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL))
    wait_for("the registry", lambda: has_owner(gio, glib, a11y, "org.a11y.atspi.Registry"))


def import_atspi():
    """Atspi, Gio and GLib from python3-gi; None, having said SKIP, when they are missing."""
    try:
        import gi
        gi.require_version("Atspi", "2.0")
        from gi.repository import Atspi, Gio, GLib
    except (ImportError, ValueError):
        print("SKIP: python3-gi and gir1.2-atspi-2.0 are needed (scripts/setup.sh tests)")
        return None
    return Atspi, Gio, GLib


def have_tools(*tools):
    """Whether at-spi2-core, dbus-daemon and the TOOLS are installed; says SKIP if not."""
    tools = ("dbus-daemon",) + tools
    if all(shutil.which(t) for t in tools) and os.access(LAUNCHER, os.X_OK) and os.access(
            REGISTRY, os.X_OK):
        return True
    print(f"SKIP: at-spi2-core and {', '.join(tools)} are needed (scripts/setup.sh tests)")
    return False


def start_program(program, processes, stderr=None):
    """Starts PROGRAM on $DISPLAY with Qt's accessibility on, adding it to
    PROCESSES; its standard error to STDERR (a file) if given."""
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    env.pop("QT_QPA_PLATFORM", None)
    processes.append(subprocess.Popen([program], env=env, stdin=subprocess.DEVNULL, stderr=stderr))


def stop(processes):
    """Ends PROCESSES, the last started first."""
    for process in reversed(processes):
        process.terminate()
        try:
            process.wait(timeout=5)
        except subprocess.TimeoutExpired:
            process.kill()


def report(failures):
    """Prints each failure, or PASS; returns the exit status."""
    for failure in failures:
        print(f"FAIL: {failure}")
    if failures:
        return 1
    print("PASS")
    return 0


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def read_window(atspi, program_name):
    """Role, name, states, text and extents of every node of the program."""
    def find_app():
        desktop = atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == program_name:
                # Ready once the form's controls are published.
                if sum(1 for n in walk(app) if n.get_role_name() == "text") >= 13:
                    return app
        return None

    app = wait_for("the program's accessible window", find_app)
    nodes = []
    for node in walk(app):
        states = node.get_state_set()
        extents = node.get_extents(atspi.CoordType.WINDOW)
        nodes.append({
            "role": node.get_role_name(),
            "name": node.get_name() or "",
            "read_only": states.contains(atspi.StateType.READ_ONLY),
            "text": atspi.Text.get_text(node, 0, -1) if "Text" in node.get_interfaces() else None,
            "x": extents.x,
            "y": extents.y,
            # What each child says its index in this node is.
            "child_indexes": [child.get_index_in_parent() if child is not None else None
                              for child in map(node.get_child_at_index,
                                               range(node.get_child_count()))],
        })
    return nodes


def check(nodes):
    failures = []
    fields = [n for n in nodes if n["role"] == "text"]
    labels = [n for n in nodes if n["role"] == "label"]
    by_name = {}
    for field in fields:
        if not field["name"]:
            failures.append(f"a text field without a name, holding {field['text']!r}")
        by_name.setdefault(field["name"], []).append(field)
    for name, same in by_name.items():
        if name and len(same) > 1:
            failures.append(f"{len(same)} fields share the name {name!r}")

    number = by_name.get("Phone num:", [None])[0]
    if number is None or number["read_only"]:
        failures.append("no editable field named 'Phone num:'")
    else:
        print(f"ok: text field 'Phone num:': {number['text']}")
    for row, codes in zip(ROWS, OPENING_CODES):
        for column in ("HEX", "DEC"):
            name = f"{row} {column}"
            field = by_name.get(name, [None])[0]
            if field is None or not field["read_only"]:
                failures.append(f"no read-only field named {name!r}")
                continue
            # A label beside it showing the same would be read twice.
            same = [l for l in labels if l["name"] == field["text"]]
            if field["text"] != codes[column.lower()] or same:
                failures.append(f"{name!r} holds {field['text']!r} (not {codes[column.lower()]!r}),"
                                f" {len(same)} labels too")
            else:
                print(f"ok: text field {name!r}: {field['text']}")
    if nodes[1]["role"] != "frame":
        failures.append(f"the window is a {nodes[1]['role']}, not a frame")
    status = [n for n in nodes if n["role"] == "notification"]
    if len(status) != 1:
        failures.append(f"{len(status)} notifications")
    # A screen reader moves among siblings by their indexes in their parent.
    for node in nodes:
        if node["child_indexes"] != list(range(len(node["child_indexes"]))):
            failures.append(f"the children of the {node['role']} {node['name']!r} give their "
                            f"indexes in it as {node['child_indexes']}")
    boxes = {n["name"] for n in nodes if n["role"] == "check box"}
    for caption in CHECK_BOXES:
        if caption in boxes:
            print(f"ok: check box {caption!r}")
        else:
            failures.append(f"no check box named {caption!r} (found {sorted(boxes)})")
    return failures


def run(doc, check_program):
    """A test's whole main: checks that sys.argv names the program alone (else
    prints the usage line of DOC and returns 2), skips (77) when the AT-SPI
    tools are missing, starts private buses and the program, and returns the
    exit status of the failures that CHECK_PROGRAM(atspi, glib, program_name)
    returns; the program and the buses are stopped whatever happens."""
    if len(sys.argv) != 2:
        print(doc.strip().splitlines()[-2], file=sys.stderr)
        return 2
    program = os.path.abspath(sys.argv[1])
    modules = import_atspi()
    if modules is None or not have_tools():
        return 77
    Atspi, Gio, GLib = modules

    processes = []
    runtime = tempfile.mkdtemp()
    try:
        start_buses(Gio, GLib, runtime, processes)
        start_program(program, processes)
        Atspi.init()
        failures = check_program(Atspi, GLib, os.path.basename(program))
    finally:
        stop(processes)
        shutil.rmtree(runtime, ignore_errors=True)
    return report(failures)


if __name__ == "__main__":
    sys.exit(run(__doc__, lambda atspi, glib, name: check(read_window(atspi, name))))
