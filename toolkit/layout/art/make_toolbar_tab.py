#!/usr/bin/env python3
"""Draws the tool bar tab's skins: the expanded strip (four 9 x 23 states stacked), the collapsed
strip (four 23 x 9 states stacked) and the 3 x 3 grip dot. States from the top: normal, under the
pointer, pressed, disabled. Run it from anywhere; it writes the PNG files beside itself."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

WHITE_HALF = (255, 255, 255, 128)
WHITE = (255, 255, 255, 255)
GREY = (0x66, 0x66, 0x66, 255)
BROWN_GREY = (0x7A, 0x68, 0x5B, 255)
DARK_GREY = (0x3A, 0x3A, 0x3A, 255)
LIGHT_FILL = (0xD4, 0xD0, 0xC8, 128)
BLACK = (0, 0, 0, 255)
FAINT_BLACK = (0, 0, 0, 64)


def edges(canvas, width, height, top_left, bottom_right):
    canvas.hline(0, 0, width, top_left)
    canvas.vline(0, 0, height, top_left)
    canvas.hline(0, height - 1, width, bottom_right)
    canvas.vline(width - 1, 0, height, bottom_right)


def white_gradient(canvas, width, height):
    """White fading out from the top edge down."""
    for row in range(1, height - 1):
        alpha = max(0, 200 - row * 200 // (height - 2))
        canvas.hline(1, row, width - 2, (255, 255, 255, alpha))


def mark(canvas, pointing_down, colour):
    """A small triangle: 5 wide and 3 high pointing down, or 3 wide and 5 high pointing right."""
    for step in range(3):
        if pointing_down:
            canvas.hline(2 + step, 3 + step, 5 - 2 * step, colour)
        else:
            canvas.vline(3 + step, 2 + step, 5 - 2 * step, colour)


def state(width, height, number, pointing_down):
    canvas = Canvas(width, height)
    if number == 0:
        edges(canvas, width, height, WHITE_HALF, GREY)
    elif number == 1:
        white_gradient(canvas, width, height)
        edges(canvas, width, height, WHITE, BROWN_GREY)
    elif number == 2:
        canvas.fill_rect(1, 1, width - 2, height - 2, LIGHT_FILL)
        edges(canvas, width, height, DARK_GREY, WHITE)
    mark(canvas, pointing_down, FAINT_BLACK if number == 3 else BLACK)
    return canvas


def strip(width, height, pointing_down):
    canvas = Canvas(width, height * 4)
    for number in range(4):
        canvas.paste(state(width, height, number, pointing_down), 0, number * height)
    return canvas


def dot():
    canvas = Canvas(3, 3)
    canvas.set(0, 0, DARK_GREY)
    canvas.set(1, 0, GREY)
    canvas.set(0, 1, GREY)
    canvas.set(1, 1, (0x99, 0x99, 0x99, 255))
    canvas.set(2, 1, WHITE)
    canvas.set(1, 2, WHITE)
    canvas.set(2, 2, WHITE)
    return canvas


def main():
    strip(9, 23, True).save(os.path.join(HERE, "toolbar_tab_expanded.png"))
    strip(23, 9, False).save(os.path.join(HERE, "toolbar_tab_collapsed.png"))
    dot().save(os.path.join(HERE, "toolbar_tab_dot.png"))


if __name__ == "__main__":
    main()
