#!/usr/bin/env python3
"""Draws the progress displays' pictures into this folder.

progress_clock.png: the busy clock, twelve 32 x 32 faces side by side (384 x 32), the minute hand
one twelfth of a turn further in each frame and the hour hand at four o'clock.
splash.png: a 320 x 200 start-up picture, a blue gradient with a light band at the bottom where
the splash writes its text and bar."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

FRAME = 32
FRAMES = 12
RIM = (40, 64, 120, 255)
FACE = (250, 250, 244, 255)
TICK = (96, 112, 150, 255)
HOUR_HAND = (40, 40, 48, 255)
MINUTE_HAND = (200, 48, 40, 255)


def hand(canvas, cx, cy, angle, length, rgba):
    """A hand from the centre; angle 0 points to twelve, clockwise in twelfths of a turn."""
    radians = angle * math.pi / 6
    steps = length * 2
    for step in range(steps + 1):
        r = length * step / steps
        canvas.set(round(cx + r * math.sin(radians)), round(cy - r * math.cos(radians)), rgba)


def clock_face(minute):
    canvas = Canvas(FRAME, FRAME)
    centre = (FRAME - 1) / 2
    for y in range(FRAME):
        for x in range(FRAME):
            distance = math.hypot(x - centre, y - centre)
            if distance <= 13.5:
                canvas.set(x, y, FACE)
            elif distance <= 15.5:
                canvas.set(x, y, RIM)
    for tick in range(12):
        radians = tick * math.pi / 6
        canvas.set(round(centre + 11.5 * math.sin(radians)),
                   round(centre - 11.5 * math.cos(radians)), TICK)
    hand(canvas, 15.5, 15.5, 4, 7, HOUR_HAND)
    hand(canvas, 15.5, 15.5, minute, 11, MINUTE_HAND)
    return canvas


def clock_strip():
    strip = Canvas(FRAME * FRAMES, FRAME)
    for frame in range(FRAMES):
        strip.paste(clock_face(frame), frame * FRAME, 0)
    return strip


def splash():
    width, height = 320, 200
    canvas = Canvas(width, height)
    for y in range(height):
        shade = y * 96 // height
        canvas.hline(0, y, width, (24 + shade // 2, 48 + shade, 120 + shade, 255))
    canvas.fill_rect(0, 150, width, 50, (236, 240, 248, 255))
    canvas.hline(0, 150, width, (200, 208, 228, 255))
    # A disk: three rings round a hub.
    for y in range(height):
        for x in range(width):
            distance = math.hypot(x - 160, y - 72)
            if 20 <= distance <= 52 and int(distance) % 12 < 9:
                canvas.set(x, y, (210, 220, 240, 255))
            elif distance < 8:
                canvas.set(x, y, (250, 250, 255, 255))
    return canvas


if __name__ == "__main__":
    clock_strip().save(os.path.join(HERE, "progress_clock.png"))
    splash().save(os.path.join(HERE, "splash.png"))
