#!/usr/bin/env python3
"""Draws the value widgets' pictures into this folder.

open_hand.png: the segment bar's 23 x 31 open-hand pointer (hot spot 10, 10 in the palm), a white
hand with a black outline on a transparent ground.
pie_shading.png: the pie chart's 141 x 78 shading, laid over the slices: a light sheen on the
top of the 121 x 53 ellipse at x 10, darkening towards its front, a shaded 10-pixel rim and a
soft shadow under the pie; everything semi-transparent so the slices' colours show through."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

WHITE = (255, 255, 255, 255)
BLACK = (0, 0, 0, 255)


def open_hand():
    """Four spread fingers above a palm, the thumb out to the left."""
    canvas = Canvas(23, 31)
    shape = set()
    # Fingers: (left column, top row), each 3 wide, reaching down into the palm.
    for left, top in ((4, 3), (8, 0), (12, 1), (16, 4)):
        for y in range(top, 16):
            for x in range(left, left + 4):
                shape.add((x, y))
    # The palm.
    for y in range(13, 27):
        inset = max(0, y - 23)
        for x in range(4 + inset, 20 - inset):
            shape.add((x, y))
    # The thumb, slanting up to the left from the palm.
    for step in range(8):
        for width in range(3):
            shape.add((4 - step // 2 + width, 20 - step))
    # The wrist.
    for y in range(27, 31):
        for x in range(8, 17):
            shape.add((x, y))
    for x, y in shape:
        outline = any((x + dx, y + dy) not in shape
                      for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)))
        canvas.set(x, y, BLACK if outline else WHITE)
    # The lines between the fingers.
    for x in (8, 12, 16):
        for y in range(4, 14):
            canvas.set(x, y, BLACK)
    return canvas


def pie_shading():
    width, height = 141, 78
    canvas = Canvas(width, height)
    cx, cy = 10 + 60, 26
    rx, ry = 60.5, 26.5
    rim = 10
    for y in range(height):
        for x in range(width):
            dx = (x - cx) / rx
            top = dx * dx + ((y - cy) / ry) ** 2
            # The rim: points of the ellipse lowered by up to `rim` rows, below the top face.
            on_rim = top > 1 and y > cy and abs(dx) <= 1 and y <= cy + ry * math.sqrt(max(0, 1 - dx * dx)) + rim
            shadow = ((x - cx - 4) / (rx + 6)) ** 2 + ((y - cy - rim - 6) / (ry + 4)) ** 2
            if top <= 1:
                # Light at the top left, darker towards the front right.
                light = 0.5 - 0.5 * ((x - cx) / rx * 0.6 + (y - cy) / ry * 0.8)
                if light > 0.5:
                    canvas.set(x, y, (255, 255, 255, int(110 * (light - 0.5) * 2)))
                else:
                    canvas.set(x, y, (0, 0, 0, int(60 * (0.5 - light) * 2)))
                if top > 0.93:
                    canvas.set(x, y, (64, 64, 64, 120))
            elif on_rim:
                # The rim darkens towards its sides and its bottom edge.
                depth = 40 + int(80 * abs(dx) ** 2)
                canvas.set(x, y, (0, 0, 0, min(200, depth)))
            elif shadow <= 1:
                canvas.set(x, y, (0, 0, 0, int(70 * (1 - shadow))))
    return canvas


if __name__ == "__main__":
    open_hand().save(os.path.join(HERE, "open_hand.png"))
    pie_shading().save(os.path.join(HERE, "pie_shading.png"))
