#!/usr/bin/env python3
"""Draws the disk browser's icons into this folder.

Twelve groups, each at 16, 32 and 48 pixels: da_<group>_<size>.png is a strip of three square
frames (normal, highlighted, disabled), so 16 x 48, 32 x 96 and 48 x 144 pixels. Groups, in the
browser's order: computer, disk, volume container disk, primary partition, primary partition with
a second mark, primary partition with a third mark, other partition, other partition with a third
mark, unallocated space, extended partition, safehold partition and the problem overlay."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

SIZES = (16, 32, 48)
OUTLINE = (40, 40, 48, 255)


def box(canvas, top, size, x0, y0, x1, y1, rgba):
    """A filled rectangle given in sixteenths of the frame, with an outline."""
    left, right = round(x0 * size / 16), round(x1 * size / 16)
    upper, lower = top + round(y0 * size / 16), top + round(y1 * size / 16)
    canvas.fill_rect(left, upper, max(1, right - left), max(1, lower - upper), OUTLINE)
    if right - left > 2 and lower - upper > 2:
        canvas.fill_rect(left + 1, upper + 1, right - left - 2, lower - upper - 2, rgba)


def computer(canvas, top, size, rgba):
    box(canvas, top, size, 1, 1, 15, 11, rgba)
    box(canvas, top, size, 3, 3, 13, 9, (200, 230, 255, 255))
    box(canvas, top, size, 4, 12, 12, 15, rgba)


def disk(canvas, top, size, rgba):
    box(canvas, top, size, 1, 4, 15, 12, rgba)
    box(canvas, top, size, 11, 9, 13, 10, (60, 220, 60, 255))


def container(canvas, top, size, rgba):
    box(canvas, top, size, 1, 2, 15, 8, rgba)
    box(canvas, top, size, 1, 8, 15, 14, rgba)


def partition(mark):
    def draw(canvas, top, size, rgba):
        box(canvas, top, size, 2, 2, 14, 14, rgba)
        if mark == "second":
            box(canvas, top, size, 4, 4, 8, 8, (255, 255, 255, 255))
        if mark == "third":
            box(canvas, top, size, 9, 9, 14, 14, (250, 210, 40, 255))
    return draw


def unallocated(canvas, top, size, rgba):
    for step in range(0, size, max(2, size // 8)):
        canvas.hline(0, top + step, size, rgba)
        canvas.vline(step, top, size, rgba)


def extended(canvas, top, size, rgba):
    box(canvas, top, size, 1, 1, 15, 15, rgba)
    box(canvas, top, size, 3, 3, 8, 13, (235, 235, 235, 255))
    box(canvas, top, size, 8, 3, 13, 13, (235, 235, 235, 255))


def safehold(canvas, top, size, rgba):
    box(canvas, top, size, 2, 2, 14, 14, rgba)
    box(canvas, top, size, 5, 7, 11, 12, (250, 210, 40, 255))
    box(canvas, top, size, 6, 4, 10, 7, (250, 210, 40, 255))


def problem(canvas, top, size, rgba):
    box(canvas, top, size, 9, 9, 16, 16, rgba)
    box(canvas, top, size, 12, 10, 13, 13, (255, 255, 255, 255))
    box(canvas, top, size, 12, 14, 13, 15, (255, 255, 255, 255))


GROUPS = (
    ("computer", computer, (90, 110, 150, 255)),
    ("disk", disk, (150, 150, 160, 255)),
    ("container", container, (120, 120, 190, 255)),
    ("primary", partition(None), (0, 204, 255, 255)),
    ("primary_second", partition("second"), (0, 204, 255, 255)),
    ("primary_third", partition("third"), (0, 204, 255, 255)),
    ("other", partition(None), (204, 102, 102, 255)),
    ("other_third", partition("third"), (204, 102, 102, 255)),
    ("unallocated", unallocated, (51, 204, 102, 255)),
    ("extended", extended, (160, 120, 60, 255)),
    ("safehold", safehold, (60, 120, 60, 255)),
    ("problem", problem, (220, 40, 40, 255)),
)


def strip(draw, size, rgba):
    canvas = Canvas(size, size * 3)
    lighter = tuple(min(255, c + 50) for c in rgba[:3]) + (255,)
    grey = (150, 150, 150, 255)
    for index, colour in enumerate((rgba, lighter, grey)):
        draw(canvas, index * size, size, colour)
    return canvas


if __name__ == "__main__":
    for name, draw, rgba in GROUPS:
        for size in SIZES:
            strip(draw, size, rgba).save(os.path.join(HERE, "da_%s_%d.png" % (name, size)))
