#!/usr/bin/env python3
"""Draws the file browser's 26 icons into this folder.

file_icon_NN.png (NN = 00 to 25): a 16 x 48 strip of three 16 x 16 pictures stacked vertically,
the picture in a lighter and a darker colouring, then greyed. By index: 0 computer, 1 globe,
2 network, 3 network computer, 4 and 9-13 document, 5 application window, 6 closed folder,
7 open folder, 8 shared folder, 14-15 floppy, 16-17 and 22-25 hard disk, 18-19 network drive,
20-21 CD."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas, three_frames  # noqa: E402

SIZE = 16
OUTLINE = (40, 44, 52, 255)
PAPER = (250, 250, 246, 255)
LINE = (150, 160, 175, 255)
FOLDER = (236, 196, 80, 255)
FOLDER_DARK = (196, 150, 40, 255)
SCREEN = (70, 130, 200, 255)
CASE = (190, 194, 200, 255)
GREEN = (70, 170, 90, 255)
BLUE = (60, 110, 210, 255)
DISC = (210, 214, 224, 255)
LIGHT = (90, 220, 90, 255)


def screen(c, top=1):
    c.fill_rect(2, top, 12, 9, CASE)
    c.frame_rect(2, top, 12, 9, OUTLINE)
    c.fill_rect(4, top + 2, 8, 5, SCREEN)
    c.fill_rect(6, top + 9, 4, 2, OUTLINE)
    c.fill_rect(3, top + 11, 10, 2, CASE)
    c.frame_rect(3, top + 11, 10, 2, OUTLINE)


def computer(c):
    screen(c)


def network_cable(c):
    c.hline(1, 15, 14, OUTLINE)
    c.vline(8, 13, 2, OUTLINE)


def globe(c):
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - 7.5, y - 7.5
            d = dx * dx + dy * dy
            if d <= 49:
                c.set(x, y, BLUE)
            if 36 <= d <= 49:
                c.set(x, y, OUTLINE)
    for x, y, w in ((4, 4, 3), (3, 5, 4), (9, 8, 3), (8, 9, 4), (5, 10, 2)):
        c.hline(x, y, w, GREEN)


def network(c):
    for left in (0, 9):
        c.fill_rect(left, 2, 7, 5, CASE)
        c.frame_rect(left, 2, 7, 5, OUTLINE)
        c.fill_rect(left + 1, 3, 5, 3, SCREEN)
        c.vline(left + 3, 7, 4, OUTLINE)
    c.hline(3, 11, 10, OUTLINE)
    c.vline(8, 11, 4, OUTLINE)
    c.hline(5, 14, 7, OUTLINE)


def network_computer(c):
    screen(c, 0)
    network_cable(c)


def document(c):
    c.fill_rect(3, 1, 10, 14, PAPER)
    c.frame_rect(3, 1, 10, 14, OUTLINE)
    for y in range(4, 13, 2):
        c.hline(5, y, 6, LINE)


def window(c):
    c.fill_rect(1, 2, 14, 12, PAPER)
    c.frame_rect(1, 2, 14, 12, OUTLINE)
    c.fill_rect(2, 3, 12, 2, BLUE)


def folder(c, open_=False, shared=False):
    c.fill_rect(1, 3, 6, 2, FOLDER_DARK)
    c.fill_rect(1, 4, 14, 10, FOLDER)
    c.frame_rect(1, 4, 14, 10, OUTLINE)
    if open_:
        c.fill_rect(3, 7, 12, 7, FOLDER_DARK)
        c.hline(3, 7, 12, OUTLINE)
    if shared:
        c.fill_rect(0, 12, 6, 4, BLUE)
        c.hline(0, 15, 6, OUTLINE)


def floppy(c, busy=False):
    c.fill_rect(2, 1, 12, 14, BLUE)
    c.frame_rect(2, 1, 12, 14, OUTLINE)
    c.fill_rect(5, 1, 6, 5, DISC)
    c.fill_rect(4, 9, 8, 6, PAPER)
    if busy:
        c.fill_rect(9, 2, 1, 3, OUTLINE)


def hard_disk(c, busy=False):
    c.fill_rect(1, 5, 14, 7, CASE)
    c.frame_rect(1, 5, 14, 7, OUTLINE)
    c.hline(2, 9, 8, LINE)
    c.fill_rect(11, 8, 2, 2, LIGHT if busy else GREEN)


def network_drive(c, busy=False):
    hard_disk(c, busy)
    c.vline(8, 12, 2, OUTLINE)
    c.hline(2, 14, 12, OUTLINE)


def cd(c, busy=False):
    for y in range(SIZE):
        for x in range(SIZE):
            dx, dy = x - 7.5, y - 7.5
            d = dx * dx + dy * dy
            if d <= 49:
                c.set(x, y, DISC)
            if 40 <= d <= 49:
                c.set(x, y, OUTLINE)
            if d <= 4:
                c.set(x, y, OUTLINE if busy else PAPER)


PICTURES = [
    computer, globe, network, network_computer, document, window,
    folder, lambda c: folder(c, open_=True), lambda c: folder(c, shared=True),
    document, document, document, document, document,
    floppy, lambda c: floppy(c, True),
    hard_disk, lambda c: hard_disk(c, True),
    network_drive, lambda c: network_drive(c, True),
    cd, lambda c: cd(c, True),
    hard_disk, lambda c: hard_disk(c, True), hard_disk, lambda c: hard_disk(c, True),
]


def strip(picture):
    base = Canvas(SIZE, SIZE)
    picture(base)
    return three_frames(base)


if __name__ == "__main__":
    assert len(PICTURES) == 26
    for index, picture in enumerate(PICTURES):
        strip(picture).save(os.path.join(HERE, "file_icon_%02d.png" % index))
