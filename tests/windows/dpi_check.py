"""Compares the calculator window at two DPIs, from what window_layout.exe
printed and a screenshot of the window (frame included) at each:

  dpi_check.py LAYOUT_96.txt SHOT_96.png LAYOUT_HIGH.txt SHOT_HIGH.png RATIO

- The same controls with the same texts, in the same order.
- The window and every control are RATIO times as large, at RATIO times the
  position, within a few pixels (text widths do not scale exactly).
- Nothing is clipped: no text or check box reaches the right or bottom edge
  of its control where it did not at 96 dpi.
- Labels and check boxes stand on the form's colour.
Exits 0 when all holds, else 1 with one line per fault.
"""
import collections
import subprocess
import sys

TOLERANCE = 4  # pixels
# A label takes the size of its text, whose font height is a whole number of
# pixels (-11 at 96 dpi: -16.5 at 144, set as -17), so text can be a few per
# cent wider or narrower than exactly scaled.
TEXT_TOLERANCE = 0.04


def read_layout(path):
    window, controls = None, []
    with open(path, encoding="utf-8") as layout:
        for line in layout:
            fields = line.rstrip("\r\n").split("\t")
            if fields[0] == "window":
                window = [int(v) for v in fields[1:7]]
            elif len(fields) >= 5:
                controls.append((fields[0], [int(v) for v in fields[1:5]],
                                 fields[5] if len(fields) > 5 else ""))
    return window, controls


class Picture:
    """An RGB screenshot, read through ImageMagick as a binary PPM."""

    def __init__(self, path):
        data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                              capture_output=True).stdout
        parts = data.split(maxsplit=4)
        self.width, self.height = int(parts[1]), int(parts[2])
        self.pixels = parts[4]

    def at(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.pixels[i:i + 3])



def ink_edges(picture, origin, rect, inset):
    """Which of the right and bottom edges of a control (its rectangle inset
    by `inset` pixels) carry ink: pixels far from the region's most common
    colour, its background. Parts outside the window count as clipped."""
    left, top, width, height = rect
    left, top = left + origin[0] + inset, top + origin[1] + inset
    right = min(left + width - 2 * inset, picture.width)
    bottom = min(top + height - 2 * inset, picture.height)
    edges = set()
    if right < left + width - 2 * inset:
        edges.add("right (beyond the window)")
    if bottom < top + height - 2 * inset:
        edges.add("bottom (beyond the window)")
    pixels = {(x, y): picture.at(x, y) for y in range(top, bottom) for x in range(left, right)}
    if not pixels:
        return edges, None
    background = collections.Counter(pixels.values()).most_common(1)[0][0]

    def ink(x, y):
        return sum(abs(a - b) for a, b in zip(pixels[(x, y)], background)) > 150

    if any(ink(right - 1, y) for y in range(top, bottom)):
        edges.add("right")
    if any(ink(x, bottom - 1) for x in range(left, right)):
        edges.add("bottom")
    return edges, background


def main():
    layout_low, shot_low, layout_high, shot_high, ratio = sys.argv[1:6]
    ratio = float(ratio)
    window_low, controls_low = read_layout(layout_low)
    window_high, controls_high = read_layout(layout_high)
    faults = []
    if window_low is None or window_high is None:
        print("dpi_check: a layout has no window line")
        return 1

    for name, low, high in (("outer width", window_low[2], window_high[2]),
                            ("outer height", window_low[3], window_high[3])):
        if abs(high - ratio * low) > TOLERANCE:
            faults.append(f"window {name} {high}, not {ratio} x {low}")
    if [(c[0], c[2]) for c in controls_low] != [(c[0], c[2]) for c in controls_high]:
        faults.append("the controls or their texts differ between the two DPIs")
        controls_high = []

    picture_low, picture_high = Picture(shot_low), Picture(shot_high)
    form_colour = picture_high.at(window_high[0] + 1, window_high[1] + 1)
    for (kind, low, text), (_, high, _) in zip(controls_low, controls_high):
        what = f"{kind} '{text}'"
        for name, a, b in zip(("left", "top", "width", "height"), low, high):
            allowed = TOLERANCE
            if kind == "Static" and name in ("width", "height"):
                allowed += TEXT_TOLERANCE * ratio * a
            if abs(b - ratio * a) > allowed:
                faults.append(f"{what}: {name} {b}, not {ratio} x {a}")
        # An edit field's border and margin: the text is inside them.
        inset_low, inset_high = (3, round(3 * ratio)) if kind == "Edit" else (0, 0)
        edges_low, _ = ink_edges(picture_low, window_low, low, inset_low)
        edges_high, background = ink_edges(picture_high, window_high, high, inset_high)
        for edge in sorted(edges_high - edges_low):
            faults.append(f"{what}: clipped at its {edge} edge")
        if kind in ("Static", "Button") and text and background != form_colour:
            faults.append(f"{what}: background {background}, not the form's {form_colour}")

    for fault in faults:
        print(fault)
    if not faults:
        print(f"window and {len(controls_high)} controls {ratio} times as large, none clipped")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
