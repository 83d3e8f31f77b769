#!/usr/bin/env python3
"""Draws the message boxes' and the password dialog's pictures into this folder.

message_error.png, message_information.png, message_question.png, message_warning.png: 60 x 60
signs (a red disc with a white cross, a green disc with an "i", a blue disc with a "?", a yellow
triangle with a black "!"). password_banner.png: 320 x 60, two keys on a blue gradient."""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

SIZE = 60
WHITE = (255, 255, 255, 255)
BLACK = (20, 20, 20, 255)


def disc(rgba):
    canvas = Canvas(SIZE, SIZE)
    centre = (SIZE - 1) / 2
    rim = tuple(c * 3 // 4 for c in rgba[:3]) + (255,)
    for y in range(SIZE):
        for x in range(SIZE):
            distance = math.hypot(x - centre, y - centre)
            if distance <= 26.5:
                canvas.set(x, y, rgba)
            elif distance <= 28.5:
                canvas.set(x, y, rim)
    return canvas


def thick_line(canvas, x0, y0, x1, y1, width, rgba):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for step in range(steps + 1):
        x = x0 + (x1 - x0) * step / steps
        y = y0 + (y1 - y0) * step / steps
        canvas.fill_rect(round(x - width / 2), round(y - width / 2), width, width, rgba)


def error():
    canvas = disc((200, 40, 40, 255))
    thick_line(canvas, 19, 19, 40, 40, 6, WHITE)
    thick_line(canvas, 40, 19, 19, 40, 6, WHITE)
    return canvas


def information():
    canvas = disc((40, 150, 60, 255))
    canvas.fill_rect(26, 13, 8, 8, WHITE)
    canvas.fill_rect(26, 25, 8, 22, WHITE)
    return canvas


def question():
    canvas = disc((40, 90, 200, 255))
    for angle in range(-100, 181, 4):
        radians = math.radians(angle)
        canvas.fill_rect(round(29.5 + 9 * math.cos(radians)) - 3,
                         round(22 - 9 * math.sin(radians)) - 3, 6, 6, WHITE)
    canvas.fill_rect(27, 30, 6, 8, WHITE)
    canvas.fill_rect(27, 42, 6, 6, WHITE)
    return canvas


def warning():
    canvas = Canvas(SIZE, SIZE)
    for y in range(4, 56):
        half = (y - 4) * 28 // 52
        canvas.hline(30 - half, y, 2 * half, (240, 200, 30, 255))
    canvas.fill_rect(27, 18, 6, 22, BLACK)
    canvas.fill_rect(27, 44, 6, 6, BLACK)
    return canvas


def key(canvas, x, y, rgba):
    for dy in range(-9, 10):
        for dx in range(-9, 10):
            distance = math.hypot(dx, dy)
            if 4 <= distance <= 9:
                canvas.set(x + dx, y + dy, rgba)
    canvas.fill_rect(x + 9, y - 2, 30, 5, rgba)
    canvas.fill_rect(x + 30, y + 3, 4, 7, rgba)
    canvas.fill_rect(x + 22, y + 3, 4, 5, rgba)


def banner():
    width, height = 320, 60
    canvas = Canvas(width, height)
    for x in range(width):
        shade = x * 120 // width
        canvas.vline(x, 0, height, (20 + shade // 3, 50 + shade // 2, 130 + shade, 255))
    key(canvas, 250, 24, (240, 210, 90, 255))
    key(canvas, 262, 38, (220, 224, 232, 255))
    return canvas


if __name__ == "__main__":
    for name, draw in (("message_error", error), ("message_information", information),
                       ("message_question", question), ("message_warning", warning),
                       ("password_banner", banner)):
        draw().save(os.path.join(HERE, name + ".png"))
