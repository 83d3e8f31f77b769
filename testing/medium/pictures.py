"""RGB pictures: qemu's screendumps (PPM or PNG), golden PNG files and their comparison."""

import struct
import zlib
from dataclasses import dataclass
from pathlib import Path

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


class PictureError(ValueError):
    pass


@dataclass
class Picture:
    width: int
    height: int
    rgb: bytes  # rows top to bottom, 3 bytes a pixel

    def pixel(self, x, y):
        at = 3 * (y * self.width + x)
        return tuple(self.rgb[at:at + 3])


def crop(picture, box):
    """The part of the picture in box, (x, y, width, height)."""
    x, y, width, height = box
    row = 3 * picture.width
    rgb = b"".join(picture.rgb[top * row + 3 * x:top * row + 3 * (x + width)]
                   for top in range(y, y + height))
    return Picture(width, height, rgb)


def read_ppm(data):
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        if data[at:at + 1] == b"#":
            at = data.index(b"\n", at)
            continue
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise PictureError("not an 8-bit binary PPM")
    width, height = int(fields[1]), int(fields[2])
    rgb = data[at + 1:at + 1 + 3 * width * height]
    if len(rgb) != 3 * width * height:
        raise PictureError("truncated PPM")
    return Picture(width, height, rgb)


def _chunks(data):
    at = len(PNG_SIGNATURE)
    while at + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(raw, width, height, channels):
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            upleft = previous[i - channels] if i >= channels else 0
            predictor = (0, left, up, (left + up) // 2, _paeth(left, up, upleft))[kind]
            line[i] = (line[i] + predictor) & 0xFF
        rows.append(bytes(line))
        previous = line
    return rows


def read_png(data):
    """8-bit RGB or RGBA, not interlaced: what qemu and the golden files use."""
    width, height, channels, rows = _read_png_rows(data)
    if channels == 4:
        rows = [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]
    return Picture(width, height, b"".join(rows))


def read_png_alpha(data):
    """The alpha of an 8-bit RGBA PNG beside its colours: (picture, rows of alpha bytes)."""
    width, height, channels, rows = _read_png_rows(data)
    if channels != 4:
        raise PictureError("not an RGBA PNG file")
    colours = [bytes(b for i, b in enumerate(row) if i % 4 != 3) for row in rows]
    return Picture(width, height, b"".join(colours)), [row[3::4] for row in rows]


def _read_png_rows(data):
    if not data.startswith(PNG_SIGNATURE):
        raise PictureError("not a PNG file")
    header, compressed = None, b""
    for kind, body in _chunks(data):
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
    if header is None:
        raise PictureError("PNG without a header")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace:
        raise PictureError("only 8-bit RGB and RGBA PNG files are read")
    return width, height, channels, _unfilter(zlib.decompress(compressed), width, height, channels)


def write_png(picture, path):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    stride = 3 * picture.width
    raw = b"".join(b"\x00" + picture.rgb[y * stride:(y + 1) * stride]
                   for y in range(picture.height))
    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    Path(path).write_bytes(PNG_SIGNATURE + chunk(b"IHDR", header) +
                           chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def read_picture(path):
    data = Path(path).read_bytes()
    return read_png(data) if data.startswith(PNG_SIGNATURE) else read_ppm(data)


def differences(actual, expected, bits=(8, 8, 8), limit=5):
    """Where the pictures differ once each channel keeps only its top bits: a list of up to limit
    descriptions, empty when they match."""
    if (actual.width, actual.height) != (expected.width, expected.height):
        return [f"size {actual.width}x{actual.height}, expected "
                f"{expected.width}x{expected.height}"]
    masks = bytes(((0xFF << (8 - bits[i % 3])) & 0xFF) for i in range(3))
    mask = masks * (actual.width * actual.height)
    a = bytes(x & m for x, m in zip(actual.rgb, mask))
    e = bytes(x & m for x, m in zip(expected.rgb, mask))
    if a == e:
        return []
    found = []
    for index in range(0, len(a), 3):
        if a[index:index + 3] != e[index:index + 3]:
            y, x = divmod(index // 3, actual.width)
            found.append(f"pixel {x},{y} is {actual.pixel(x, y)}, expected {expected.pixel(x, y)}")
            if len(found) == limit:
                break
    return found
