#!/usr/bin/env python3
"""Draws the step-progress animation into this folder.

step_disk.png: fourteen 32 x 32 frames side by side (448 x 32), a disk seen from above in its
case: the platter turns (a lit sector moves a fourteenth of a turn each frame) under the head arm."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

FRAME = 32
FRAMES = 14
CENTRE = 14.5
RADIUS = 11.5

CASE = (110, 115, 125, 255)
CASE_EDGE = (60, 62, 70, 255)
PLATTER = (190, 195, 205, 255)
PLATTER_DARK = (150, 155, 168, 255)
LIT = (70, 140, 230, 255)
HUB = (80, 82, 90, 255)
ARM = (230, 180, 40, 255)


def frame(canvas, left, index):
    canvas.fill_rect(left + 1, 1, FRAME - 2, FRAME - 2, CASE)
    canvas.frame_rect(left + 1, 1, FRAME - 2, FRAME - 2, CASE_EDGE)
    lit_angle = 2 * math.pi * index / FRAMES
    for y in range(FRAME):
        for x in range(FRAME):
            dx, dy = x + 0.5 - CENTRE, y + 0.5 - CENTRE
            distance = math.hypot(dx, dy)
            if distance > RADIUS:
                continue
            if distance < 2.5:
                canvas.set(left + x, y, HUB)
                continue
            angle = math.atan2(-dy, dx) % (2 * math.pi)
            offset = (angle - lit_angle) % (2 * math.pi)
            if offset < 2 * math.pi / FRAMES * 1.5 and distance > 4:
                colour = LIT
            elif distance > RADIUS - 1.2:
                colour = PLATTER_DARK
            else:
                colour = PLATTER
            canvas.set(left + x, y, colour)
    # The head arm from the lower right corner towards the platter's middle track.
    for step in range(0, 21):
        t = step / 20
        x = 28 + (20 - 28) * t
        y = 28 + (12 - 28) * t
        canvas.fill_rect(left + round(x) - 1, round(y) - 1, 2, 2, ARM)


def strip():
    canvas = Canvas(FRAME * FRAMES, FRAME)
    for index in range(FRAMES):
        frame(canvas, index * FRAME, index)
    return canvas


if __name__ == "__main__":
    strip().save(os.path.join(HERE, "step_disk.png"))
