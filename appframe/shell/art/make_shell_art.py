#!/usr/bin/env python3
"""Draws the shell window's pictures into this folder.

background.png: the category view's 160 x 120 corner picture, a pale disk drawn as three
concentric rings fading towards the top left, transparent outside.
velmora_link_16.png: the maker-link button's 16 x 16 icon, a blue globe with two meridians and
the equator, on black (the transparent colour).
icon_operation_show_properties_16.png: a 16 x 16 properties sheet, a white page with a folded
corner and four grey lines, a blue tick at the bottom right, on black (the transparent colour)."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
BLUE = (40, 96, 196, 255)


def background():
    width, height = 160, 120
    canvas = Canvas(width, height)
    cx, cy = width - 10, height - 10
    for y in range(height):
        for x in range(width):
            r = math.hypot(x - cx, y - cy)
            if r > 140:
                continue
            fade = max(0.0, 1.0 - r / 140)
            ring = 1.0 if int(r) % 40 < 30 else 0.6
            alpha = int(round(70 * fade * ring))
            if alpha > 0:
                canvas.set(x, y, (176, 198, 238, alpha))
    return canvas


def globe():
    canvas = Canvas(16, 16, BLACK)
    for y in range(16):
        for x in range(16):
            r = math.hypot(x - 7.5, y - 7.5)
            if r <= 7.0:
                canvas.set(x, y, (120, 170, 232, 255) if r < 6.2 else BLUE)
    canvas.hline(2, 7, 12, BLUE)
    canvas.vline(7, 1, 14, BLUE)
    for y in range(2, 14):
        dx = int(round(3.5 * math.sqrt(max(0.0, 1 - ((y - 7.5) / 6.5) ** 2))))
        canvas.set(7 - dx, y, BLUE)
        canvas.set(8 + dx, y, BLUE)
    return canvas


def properties_sheet():
    canvas = Canvas(16, 16, BLACK)
    grey, edge = (150, 150, 150, 255), (96, 96, 96, 255)
    canvas.fill_rect(2, 1, 10, 14, WHITE)
    canvas.frame_rect(2, 1, 10, 14, edge)
    for i in range(3):
        canvas.set(9 + i, 1 + i, BLACK)
        canvas.hline(9, 3, 3, edge)
    for y in (5, 7, 9, 11):
        canvas.hline(4, y, 6, grey)
    for x, y in ((9, 12), (10, 13), (11, 12), (12, 11), (13, 10), (14, 9)):
        canvas.fill_rect(x, y, 1, 2, BLUE)
    return canvas


if __name__ == "__main__":
    background().save(os.path.join(HERE, "background.png"))
    globe().save(os.path.join(HERE, "velmora_link_16.png"))
    properties_sheet().save(os.path.join(HERE, "icon_operation_show_properties_16.png"))
