"""Checks a message box read from outside, from what window_layout.exe
printed of it and a screenshot of the box (frame included):

  box_check.py LAYOUT.txt SHOT.png TEXT

- The Static showing TEXT and the box's button lie inside the client area.
- TEXT is drawn (ink in its Static) and not clipped: no ink on the Static's
  right or bottom edge, where a cut line of text would end.
Exits 0 when all holds, else 1 with one line per fault.
"""
import sys

from dpi_check import Picture, ink_edges, read_layout


def main():
    layout, shot, text = sys.argv[1:4]
    window, controls = read_layout(layout)
    if window is None:
        print("box_check: the layout has no window line")
        return 1
    client_width, client_height = window[4], window[5]
    faults = []
    message = [c for c in controls if c[0] == "Static" and c[2] == text]
    if not message:
        faults.append(f"no Static with the text '{text}'")
    for kind, (left, top, width, height), caption in controls:
        if caption and (left < 0 or top < 0 or left + width > client_width
                        or top + height > client_height):
            faults.append(f"{kind} '{caption}' at {left},{top} {width}x{height} reaches out of "
                          f"the client area {client_width}x{client_height}")
    picture = Picture(shot)
    for kind, rect, caption in message:
        edges, background = ink_edges(picture, window, rect, 0)
        left, top, width, height = rect
        inked = any(sum(abs(a - b) for a, b in zip(picture.at(x, y), background)) > 150
                    for y in range(top + window[1], top + window[1] + height)
                    for x in range(left + window[0], left + window[0] + width))
        if not inked:
            faults.append(f"'{caption}' is not drawn")
        for edge in sorted(edges):
            faults.append(f"'{caption}' clipped at its Static's {edge} edge")
    for fault in faults:
        print(fault)
    if not faults:
        print(f"'{text}' drawn whole inside its box")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
