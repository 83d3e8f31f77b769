#!/usr/bin/env python3
"""Draws the location browsers' pictures into this folder.

icon_velmora_safehold_{16,32,48}.png: a drive box with a green shield, the safehold partition
where archives are kept. icon_drive_tape_{16,32,48}.png: a tape cassette with its two reels. Both
are strips of three frames (lighter, darker, greyed) as the browsers load their icons; drawn at 16
pixels and scaled by whole pixels. restore_overlay.png: the 16-pixel mark on the items chosen for
a restore, a green tick in the lower-left corner, kept small as the program embeds it."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas, three_frames  # noqa: E402

OUTLINE = (40, 44, 52, 255)
CASE = (188, 194, 204, 255)
CASE_DARK = (120, 128, 140, 255)
LED = (90, 200, 90, 255)
SHIELD = (46, 150, 70, 255)
SHIELD_LIGHT = (120, 210, 130, 255)
TAPE = (60, 60, 66, 255)
REEL = (220, 220, 226, 255)
LABEL = (246, 232, 170, 255)
TICK = (30, 160, 50, 255)
TICK_EDGE = (250, 250, 250, 255)


def safehold():
    c = Canvas(16, 16)
    c.fill_rect(1, 7, 14, 7, CASE)
    c.hline(2, 12, 12, CASE_DARK)
    c.frame_rect(1, 7, 14, 7, OUTLINE)
    c.set(12, 10, LED)
    # The shield above the box.
    for row, (start, width) in enumerate([(4, 8), (4, 8), (4, 8), (5, 6), (6, 4), (7, 2)]):
        c.hline(start, 1 + row, width, SHIELD)
    c.vline(7, 2, 3, SHIELD_LIGHT)
    c.hline(6, 3, 3, SHIELD_LIGHT)
    return c


def tape():
    c = Canvas(16, 16)
    c.fill_rect(1, 3, 14, 10, TAPE)
    c.frame_rect(1, 3, 14, 10, OUTLINE)
    c.fill_rect(3, 4, 10, 2, LABEL)
    for x in (5, 10):
        c.fill_rect(x - 1, 7, 3, 3, REEL)
        c.set(x, 8, OUTLINE)
    c.hline(5, 11, 6, CASE_DARK)
    return c


def overlay():
    c = Canvas(16, 16)
    points = [(1, 11), (2, 12), (3, 13), (4, 12), (5, 11), (6, 10), (7, 9)]
    for x, y in points:
        c.set(x, y - 1, TICK_EDGE)
        c.set(x, y + 1, TICK_EDGE)
    for x, y in points:
        c.set(x, y, TICK)
    return c


def scaled(picture, factor):
    out = Canvas(picture.width * factor, picture.height * factor)
    for y in range(out.height):
        for x in range(out.width):
            out.set(x, y, picture.get(x // factor, y // factor))
    return out


def main():
    for name, draw in (("icon_velmora_safehold", safehold), ("icon_drive_tape", tape)):
        picture = draw()
        for size, factor in ((16, 1), (32, 2), (48, 3)):
            three_frames(scaled(picture, factor)).save(
                os.path.join(HERE, "%s_%d.png" % (name, size)))
    overlay().save(os.path.join(HERE, "restore_overlay.png"))


if __name__ == "__main__":
    main()
