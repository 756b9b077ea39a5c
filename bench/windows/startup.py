"""Start-up to the first map of a top-level window and resident memory, under
Wine with its server already running, for several programs alternately.

  startup.py RUNS WINE PROGRAM.exe...

Map events come from `xev -root -event substructure` (stamped as each line
arrives); the start is the moment just before the process is created. The
resident set (VmRSS) is read once the window is mapped and 1 s has passed.
"""
import os
import re
import statistics
import subprocess
import sys
import time

runs = int(sys.argv[1])
wine = sys.argv[2]
programs = sys.argv[3:]

xev = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                       stdout=subprocess.PIPE, text=True, bufsize=1)
os.set_blocking(xev.stdout.fileno(), False)


def drain():
    lines = []
    while True:
        line = xev.stdout.readline()
        if not line:
            return lines
        lines.append(line)


def window_size(window):
    out = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    w = re.search(r"Width: (\d+)", out)
    h = re.search(r"Height: (\d+)", out)
    return (int(w.group(1)), int(h.group(1))) if w and h else (0, 0)


def rss_kib(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def measure(program):
    time.sleep(0.3)
    drain()
    start = time.monotonic()
    proc = subprocess.Popen([wine, program], stdin=subprocess.DEVNULL,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    mapped = None
    deadline = start + 20
    in_map = False
    while mapped is None and time.monotonic() < deadline:
        line = xev.stdout.readline()
        if not line:
            time.sleep(0.0005)
            continue
        now = time.monotonic()
        if line.startswith("MapNotify"):
            in_map = True
            continue
        match = re.search(r"window (0x[0-9a-f]+), override NO", line) if in_map else None
        in_map = False
        # Wine maps small helper windows too: the program's window is the big one.
        if match and window_size(match.group(1))[0] >= 300:
            mapped = now
    time.sleep(1.0)
    rss = rss_kib(proc.pid)
    proc.kill()
    proc.wait()
    return (mapped - start) * 1000 if mapped else float("nan"), rss


results = {p: ([], []) for p in programs}
measure(programs[0])  # warms the server and the file cache
for _ in range(runs):
    for program in programs:
        ms, rss = measure(program)
        results[program][0].append(ms)
        results[program][1].append(rss)
xev.kill()

base = programs[-1]
base_ms = statistics.median(results[base][0])
base_rss = statistics.median(results[base][1])
for program in programs:
    ms = statistics.median(results[program][0])
    rss = statistics.median(results[program][1])
    print(f"{os.path.basename(program)}: start-up to map median {ms:.0f} ms "
          f"({ms / base_ms:.2f}x baseline), VmRSS median {rss / 1024:.1f} MiB "
          f"({rss / base_rss:.2f}x baseline), runs {len(results[program][0])}")
