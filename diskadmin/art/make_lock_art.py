#!/usr/bin/env python3
"""Draws the lock dialog's button pictures into this folder.

Each is a 24 x 72 strip of three 24 x 24 frames (normal, highlighted, disabled):
lock_retry.png a green circular arrow, lock_force.png a yellow bolt, lock_other.png a blue arrow
to the right, lock_give_up.png a red cross."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

FRAME = 24


def dot(canvas, x, y, size, rgba):
    canvas.fill_rect(round(x - size / 2), round(y - size / 2), size, size, rgba)


def line(canvas, x0, y0, x1, y1, size, rgba):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for step in range(steps + 1):
        dot(canvas, x0 + (x1 - x0) * step / steps, y0 + (y1 - y0) * step / steps, size, rgba)


def retry(canvas, top, rgba):
    for angle in range(40, 330, 3):
        radians = math.radians(angle)
        dot(canvas, 12 + 7 * math.cos(radians), top + 12 - 7 * math.sin(radians), 3, rgba)
    line(canvas, 18, top + 7, 21, top + 3, 2, rgba)
    line(canvas, 18, top + 7, 14, top + 5, 2, rgba)


def force(canvas, top, rgba):
    line(canvas, 14, top + 2, 8, top + 13, 3, rgba)
    line(canvas, 8, top + 13, 16, top + 11, 3, rgba)
    line(canvas, 16, top + 11, 10, top + 22, 3, rgba)


def other(canvas, top, rgba):
    line(canvas, 4, top + 12, 19, top + 12, 3, rgba)
    line(canvas, 19, top + 12, 13, top + 6, 3, rgba)
    line(canvas, 19, top + 12, 13, top + 18, 3, rgba)


def give_up(canvas, top, rgba):
    line(canvas, 6, top + 6, 18, top + 18, 3, rgba)
    line(canvas, 18, top + 6, 6, top + 18, 3, rgba)


def strip(draw, rgba):
    canvas = Canvas(FRAME, FRAME * 3)
    lighter = tuple(min(255, c + 60) for c in rgba[:3]) + (255,)
    grey = (150, 150, 150, 255)
    for index, colour in enumerate((rgba, lighter, grey)):
        draw(canvas, index * FRAME, colour)
    return canvas


if __name__ == "__main__":
    for name, draw, rgba in (("lock_retry", retry, (40, 150, 60, 255)),
                             ("lock_force", force, (220, 170, 20, 255)),
                             ("lock_other", other, (40, 90, 200, 255)),
                             ("lock_give_up", give_up, (200, 40, 40, 255))):
        strip(draw, rgba).save(os.path.join(HERE, name + ".png"))
