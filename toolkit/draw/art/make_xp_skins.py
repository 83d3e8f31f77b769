#!/usr/bin/env python3
"""Draws the XP look's skins into xp_*.png beside this script. Each skin is a vertical strip of
equal frames (one a widget state); its width, height and frame count are fixed by the skin table
in draw/xp_skins.cpp, which the tests check against these files. The look: cool blue title bars
and buttons with soft vertical gradients, rounded frames, steel-blue outlines on a warm light
base, and white glyphs on the title buttons."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "artmaker"))

from png_writer import Canvas  # noqa: E402

CLEAR = (0, 0, 0, 0)

# The palette, as (r, g, b).
BASE = (0xF8, 0xF6, 0xE6)
OUTLINE = (0x7F, 0x9D, 0xB9)
DEEP = (0x00, 0x3C, 0x74)
WHITE = (0xFF, 0xFF, 0xFF)
GREY = (0xA8, 0xA6, 0x9C)
PALE = (0xEE, 0xED, 0xE4)
HOVER_RING = (0xF0, 0xA8, 0x30)

TITLE_ACTIVE = ((0x5C, 0x9C, 0xE6), (0x1E, 0x5C, 0xC0), (0x12, 0x46, 0x9C))
TITLE_INACTIVE = ((0xA6, 0xBC, 0xDE), (0x82, 0x9C, 0xCC), (0x70, 0x88, 0xB6))


def opaque(rgb):
    return tuple(rgb) + (255,)


def mix(a, b, t):
    t = min(1.0, max(0.0, t))
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def shade(rgb, amount):
    """Lighter for amount > 0 (towards white), darker for amount < 0 (towards black)."""
    return mix(rgb, WHITE, amount) if amount >= 0 else mix(rgb, (0, 0, 0), -amount)


def three_stop(stops, t):
    """A colour along top, middle, bottom stops."""
    top, middle, bottom = stops
    return mix(top, middle, t * 2) if t < 0.5 else mix(middle, bottom, t * 2 - 1)


def rounded(width, height, radius, x, y):
    """Whether (x, y) lies inside a width x height box whose corners are rounded by `radius`."""
    if not (0 <= x < width and 0 <= y < height):
        return False
    nearest_x = min(max(x, radius), width - 1 - radius)
    nearest_y = min(max(y, radius), height - 1 - radius)
    return (x - nearest_x) ** 2 + (y - nearest_y) ** 2 <= radius * radius + radius * 0.8


def box(canvas, left, top, width, height, radius, face, edge, fill_rgb=None):
    """A rounded box: `face(x, y)` gives the inside colour, `edge` the one-pixel outline; pixels
    outside the rounding stay as they are (or take `fill_rgb`)."""
    for y in range(height):
        for x in range(width):
            if not rounded(width, height, radius, x, y):
                if fill_rgb is not None:
                    canvas.set(left + x, top + y, opaque(fill_rgb))
                continue
            on_edge = (not rounded(width, height, radius, x - 1, y) or
                       not rounded(width, height, radius, x + 1, y) or
                       not rounded(width, height, radius, x, y - 1) or
                       not rounded(width, height, radius, x, y + 1) or
                       x in (0, width - 1) or y in (0, height - 1))
            colour = edge if on_edge and edge is not None else face(x, y)
            canvas.set(left + x, top + y, opaque(colour))


def vertical(stops, height):
    return lambda x, y: three_stop(stops, y / max(1, height - 1))


def horizontal(stops, width):
    return lambda x, y: three_stop(stops, x / max(1, width - 1))


# --- glyphs -------------------------------------------------------------------------------------

def triangle(canvas, left, top, size, direction, rgb):
    """A filled arrow head in a size x size cell pointing up, down, left or right."""
    half = size // 2
    depth = (size + 1) // 2 - 1
    start = (size - depth) // 2
    for step in range(depth):
        span = step if direction in ("up", "left") else depth - 1 - step
        for offset in range(-span, span + 1):
            along, across = start + step, half + offset - (1 if size % 2 == 0 else 0)
            if size % 2 == 0 and offset > 0:
                across = half + offset - 1
            x, y = (across, along) if direction in ("up", "down") else (along, across)
            canvas.set(left + x, top + y, opaque(rgb))


def cross(canvas, left, top, size, rgb, thick=2):
    for i in range(size):
        for t in range(thick):
            canvas.set(left + i + t, top + i, opaque(rgb))
            canvas.set(left + size - 1 - i + t, top + i, opaque(rgb))


def window_glyph(canvas, left, top, width, height, rgb):
    canvas.frame_rect(left, top, width, height, opaque(rgb))
    canvas.hline(left, top + 1, width, opaque(rgb))
    canvas.hline(left, top + 2, width, opaque(rgb))


def bar_glyph(canvas, left, top, width, rgb):
    canvas.fill_rect(left, top, width, 2, opaque(rgb))


def restore_glyph(canvas, left, top, size, rgb):
    """A window behind a window: the front one's inside keeps the face it covers."""
    inner = size - 3
    face = [[canvas.get(x, y) for x in range(left, left + inner)]
            for y in range(top + 3, top + 3 + inner)]
    window_glyph(canvas, left + 3, top, inner, inner, rgb)
    for row, pixels in enumerate(face):
        for column, pixel in enumerate(pixels):
            canvas.set(left + column, top + 3 + row, pixel)
    window_glyph(canvas, left, top + 3, inner, inner, rgb)


# --- MDI frame ----------------------------------------------------------------------------------

def title_half(canvas, top, width, height, stops, round_top):
    for y in range(height):
        colour = three_stop(stops, y / (height - 1))
        if y == 0:
            colour = shade(stops[0], 0.35)
        canvas.hline(0, top + y, width, opaque(colour))
    canvas.hline(0, top + height - 1, width, opaque(shade(stops[2], -0.3)))
    if not round_top:
        return
    # Rows of the rounded top: 5, 3, 2, 1, 1 pixels cut on each side.
    for y, cut in enumerate((5, 3, 2, 1, 1)):
        for x in range(cut):
            canvas.set(x, top + y, CLEAR)
            canvas.set(width - 1 - x, top + y, CLEAR)


def mdi_title(height, round_top):
    canvas = Canvas(66, height * 2)
    title_half(canvas, 0, 66, height, TITLE_ACTIVE, round_top)
    title_half(canvas, height, 66, height, TITLE_INACTIVE, round_top)
    return canvas


def mdi_border():
    """Two halves of 11 x 31: five-pixel sides and bottom round a clear middle."""
    canvas = Canvas(11, 62)
    for half, stops in enumerate((TITLE_ACTIVE, TITLE_INACTIVE)):
        top = half * 31
        side = (shade(stops[2], -0.35), stops[1], stops[1], stops[2], shade(stops[2], -0.2))
        for y in range(31):
            for x in range(5):
                canvas.set(x, top + y, opaque(side[x]))
                canvas.set(10 - x, top + y, opaque(side[x]))
        for y in range(26, 31):
            for x in range(11):
                edge = min(x, 10 - x)
                canvas.set(x, top + y, opaque(side[min(edge, 30 - y)]))
    return canvas


def caption_button(size, kind, close_face):
    """Eight frames: normal, hover, pressed, disabled, then the same for an inactive owner."""
    canvas = Canvas(size, size * 8)
    for frame in range(8):
        state = frame % 4
        inactive = frame >= 4
        title = TITLE_INACTIVE if inactive else TITLE_ACTIVE
        if close_face:
            stops = ((0xF0, 0x8C, 0x70), (0xD8, 0x4C, 0x30), (0xB4, 0x30, 0x18))
        else:
            stops = ((0x7C, 0xB0, 0xF4), (0x36, 0x72, 0xDC), (0x24, 0x58, 0xC0))
        if inactive:
            stops = tuple(mix(s, title[1], 0.6) for s in stops)
        if state == 1:
            stops = tuple(shade(s, 0.25) for s in stops)
        elif state == 2:
            stops = tuple(shade(s, -0.25) for s in reversed(stops))
        elif state == 3:
            stops = tuple(mix(s, GREY, 0.7) for s in stops)
        top = frame * size
        box(canvas, 0, top, size, size, 2, vertical(stops, size), WHITE if state != 3 else PALE,
            fill_rgb=title[1])
        glyph = WHITE if state != 3 else PALE
        inset = size // 4 + (1 if state == 2 else 0)
        span = size - 2 * (size // 4)
        if kind == "close":
            cross(canvas, inset, top + inset, span - 1, glyph, 2 if size > 15 else 1)
        elif kind == "maximize":
            window_glyph(canvas, inset, top + inset, span, span, glyph)
        elif kind == "minimize":
            bar_glyph(canvas, inset, top + inset + span - 2, span - 2, glyph)
        else:
            restore_glyph(canvas, inset, top + inset, span, glyph)
    return canvas


# --- marks --------------------------------------------------------------------------------------

MARK_FACES = (
    ((0xE8, 0xEC, 0xF0), WHITE, OUTLINE),              # normal
    ((0xFC, 0xE4, 0xB8), (0xFF, 0xF8, 0xEC), (0xE0, 0x98, 0x30)),  # under the pointer
    ((0xB8, 0xC8, 0xD8), (0xE0, 0xE8, 0xF0), DEEP),    # pressed
    (PALE, PALE, GREY),                                # disabled
)


def mark_frame(canvas, top, state, radio, mark):
    light, dark, edge = MARK_FACES[state][1], MARK_FACES[state][0], MARK_FACES[state][2]
    face = lambda x, y: mix(dark, light, (x + y) / 28)  # noqa: E731
    box(canvas, 1, top + 1, 13, 13, 6 if radio else 1, face, edge)
    ink = GREY if state == 3 else (0x21, 0xA1, 0x21)
    if mark == "dot":
        for y in range(5, 10):
            for x in range(5, 10):
                if (x - 7) ** 2 + (y - 7) ** 2 <= 5:
                    canvas.set(x, top + y, opaque(mix(ink, WHITE, 0.15 * abs(x - 7))))
    elif mark == "tick":
        for x, y in ((4, 7), (5, 8), (6, 9), (7, 8), (8, 7), (9, 6), (10, 5)):
            for dy in range(3):
                canvas.set(x, top + y + dy - 1, opaque(ink))
    elif mark == "dash":
        canvas.fill_rect(4, top + 7, 7, 2, opaque(ink))


def radio_mark():
    canvas = Canvas(16, 128)
    for frame in range(8):
        mark_frame(canvas, frame * 16, frame % 4, True, "dot" if frame >= 4 else None)
    return canvas


def check_mark():
    """Twelve frames: unset, set, then the in-between mark; four states each."""
    canvas = Canvas(16, 192)
    for frame in range(12):
        mark = (None, "tick", "dash")[frame // 4]
        mark_frame(canvas, frame * 16, frame % 4, False, mark)
    return canvas


# --- scroll bars --------------------------------------------------------------------------------

GLYPH_INK = (DEEP, (0x10, 0x60, 0xB0), (0x00, 0x28, 0x50), GREY)


def arrow_glyphs():
    canvas = Canvas(10, 160)
    for group, direction in enumerate(("up", "down", "left", "right")):
        for state in range(4):
            triangle(canvas, 1, (group * 4 + state) * 10 + 1, 8, direction, GLYPH_INK[state])
    return canvas


SCROLL_FACES = (
    ((0xEE, 0xF4, 0xFE), (0xD4, 0xE2, 0xFA), (0xC0, 0xD2, 0xF4)),
    ((0xF8, 0xFC, 0xFF), (0xE2, 0xEE, 0xFF), (0xCC, 0xDE, 0xFC)),
    ((0xA8, 0xC0, 0xEC), (0xBC, 0xD0, 0xF4), (0xD0, 0xDE, 0xF8)),
    (PALE, PALE, (0xE2, 0xE0, 0xD6)),
)


def scroll_arrows():
    canvas = Canvas(17, 272)
    for frame in range(16):
        state = frame % 4
        edge = GREY if state == 3 else (0xA4, 0xB8, 0xDC)
        box(canvas, 0, frame * 17, 17, 17, 2, horizontal(SCROLL_FACES[state], 17)
            if frame // 4 % 2 else vertical(SCROLL_FACES[state], 17), edge)
    return canvas


TROUGHS = (((0xF2, 0xF1, 0xEA), (0xFA, 0xF9, 0xF4)), ((0xEC, 0xEE, 0xF4), (0xF8, 0xFA, 0xFF)),
           ((0xC4, 0xCC, 0xDC), (0xD8, 0xDE, 0xEA)), ((0xF4, 0xF3, 0xEE), (0xF4, 0xF3, 0xEE)))


def scroll_trough(vertical_bar):
    canvas = Canvas(17, 68)
    for state, (edge, middle) in enumerate(TROUGHS):
        for y in range(17):
            for x in range(17):
                across = x if vertical_bar else y
                t = 1 - abs(across - 8) / 8
                canvas.set(x, state * 17 + y, opaque(mix(edge, middle, t)))
    return canvas


def scroll_thumb(width, height):
    canvas = Canvas(width, height * 4)
    for state in range(4):
        stops = SCROLL_FACES[state]
        face = horizontal(stops, width) if width < height else vertical(stops, height)
        edge = GREY if state == 3 else (0x98, 0xB0, 0xE0)
        box(canvas, 0, state * height, width, height, 2, face, edge)
    return canvas


def thumb_grip(vertical_bar):
    canvas = Canvas(8, 32)
    for state in range(4):
        light = WHITE if state != 3 else PALE
        dark = (0x8C, 0xA6, 0xDA) if state != 3 else GREY
        for i in range(4):
            for j in range(8):
                along, across = 2 * i, j
                x, y = (across, along) if vertical_bar else (along, across)
                canvas.set(x, state * 8 + y, opaque(light))
                x, y = (across, along + 1) if vertical_bar else (along + 1, across)
                canvas.set(x, state * 8 + y, opaque(dark))
    return canvas


# --- progress bar, header, small controls -------------------------------------------------------

def progress_block():
    canvas = Canvas(10, 12)
    stops = ((0x9C, 0xE8, 0x8C), (0x38, 0xC0, 0x30), (0x70, 0xD8, 0x60))
    for y in range(12):
        canvas.hline(0, y, 8, opaque(three_stop(stops, y / 11)))
    return canvas


def progress_trough():
    canvas = Canvas(11, 19)
    box(canvas, 0, 0, 11, 19, 2, lambda x, y: WHITE if y > 1 else (0xEC, 0xEC, 0xE6), OUTLINE)
    return canvas


HEADER_FACES = (
    (WHITE, (0xEE, 0xEC, 0xE2), (0xE2, 0xDE, 0xCC)),
    (WHITE, (0xF4, 0xF2, 0xEA), HOVER_RING),
    ((0xDC, 0xDA, 0xD0), (0xE4, 0xE2, 0xD8), (0xC8, 0xC4, 0xB4)),
    (WHITE, (0xEE, 0xEC, 0xE2), (0xD0, 0x8C, 0x30)),
    (PALE, PALE, (0xE0, 0xDE, 0xD4)),
)


def header_face(canvas, top, width, height, look, separator):
    light, body, bottom = look
    for y in range(height):
        colour = mix(light, body, y / (height - 4)) if y < height - 3 else bottom
        canvas.hline(0, top + y, width, opaque(colour))
    if separator:
        for y in range(3, height - 4):
            canvas.set(width - 2, top + y, opaque((0xC8, 0xC4, 0xB4)))
            canvas.set(width - 1, top + y, opaque(WHITE))


def header_item():
    canvas = Canvas(18, 90)
    for frame, look in enumerate(HEADER_FACES):
        header_face(canvas, frame * 18, 18, 18, look, True)
    return canvas


def header_end():
    canvas = Canvas(4, 17)
    header_face(canvas, 0, 4, 17, HEADER_FACES[0], False)
    return canvas


def drag_corner_grip():
    """The left 16 x 17 holds the dots; clear elsewhere."""
    canvas = Canvas(32, 17)
    for row in range(3):
        for column in range(3 - row):
            x = 12 - 4 * column
            y = 13 - 4 * row
            canvas.fill_rect(x + 1, y + 1, 2, 2, opaque(WHITE))
            canvas.fill_rect(x, y, 2, 2, opaque((0x8C, 0x9C, 0xB4)))
    return canvas


def menu_button_face():
    canvas = Canvas(15, 64)
    for state in range(4):
        edge = GREY if state == 3 else OUTLINE
        box(canvas, 0, state * 16, 15, 16, 2, vertical(SCROLL_FACES[state], 16), edge)
    return canvas


def spare_picture():
    canvas = Canvas(22, 20)
    box(canvas, 1, 1, 20, 18, 2, vertical(TITLE_ACTIVE, 18), DEEP)
    canvas.fill_rect(3, 6, 16, 11, opaque(BASE))
    return canvas


def slider_groove():
    canvas = Canvas(7, 7)
    box(canvas, 0, 0, 7, 7, 1, lambda x, y: mix((0xD8, 0xD6, 0xCC), WHITE, y / 6),
        (0x9C, 0xA8, 0xB4))
    return canvas


SLIDER_FACES = (
    (WHITE, (0xE4, 0xE2, 0xD8), (0x2C, 0xA0, 0x3C)),   # normal
    (WHITE, (0xF0, 0xEE, 0xE6), HOVER_RING),           # under the pointer
    (WHITE, (0xE4, 0xE2, 0xD8), (0x4C, 0x7C, 0xE0)),   # focused
    (PALE, PALE, GREY),                                # disabled
    ((0xD8, 0xD6, 0xCC), (0xEC, 0xEA, 0xE2), DEEP),    # held
)


def slider_head(across, along, direction):
    """Five frames of an across x along head whose pointed end faces `direction`."""
    horizontal_head = direction in ("up", "down")
    width, height = (across, along) if horizontal_head else (along, across)
    canvas = Canvas(width, height * 5)
    tip = across // 2 + 1
    for frame, (light, dark, accent) in enumerate(SLIDER_FACES):
        top = frame * height
        for y in range(height):
            for x in range(width):
                a, b = (x, y) if horizontal_head else (y, x)  # a across, b along the point
                if direction in ("up", "left"):
                    b = along - 1 - b
                from_tip = along - 1 - b
                if from_tip < tip and abs(a * 2 - (across - 1)) > 2 * from_tip + 1:
                    continue
                outline = a in (0, across - 1) or b == 0 or (
                    from_tip < tip and abs(a * 2 - (across - 1)) >= 2 * from_tip)
                colour = OUTLINE if outline else mix(light, dark, a / (across - 1))
                if not outline and 1 <= b <= 2:
                    colour = accent
                canvas.set(x, top + y, opaque(colour))
    return canvas


SKINS = {
    "xp_mdi_border": mdi_border,
    "xp_mdi_title": lambda: mdi_title(29, True),
    "xp_mdi_title_minimized": lambda: mdi_title(29, False),
    "xp_mdi_close": lambda: caption_button(21, "close", True),
    "xp_mdi_maximize": lambda: caption_button(21, "maximize", False),
    "xp_mdi_minimize": lambda: caption_button(21, "minimize", False),
    "xp_mdi_restore": lambda: caption_button(21, "restore", False),
    "xp_radio": radio_mark,
    "xp_check": check_mark,
    "xp_arrow_glyphs": arrow_glyphs,
    "xp_scroll_arrow": scroll_arrows,
    "xp_scroll_trough_vertical": lambda: scroll_trough(True),
    "xp_scroll_trough_horizontal": lambda: scroll_trough(False),
    "xp_scroll_thumb_vertical": lambda: scroll_thumb(15, 22),
    "xp_scroll_thumb_horizontal": lambda: scroll_thumb(22, 15),
    "xp_thumb_grip_vertical": lambda: thumb_grip(True),
    "xp_thumb_grip_horizontal": lambda: thumb_grip(False),
    "xp_progress_block": progress_block,
    "xp_progress_trough": progress_trough,
    "xp_header_item": header_item,
    "xp_header_end": header_end,
    "xp_mdi_title_normal_font": lambda: mdi_title(19, True),
    "xp_small_close": lambda: caption_button(13, "close", True),
    "xp_small_maximize": lambda: caption_button(13, "maximize", False),
    "xp_small_minimize": lambda: caption_button(13, "minimize", False),
    "xp_small_restore": lambda: caption_button(13, "restore", False),
    "xp_drag_corner_grip": drag_corner_grip,
    "xp_menu_button": menu_button_face,
    "xp_spare": spare_picture,
    "xp_slider_groove": slider_groove,
    "xp_slider_head_left": lambda: slider_head(11, 21, "left"),
    "xp_slider_head_right": lambda: slider_head(11, 21, "right"),
    "xp_slider_head_up": lambda: slider_head(11, 21, "up"),
    "xp_slider_head_down": lambda: slider_head(11, 21, "down"),
}

if __name__ == "__main__":
    for name, draw in SKINS.items():
        draw().save(os.path.join(HERE, name + ".png"))
