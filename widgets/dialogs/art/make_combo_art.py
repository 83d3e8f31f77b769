#!/usr/bin/env python3
"""Draws the combo button's skins into this folder.

combo_text_skin.png: 24 x 138, six 24 x 23 frames of the text part stacked downwards: flat,
hot, pressed, disabled, focused and default. A rounded 1-pixel border with a fill that runs
light to dark from top to bottom (pressed: dark to light); the frames are stretched over the
button with their corners kept, so every corner stays within 3 pixels.
combo_arrow_skin.png: 11 x 138, the arrow part's six 11 x 23 frames in the same order and look;
its left column is a lighter seam so the two parts read as one split button."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "toolkit", "artmaker"))

from png_writer import Canvas  # noqa: E402

FRAME_HEIGHT = 23
CLEAR = (0, 0, 0, 0)

# Per frame: border, fill at the top, fill at the bottom; None leaves the frame clear.
LOOKS = [
    None,
    ((94, 121, 160, 255), (255, 255, 255, 255), (214, 224, 238, 255)),
    ((64, 88, 128, 255), (182, 198, 222, 255), (232, 238, 247, 255)),
    ((201, 199, 186, 255), (245, 244, 239, 255), (245, 244, 239, 255)),
    ((49, 106, 197, 255), (248, 250, 255, 255), (218, 228, 244, 255)),
    ((49, 106, 197, 255), (228, 238, 252, 255), (188, 208, 240, 255)),
]


def blend(top, bottom, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def part_frame(width, look, seam):
    canvas = Canvas(width, FRAME_HEIGHT, CLEAR)
    if look is None:
        return canvas
    border, top, bottom = look
    inner = FRAME_HEIGHT - 2
    for row in range(inner):
        canvas.hline(1, 1 + row, width - 2, blend(top, bottom, row / (inner - 1)))
    canvas.hline(2, 0, width - 4, border)
    canvas.hline(2, FRAME_HEIGHT - 1, width - 4, border)
    canvas.vline(0, 2, FRAME_HEIGHT - 4, border)
    canvas.vline(width - 1, 2, FRAME_HEIGHT - 4, border)
    # Rounded corners: one pixel half way between the border and what lies outside.
    soft = border[:3] + (128,)
    for x, y in ((1, 1), (width - 2, 1), (1, FRAME_HEIGHT - 2), (width - 2, FRAME_HEIGHT - 2)):
        canvas.set(x, y, soft)
    if seam:
        canvas.vline(1, 2, FRAME_HEIGHT - 4, blend(top, (255, 255, 255, 255), 0.6))
    return canvas


def skin(width, seam):
    canvas = Canvas(width, FRAME_HEIGHT * len(LOOKS), CLEAR)
    for index, look in enumerate(LOOKS):
        canvas.paste(part_frame(width, look, seam), 0, FRAME_HEIGHT * index)
    return canvas


def main():
    skin(24, False).save(os.path.join(HERE, "combo_text_skin.png"))
    skin(11, True).save(os.path.join(HERE, "combo_arrow_skin.png"))


if __name__ == "__main__":
    main()
