#!/usr/bin/env python3
"""Draws the program's icon, MAINICON: a 32x32, 16-colour key on a blue
tile. Writes res/MAINICON.ico (the window and executable icon) and
res/zorvel-keycalc.png (the desktop icon) byte for byte the same every run.
Usage: scripts/make-icon.py [output directory, default res/]"""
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
SIZE = 32


def draw():
    px = [[CLEAR] * SIZE for _ in range(SIZE)]
    # Tile with rounded corners and a dark edge.
    for y in range(1, 31):
        for x in range(1, 31):
            corner = min(x - 1, 30 - x) + min(y - 1, 30 - y)
            if corner < 2:
                continue
            edge = x in (1, 30) or y in (1, 30) or corner == 2
            px[y][x] = NAVY if edge else BLUE
    # Key head: a ring centred at (10, 16).
    for y in range(SIZE):
        for x in range(SIZE):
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


def ico(px):
    xor = bytearray()
    mask = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = px[y]
        for x in range(0, SIZE, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            xor.append(hi << 4 | lo)
        bits = 0
        for x in range(SIZE):
            bits = bits << 1 | (1 if row[x] is None else 0)
        mask += struct.pack(">I", bits)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0, len(xor) + len(mask),
                         0, 0, 16, 0)
    image = header + palette + bytes(xor) + bytes(mask)
    directory = struct.pack("<HHH", 0, 1, 1) + struct.pack(
        "<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + image


def png(px):
    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    raw = bytearray()
    for row in px:
        raw.append(0)
        for c in row:
            raw += bytes(PALETTE[c]) + b"\xff" if c is not None else b"\0\0\0\0"
    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "res")
    os.makedirs(out, exist_ok=True)
    px = draw()
    with open(os.path.join(out, "MAINICON.ico"), "wb") as f:
        f.write(ico(px))
    with open(os.path.join(out, "zorvel-keycalc.png"), "wb") as f:
        f.write(png(px))


if __name__ == "__main__":
    main()
