#!/usr/bin/env python3
"""Draws the icon list's pictures into this folder.

icon_check_strip.png: 16 x 192, twelve 16 x 16 check boxes stacked downwards: unchecked, checked
and mixed, each normal, hot, pressed and disabled; a 13 x 13 box at (1, 1), transparent around it.
icon_collapse_strip.png: 9 x 27, three 9 x 9 buttons: plus (collapsed), minus (expanded) and an
hourglass (busy); transparent corners.
icon_selection_skin.png: 12 x 12, the selected row's rounded frame with a light blue fill that
darkens towards the bottom; the corners blend into white."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

CLEAR = (0, 0, 0, 0)
INK = (33, 33, 33, 255)
MARK = (33, 161, 33, 255)
GREY_MARK = (160, 160, 160, 255)

# Per look: border, fill at the top, fill at the bottom.
LOOKS = {
    "normal": ((28, 81, 128, 255), (244, 244, 240, 255), (255, 255, 255, 255)),
    "hot": ((28, 81, 128, 255), (255, 240, 207, 255), (253, 216, 137, 255)),
    "pressed": ((28, 81, 128, 255), (176, 176, 167, 255), (241, 239, 229, 255)),
    "disabled": ((202, 200, 187, 255), (255, 255, 255, 255), (255, 255, 255, 255)),
}


def blend(top, bottom, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def check_box(look, state):
    """One 16 x 16 frame: state 0 unchecked, 1 checked, 2 mixed."""
    border, top, bottom = LOOKS[look]
    canvas = Canvas(16, 16)
    for row in range(11):
        canvas.hline(2, 2 + row, 11, blend(top, bottom, row / 10))
    canvas.frame_rect(1, 1, 13, 13, border)
    mark = GREY_MARK if look == "disabled" else MARK
    if state == 1:
        # A tick: down from (4, 7) to (6, 9), then up to (10, 5), three pixels thick.
        for step in range(3):
            canvas.vline(4 + step, 6 + step, 3, mark)
        for step in range(4):
            canvas.vline(7 + step, 7 - step, 3, mark)
    elif state == 2:
        canvas.fill_rect(4, 4, 7, 7, mark)
    return canvas


def check_strip():
    canvas = Canvas(16, 192)
    frame = 0
    for state in (0, 1, 2):
        for look in ("normal", "hot", "pressed", "disabled"):
            canvas.paste(check_box(look, state), 0, 16 * frame)
            frame += 1
    return canvas


def collapse_button(kind):
    """9 x 9: kind 0 plus, 1 minus, 2 hourglass."""
    canvas = Canvas(9, 9)
    canvas.fill_rect(1, 1, 7, 7, (255, 255, 255, 255))
    canvas.hline(1, 0, 7, (122, 138, 153, 255))
    canvas.hline(1, 8, 7, (122, 138, 153, 255))
    canvas.vline(0, 1, 7, (122, 138, 153, 255))
    canvas.vline(8, 1, 7, (122, 138, 153, 255))
    if kind in (0, 1):
        canvas.hline(2, 4, 5, INK)
    if kind == 0:
        canvas.vline(4, 2, 5, INK)
    if kind == 2:
        for row, half in ((2, 2), (3, 1), (4, 0), (5, 1), (6, 2)):
            canvas.hline(4 - half, row, 2 * half + 1, INK)
    return canvas


def collapse_strip():
    canvas = Canvas(9, 27)
    for kind in range(3):
        canvas.paste(collapse_button(kind), 0, 9 * kind)
    return canvas


def selection_skin():
    canvas = Canvas(12, 12, (255, 255, 255, 255))
    edge = (125, 162, 206, 255)
    for row in range(10):
        canvas.hline(1, 1 + row, 10, blend((235, 244, 253, 255), (193, 220, 252, 255), row / 9))
    canvas.hline(2, 0, 8, edge)
    canvas.hline(2, 11, 8, edge)
    canvas.vline(0, 2, 8, edge)
    canvas.vline(11, 2, 8, edge)
    corner = blend((255, 255, 255, 255), edge, 0.5)
    for x, y in ((1, 1), (10, 1), (1, 10), (10, 10)):
        canvas.set(x, y, corner)
    return canvas


def main():
    check_strip().save(os.path.join(HERE, "icon_check_strip.png"))
    collapse_strip().save(os.path.join(HERE, "icon_collapse_strip.png"))
    selection_skin().save(os.path.join(HERE, "icon_selection_skin.png"))


if __name__ == "__main__":
    main()
