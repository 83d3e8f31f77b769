#!/usr/bin/env python3
"""Draws the colour selector's six icons into this folder.

The picker's dropper (31 x 22) and one tab icon per page: the wheel page's disc (29 x 20), the
red/green/blue, hue/saturation/value and cyan/magenta/yellow pages' three bars (38 x 17 each)
and the names page's swatches with text lines (33 x 17). Transparent outside the drawing."""

import colorsys
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

OUTLINE = (48, 48, 48, 255)
GLASS = (214, 226, 236, 255)
BULB = (60, 60, 60, 255)


def opaque(r, g, b):
    return (int(r * 255), int(g * 255), int(b * 255), 255)


def picker():
    canvas = Canvas(31, 22)
    # A dropper lying from the lower left to the upper right: tip, glass tube, rubber bulb.
    for step in range(15):
        x, y = 6 + step, 17 - step
        canvas.set(x, y - 1, OUTLINE)
        canvas.set(x, y + 1, OUTLINE)
        canvas.set(x, y, GLASS if step > 2 else OUTLINE)
        canvas.set(x + 1, y, OUTLINE)
    for dy in range(-3, 4):
        for dx in range(-3, 4):
            if dx * dx + dy * dy <= 10:
                canvas.set(23 + dx, 4 + dy, BULB)
    canvas.set(4, 19, (200, 30, 30, 255))
    canvas.set(5, 18, (200, 30, 30, 255))
    return canvas


def wheel_page():
    canvas = Canvas(29, 20)
    cx, cy, radius = 14.0, 9.5, 9.0
    for y in range(20):
        for x in range(29):
            dx, dy = x + 0.5 - cx, y + 0.5 - cy
            distance = math.hypot(dx, dy)
            if distance <= radius:
                hue = (math.atan2(dy, dx) / (2 * math.pi)) % 1.0
                canvas.set(x, y, opaque(*colorsys.hsv_to_rgb(hue, distance / radius, 1.0)))
            elif distance <= radius + 1:
                canvas.set(x, y, OUTLINE)
    return canvas


def bars_page(colours):
    """Three framed horizontal bars, each a gradient from light to its full colour."""
    canvas = Canvas(38, 17)
    for row, colour in enumerate(colours):
        top = 1 + row * 5
        canvas.frame_rect(1, top, 36, 5, OUTLINE)
        for x in range(34):
            share = x / 33.0
            canvas.vline(2 + x, top + 1, 3, colour(share))
    return canvas


def mix(full, share):
    return tuple(int(255 + (c - 255) * share) for c in full[:3]) + (255,)


def rgb_page():
    return bars_page([lambda s: mix((255, 0, 0), s), lambda s: mix((0, 160, 0), s),
                      lambda s: mix((0, 0, 255), s)])


def hsv_page():
    return bars_page([lambda s: opaque(*colorsys.hsv_to_rgb(s, 1.0, 1.0)),
                      lambda s: opaque(*colorsys.hsv_to_rgb(0.6, s, 1.0)),
                      lambda s: opaque(*colorsys.hsv_to_rgb(0.6, 1.0, s))])


def cmy_page():
    return bars_page([lambda s: mix((0, 255, 255), s), lambda s: mix((255, 0, 255), s),
                      lambda s: mix((255, 255, 0), s)])


def names_page():
    canvas = Canvas(33, 17)
    swatches = [(220, 40, 40, 255), (40, 160, 60, 255), (40, 80, 220, 255)]
    for row, colour in enumerate(swatches):
        top = 1 + row * 5
        canvas.frame_rect(1, top, 6, 5, OUTLINE)
        canvas.fill_rect(2, top + 1, 4, 3, colour)
        canvas.hline(9, top + 2, 22 - 4 * row, OUTLINE)
    return canvas


ICONS = {
    "colour_picker": picker,
    "colour_wheel_page": wheel_page,
    "colour_rgb_page": rgb_page,
    "colour_hsv_page": hsv_page,
    "colour_cmy_page": cmy_page,
    "colour_names_page": names_page,
}

if __name__ == "__main__":
    for name, draw in ICONS.items():
        draw().save(os.path.join(HERE, name + ".png"))
