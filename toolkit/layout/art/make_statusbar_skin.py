#!/usr/bin/env python3
"""Draws the status bar's background, statusbar_skin.png: 68 x 15 RGBA, laid over the bar's back
colour and stretched to the bar's size (corners unscaled). A vertical gloss: a nearly opaque grey
top row, white fading from about 70 % to 25 % opacity towards the middle, then greys fading out
towards the bottom row. Every column is the same, so stretching keeps the look."""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "artmaker"))

from png_writer import Canvas  # noqa: E402

WIDTH = 68
HEIGHT = 15
TOP_ROW = (160, 160, 160, 240)


def row_colour(y):
    middle = HEIGHT // 2
    if y == 0:
        return TOP_ROW
    if y <= middle:
        t = (y - 1) / max(1, middle - 1)
        return (255, 255, 255, round(255 * (0.70 - 0.45 * t)))
    t = (y - middle) / (HEIGHT - 1 - middle)
    grey = round(200 - 60 * t)
    return (grey, grey, grey, round(110 * (1 - t)))


def skin():
    canvas = Canvas(WIDTH, HEIGHT)
    for y in range(HEIGHT):
        canvas.hline(0, y, WIDTH, row_colour(y))
    return canvas


def main():
    skin().save(HERE / "statusbar_skin.png")


if __name__ == "__main__":
    main()
