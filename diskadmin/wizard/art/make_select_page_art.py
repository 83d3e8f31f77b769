#!/usr/bin/env python3
"""Draws the selection page's two tool-bar pictures into this folder.

select_view_modes_16.png: 16 x 16, four small blue tiles in a square (the view-mode menu), on
black (the transparent colour).
select_columns_16.png: 16 x 16, a white sheet with a grey header row and three column rules (the
column chooser), on black (the transparent colour)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (40, 96, 196, 255)
PALE_BLUE = (120, 170, 232, 255)
GREY = (150, 150, 150, 255)
EDGE = (96, 96, 96, 255)


def view_modes():
    canvas = Canvas(16, 16, BLACK)
    for x, y in ((1, 1), (9, 1), (1, 9), (9, 9)):
        canvas.fill_rect(x, y, 6, 6, PALE_BLUE)
        canvas.frame_rect(x, y, 6, 6, BLUE)
    return canvas


def columns():
    canvas = Canvas(16, 16, BLACK)
    canvas.fill_rect(1, 2, 14, 12, WHITE)
    canvas.fill_rect(1, 2, 14, 3, GREY)
    canvas.frame_rect(1, 2, 14, 12, EDGE)
    for x in (5, 10):
        canvas.vline(x, 2, 12, EDGE)
    return canvas


if __name__ == "__main__":
    view_modes().save(os.path.join(HERE, "select_view_modes_16.png"))
    columns().save(os.path.join(HERE, "select_columns_16.png"))
