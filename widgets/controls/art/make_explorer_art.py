#!/usr/bin/env python3
"""Draws the side bar's and top band's pictures into this folder.

explorer_band.png: the top band's 320 x 13 ground, a light blue that deepens downwards with a
white line on top and a darker line at the bottom; stretched with 63-pixel corners kept.
group_title.png: a task group's 111 x 21 title bar, white on the left fading to a pale blue on
the right, top corners rounded (transparent outside).
group_collapse.png, group_expand.png: the 19 x 19 fold buttons, three frames one under the other
(normal, hot, pressed): a round button with two chevrons pointing up (collapse) or down (expand).
group_body.png: a task group's 4 x 5 body, a pale blue inside a white one-pixel edge.
size_grip.png: a 32 x 17 size grip, three diagonal rows of raised dots at the bottom right."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

WHITE = (255, 255, 255, 255)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(4))


def band():
    canvas = Canvas(320, 13)
    top, bottom = (236, 242, 252, 255), (176, 198, 238, 255)
    for y in range(13):
        canvas.hline(0, y, 320, mix(top, bottom, y / 12))
    canvas.hline(0, 0, 320, WHITE)
    canvas.hline(0, 12, 320, (120, 146, 200, 255))
    return canvas


def rounded_outside(x, y, width, radius):
    """Whether (x, y) lies outside the rounded top corners of a bar `width` wide."""
    for cx in (radius - 0.5, width - radius - 0.5):
        if y < radius and (x < radius if cx < width / 2 else x >= width - radius):
            if math.hypot(x - cx, y - (radius - 0.5)) > radius:
                return True
    return False


def title():
    width, height = 111, 21
    canvas = Canvas(width, height)
    left, right = WHITE, (198, 211, 247, 255)
    for y in range(height):
        for x in range(width):
            if rounded_outside(x, y, width, 4):
                continue
            canvas.set(x, y, mix(left, right, x / (width - 1)))
    return canvas


def button_frame(pointing_up, state):
    """One 19 x 19 frame: state 0 normal, 1 hot, 2 pressed."""
    canvas = Canvas(19, 19)
    fill = [(255, 255, 255, 255), (255, 255, 255, 255), (214, 223, 245, 255)][state]
    ring = [(170, 186, 222, 255), (120, 150, 220, 255), (90, 120, 200, 255)][state]
    arrow = [(33, 93, 198, 255), (66, 142, 255, 255), (33, 93, 198, 255)][state]
    for y in range(19):
        for x in range(19):
            d = math.hypot(x - 9, y - 9)
            if d <= 8.0:
                canvas.set(x, y, fill)
            if 7.0 < d <= 8.5:
                canvas.set(x, y, ring)
    for top in (5, 9):
        for step in range(4):
            for thick in range(2):
                row = top + (3 - step if pointing_up else step) + thick - 1
                canvas.set(6 + step, row + (0 if pointing_up else 0), arrow)
                canvas.set(12 - step, row, arrow)
    return canvas


def fold_button(pointing_up):
    canvas = Canvas(19, 57)
    for state in range(3):
        canvas.paste(button_frame(pointing_up, state), 0, 19 * state)
    return canvas


def body():
    canvas = Canvas(4, 5, (214, 223, 247, 255))
    canvas.frame_rect(0, 0, 4, 5, WHITE)
    return canvas


def size_grip():
    canvas = Canvas(32, 17)
    light, dark = WHITE, (128, 128, 128, 255)
    for row in range(3):
        for column in range(row + 1):
            x = 32 - 4 - 4 * (row - column) - 1
            y = 17 - 4 - 4 * column - 1
            canvas.fill_rect(x, y, 2, 2, dark)
            canvas.set(x, y, light)
    return canvas


if __name__ == "__main__":
    band().save(os.path.join(HERE, "explorer_band.png"))
    title().save(os.path.join(HERE, "group_title.png"))
    fold_button(True).save(os.path.join(HERE, "group_collapse.png"))
    fold_button(False).save(os.path.join(HERE, "group_expand.png"))
    body().save(os.path.join(HERE, "group_body.png"))
    size_grip().save(os.path.join(HERE, "size_grip.png"))
