#!/usr/bin/env python3
"""Draws the property pages' 16 x 16 pictures into this folder.

property_overview.png a disk with a blue label (the overview page), property_rows.png a sheet of
grey rows (pages of rows), property_volume.png a yellow folder over a drive (the file-system
page), property_state.png a red exclamation mark in a white circle (problems and state)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

SIZE = 16
OUTLINE = (60, 60, 60, 255)


def drive(canvas, top):
    canvas.fill_rect(1, top, 14, 5, (170, 170, 175, 255))
    canvas.frame_rect(1, top, 14, 5, OUTLINE)
    canvas.fill_rect(11, top + 2, 2, 1, (40, 200, 60, 255))


def overview():
    canvas = Canvas(SIZE, SIZE)
    drive(canvas, 9)
    canvas.fill_rect(3, 2, 10, 6, (255, 255, 255, 255))
    canvas.frame_rect(3, 2, 10, 6, OUTLINE)
    canvas.fill_rect(5, 4, 6, 2, (40, 90, 200, 255))
    return canvas


def rows():
    canvas = Canvas(SIZE, SIZE)
    canvas.fill_rect(2, 1, 12, 14, (255, 255, 255, 255))
    canvas.frame_rect(2, 1, 12, 14, OUTLINE)
    for y in (4, 7, 10):
        canvas.hline(4, y, 3, (40, 90, 200, 255))
        canvas.hline(8, y, 4, (140, 140, 140, 255))
    return canvas


def volume():
    canvas = Canvas(SIZE, SIZE)
    drive(canvas, 10)
    canvas.fill_rect(3, 3, 4, 2, (230, 190, 60, 255))
    canvas.fill_rect(3, 4, 10, 6, (240, 205, 80, 255))
    canvas.frame_rect(3, 4, 10, 6, (150, 110, 20, 255))
    return canvas


def state():
    canvas = Canvas(SIZE, SIZE)
    for y in range(SIZE):
        for x in range(SIZE):
            distance = (x - 7.5) ** 2 + (y - 7.5) ** 2
            if distance <= 7.5 ** 2:
                canvas.set(x, y, OUTLINE if distance > 6.5 ** 2 else (255, 255, 255, 255))
    canvas.fill_rect(7, 3, 2, 6, (200, 40, 40, 255))
    canvas.fill_rect(7, 11, 2, 2, (200, 40, 40, 255))
    return canvas


if __name__ == "__main__":
    for name, draw in (("property_overview", overview), ("property_rows", rows),
                       ("property_volume", volume), ("property_state", state)):
        draw().save(os.path.join(HERE, name + ".png"))
