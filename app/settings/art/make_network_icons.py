#!/usr/bin/env python3
"""Draws the settings dialog's network icons into this folder, each as the N x 3N strip of three
frames that shared icons are loaded as (lighter, darker, greyed), from shapes in unit coordinates, drawn the way the
main window's layout icons are.

icon_network_card_single.png (16): a green network card with gold contacts and a port.
icon_network_cards.png (16): two such cards, one behind the other.
icon_network_properties_32.png (32): a card under a blue cable to a grey socket."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "appframe", "resources", "art"))

from make_layout_icons import draw, rect  # noqa: E402
from png_writer import three_frames  # noqa: E402

OUTLINE = (30, 50, 36, 255)
BOARD = (56, 150, 84, 255)
BOARD_DARK = (36, 110, 60, 255)
GOLD = (226, 182, 60, 255)
PORT = (200, 204, 210, 255)
CHIP = (40, 44, 52, 255)
CABLE = (50, 100, 200, 255)
SOCKET = (150, 154, 162, 255)


def card(dx, dy, scale):
    """A card whose unit box is shifted by (dx, dy) and scaled: outline, board, chip, port,
    contacts along the bottom edge."""
    def at(x0, y0, x1, y1):
        return rect(dx + x0 * scale, dy + y0 * scale, dx + x1 * scale, dy + y1 * scale)

    shapes = [(at(0.0, 0.2, 1.0, 0.8), OUTLINE), (at(0.06, 0.26, 0.94, 0.68), BOARD),
              (at(0.3, 0.34, 0.55, 0.56), CHIP), (at(0.7, 0.3, 0.94, 0.6), PORT)]
    for i in range(5):
        x = 0.1 + i * 0.11
        shapes.append((at(x, 0.7, x + 0.06, 0.8), GOLD))
    shapes.append((at(0.06, 0.62, 0.94, 0.68), BOARD_DARK))
    return shapes


def main():
    icons = {
        "icon_network_card_single.png": (16, card(0.0, 0.0, 1.0)),
        "icon_network_cards.png": (16, card(0.25, -0.15, 0.75) + card(0.0, 0.2, 0.75)),
        "icon_network_properties_32.png": (32, card(0.0, 0.22, 0.8) + [
            (rect(0.66, 0.1, 0.74, 0.42), CABLE),
            (rect(0.66, 0.06, 0.96, 0.14), CABLE),
            (rect(0.8, 0.0, 1.0, 0.2), SOCKET),
        ]),
    }
    for name, (size, shapes) in icons.items():
        three_frames(draw(shapes, size)).save(os.path.join(HERE, name))


if __name__ == "__main__":
    main()
