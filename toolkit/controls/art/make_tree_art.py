#!/usr/bin/env python3
"""Draws the tree list's two built-in pictures into this folder.

tree_boxes.png: 9 x 27, three 9 x 9 frames from the top: plus (collapsed), minus (expanded),
hourglass (busy). tree_checks.png: 16 x 192, twelve 16 x 16 frames from the top: unchecked,
checked, partly checked, each as normal, focused, pressed, disabled."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

BOX_EDGE = (128, 128, 128, 255)
BOX_FILL = (255, 255, 255, 255)
BOX_MARK = (0, 0, 0, 255)
SAND = (160, 120, 40, 255)

# Per state: (edge, fill, mark).
CHECK_STATES = [
    ((28, 81, 128, 255), (244, 244, 240, 255), (33, 161, 33, 255)),
    ((248, 179, 48, 255), (255, 255, 255, 255), (33, 161, 33, 255)),
    ((28, 81, 128, 255), (176, 176, 167, 255), (20, 110, 20, 255)),
    ((202, 200, 187, 255), (255, 255, 255, 255), (202, 200, 187, 255)),
]


def box_frame():
    frame = Canvas(9, 9, BOX_FILL)
    frame.frame_rect(0, 0, 9, 9, BOX_EDGE)
    return frame


def plus():
    frame = box_frame()
    frame.hline(2, 4, 5, BOX_MARK)
    frame.vline(4, 2, 5, BOX_MARK)
    return frame


def minus():
    frame = box_frame()
    frame.hline(2, 4, 5, BOX_MARK)
    return frame


def hourglass():
    frame = box_frame()
    frame.hline(2, 2, 5, BOX_MARK)
    frame.hline(2, 6, 5, BOX_MARK)
    frame.hline(3, 3, 3, SAND)
    frame.set(4, 4, BOX_MARK)
    frame.hline(3, 5, 3, SAND)
    return frame


def check_frame(kind, edge, fill, mark):
    """A 13 x 13 box centred in 16 x 16: empty, ticked, or a small square for partly checked."""
    frame = Canvas(16, 16)
    frame.fill_rect(1, 1, 13, 13, fill)
    frame.frame_rect(1, 1, 13, 13, edge)
    if kind == "checked":
        for step, (x, y) in enumerate([(4, 7), (5, 8), (6, 9), (7, 8), (8, 7), (9, 6), (10, 5)]):
            frame.vline(x, y - (1 if step > 2 else 0), 3, mark)
    elif kind == "partly":
        frame.fill_rect(4, 4, 7, 7, mark)
    return frame


def strip(frames):
    width, height = frames[0].width, frames[0].height
    picture = Canvas(width, height * len(frames))
    for index, frame in enumerate(frames):
        picture.paste(frame, 0, index * height)
    return picture


def pictures():
    checks = [check_frame(kind, *colours)
              for kind in ("unchecked", "checked", "partly") for colours in CHECK_STATES]
    return {
        "tree_boxes": strip([plus(), minus(), hourglass()]),
        "tree_checks": strip(checks),
    }


def main():
    for name, picture in pictures().items():
        picture.save(os.path.join(HERE, name + ".png"))


if __name__ == "__main__":
    main()
