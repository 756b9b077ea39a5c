#!/usr/bin/env python3
"""Draws the program's icon: a yellow key on a blue tile.

MAINICON, the window's icon, is a 32x32, 16-colour picture drawn pixel by
pixel. Every other size is drawn from one vector picture of the same key,
with its straight edges on whole pixels so that each size is crisp: the
scalable SVG, and PNGs at any size (the 32x32 PNG is MAINICON itself).
Every output is byte for byte the same on every run.

Usage:
  scripts/make-icon.py png SIZE OUT.png   the icon at SIZE x SIZE pixels
  scripts/make-icon.py svg OUT.svg        the scalable icon
  scripts/make-icon.py ico OUT.ico        MAINICON, plus 16, 48 and 256 px
  scripts/make-icon.py [DIR]              all the program's icon files into
                                          DIR (default res/): MAINICON.ico and
                                          icons/hicolor/*/apps/zorvel-keycalc.*
"""
import math
import os
import struct
import sys
import zlib

# The 16 colours of the classic palette (R, G, B).
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
CLEAR, BLACK, NAVY, BLUE, GREY, YELLOW, OLIVE, WHITE = None, 0, 4, 12, 8, 11, 3, 15
MAIN_SIZE = 32  # MAINICON's size; the vector picture is laid out on this grid too
HICOLOR_SIZES = (16, 24, 32, 48, 64, 128, 256)
ICO_EXTRA_SIZES = (16, 48, 256)  # beside MAINICON, for Explorer's views
NAME = "zorvel-keycalc"


def draw_main():
    """MAINICON: rows of palette indices (CLEAR where transparent)."""
    px = [[CLEAR] * MAIN_SIZE for _ in range(MAIN_SIZE)]
    # Tile with rounded corners and a dark edge.
    for y in range(1, 31):
        for x in range(1, 31):
            corner = min(x - 1, 30 - x) + min(y - 1, 30 - y)
            if corner < 2:
                continue
            edge = x in (1, 30) or y in (1, 30) or corner == 2
            px[y][x] = NAVY if edge else BLUE
    # Key head: a ring centred at (10, 16).
    for y in range(MAIN_SIZE):
        for x in range(MAIN_SIZE):
            d2 = (x - 10) ** 2 + (y - 16) ** 2
            if 9 <= d2 <= 36:
                px[y][x] = YELLOW if d2 <= 30 else OLIVE
    # Shaft and two teeth.
    for x in range(16, 27):
        px[15][x] = YELLOW
        px[16][x] = YELLOW
        px[17][x] = OLIVE
    for x0 in (21, 25):
        for y in range(18, 22):
            px[y][x0] = YELLOW
            px[y][x0 + 1] = OLIVE
    # A white glint on the ring.
    px[12][8] = WHITE
    px[13][7] = WHITE
    return px


def shapes(size, snap):
    """The vector picture at size x size, painted in order.

    Lengths are given on MAINICON's 32-unit grid. With snap, edges fall on
    whole pixels and bands keep at least one pixel, so small sizes stay sharp;
    without it (the SVG) the picture is exact.
    Shapes: ("rect", x0, y0, x1, y1, radius, colour),
            ("ring", cx, cy, outer radius, inner radius, colour),
            ("line", x0, y0, x1, y1, width, colour)."""
    s = size / MAIN_SIZE

    def edge(v):  # a position
        return math.floor(v * s + 0.5) if snap else v * s

    def band(w):  # a width that must stay visible
        return max(1, math.floor(w * s + 0.5)) if snap else w * s

    def shade(w):  # a width that may vanish at small sizes
        return math.ceil(w * s - 0.5) if snap else w * s

    out = []
    # Tile with rounded corners and a dark edge.
    lo = edge(1)
    hi = size - lo
    border = band(1)
    out.append(("rect", lo, lo, hi, hi, 3 * s, NAVY))
    out.append(("rect", lo + border, lo + border, hi - border, hi - border, 2 * s, BLUE))
    # Shaft; its axis is the key's.
    top = edge(14.5)
    height = band(3)
    axis = top + height / 2
    ring_left = edge(4.5)
    ring_d = band(12)
    cx = ring_left + ring_d / 2
    # Key head: a ring with a dark rim.
    rim = shade(0.5)
    hole = band(6) / 2
    out.append(("ring", cx, axis, ring_d / 2, hole, OLIVE))
    out.append(("ring", cx, axis, ring_d / 2 - rim, hole, YELLOW))
    # Shaft from inside the ring to the tip, its lower edge in shadow.
    right = edge(27)
    shaft_shade = shade(1)
    left = edge(16)
    out.append(("rect", left, top, right, top + height, 0, YELLOW))
    if shaft_shade:
        out.append(("rect", left, top + height - shaft_shade, right, top + height, 0, OLIVE))
    # Two teeth below the shaft, their right sides in shadow.
    tooth_w = band(2)
    tooth_shade = shade(1)
    tooth_bottom = top + height + band(4)
    for x in (23, 27):
        x1 = edge(x)
        x0 = x1 - tooth_w
        out.append(("rect", x0, top + height, x1, tooth_bottom, 0, YELLOW))
        if tooth_shade:
            out.append(("rect", x1 - tooth_shade, top + height, x1, tooth_bottom, 0, OLIVE))
    # A white glint on the upper left of the ring.
    glint = ring_d / 2 - band(1.5)
    a0, a1 = math.radians(200), math.radians(240)
    out.append(("line", cx + glint * math.cos(a0), axis + glint * math.sin(a0),
                cx + glint * math.cos(a1), axis + glint * math.sin(a1), band(1), WHITE))
    return out


def distance(shape, x, y):
    """Signed distance in pixels from (x, y) to the shape's outline, negative inside."""
    kind = shape[0]
    if kind == "rect":
        _, x0, y0, x1, y1, r, _ = shape
        qx = abs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r)
        qy = abs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r)
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r
    if kind == "ring":
        _, cx, cy, outer, inner, _ = shape
        d = math.hypot(x - cx, y - cy)
        return max(d - outer, inner - d)
    _, x0, y0, x1, y1, w, _ = shape
    dx, dy = x1 - x0, y1 - y0
    t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - x0 - t * dx, y - y0 - t * dy) - w / 2


def bounds(shape, size):
    kind = shape[0]
    if kind == "rect":
        x0, y0, x1, y1 = shape[1:5]
    elif kind == "ring":
        cx, cy, r = shape[1:4]
        x0, y0, x1, y1 = cx - r, cy - r, cx + r, cy + r
    else:
        w = shape[5]
        x0, x1 = sorted((shape[1], shape[3]))
        y0, y1 = sorted((shape[2], shape[4]))
        x0, y0, x1, y1 = x0 - w, y0 - w, x1 + w, y1 + w
    clip = lambda v: max(0, min(size, v))  # noqa: E731
    return (clip(math.floor(x0) - 1), clip(math.floor(y0) - 1),
            clip(math.ceil(x1) + 1), clip(math.ceil(y1) + 1))


def render(size):
    """The vector picture as rows of (R, G, B, A) bytes. Above MAINICON's size
    edges are anti-aliased; below it a pixel is in a shape or not, as in
    MAINICON, which keeps a small key sharp."""
    smooth = size > MAIN_SIZE
    rgba = [[[0.0, 0.0, 0.0, 0.0] for _ in range(size)] for _ in range(size)]
    for shape in shapes(size, snap=True):
        colour = PALETTE[shape[-1]]
        x0, y0, x1, y1 = bounds(shape, size)
        for y in range(y0, y1):
            for x in range(x0, x1):
                d = distance(shape, x + 0.5, y + 0.5)
                a = min(1.0, max(0.0, 0.5 - d)) if smooth else float(d < 0)
                if a == 0:
                    continue
                p = rgba[y][x]
                out_a = a + p[3] * (1 - a)
                for i in range(3):
                    p[i] = (colour[i] * a + p[i] * p[3] * (1 - a)) / out_a
                p[3] = out_a
    return [[tuple(round(c) for c in p[:3]) + (round(p[3] * 255),) for p in row] for row in rgba]


def main_rgba():
    return [[PALETTE[c] + (255,) if c is not None else (0, 0, 0, 0) for c in row]
            for row in draw_main()]


def picture(size):
    return main_rgba() if size == MAIN_SIZE else render(size)


def png(rows):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw += bytes(p)
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def and_mask(rows, transparent):
    """The 1-bit mask of an icon image, bottom-up rows padded to 32 bits."""
    mask = bytearray()
    stride = (len(rows[0]) + 31) // 32 * 4
    for row in reversed(rows):
        bits = bytearray(stride)
        for x, p in enumerate(row):
            if transparent(p):
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bits
    return bytes(mask)


def dib_main():
    """MAINICON's own image: 4 bits a pixel with the 16-colour palette."""
    px = draw_main()
    xor = bytearray()
    for row in reversed(px):  # bottom-up rows
        for x in range(0, MAIN_SIZE, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            xor.append(hi << 4 | lo)
    mask = and_mask(px, lambda c: c is None)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, MAIN_SIZE, MAIN_SIZE * 2, 1, 4, 0,
                         len(xor) + len(mask), 0, 0, 16, 0)
    return header + palette + bytes(xor) + mask


def dib_rgba(rows):
    """A 32-bit image with alpha, as Windows XP and later read it."""
    size = len(rows)
    xor = b"".join(bytes((b, g, r, a)) for row in reversed(rows) for r, g, b, a in row)
    mask = and_mask(rows, lambda p: p[3] == 0)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(xor) + len(mask),
                         0, 0, 0, 0)
    return header + xor + mask


def ico():
    """MAINICON first (the image Qt and a single-image reader take), then
    16, 48 and 256 px; the 256 px image is a PNG, as Windows Vista and later
    store it."""
    images = [(MAIN_SIZE, 16, 4, dib_main())]
    for size in ICO_EXTRA_SIZES:
        rows = render(size)
        images.append((size, 0, 32, png(rows) if size >= 256 else dib_rgba(rows)))
    offset = 6 + 16 * len(images)
    directory = struct.pack("<HHH", 0, 1, len(images))
    for size, colours, bits, data in images:
        directory += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits,
                                 len(data), offset)
        offset += len(data)
    return directory + b"".join(data for *_, data in images)


def svg():
    def n(v):
        return f"{v:.3f}".rstrip("0").rstrip(".")

    def fill(c):
        return "#%02x%02x%02x" % PALETTE[c]
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             f'<svg xmlns="http://www.w3.org/2000/svg" width="{MAIN_SIZE}" height="{MAIN_SIZE}" '
             f'viewBox="0 0 {MAIN_SIZE} {MAIN_SIZE}">']
    for shape in shapes(MAIN_SIZE, snap=False):
        kind, colour = shape[0], fill(shape[-1])
        if kind == "rect":
            _, x0, y0, x1, y1, r, _ = shape
            rx = f' rx="{n(r)}"' if r else ""
            lines.append(f'  <rect x="{n(x0)}" y="{n(y0)}" width="{n(x1 - x0)}" '
                         f'height="{n(y1 - y0)}"{rx} fill="{colour}"/>')
        elif kind == "ring":
            _, cx, cy, outer, inner, _ = shape
            r, w = (outer + inner) / 2, outer - inner
            lines.append(f'  <circle cx="{n(cx)}" cy="{n(cy)}" r="{n(r)}" fill="none" '
                         f'stroke="{colour}" stroke-width="{n(w)}"/>')
        else:
            _, x0, y0, x1, y1, w, _ = shape
            lines.append(f'  <line x1="{n(x0)}" y1="{n(y0)}" x2="{n(x1)}" y2="{n(y1)}" '
                         f'stroke="{colour}" stroke-width="{n(w)}" stroke-linecap="round"/>')
    lines.append("</svg>")
    return ("\n".join(lines) + "\n").encode()


def write(path, data):
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_all(out):
    write(os.path.join(out, "MAINICON.ico"), ico())
    hicolor = os.path.join(out, "icons", "hicolor")
    for size in HICOLOR_SIZES:
        write(os.path.join(hicolor, f"{size}x{size}", "apps", NAME + ".png"), png(picture(size)))
    write(os.path.join(hicolor, "scalable", "apps", NAME + ".svg"), svg())


def usage(message):
    print(f"make-icon.py: {message}\n{__doc__[__doc__.index('Usage:'):].rstrip()}",
          file=sys.stderr)
    sys.exit(2)


def main(args):
    if args[:1] == ["png"]:
        if len(args) != 3 or not args[1].isdigit() or not 1 <= int(args[1]) <= 1024:
            usage("png takes a SIZE from 1 to 1024 and an output file")
        write(args[2], png(picture(int(args[1]))))
    elif args[:1] in (["svg"], ["ico"]):
        if len(args) != 2:
            usage(f"{args[0]} takes an output file")
        write(args[1], svg() if args[0] == "svg" else ico())
    elif args[:1] in (["-h"], ["--help"]):
        print(__doc__.strip())
    elif len(args) <= 1:
        write_all(args[0] if args else os.path.join(os.path.dirname(__file__), "..", "res"))
    else:
        usage("too many arguments")


if __name__ == "__main__":
    main(sys.argv[1:])
