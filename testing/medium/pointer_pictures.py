"""The program's pointer pictures as the guest draws them, and where a screendump shows one.

The rows use the drawn tones: '#' black, '%' dark grey, '*' light grey, '+' white, ' ' not drawn
or blended. Each picture comes with its hot spot, the pixel the pointer's position names. Pictures
other than these (a resize arrow) are not looked for.
"""

# The program's arrow: drawn opaque, with a shadow that blends into what lies under it (left out).
ARROW = ((0, 0), (
    "#          ",
    "##         ",
    "#+#        ",
    "#++#       ",
    "#+*+#      ",
    "#+**+#     ",
    "#+***+#    ",
    "#+****+#   ",
    "#+****%#   ",
    "#+*****+#  ",
    "#+*****%+# ",
    "#+*%**%####",
    "#+%#+%#    ",
    "#+# #+#    ",
    "##   #+#   ",
    "#    #+#   ",
    "      #+#  ",
    "      #+#  ",
    "      ##   ",
))

TEXT_BEAM = ((4, 7), (
    " %%%%%%# ",
    "%#*****##",
    "####*####",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "   %*#   ",
    "%%%#*#%%#",
    "##*****##",
    " ####### ",
))

HOURGLASS = ((6, 11), (
    "%%%%%%%%%%%%#",
    "##*++++++**##",
    " ##*++++**## ",
    "  %*++++**#  ",
    "  ##*++**##  ",
    "   %*++**#   ",
    "   ##***##   ",
    "    %***#    ",
    "    ##*##    ",
    "     %*#     ",
    "     %*#     ",
    "     %*#     ",
    "     %*#     ",
    "    %#*##    ",
    "    %+**#    ",
    "   %#+**##   ",
    "   %+++**#   ",
    "  %#+++**##  ",
    "  %+++++**#  ",
    " %#*******## ",
    "%#*********##",
    "#############",
))

TONES = {"#": 0, "%": 127, "*": 191, "+": 254}
# At 8 bpp the greys come from the palette: a drawn tone may lie this far from its value.
TONE_SLACK = 48
# A pointer at the screen's edge is drawn in part: this share of its pixels must be on screen.
LEAST_SHOWN = 0.4


def _pixels(picture):
    """(dx, dy, tone) from the hot spot, the rarer tones first so that a mismatch shows early."""
    (hot_x, hot_y), rows = picture
    pixels = [(x - hot_x, y - hot_y, TONES[c]) for y, row in enumerate(rows)
              for x, c in enumerate(row) if c != " "]
    return sorted(pixels, key=lambda p: (p[2] in (0, 255), p[1], p[0]))


PICTURES = [_pixels(picture) for picture in (ARROW, TEXT_BEAM, HOURGLASS)]


def _shows(screen, pixels, x, y):
    rgb, width, height = screen.rgb, screen.width, screen.height
    shown = 0
    for dx, dy, tone in pixels:
        px, py = x + dx, y + dy
        if not (0 <= px < width and 0 <= py < height):
            continue
        at = 3 * (py * width + px)
        if (abs(rgb[at] - tone) > TONE_SLACK or abs(rgb[at + 1] - tone) > TONE_SLACK
                or abs(rgb[at + 2] - tone) > TONE_SLACK):
            return False
        shown += 1
    return shown >= LEAST_SHOWN * len(pixels)


def _around(near, radius, width, height):
    """Positions by growing distance from near, inside the screen."""
    cx, cy = near
    yield cx, cy
    for ring in range(1, radius + 1):
        for x in range(cx - ring, cx + ring + 1):
            for y in (cy - ring, cy + ring):
                if 0 <= x <= width and 0 <= y <= height:
                    yield x, y
        for y in range(cy - ring + 1, cy + ring):
            for x in (cx - ring, cx + ring):
                if 0 <= x <= width and 0 <= y <= height:
                    yield x, y


def locate(screen, near, radius):
    """The hot spot of a pointer picture within radius of near on the screendump, or None."""
    for x, y in _around(near, radius, screen.width, screen.height):
        for pixels in PICTURES:
            if _shows(screen, pixels, x, y):
                return x, y
    return None
