#!/usr/bin/env python3
"""Decodes zlib streams with Python's own zlib, as a decoder independent of ours.

Reads records from standard input until it ends, each:
    u16 label length, label (UTF-8), u32 stream length, u32 expected length,
    u32 CRC-32 of the expected bytes, stream bytes
(little-endian). A stream passes when it is one whole zlib stream with nothing after it and
decodes to the expected length and CRC-32. Prints one line per failure and a closing count;
exits 1 when any stream failed or the input was cut short.
"""

import struct
import sys
import zlib


def check(stream, length, crc):
    decoder = zlib.decompressobj()
    try:
        data = decoder.decompress(stream) + decoder.flush()
    except zlib.error as error:
        return str(error)
    if not decoder.eof:
        return "stream does not end"
    if decoder.unused_data:
        return "%d bytes after the stream" % len(decoder.unused_data)
    if len(data) != length:
        return "decoded %d bytes, expected %d" % (len(data), length)
    if zlib.crc32(data) != crc:
        return "decoded bytes differ"
    return None


def main():
    data = sys.stdin.buffer.read()
    offset = 0
    checked = failed = 0
    while offset < len(data):
        if offset + 2 > len(data):
            print("input cut short")
            return 1
        (label_length,) = struct.unpack_from("<H", data, offset)
        offset += 2
        label = data[offset:offset + label_length].decode()
        offset += label_length
        if offset + 12 > len(data):
            print("input cut short in", label)
            return 1
        stream_length, length, crc = struct.unpack_from("<III", data, offset)
        offset += 12
        stream = data[offset:offset + stream_length]
        offset += stream_length
        if len(stream) != stream_length:
            print("input cut short in", label)
            return 1
        problem = check(stream, length, crc)
        checked += 1
        if problem:
            failed += 1
            print("%s: %s" % (label, problem))
    print("checked %d streams, %d failed" % (checked, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
