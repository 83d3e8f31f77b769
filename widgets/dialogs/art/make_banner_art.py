#!/usr/bin/env python3
"""Draws the pending dialog's banner pictures into this folder.

banner.png: the 100 x 320 strip at the dialog's left edge, a green gradient with three disk
platters stacked towards the bottom; its width is the strip's width.
velmora.png: a 100 x 60 sign below it, a white "V" mark on a dark green plate."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

WIDTH = 100


def banner():
    height = 320
    canvas = Canvas(WIDTH, height)
    for y in range(height):
        shade = y * 80 // height
        canvas.hline(0, y, WIDTH, (16 + shade // 4, 96 + shade, 48 + shade // 2, 255))
    # Platters seen from the side: flat ellipses, lighter at the rim.
    for index, cy in enumerate((200, 236, 272)):
        for y in range(cy - 12, cy + 13):
            for x in range(WIDTH):
                inside = ((x - 50) / 38) ** 2 + ((y - cy) / 11) ** 2
                if inside <= 1:
                    light = 200 + index * 16 if inside > 0.6 else 170 + index * 16
                    canvas.set(x, y, (light, min(255, light + 20), light, 255))
    return canvas


def logo():
    height = 60
    canvas = Canvas(WIDTH, height, (12, 64, 32, 255))
    canvas.frame_rect(0, 0, WIDTH, height, (120, 200, 140, 255))
    for step in range(60):
        t = step / 59
        for width in range(3):
            canvas.set(round(30 + 20 * t) + width, round(12 + 36 * t), (250, 250, 250, 255))
            canvas.set(round(70 - 20 * t) + width, round(12 + 36 * t), (250, 250, 250, 255))
    return canvas


if __name__ == "__main__":
    banner().save(os.path.join(HERE, "banner.png"))
    logo().save(os.path.join(HERE, "velmora.png"))
