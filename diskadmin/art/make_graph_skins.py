#!/usr/bin/env python3
"""Draws the bar graph's nine shared skins into this folder.

Frames of a strip are stacked vertically. graph_block.png (60 x 116: enabled and disabled
partition block backgrounds), graph_used.png (9 x 30: the used-space bar, enabled and disabled),
graph_stripe.png (9 x 9: the top stripe, an alpha mask tinted with the block colour),
graph_stripe_overlay.png (9 x 18: the stripe's light and shade, enabled and disabled),
graph_disk.png (60 x 174: disk block backgrounds, enabled, spare and disabled),
graph_problem.png (12 x 12), graph_check_boxed.png (14 x 12), graph_check.png (13 x 13) and
graph_selection.png (60 x 4: the selection strip)."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

CLEAR = (0, 0, 0, 0)


def rounded(canvas, top, width, height, edge, fill):
    """A rectangle with cut corners, an edge line and a filled inside."""
    canvas.hline(2, top, width - 4, edge)
    canvas.hline(2, top + height - 1, width - 4, edge)
    canvas.vline(0, top + 2, height - 4, edge)
    canvas.vline(width - 1, top + 2, height - 4, edge)
    canvas.set(1, top + 1, edge)
    canvas.set(width - 2, top + 1, edge)
    canvas.set(1, top + height - 2, edge)
    canvas.set(width - 2, top + height - 2, edge)
    canvas.fill_rect(2, top + 1, width - 4, height - 2, fill)
    canvas.fill_rect(1, top + 2, width - 2, height - 4, fill)


def block_backgrounds(frame_height, frames, looks):
    canvas = Canvas(60, frame_height * frames, CLEAR)
    for index, (edge, fill, shade) in enumerate(looks):
        top = index * frame_height
        rounded(canvas, top, 60, frame_height, edge, fill)
        canvas.hline(2, top + frame_height - 3, 56, shade)
    return canvas


def used_bar():
    canvas = Canvas(9, 30, CLEAR)
    for index, (edge, fill) in enumerate((((70, 70, 90, 255), (150, 160, 200, 255)),
                                          ((140, 140, 140, 255), (200, 200, 200, 255)))):
        top = index * 15
        canvas.frame_rect(0, top, 9, 15, edge)
        canvas.fill_rect(1, top + 1, 7, 13, fill)
        canvas.hline(1, top + 1, 7, (230, 235, 250, 255))
    return canvas


def stripe():
    canvas = Canvas(9, 9, CLEAR)
    canvas.fill_rect(1, 0, 7, 9, (255, 255, 255, 255))
    canvas.fill_rect(0, 1, 9, 7, (255, 255, 255, 255))
    return canvas


def stripe_overlay():
    canvas = Canvas(9, 18, CLEAR)
    for index, (light, dark) in enumerate((((255, 255, 255, 120), (0, 0, 0, 90)),
                                           ((255, 255, 255, 200), (0, 0, 0, 40)))):
        top = index * 9
        canvas.hline(1, top + 1, 7, light)
        canvas.hline(1, top + 2, 7, light)
        canvas.hline(1, top + 7, 7, dark)
        canvas.hline(2, top + 8, 5, dark)
    return canvas


def problem_mark():
    canvas = Canvas(12, 12, CLEAR)
    for row in range(12):
        half = row // 2
        canvas.hline(5 - half, row, 2 + 2 * half, (220, 40, 40, 255))
    canvas.vline(5, 3, 5, (255, 255, 255, 255))
    canvas.vline(6, 3, 5, (255, 255, 255, 255))
    canvas.fill_rect(5, 9, 2, 2, (255, 255, 255, 255))
    return canvas


def tick(canvas, left, top, colour):
    points = [(0, 4), (1, 5), (2, 6), (3, 5), (4, 4), (5, 3), (6, 2), (7, 1), (8, 0)]
    for x, y in points:
        canvas.fill_rect(left + x, top + y, 2, 2, colour)


def boxed_check():
    canvas = Canvas(14, 12, CLEAR)
    canvas.frame_rect(0, 0, 12, 12, (40, 60, 110, 255))
    canvas.fill_rect(1, 1, 10, 10, (255, 255, 255, 255))
    tick(canvas, 2, 3, (30, 140, 40, 255))
    return canvas


def plain_check():
    canvas = Canvas(13, 13, CLEAR)
    canvas.fill_rect(1, 1, 11, 11, (255, 255, 255, 200))
    tick(canvas, 1, 3, (30, 120, 40, 255))
    return canvas


def selection():
    canvas = Canvas(60, 4, CLEAR)
    rows = ((40, 90, 200, 255), (70, 130, 230, 255), (70, 130, 230, 255), (40, 90, 200, 255))
    for y, colour in enumerate(rows):
        canvas.hline(1 if y in (0, 3) else 0, y, 58 if y in (0, 3) else 60, colour)
    return canvas


PICTURES = (
    ("graph_block", block_backgrounds(58, 2, (
        ((90, 100, 130, 255), (246, 247, 250, 255), (210, 214, 224, 255)),
        ((160, 160, 160, 255), (235, 235, 235, 255), (215, 215, 215, 255))))),
    ("graph_used", used_bar()),
    ("graph_stripe", stripe()),
    ("graph_stripe_overlay", stripe_overlay()),
    ("graph_disk", block_backgrounds(58, 3, (
        ((80, 90, 120, 255), (226, 232, 244, 255), (190, 200, 220, 255)),
        ((80, 90, 120, 255), (236, 240, 250, 255), (200, 208, 226, 255)),
        ((160, 160, 160, 255), (230, 230, 230, 255), (210, 210, 210, 255))))),
    ("graph_problem", problem_mark()),
    ("graph_check_boxed", boxed_check()),
    ("graph_check", plain_check()),
    ("graph_selection", selection()),
)


if __name__ == "__main__":
    for name, canvas in PICTURES:
        canvas.save(os.path.join(HERE, name + ".png"))
