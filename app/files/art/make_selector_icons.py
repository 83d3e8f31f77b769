#!/usr/bin/env python3
"""Draws the file selector's icons into this folder.

Each is a strip of three square pictures stacked vertically (lighter, darker, greyed):
selector_delete_16.png and selector_delete_32.png a red cross, selector_folder_16.png and
selector_folder_32.png a folder with a star of newness, selector_new_file_16.png a sheet of
paper with the same star. Drawn at 16 pixels and scaled by whole pixels for 32."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas, three_frames  # noqa: E402

OUTLINE = (40, 44, 52, 255)
RED = (210, 40, 36, 255)
RED_DARK = (140, 20, 20, 255)
FOLDER = (236, 196, 80, 255)
FOLDER_DARK = (196, 150, 40, 255)
PAPER = (250, 250, 246, 255)
LINE = (150, 160, 175, 255)
STAR = (250, 220, 40, 255)


def cross(c):
    for i in range(11):
        for d in (-1, 0, 1):
            c.set(2 + i + d, 2 + i, RED)
            c.set(13 - i + d, 2 + i, RED)
    for i in range(11):
        c.set(2 + i, 3 + i, RED_DARK)
        c.set(13 - i, 3 + i, RED_DARK)


def star(c, x, y):
    c.hline(x - 2, y, 5, STAR)
    c.vline(x, y - 2, 5, STAR)
    c.set(x - 1, y - 1, STAR)
    c.set(x + 1, y + 1, STAR)
    c.set(x + 1, y - 1, STAR)
    c.set(x - 1, y + 1, STAR)
    c.set(x, y, OUTLINE)


def folder(c):
    c.fill_rect(1, 4, 6, 2, FOLDER_DARK)
    c.fill_rect(1, 5, 14, 9, FOLDER)
    c.frame_rect(1, 5, 14, 9, OUTLINE)
    c.hline(2, 7, 12, FOLDER_DARK)
    star(c, 12, 3)


def new_file(c):
    c.fill_rect(3, 1, 9, 14, PAPER)
    c.frame_rect(3, 1, 9, 14, OUTLINE)
    for y in (5, 7, 9, 11):
        c.hline(5, y, 5, LINE)
    star(c, 12, 3)


def drawn(picture, scale):
    base = Canvas(16, 16)
    picture(base)
    if scale == 1:
        return three_frames(base)
    big = Canvas(16 * scale, 16 * scale)
    for y in range(16):
        for x in range(16):
            big.fill_rect(x * scale, y * scale, scale, scale, base.get(x, y))
    return three_frames(big)


PICTURES = {
    "selector_delete_16": (cross, 1),
    "selector_delete_32": (cross, 2),
    "selector_folder_16": (folder, 1),
    "selector_folder_32": (folder, 2),
    "selector_new_file_16": (new_file, 1),
}


if __name__ == "__main__":
    for name, (picture, scale) in PICTURES.items():
        drawn(picture, scale).save(os.path.join(HERE, name + ".png"))
