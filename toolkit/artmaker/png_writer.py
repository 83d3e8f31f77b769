"""Draws the toolkit's pictures: an RGBA canvas and an 8-bit RGBA PNG writer (stdlib only).

A folder's art/make_<name>.py builds its pictures on a Canvas and saves them beside itself; the
build embeds the committed PNG files (velmora_toolkit_art)."""

import struct
import zlib


class Canvas:
    """Width x height pixels of (r, g, b, a), all transparent at first."""

    def __init__(self, width, height, fill=(0, 0, 0, 0)):
        self.width = width
        self.height = height
        self.pixels = [[tuple(fill)] * width for _ in range(height)]

    def set(self, x, y, rgba):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = tuple(rgba)

    def get(self, x, y):
        return self.pixels[y][x]

    def fill_rect(self, x, y, width, height, rgba):
        for row in range(y, y + height):
            for column in range(x, x + width):
                self.set(column, row, rgba)

    def hline(self, x, y, width, rgba):
        self.fill_rect(x, y, width, 1, rgba)

    def vline(self, x, y, height, rgba):
        self.fill_rect(x, y, 1, height, rgba)

    def frame_rect(self, x, y, width, height, rgba):
        self.hline(x, y, width, rgba)
        self.hline(x, y + height - 1, width, rgba)
        self.vline(x, y, height, rgba)
        self.vline(x + width - 1, y, height, rgba)

    def paste(self, other, x, y):
        """Copies another canvas in at (x, y): how a strip of frames is put together."""
        for row in range(other.height):
            for column in range(other.width):
                self.set(x + column, y + row, other.get(column, row))

    def save(self, path):
        write_png(path, self.width, self.height, self.pixels)


def three_frames(picture):
    """The strip that three-frame icons are loaded from: the picture a little lighter, darker
    (shaded), then greyed (sunken), stacked; transparent pixels stay transparent."""
    size = picture.height
    out = Canvas(picture.width, size * 3)
    for y in range(size):
        for x in range(picture.width):
            p = picture.get(x, y)
            if p[3] == 0:
                continue
            out.set(x, y, _shade(p, 1.08))
            out.set(x, y + size, _shade(p, 0.82))
            out.set(x, y + 2 * size, _grey(p))
    return out


def _shade(rgba, factor):
    r, g, b, a = rgba
    return (min(255, int(r * factor)), min(255, int(g * factor)), min(255, int(b * factor)), a)


def _grey(rgba):
    r, g, b, a = rgba
    v = (r * 30 + g * 59 + b * 11) // 100
    v = 128 + v // 3
    return (v, v, v, a)


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows):
    """Writes rows of (r, g, b, a) tuples as an 8-bit RGBA PNG, each row unfiltered."""
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for pixel in row:
            raw.extend(bytes(pixel))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n")
        out.write(_chunk(b"IHDR", header))
        out.write(_chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        out.write(_chunk(b"IEND", b""))
