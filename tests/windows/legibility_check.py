"""The calculator window's codes as a reader sees them, from what
window_layout.exe printed and a screenshot of the window (frame included):

  legibility_check.py LAYOUT.txt SHOT.png

A face whose hinting fails at the form's size keeps every advance width and
still spoils the glyphs: "00" runs together into one shape, "-" shrinks to a
dot. So, in the labels:
- a code with leading zeros ("00.95.E9.3E.D2"): the two zeros are two marks
  of the same width;
- a row of dashes ("-----"): one mark for each dash, each wider than the
  space between two of them.
Exits 0 when all holds, else 1 with one line per fault.
"""
import collections
import sys

from dpi_check import Picture, read_layout

# A pixel is ink when its colour is this far (summed over red, green and
# blue) from the label's background; smoothed edges count.
INK = 150


def marks(picture, origin, rect):
    """The label's ink as runs of columns, [left, width] each."""
    left, top, width, height = rect
    left, top = left + origin[0], top + origin[1]
    rows = [[picture.at(x, y) for x in range(left, left + width)] for y in range(top, top + height)]
    background = collections.Counter(p for row in rows for p in row).most_common(1)[0][0]
    inked = [any(sum(abs(a - b) for a, b in zip(row[x], background)) > INK for row in rows)
             for x in range(width)]
    runs = []
    for x, on in enumerate(inked):
        if on and (x == 0 or not inked[x - 1]):
            runs.append([x, 0])
        if on:
            runs[-1][1] += 1
    return runs


def main():
    layout, shot = sys.argv[1:3]
    window, controls = read_layout(layout)
    if window is None:
        print("legibility_check: the layout has no window line")
        return 1
    picture = Picture(shot)
    faults, checked = [], 0
    for kind, rect, text in controls:
        if kind != "Static" or not (text.startswith("00.") or set(text) == {"-"}):
            continue
        checked += 1
        runs = marks(picture, window, rect)
        widths = [width for _, width in runs]
        if text.startswith("00."):
            if len(runs) < 2 or runs[0][1] != runs[1][1]:
                faults.append(f"'{text}': the zeros are not two marks alike (widths {widths})")
        else:
            gaps = [b[0] - a[0] - a[1] for a, b in zip(runs, runs[1:])]
            if len(runs) != len(text) or min(widths) <= max(gaps, default=0):
                faults.append(f"'{text}': not {len(text)} dashes wider than their spaces "
                              f"(widths {widths}, spaces {gaps})")
    if not checked:
        faults.append("no label with leading zeros or dashes")
    for fault in faults:
        print(fault)
    if not faults:
        print(f"{checked} labels: zeros apart, dashes as dashes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
