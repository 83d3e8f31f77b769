#!/usr/bin/env python3
"""Draws the icons that the main window's layout "imager.xml" names into the folder above this one.

Each base name B gives B_16.png, B_24.png, B_32.png and B_48.png, the same picture drawn at each
size N from shapes in unit coordinates (no smoothing: a pixel takes the colour most of its samples
hit) on a transparent ground, as the N x 3N strip of three frames that layout icons are loaded as:
the picture slightly lighter, darker (shaded), then greyed (sunken).
backup: a blue arrow down into a tan archive box. restore: a green arrow down onto a disk drive.
check_image: an archive box with a green tick. clone: two disk drives and a blue arrow between.
add_disk: a disk drive with a green plus. safehold: a disk drive with an orange shield.
f11: a key cap lettered "F11". settings: a grey gear. manual: a blue book. about: a blue disc
with a white "i". support: a blue globe. exit: a brown door with a green arrow."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas, three_frames  # noqa: E402

SIZES = (16, 24, 32, 48)
CLEAR = (0, 0, 0, 0)
OUTLINE = (40, 44, 52, 255)
WHITE = (250, 250, 246, 255)
GREY = (190, 194, 200, 255)
DARK_GREY = (110, 116, 126, 255)
BLUE = (50, 100, 200, 255)
LIGHT_BLUE = (120, 170, 232, 255)
GREEN = (60, 160, 80, 255)
LED = (90, 220, 90, 255)
TAN = (214, 176, 112, 255)
TAN_DARK = (160, 120, 60, 255)
ORANGE = (236, 140, 40, 255)
BROWN = (150, 96, 52, 255)
KEY = (226, 228, 232, 255)


# Shapes: each answers whether the unit point (u, v) lies inside it.
def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, outer, inner):
    return lambda u, v: inner * inner <= (u - cx) ** 2 + (v - cy) ** 2 <= outer * outer


def polygon(*points):
    def inside(u, v):
        hit = False
        for i, (x0, y0) in enumerate(points):
            x1, y1 = points[i - 1]
            if (y0 > v) != (y1 > v) and u < x0 + (v - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def stroke(x0, y0, x1, y1, width):
    def inside(u, v):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((u - x0) * dx + (v - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(u - x0 - t * dx, v - y0 - t * dy) <= width / 2
    return inside


def framed(shape_outer, shape_inner, fill):
    """An outlined shape: the outline colour, then the fill inside."""
    return [(shape_outer, OUTLINE), (shape_inner, fill)]


def drive(x0, y0, x1, y1):
    return framed(rect(x0, y0, x1, y1), rect(x0 + 0.06, y0 + 0.06, x1 - 0.06, y1 - 0.06), GREY) + [
        (rect(x1 - 0.22, (y0 + y1) / 2 - 0.04, x1 - 0.12, (y0 + y1) / 2 + 0.04), LED),
        (rect(x0 + 0.12, (y0 + y1) / 2 - 0.02, x0 + 0.45, (y0 + y1) / 2 + 0.02), DARK_GREY),
    ]


def box(x0, y0, x1, y1):
    return framed(rect(x0, y0, x1, y1), rect(x0 + 0.06, y0 + 0.06, x1 - 0.06, y1 - 0.06), TAN) + [
        (rect(x0 + 0.06, y0 + 0.2, x1 - 0.06, y0 + 0.26), TAN_DARK),
        (rect((x0 + x1) / 2 - 0.08, y0 + 0.3, (x0 + x1) / 2 + 0.08, y0 + 0.38), TAN_DARK),
    ]


def arrow_down(cx, top, bottom, colour, half=0.22):
    head = bottom - half
    return [(rect(cx - half / 2, top, cx + half / 2, head), colour),
            (polygon((cx - half, head), (cx + half, head), (cx, bottom)), colour)]


def tick(colour):
    return [(stroke(0.3, 0.62, 0.48, 0.82, 0.14), colour), (stroke(0.48, 0.82, 0.88, 0.3, 0.14), colour)]


ICONS = {
    "backup": box(0.1, 0.5, 0.9, 0.95) + arrow_down(0.5, 0.04, 0.55, BLUE),
    "restore": drive(0.05, 0.6, 0.95, 0.95) + arrow_down(0.5, 0.04, 0.6, GREEN),
    "check_image": box(0.05, 0.3, 0.8, 0.95) + tick(GREEN),
    "clone": drive(0.02, 0.08, 0.72, 0.4) + drive(0.28, 0.62, 0.98, 0.94)
    + arrow_down(0.2, 0.42, 0.78, BLUE, 0.16),
    "add_disk": drive(0.04, 0.55, 0.96, 0.9)
    + [(rect(0.58, 0.04, 0.72, 0.5), GREEN), (rect(0.42, 0.2, 0.88, 0.34), GREEN)],
    "safehold": drive(0.02, 0.55, 0.8, 0.9)
    + framed(polygon((0.5, 0.05), (0.96, 0.15), (0.9, 0.55), (0.73, 0.8), (0.56, 0.55), (0.5, 0.15)),
             polygon((0.56, 0.12), (0.9, 0.2), (0.84, 0.52), (0.73, 0.7), (0.62, 0.52), (0.56, 0.2)),
             ORANGE),
    "f11": framed(rect(0.04, 0.12, 0.96, 0.88), rect(0.1, 0.18, 0.9, 0.82), KEY)
    + [(rect(0.18, 0.28, 0.3, 0.72), OUTLINE), (rect(0.18, 0.28, 0.44, 0.38), OUTLINE),
       (rect(0.18, 0.46, 0.4, 0.55), OUTLINE), (rect(0.54, 0.28, 0.64, 0.72), OUTLINE),
       (rect(0.74, 0.28, 0.84, 0.72), OUTLINE)],
    "settings": [(lambda u, v: (math.hypot(u - 0.5, v - 0.5) <= 0.46
                                and (math.hypot(u - 0.5, v - 0.5) <= 0.34
                                     or math.cos(8 * math.atan2(v - 0.5, u - 0.5)) > 0.2)), DARK_GREY),
                 (circle(0.5, 0.5, 0.27), GREY), (circle(0.5, 0.5, 0.13), CLEAR)],
    "manual": framed(rect(0.14, 0.05, 0.86, 0.95), rect(0.2, 0.1, 0.8, 0.9), BLUE)
    + [(rect(0.74, 0.12, 0.8, 0.88), WHITE), (rect(0.3, 0.25, 0.66, 0.32), LIGHT_BLUE)],
    "about": [(circle(0.5, 0.5, 0.47), OUTLINE), (circle(0.5, 0.5, 0.42), BLUE),
              (circle(0.5, 0.27, 0.08), WHITE), (rect(0.42, 0.4, 0.58, 0.8), WHITE)],
    "support": [(circle(0.5, 0.5, 0.47), BLUE), (circle(0.5, 0.5, 0.41), LIGHT_BLUE),
                (rect(0.08, 0.46, 0.92, 0.54), BLUE), (rect(0.46, 0.05, 0.54, 0.95), BLUE),
                (lambda u, v: abs(abs(u - 0.5) - 0.26 * math.sqrt(max(0.0, 1 - ((v - 0.5) / 0.45) ** 2)))
                 <= 0.04 and abs(v - 0.5) <= 0.44, BLUE)],
    "exit": framed(rect(0.1, 0.04, 0.6, 0.96), rect(0.16, 0.1, 0.54, 0.96), BROWN)
    + [(circle(0.46, 0.55, 0.05), ORANGE), (rect(0.56, 0.44, 0.8, 0.58), GREEN),
       (polygon((0.76, 0.3), (0.98, 0.51), (0.76, 0.72)), GREEN)],
}


def draw(shapes, size):
    canvas = Canvas(size, size)
    steps = 3
    for y in range(size):
        for x in range(size):
            votes = {}
            for sy in range(steps):
                for sx in range(steps):
                    u = (x + (sx + 0.5) / steps) / size
                    v = (y + (sy + 0.5) / steps) / size
                    colour = CLEAR
                    for inside, fill in shapes:
                        if inside(u, v):
                            colour = fill
                    votes[colour] = votes.get(colour, 0) + 1
            canvas.set(x, y, max(votes, key=votes.get))
    return canvas


if __name__ == "__main__":
    for name, shapes in ICONS.items():
        for size in SIZES:
            three_frames(draw(shapes, size)).save(os.path.join(OUT, "%s_%d.png" % (name, size)))
