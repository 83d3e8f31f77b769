#!/usr/bin/env python3
"""Draws the push-button skins: push_button_skin.png (20 x 115, five frames of 23 rows: normal,
under the pointer, pressed, disabled, focused or default) and toolbar_button_skin.png (20 x 138,
six frames of 23 rows, of which the pointer and pressed frames are used; the others are left
clear). Each frame is a rounded outline round a vertical gradient face, corners transparent."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

WIDTH = 20
FRAME = 23


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3)) + (255,)


def opaque(rgb):
    return tuple(rgb) + (255,)


def face(canvas, top, outline, light, dark, ring=None):
    """One frame at row `top`: outline with cut corners, gradient inside, an optional inner ring."""
    outline = opaque(outline)
    ring = opaque(ring) if ring else None
    for row in range(1, FRAME - 1):
        colour = mix(light, dark, (row - 1) / (FRAME - 3))
        canvas.hline(1, top + row, WIDTH - 2, colour)
    canvas.hline(2, top, WIDTH - 4, outline)
    canvas.hline(2, top + FRAME - 1, WIDTH - 4, outline)
    canvas.vline(0, top + 2, FRAME - 4, outline)
    canvas.vline(WIDTH - 1, top + 2, FRAME - 4, outline)
    for x, y in ((1, 1), (WIDTH - 2, 1), (1, FRAME - 2), (WIDTH - 2, FRAME - 2)):
        canvas.set(x, top + y, outline)
    if ring:
        canvas.hline(2, top + 1, WIDTH - 4, ring)
        canvas.hline(2, top + FRAME - 2, WIDTH - 4, ring)
        canvas.vline(1, top + 2, FRAME - 4, ring)
        canvas.vline(WIDTH - 2, top + 2, FRAME - 4, ring)


NORMAL = ((0x00, 0x3C, 0x74), (0xFF, 0xFF, 0xFF), (0xD6, 0xD0, 0xC5))
HOVER = ((0x00, 0x3C, 0x74), (0xFF, 0xFF, 0xFF), (0xE0, 0xD9, 0xCC), (0xF8, 0xB3, 0x30))
PRESSED = ((0x00, 0x3C, 0x74), (0xD1, 0xCC, 0xC1), (0xEF, 0xEE, 0xEA))
DISABLED = ((0xC9, 0xC7, 0xBA), (0xF5, 0xF4, 0xEA), (0xF5, 0xF4, 0xEA))
FOCUSED = ((0x00, 0x3C, 0x74), (0xFF, 0xFF, 0xFF), (0xD6, 0xD0, 0xC5), (0x69, 0x82, 0xEE))


def push_skin():
    canvas = Canvas(WIDTH, 5 * FRAME)
    for number, look in enumerate((NORMAL, HOVER, PRESSED, DISABLED, FOCUSED)):
        face(canvas, number * FRAME, *look)
    return canvas


def toolbar_skin():
    canvas = Canvas(WIDTH, 6 * FRAME)
    face(canvas, 1 * FRAME, (0xA0, 0xA0, 0x8C), (0xFF, 0xFF, 0xFF), (0xE5, 0xE2, 0xD8))
    face(canvas, 2 * FRAME, (0x8C, 0x8C, 0x78), (0xCF, 0xCB, 0xBE), (0xEE, 0xEC, 0xE6))
    return canvas


if __name__ == "__main__":
    push_skin().save(os.path.join(HERE, "push_button_skin.png"))
    toolbar_skin().save(os.path.join(HERE, "toolbar_button_skin.png"))
