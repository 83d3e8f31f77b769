#!/usr/bin/env python3
"""Draws the arrow button's eleven skin pictures into this folder.

Each picture stacks its frames from the top, one per state: normal, under the pointer, pressed,
disabled. Button faces are 15 x 16 a frame, tool-bar faces 14 x 26; the glyphs are small
triangles (7 x 6 up and down, 6 x 7 left and right); the tool-bar glyph strip holds sixteen
10 x 10 frames: down, up, left and right, four states each."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

STATES = 4
CLEAR = (0, 0, 0, 0)

# Per state: (top fill, bottom fill, edge).
FACE_COLOURS = [
    ((232, 240, 254, 255), (196, 212, 250, 255), (172, 194, 240, 255)),
    ((250, 252, 255, 255), (206, 222, 254, 255), (124, 160, 236, 255)),
    ((150, 176, 240, 255), (120, 150, 232, 255), (96, 124, 200, 255)),
    ((246, 246, 242, 255), (238, 238, 232, 255), (222, 222, 212, 255)),
]
# Per state: (fill, edge or None) of the flat tool-bar face.
TOOLBAR_COLOURS = [
    ((236, 233, 216, 255), None),
    ((250, 248, 240, 255), (142, 158, 196, 255)),
    ((214, 210, 190, 255), (118, 132, 170, 255)),
    ((236, 233, 216, 255), None),
]
GLYPH_COLOURS = [
    (70, 92, 132, 255),
    (38, 66, 120, 255),
    (255, 255, 255, 255),
    (196, 194, 180, 255),
]


def blend(top, bottom, step, steps):
    return tuple(top[i] + (bottom[i] - top[i]) * step // max(steps - 1, 1) for i in range(4))


def rounded_face(width, height, top, bottom, edge):
    """A gradient face with a one-pixel edge whose corners are cut off."""
    face = Canvas(width, height)
    for row in range(height):
        face.hline(0, row, width, blend(top, bottom, row, height))
    face.frame_rect(0, 0, width, height, edge)
    for x, y in ((0, 0), (width - 1, 0), (0, height - 1), (width - 1, height - 1)):
        face.set(x, y, CLEAR)
    return face


def flat_face(width, height, fill, edge):
    face = Canvas(width, height, fill)
    if edge is not None:
        face.frame_rect(0, 0, width, height, edge)
    return face


def triangle(width, height, direction, colour):
    """A filled triangle pointing `direction`, centred in a width x height cell."""
    cell = Canvas(width, height)
    if direction in ("down", "up"):
        rows = (width + 1) // 2
        top = (height - rows) // 2
        for step in range(rows):
            span = width - 2 * step
            row = top + step if direction == "down" else top + rows - 1 - step
            cell.hline(step, row, span, colour)
    else:
        columns = (height + 1) // 2
        left = (width - columns) // 2
        for step in range(columns):
            span = height - 2 * step
            column = left + columns - 1 - step if direction == "left" else left + step
            cell.vline(column, step, span, colour)
    return cell


def strip(frames):
    """Stacks equal frames from the top."""
    width, height = frames[0].width, frames[0].height
    picture = Canvas(width, height * len(frames))
    for index, frame in enumerate(frames):
        picture.paste(frame, 0, index * height)
    return picture


def glyph_strip(width, height, direction):
    return strip([triangle(width, height, direction, colour) for colour in GLYPH_COLOURS])


def pictures():
    face = strip([rounded_face(15, 16, *colours) for colours in FACE_COLOURS])
    toolbar_face = strip([flat_face(14, 26, *colours) for colours in TOOLBAR_COLOURS])
    toolbar_glyphs = strip([triangle(10, 10, direction, colour)
                            for direction in ("down", "up", "left", "right")
                            for colour in GLYPH_COLOURS])
    return {
        "arrow_face_down": face,
        "arrow_glyph_down": glyph_strip(7, 6, "down"),
        "arrow_face_up": face,
        "arrow_glyph_up": glyph_strip(7, 6, "up"),
        "arrow_face_left": face,
        "arrow_glyph_left": glyph_strip(6, 7, "left"),
        "arrow_face_right": face,
        "arrow_glyph_right": glyph_strip(6, 7, "right"),
        "arrow_toolbar_left": toolbar_face,
        "arrow_toolbar_right": toolbar_face,
        "arrow_toolbar_glyphs": toolbar_glyphs,
    }


def main():
    for name, picture in pictures().items():
        picture.save(os.path.join(HERE, name + ".png"))


if __name__ == "__main__":
    main()
