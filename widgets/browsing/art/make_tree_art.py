#!/usr/bin/env python3
"""Draws the browser tree list's pictures into this folder.

tree_list_boxes.png: 9 x 27, three 9 x 9 cells from the top: the expander of a collapsed node (a
plus in a grey-framed box), of an expanded one (a minus) and of a busy one (an hourglass).
tree_list_checks.png: 16 x 192, twelve 16 x 16 cells from the top: unchecked, checked (a green
tick) and partly checked (a filled green square), each in four looks: normal (light box, dark
blue frame), hot (orange frame), pressed (darker box) and disabled (faded)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

WHITE = (255, 255, 255, 255)
FRAME = (145, 145, 145, 255)
INK = (0, 0, 0, 255)
GREEN = (33, 161, 33, 255)


def expander(canvas, top, vertical_bar):
    canvas.fill_rect(0, top, 9, 9, WHITE)
    canvas.frame_rect(0, top, 9, 9, FRAME)
    canvas.hline(2, top + 4, 5, INK)
    if vertical_bar:
        canvas.vline(4, top + 2, 5, INK)


def hourglass(canvas, top):
    canvas.hline(1, top, 7, INK)
    canvas.hline(1, top + 8, 7, INK)
    for row in range(1, 8):
        half = abs(4 - row)
        canvas.hline(4 - half, top + row, 2 * half + 1, INK)


def boxes():
    canvas = Canvas(9, 27)
    expander(canvas, 0, True)
    expander(canvas, 9, False)
    hourglass(canvas, 18)
    return canvas


LOOKS = (
    ((245, 245, 240, 255), (28, 81, 128, 255)),   # normal
    ((245, 245, 240, 255), (248, 179, 48, 255)),  # hot
    ((200, 200, 190, 255), (28, 81, 128, 255)),   # pressed
    ((240, 240, 240, 255), (202, 200, 187, 255)),  # disabled
)


def fade(colour):
    return tuple(channel + (255 - channel) // 2 for channel in colour[:3]) + (255,)


def tick(canvas, top, colour):
    for step in range(3):
        canvas.vline(4 + step, top + 7 + step, 3, colour)
    for step in range(5):
        canvas.vline(7 + step, top + 9 - 2 * step // 2 - step // 2, 3, colour)


def checks():
    canvas = Canvas(16, 192)
    for mark in range(3):
        for look, (box, frame) in enumerate(LOOKS):
            top = (mark * 4 + look) * 16
            canvas.fill_rect(1, top + 1, 13, 13, box)
            canvas.frame_rect(1, top + 1, 13, 13, frame)
            colour = fade(GREEN) if look == 3 else GREEN
            if mark == 1:
                tick(canvas, top, colour)
            elif mark == 2:
                canvas.fill_rect(4, top + 4, 7, 7, colour)
    return canvas


if __name__ == "__main__":
    boxes().save(os.path.join(HERE, "tree_list_boxes.png"))
    checks().save(os.path.join(HERE, "tree_list_checks.png"))
