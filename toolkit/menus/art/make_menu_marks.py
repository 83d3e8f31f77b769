#!/usr/bin/env python3
"""Draws the menu entries' three marks: the cascade arrow, the check mark and the radio mark. Each
is 16 x 48: three 16 x 16 states stacked, normal, highlighted and disabled. The shapes are black
with soft edges on a transparent background; normal and highlighted are the same, the disabled
state shows the shape at alpha 89 where the normal one is opaque. Run it from anywhere; it writes
the PNG files beside itself."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

SIZE = 16
STATES = 3
DISABLED_ALPHA = 89
# Samples per pixel along each axis: the coverage that softens the edges.
SAMPLES = 4


def arrow(x, y):
    """A right-pointing triangle over x 6..10, y 4..12 (5 wide, 9 high)."""
    if x < 6 or x > 11:
        return False
    half_height = 4.5 * (11 - x) / 5
    return abs(y - 8.5) <= half_height


def distance_to_segment(x, y, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    px, py = ax + t * dx, ay + t * dy
    return ((x - px) ** 2 + (y - py) ** 2) ** 0.5


def check(x, y):
    """A tick inside x 5..11, y 5..11: a short stroke down to the bottom and a long one up."""
    if x < 5 or x > 12 or y < 5 or y > 12:
        return False
    short = distance_to_segment(x, y, 5.8, 8.6, 7.8, 10.9)
    long = distance_to_segment(x, y, 7.8, 10.9, 11.2, 5.8)
    return min(short, long) <= 0.95


def radio(x, y):
    """A filled disc over x 4..11, y 4..12 (8 wide, 9 high)."""
    return ((x - 8.0) / 4.0) ** 2 + ((y - 8.5) / 4.5) ** 2 <= 1.0


def coverage(shape, column, row):
    inside = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if shape(column + (sx + 0.5) / SAMPLES, row + (sy + 0.5) / SAMPLES):
                inside += 1
    return inside / (SAMPLES * SAMPLES)


def strip(shape):
    canvas = Canvas(SIZE, SIZE * STATES)
    for row in range(SIZE):
        for column in range(SIZE):
            alpha = round(255 * coverage(shape, column, row))
            if alpha == 0:
                continue
            canvas.set(column, row, (0, 0, 0, alpha))
            canvas.set(column, row + SIZE, (0, 0, 0, alpha))
            canvas.set(column, row + 2 * SIZE, (0, 0, 0, round(alpha * DISABLED_ALPHA / 255)))
    return canvas


def main():
    strip(arrow).save(os.path.join(HERE, "menu_arrow.png"))
    strip(check).save(os.path.join(HERE, "menu_check.png"))
    strip(radio).save(os.path.join(HERE, "menu_radio.png"))


if __name__ == "__main__":
    main()
