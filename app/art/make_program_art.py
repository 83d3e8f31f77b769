#!/usr/bin/env python3
"""Draws the program's own pictures into the folder given (the build tree), at build time.

make_program_art.py OUT_DIR

aboutico.png (48 x 48, the about box) and main16.png (16 x 16, the window icon): a grey disk
drive inside an orange life ring. velmora_logo.png (64 x 48, the XP theme's logo): the same ring
on a blue tile. icon_network_cards.png and icon_network_card_single.png (16 x 16, the settings
pages) and icon_network_properties_32.png (32 x 32, the settings dialog): green network cards
with their contacts. status_computer.png (16 x 16, the status bar's label): a small monitor on a
foot, padded with a comment chunk to exactly 528 bytes, the size the status bar's icon has.
Shapes are sampled in unit coordinates, 3 x 3 samples a pixel, the most-hit colour wins."""

import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

CLEAR = (0, 0, 0, 0)
OUTLINE = (40, 44, 52, 255)
GREY = (190, 194, 200, 255)
DARK_GREY = (110, 116, 126, 255)
WHITE = (250, 250, 246, 255)
ORANGE = (236, 120, 40, 255)
RED = (200, 56, 40, 255)
BLUE = (50, 100, 200, 255)
LIGHT_BLUE = (120, 170, 232, 255)
GREEN = (40, 130, 70, 255)
LIGHT_GREEN = (90, 190, 110, 255)
GOLD = (226, 190, 80, 255)
SCREEN = (70, 130, 210, 255)

STATUS_ICON_BYTES = 528


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring_quarters(cx, cy, outer, inner, colours):
    """A life ring: four bands alternating between two colours."""
    def colour_at(u, v):
        d = math.hypot(u - cx, v - cy)
        if not inner <= d <= outer:
            return None
        angle = (math.degrees(math.atan2(v - cy, u - cx)) + 360 + 22.5) % 360
        return colours[int(angle // 45) % 2]
    return colour_at


def solid(shape, colour):
    return lambda u, v: colour if shape(u, v) else None


def drive(x0, y0, x1, y1):
    mid = (y0 + y1) / 2
    return [solid(rect(x0, y0, x1, y1), OUTLINE),
            solid(rect(x0 + 0.05, y0 + 0.05, x1 - 0.05, y1 - 0.05), GREY),
            solid(rect(x1 - 0.2, mid - 0.04, x1 - 0.1, mid + 0.04), LIGHT_GREEN),
            solid(rect(x0 + 0.1, mid - 0.02, x0 + 0.4, mid + 0.02), DARK_GREY)]


def card(x0, y0, x1, y1):
    """A network card: a green board, a port on its left and gold contacts along its foot."""
    layers = [solid(rect(x0, y0, x1, y1), OUTLINE),
              solid(rect(x0 + 0.04, y0 + 0.04, x1 - 0.04, y1 - 0.04), GREEN),
              solid(rect(x0 + 0.06, y0 + 0.1, x0 + 0.24, y1 - 0.2), GREY),
              solid(rect(x0 + 0.34, y0 + 0.12, x1 - 0.12, y0 + 0.3), LIGHT_GREEN)]
    count = 5
    width = (x1 - x0 - 0.3) / count
    for index in range(count):
        left = x0 + 0.28 + index * width
        layers.append(solid(rect(left, y1 - 0.12, left + width * 0.6, y1 - 0.02), GOLD))
    return layers


RESCUE = [ring_quarters(0.5, 0.5, 0.48, 0.33, (ORANGE, WHITE)),
          solid(lambda u, v: abs(math.hypot(u - 0.5, v - 0.5) - 0.48) < 0.025, OUTLINE)] + \
    drive(0.3, 0.38, 0.7, 0.62)

LOGO = [solid(rect(0.0, 0.0, 1.0, 1.0), BLUE), solid(rect(0.03, 0.04, 0.97, 0.96), LIGHT_BLUE),
        ring_quarters(0.5, 0.5, 0.44, 0.3, (ORANGE, WHITE)),
        solid(circle(0.5, 0.5, 0.29), BLUE)] + drive(0.34, 0.4, 0.66, 0.6)

CARDS = card(0.02, 0.08, 0.8, 0.58) + card(0.2, 0.42, 0.98, 0.92)
CARD = card(0.04, 0.22, 0.96, 0.78)
PROPERTIES = card(0.02, 0.12, 0.86, 0.66) + [
    solid(circle(0.74, 0.74, 0.24), OUTLINE), solid(circle(0.74, 0.74, 0.2), WHITE),
    solid(rect(0.71, 0.64, 0.77, 0.86), BLUE), solid(circle(0.74, 0.58, 0.04), BLUE)]
COMPUTER = [solid(rect(0.06, 0.06, 0.94, 0.7), OUTLINE), solid(rect(0.14, 0.14, 0.86, 0.62), SCREEN),
            solid(rect(0.4, 0.7, 0.6, 0.82), DARK_GREY), solid(rect(0.2, 0.82, 0.8, 0.94), OUTLINE)]


def draw(layers, width, height):
    canvas = Canvas(width, height)
    steps = 3
    for y in range(height):
        for x in range(width):
            votes = {}
            for sy in range(steps):
                for sx in range(steps):
                    u = (x + (sx + 0.5) / steps) / width
                    v = (y + (sy + 0.5) / steps) / height
                    colour = CLEAR
                    for layer in layers:
                        hit = layer(u, v)
                        if hit is not None:
                            colour = hit
                    votes[colour] = votes.get(colour, 0) + 1
            canvas.set(x, y, max(votes.items(), key=lambda item: item[1])[0])
    return canvas


def pad_png(path, size):
    """Pads the PNG to exactly size bytes with a tEXt comment before its IEND chunk."""
    with open(path, "rb") as source:
        data = source.read()
    end = data.rindex(b"IEND") - 4
    room = size - len(data) - 12 - len(b"Comment\0")
    if room < 0:
        raise SystemExit(f"{path}: {len(data)} bytes do not fit into {size}")
    body = b"tEXt" + b"Comment\0" + b"." * room
    chunk = struct.pack(">I", len(body) - 4) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(data[:end] + chunk + data[end:])


def main():
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    pictures = (("aboutico.png", RESCUE, 48, 48), ("main16.png", RESCUE, 16, 16),
                ("velmora_logo.png", LOGO, 64, 48), ("icon_network_cards.png", CARDS, 16, 16),
                ("icon_network_card_single.png", CARD, 16, 16),
                ("icon_network_properties_32.png", PROPERTIES, 32, 32),
                ("status_computer.png", COMPUTER, 16, 16))
    for name, layers, width, height in pictures:
        draw(layers, width, height).save(os.path.join(out, name))
    pad_png(os.path.join(out, "status_computer.png"), STATUS_ICON_BYTES)


if __name__ == "__main__":
    main()
