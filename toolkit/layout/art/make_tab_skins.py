#!/usr/bin/env python3
"""Draws the skinned look of the tab book: tab_item_skin.png, four 18 x 18 tab states stacked
(0 normal, 1 under the pointer, 2 current, 3 disabled), and tab_frame_skin.png, the 48 x 48 page
panel. Corners stay unscaled when the skin painter stretches them, so the rounding and the edge
colours sit within the outer few pixels; the pixels outside a tab's rounded corners are
transparent."""

import pathlib
import sys

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parents[1] / "artmaker"))

from png_writer import Canvas  # noqa: E402

TAB = 18
PAGE = 48

BORDER = (145, 155, 156, 255)
DISABLED_BORDER = (201, 199, 186, 255)
ACCENT = (255, 200, 60, 255)
ACCENT_EDGE = (230, 139, 44, 255)
HOVER_ACCENT = (248, 179, 48, 255)


def blend(top, bottom, t):
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def tab_state(face_top, face_bottom, border, accent=None):
    """One tab: a vertical gradient face, a border with rounded top corners, open at the foot,
    and an optional coloured strip along the top edge."""
    tab = Canvas(TAB, TAB)
    for y in range(1, TAB):
        tab.hline(1, y, TAB - 2, blend(face_top, face_bottom, y / (TAB - 1)))
    tab.hline(2, 0, TAB - 4, border)
    tab.vline(0, 2, TAB - 2, border)
    tab.vline(TAB - 1, 2, TAB - 2, border)
    tab.set(1, 1, border)
    tab.set(TAB - 2, 1, border)
    if accent is not None:
        tab.hline(2, 0, TAB - 4, accent[1])
        tab.hline(1, 1, TAB - 2, accent[0])
        tab.hline(1, 2, TAB - 2, accent[0])
    return tab


def tab_skin():
    white = (255, 255, 255, 255)
    states = [
        tab_state(white, (236, 235, 230, 255), BORDER),
        tab_state(white, (236, 235, 230, 255), BORDER, (HOVER_ACCENT, ACCENT_EDGE)),
        tab_state(white, (252, 252, 254, 255), BORDER, (ACCENT, ACCENT_EDGE)),
        tab_state((245, 244, 234, 255), (236, 233, 216, 255), DISABLED_BORDER),
    ]
    strip = Canvas(TAB, TAB * len(states))
    for row, state in enumerate(states):
        strip.paste(state, 0, row * TAB)
    return strip


def page_skin():
    """The page: a light face that darkens towards the foot, a one-pixel border and a soft
    shadow of a few pixels along the right and bottom edges, which the frame's wider right and
    bottom pads keep clear of the children."""
    page = Canvas(PAGE, PAGE)
    inner = PAGE - 3
    for y in range(inner):
        page.hline(0, y, inner, blend((252, 252, 254, 255), (244, 243, 238, 255), y / inner))
    page.frame_rect(0, 0, inner, inner, BORDER)
    for depth, alpha in enumerate((96, 56, 24)):
        shade = (128, 128, 128, alpha)
        page.vline(inner + depth, 2 + depth, inner - 1, shade)
        page.hline(2 + depth, inner + depth, inner - 1, shade)
    return page


def main():
    tab_skin().save(HERE / "tab_item_skin.png")
    page_skin().save(HERE / "tab_frame_skin.png")


if __name__ == "__main__":
    main()
