#!/usr/bin/env python3
"""Draws the window menu's four entry icons into this folder: close, maximise, minimise and
restore, each 15 x 14, black on clear. The clear pixels carry the icons' colour key (light grey)
under alpha 0, so either way of reading them agrees."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

WIDTH, HEIGHT = 15, 14
CLEAR = (192, 192, 192, 0)
INK = (0, 0, 0, 255)


def blank():
    return Canvas(WIDTH, HEIGHT, CLEAR)


def window(canvas, left, top, right, bottom):
    """A window outline with a two-row title bar, corners inclusive."""
    canvas.frame_rect(left, top, right - left + 1, bottom - top + 1, INK)
    canvas.hline(left, top + 1, right - left + 1, INK)


def close_icon():
    """Two diagonals from (3, 2) to (11, 10), three pixels thick where the box allows."""
    canvas = blank()
    for y in range(2, 11):
        for centre in (y + 1, 13 - y):
            for x in range(centre - 1, centre + 2):
                if 3 <= x <= 11:
                    canvas.set(x, y, INK)
    return canvas


def maximize_icon():
    canvas = blank()
    window(canvas, 3, 2, 11, 10)
    return canvas


def minimize_icon():
    canvas = blank()
    canvas.fill_rect(3, 9, 9, 2, INK)
    return canvas


def restore_icon():
    """The back window first; the front one clears what it covers before drawing itself."""
    canvas = blank()
    window(canvas, 5, 2, 11, 7)
    canvas.fill_rect(3, 5, 7, 6, CLEAR)
    window(canvas, 3, 5, 9, 10)
    return canvas


def main():
    for name, draw in (("close", close_icon), ("maximize", maximize_icon),
                       ("minimize", minimize_icon), ("restore", restore_icon)):
        draw().save(os.path.join(HERE, "mdi_menu_%s.png" % name))


if __name__ == "__main__":
    main()
