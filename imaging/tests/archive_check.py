#!/usr/bin/env python3
"""Checks an image archive on its own, with Python's zlib, hashlib and struct only.

The archive is read from its end: the 8-byte trailer (u32 tail length, u32 magic 0x94E18A2B),
the tail block, the item blocks it points at, and for every disk and partition item its chunk
map, every chunk and the digest table. What is checked:

  - every metadata block is a run of whole id-length-value records with rising ids and trimmed
    values, and carries no record the format does not define for it; a partition item carries
    exactly one file-system type marker;
  - layout: chunks before their item's map, maps and digest tables before the item blocks,
    the item blocks ending where the tail begins;
  - maps: a header length of 1 to 255 below the map length, a chunk table that decodes to
    exactly 12 or 16 bytes per entry, disk chunks that never step back; a partition map's sector
    size is its item's, its grid offset below one chunk, and its chunks no more than the item's
    sectors fill;
  - chunks: the Adler-32 of stored chunks, whole zlib streams otherwise, the decoded size
    (records of u32 sector + one sector for disks; for partitions an uncoded cluster bitmap,
    then one coded cluster per set bit), rising sector numbers, the partition's stored-cluster
    count and its MD5 digest table when there is one;
  - with --source: every stored sector equals the source image's bytes at sector x sector size
    (partition sectors are counted from the partition's start sector, record 17; sectors that a
    partition chunk holds outside the partition must be zeros).

Options:
  --source IMAGE             the disk image the archive was made from
  --sector-size N            every map must use this sector size
  --expect-sectors FILE      the sectors stored by a disk item, as in --expect-sector-ranges;
                             give one per disk item, in item order
  --expect-sector-ranges R   the same inline: "0-4,100-114" (ranges inclusive; commas or blanks
                             between; # starts a comment in a file)
  --expect-items KINDS       the item kinds in order, e.g. "set,disk,partition"
  --expect-password          the tail must carry a password check (record 98)
  --expect-no-password       the tail must carry none
  --password TEXT            the tail's password check must match TEXT (UTF-8 bytes)
  --expect-comment TEXT      the archive comment must be TEXT ("" means no comment)
  --allow-zero-padding       a stored partition sector of zeros may differ from the source (the
                             zero-filled rest of a partly used cluster)
  --verbose                  print one line per item

Exits 0 after printing one line:
  archive ok: N items (set,disk,...), C chunks, S disk sectors, P partition clusters
  [, Z zero padding sectors], protected|unprotected, comment 'TEXT'|none
exits 1 with "archive_check: " and the first fault found; exits 2 on bad usage.
"""

import argparse
import contextlib
import io
import shlex
import hashlib
import struct
import sys
import zlib

MAGIC = 0x94E18A2B
TRAILER_SIZE = 8

TAIL_IDS = {0, 1, 34, 89, 97, 98}
BACKUP_SET_IDS = {96, 97, 136}
# Disk parameter records and the item's own: marker 72, map offset 0 and length 1.
DISK_ITEM_IDS = {0, 1, 2, 7, 18, 72, 73, 74, 75, 76, 85, 86, 87, 88, 105, 128, 129} | set(range(77, 85))
# Partition parameter and placement records, and the item's own: maps 0 and 1, digests 93 and 94.
PARTITION_TYPE_MARKERS = {9, 10, 11, 12, 13, 14, 15, 16, 101, 130, 132}
PARTITION_ITEM_IDS = (PARTITION_TYPE_MARKERS
                      | {0, 1, 93, 94}
                      | {23, 24, 25, 26, 92, 114, 131, 133, 134, 135}  # option mask
                      | {2, 3, 5, 8, 17, 18, 19, 20, 21, 22, 27, 28, 34, 35, 36, 91, 119}
                      | set(range(29, 34)) | set(range(37, 49))
                      | {95, 103, 104, 115, 116, 117, 118}  # partition flags
                      | {49, 50, 51, 52, 53, 54, 55, 100, 102} | set(range(108, 114))
                      | {56, 57, 58, 59, 60, 90, 106, 107, 129} | set(range(61, 72)))
DISK_MAP_IDS = {2, 4, 6, 99}
PARTITION_MAP_IDS = {2, 3, 4, 5, 6, 7, 99}


class Fault(Exception):
    pass


# ---- Records ----

def parse_records(block, what):
    """The records of a block as {id: value bytes}. Ids rise strictly; values are trimmed."""
    if not block:
        raise Fault("%s: empty record block" % what)
    records = {}
    previous = -1
    pos = 0
    while pos < len(block):
        if pos + 3 > len(block):
            raise Fault("%s: %d stray bytes after the last record" % (what, len(block) - pos))
        (rid,) = struct.unpack_from("<H", block, pos)
        first = block[pos + 2]
        pos += 3
        if first & 0x80:
            if pos >= len(block):
                raise Fault("%s: record %d: two-byte length cut off" % (what, rid))
            length = ((first & 0x7F) << 8) | block[pos]
            pos += 1
        else:
            length = first
        if pos + length > len(block):
            raise Fault("%s: record %d: value runs past the block end" % (what, rid))
        if rid <= previous:
            raise Fault("%s: record id %d follows %d" % (what, rid, previous))
        value = bytes(block[pos:pos + length])
        if value and value[-1] == 0:
            raise Fault("%s: record %d: value ends in a zero byte (not trimmed)" % (what, rid))
        records[rid] = value
        previous = rid
        pos += length
    return records


def only_known(records, known, what):
    unknown = sorted(set(records) - known)
    if unknown:
        raise Fault("%s: unknown record(s) %s" % (what, ", ".join(map(str, unknown))))


def integer(records, rid, width, what):
    """A trimmed little-endian integer of the given width; 0 when absent."""
    value = records.get(rid, b"")
    if len(value) > width:
        raise Fault("%s: record %d is %d bytes, wider than %d" % (what, rid, len(value), width))
    return int.from_bytes(value, "little")


def marker(records, rid, what):
    value = records.get(rid)
    if value is None:
        return False
    if value:
        raise Fault("%s: marker %d carries a value" % (what, rid))
    return True


# ---- Chunk coding ----

def decode_chunk(data, stored, what):
    if stored:
        if len(data) < 4:
            raise Fault("%s: stored block of %d bytes" % (what, len(data)))
        payload = data[:-4]
        (checksum,) = struct.unpack_from("<I", data, len(data) - 4)
        if zlib.adler32(payload) != checksum:
            raise Fault("%s: Adler-32 mismatch" % what)
        return payload
    inflater = zlib.decompressobj()
    try:
        payload = inflater.decompress(data) + inflater.flush()
    except zlib.error as error:
        raise Fault("%s: zlib: %s" % (what, error))
    if not inflater.eof:
        raise Fault("%s: zlib stream does not end" % what)
    if inflater.unused_data:
        raise Fault("%s: %d bytes after the zlib stream" % (what, len(inflater.unused_data)))
    return payload


# ---- Chunk maps ----

def split_map(archive, offset, length, known_ids, what):
    if length == 0:
        raise Fault("%s: map length 0" % what)
    if offset + length > archive.items_start:
        raise Fault("%s: map [%d, +%d) runs past the item blocks at %d" % (what, offset, length, archive.items_start))
    blob = archive.data[offset:offset + length]
    header_length = blob[0]
    if header_length == 0 or header_length >= length:
        raise Fault("%s: map header length %d with map length %d" % (what, header_length, length))
    header = parse_records(blob[1:1 + header_length], what + " map header")
    only_known(header, known_ids, what + " map header")
    return header, blob[1 + header_length:]


def decode_table(coded, stored, count, row, what, forward_only=False):
    """Entries (offset, size, rest) of a delta-coded, byte-planar chunk table. With forward_only
    (disk tables) no chunk may start before the previous one ends."""
    plain = decode_chunk(coded, stored, what + " chunk table")
    if len(plain) != row * count:
        raise Fault("%s: chunk table decodes to %d bytes, %d expected" % (what, len(plain), row * count))
    rows = [bytearray(row) for _ in range(count)]
    for j in range(row):
        for k in range(count):
            rows[k][j] = plain[j * count + k]
    entries = []
    running = 0
    for k, raw in enumerate(rows):
        coded_delta, size = struct.unpack_from("<QI", raw, 0)
        rest = bytes(raw[12:])
        if size == 0:
            if coded_delta != 0:
                raise Fault("%s: absent entry %d stores a delta" % (what, k))
            entries.append((0, 0, rest))
            continue
        if coded_delta & 1:
            if forward_only:
                raise Fault("%s: entry %d steps back %d bytes" % (what, k, coded_delta >> 1))
            running -= coded_delta >> 1
        else:
            running += coded_delta >> 1
        if running < 0:
            raise Fault("%s: entry %d decodes to a negative offset" % (what, k))
        entries.append((running, size, rest))
        running += size
    return entries


def chunk_bytes(archive, offset, size, limit, what):
    """A chunk's bytes; it must end by limit (its map, which is written after its chunks)."""
    if offset + size > limit:
        raise Fault("%s: chunk [%d, +%d) runs past %d" % (what, offset, size, limit))
    return archive.data[offset:offset + size]


# ---- Source comparison ----

class Source:
    def __init__(self, path):
        with open(path, "rb") as handle:
            self.data = handle.read()

    def sector(self, number, size, what):
        start = number * size
        if start + size > len(self.data):
            raise Fault("%s: sector %d lies beyond the source image" % (what, number))
        return self.data[start:start + size]


# ---- Items ----

def check_disk(archive, records, index, options, source):
    what = "item %d (disk)" % index
    only_known(records, DISK_ITEM_IDS, what)
    marker(records, 72, what)
    sector_count = integer(records, 18, 4, what)
    if sector_count == 0 or integer(records, 74, 1, what) == 0:
        raise Fault("%s: sector count or sectors per track is 0" % what)
    stored_count = integer(records, 7, 4, what)
    map_offset = integer(records, 0, 8, what)
    map_length = integer(records, 1, 4, what)
    sectors = []
    if map_length == 0:
        if map_offset != 0 or stored_count != 0:
            raise Fault("%s: empty map with offset %d and %d sectors stored" % (what, map_offset, stored_count))
        return sectors, 0
    header, coded = split_map(archive, map_offset, map_length, DISK_MAP_IDS, what)
    sector_size = integer(header, 2, 4, what)
    per_chunk = integer(header, 4, 4, what)
    count = integer(header, 6, 4, what)
    stored = marker(header, 99, what)
    item_sector_size = integer(records, 2, 4, what)
    if sector_size == 0 or per_chunk == 0 or sector_size != item_sector_size:
        raise Fault("%s: sector size %d (item %d), %d sectors per chunk" % (what, sector_size, item_sector_size, per_chunk))
    if options.sector_size is not None and sector_size != options.sector_size:
        raise Fault("%s: sector size %d, expected %d" % (what, sector_size, options.sector_size))
    entries = decode_table(coded, stored, count, 16, what, forward_only=True)
    record_size = 4 + sector_size
    for k, (offset, size, rest) in enumerate(entries):
        where = "%s chunk %d" % (what, k)
        if size == 0:
            raise Fault("%s: empty disk chunk" % where)
        (first_sector,) = struct.unpack("<I", rest)
        payload = decode_chunk(chunk_bytes(archive, offset, size, map_offset, where), stored, where)
        if len(payload) == 0 or len(payload) % record_size:
            raise Fault("%s: decoded %d bytes, not whole records of %d" % (where, len(payload), record_size))
        if len(payload) // record_size > per_chunk:
            raise Fault("%s: %d records, at most %d" % (where, len(payload) // record_size, per_chunk))
        for pos in range(0, len(payload), record_size):
            (number,) = struct.unpack_from("<I", payload, pos)
            if pos == 0 and number != first_sector:
                raise Fault("%s: first sector %d, table says %d" % (where, number, first_sector))
            if sectors and number <= sectors[-1]:
                raise Fault("%s: sector %d follows %d" % (where, number, sectors[-1]))
            if number >= sector_count:
                raise Fault("%s: sector %d beyond the disk's %d" % (where, number, sector_count))
            if source and payload[pos + 4:pos + record_size] != source.sector(number, sector_size, where):
                raise Fault("%s: sector %d differs from the source" % (where, number))
            sectors.append(number)
    if stored_count != len(sectors):
        raise Fault("%s: records %d sectors stored, chunks hold %d" % (what, stored_count, len(sectors)))
    return sectors, len(entries)


def check_partition_chunk(payload, header, chunk_index, start, part_sectors, options, source, where):
    sector_size, per_cluster, per_chunk, grid = header
    bitmap_size = (per_chunk + 7) // 8
    bitmap = payload[:bitmap_size]
    clusters = [i for i in range(per_chunk) if bitmap[i // 8] >> (i % 8) & 1]
    if any(bitmap[i // 8] >> (i % 8) & 1 for i in range(per_chunk, bitmap_size * 8)):
        raise Fault("%s: bitmap bits set beyond the chunk's %d clusters" % (where, per_chunk))
    if not clusters:
        raise Fault("%s: chunk without a stored cluster" % where)
    cluster_bytes = per_cluster * sector_size
    data = payload[bitmap_size:]
    if len(data) != len(clusters) * cluster_bytes:
        raise Fault("%s: payload of %d bytes for %d clusters" % (where, len(data), len(clusters)))
    padding = 0
    if source is None:
        return len(clusters), padding
    zero = bytes(sector_size)
    span = per_cluster * per_chunk
    for n, cluster in enumerate(clusters):
        for s in range(per_cluster):
            at = (n * per_cluster + s) * sector_size
            stored = data[at:at + sector_size]
            relative = chunk_index * span + cluster * per_cluster + s - grid
            inside = relative >= 0 and (part_sectors == 0 or relative < part_sectors)
            if not inside:
                if stored != zero:
                    raise Fault("%s: sector %d outside the partition is not zero" % (where, relative))
                continue
            if stored != source.sector(start + relative, sector_size, where):
                if options.allow_zero_padding and stored == zero:
                    padding += 1
                    continue
                raise Fault("%s: partition sector %d (disk sector %d) differs from the source" % (where, relative, start + relative))
    return len(clusters), padding


def check_partition(archive, records, index, options, source):
    what = "item %d (partition)" % index
    only_known(records, PARTITION_ITEM_IDS, what)
    types = sorted(PARTITION_TYPE_MARKERS & set(records))
    if len(types) != 1:
        raise Fault("%s: %d file-system type markers %s" % (what, len(types), types))
    marker(records, types[0], what)
    map_offset = integer(records, 0, 8, what)
    map_length = integer(records, 1, 4, what)
    digest_offset = integer(records, 93, 8, what)
    digest_length = integer(records, 94, 4, what)
    start = integer(records, 17, 4, what)
    part_sectors = integer(records, 18, 4, what)
    header_records, coded = split_map(archive, map_offset, map_length, PARTITION_MAP_IDS, what)
    header = tuple(integer(header_records, rid, 4, what) for rid in (2, 3, 4, 5))
    count = integer(header_records, 6, 4, what)
    stored_clusters = integer(header_records, 7, 4, what)
    stored = marker(header_records, 99, what)
    if 0 in header[:3]:
        raise Fault("%s: sector size %d, %d sectors per cluster, %d clusters per chunk" % ((what,) + header[:3]))
    item_sector_size = integer(records, 2, 4, what)
    if header[0] != item_sector_size:
        raise Fault("%s: map sector size %d, item %d" % (what, header[0], item_sector_size))
    if options.sector_size is not None and header[0] != options.sector_size:
        raise Fault("%s: sector size %d, expected %d" % (what, header[0], options.sector_size))
    # The map must fit its item: a sector copy covers the partition, a file-system backup the file
    # system (record 19, the partition when absent).
    span = header[1] * header[2]
    if header[3] >= span:
        raise Fault("%s: grid offset %d, not below the chunk's %d sectors" % (what, header[3], span))
    fs_sectors = integer(records, 19, 4, what) if 19 in records else part_sectors
    covered = max(part_sectors, fs_sectors) if marker(records, 90, what) else fs_sectors
    if count > (header[3] + covered + span - 1) // span:
        raise Fault("%s: %d chunks of %d sectors for an item of %d sectors" % (what, count, span, covered))
    entries = decode_table(coded, stored, count, 12, what)
    if entries and entries[-1][1] == 0:
        raise Fault("%s: the chunk table ends in an absent entry" % what)
    present = [(k, offset, size) for k, (offset, size, _) in enumerate(entries) if size]
    digests = None
    if digest_length:
        if digest_length != 16 * len(present):
            raise Fault("%s: digest table of %d bytes for %d chunks" % (what, digest_length, len(present)))
        digests = chunk_bytes(archive, digest_offset, digest_length, archive.items_start, what + " digest table")
    elif digest_offset:
        raise Fault("%s: digest offset %d with length 0" % (what, digest_offset))
    total_clusters = padding = 0
    for n, (k, offset, size) in enumerate(present):
        where = "%s chunk %d" % (what, k)
        raw = chunk_bytes(archive, offset, size, map_offset, where)
        bitmap_size = (header[2] + 7) // 8
        if size <= bitmap_size:
            raise Fault("%s: %d bytes, no room after its bitmap" % (where, size))
        # The cluster bitmap is stored as it is; only the clusters behind it are coded.
        payload = raw[:bitmap_size] + decode_chunk(raw[bitmap_size:], stored, where)
        if digests is not None and hashlib.md5(payload).digest() != digests[16 * n:16 * n + 16]:
            raise Fault("%s: MD5 digest mismatch" % where)
        clusters, padded = check_partition_chunk(payload, header, k, start, part_sectors, options, source, where)
        total_clusters += clusters
        padding += padded
    if stored_clusters != total_clusters:
        raise Fault("%s: header says %d clusters stored, chunks hold %d" % (what, stored_clusters, total_clusters))
    return total_clusters, len(present), padding


# ---- Password check ----

def md5crypt_digest(password, salt):
    """MD5-crypt over raw bytes: a 4-byte salt, the raw 16-byte result."""
    md5 = hashlib.md5
    n = len(password)
    digest = md5(password + salt + password).digest()
    context = md5(password + b"$1$" + salt)
    k = n
    while k > 0:
        context.update(digest[:min(k, 16)])
        k -= 16
    i = n
    while i:
        context.update(b"\0" if i & 1 else password[:1])
        i >>= 1
    digest = context.digest()
    for r in range(1000):
        context = md5(digest if r % 2 == 0 else password)
        if r % 3:
            context.update(salt)
        if r % 7:
            context.update(password)
        context.update(password if r % 2 == 0 else digest)
        digest = context.digest()
    return digest


# ---- Archive ----

class Archive:
    def __init__(self, data):
        self.data = data
        if len(data) < TRAILER_SIZE:
            raise Fault("archive of %d bytes has no trailer" % len(data))
        tail_length, magic = struct.unpack_from("<II", data, len(data) - TRAILER_SIZE)
        if magic != MAGIC:
            raise Fault("bad magic 0x%08X" % magic)
        if tail_length == 0 or tail_length > len(data) - TRAILER_SIZE:
            raise Fault("tail length %d in an archive of %d bytes" % (tail_length, len(data)))
        self.data_end = len(data) - TRAILER_SIZE - tail_length
        self.items_start = self.data_end  # set by item_blocks
        self.tail = parse_records(data[self.data_end:len(data) - TRAILER_SIZE], "tail")
        only_known(self.tail, TAIL_IDS, "tail")

    def comment(self):
        if 97 in self.tail:
            text = self.tail[97]
            if text[:2] == b"\xff\xfe":
                raise Fault("tail: comment begins FF FE")
            return text.decode("latin-1")
        if 34 in self.tail:
            wide = self.tail[34]
            if len(wide) % 2:
                wide += b"\0"
            return wide.decode("utf-16-le")
        return None

    def password_matches(self, password):
        check = self.tail.get(98, b"").ljust(20, b"\0")
        return md5crypt_digest(password, check[:4]) == check[4:]

    def protected(self):
        if 98 in self.tail:
            if len(self.tail[98]) > 20:
                raise Fault("tail: password check of %d bytes" % len(self.tail[98]))
            return True
        if len(self.tail.get(89, b"")) > 20:
            raise Fault("tail: legacy password check too long")
        return False

    def item_blocks(self):
        offset = integer(self.tail, 0, 8, "tail")
        length = integer(self.tail, 1, 4, "tail")
        # The item blocks are the last thing written before the tail.
        if offset + length != self.data_end:
            raise Fault("item area [%d, +%d) does not end where the tail begins, at %d" % (offset, length, self.data_end))
        area = self.data[offset:offset + length]
        self.items_start = offset
        pos = 0
        blocks = []
        while pos < len(area):
            if pos + 2 > len(area):
                raise Fault("item area: one byte left over")
            (block_length,) = struct.unpack_from("<H", area, pos)
            if block_length < 3 or pos + block_length > len(area):
                raise Fault("item block at %d: length %d with %d bytes left" % (offset + pos, block_length, len(area) - pos))
            blocks.append(parse_records(area[pos + 2:pos + block_length], "item %d" % len(blocks)))
            pos += block_length
        if not blocks:
            raise Fault("archive without items")
        return blocks


def parse_sector_list(text, what):
    sectors = set()
    for line in text.splitlines():
        for token in line.split("#", 1)[0].replace(",", " ").split():
            try:
                if "-" in token:
                    first, last = (int(part, 0) for part in token.split("-", 1))
                else:
                    first = last = int(token, 0)
            except ValueError:
                raise Fault("%s: bad sector token %r" % (what, token))
            if last < first:
                raise Fault("%s: range %r runs backwards" % (what, token))
            sectors.update(range(first, last + 1))
    return sectors


def describe_difference(expected, actual):
    missing = sorted(expected - actual)[:5]
    extra = sorted(actual - expected)[:5]
    return "%d stored, %d expected; missing %s; unexpected %s" % (len(actual), len(expected), missing, extra)


def check(options):
    with open(options.archive, "rb") as handle:
        archive = Archive(handle.read())
    source = Source(options.source) if options.source else None
    comment = archive.comment()
    protected = archive.protected()
    kinds = []
    disk_sector_sets = []
    totals = {"chunks": 0, "sectors": 0, "clusters": 0, "padding": 0}
    for index, records in enumerate(archive.item_blocks()):
        if 96 in records:
            only_known(records, BACKUP_SET_IDS, "item %d (backup set)" % index)
            integer(records, 96, 4, "item %d" % index)
            integer(records, 136, 4, "item %d" % index)
            if records.get(97, b"")[:2] == b"\xff\xfe":
                raise Fault("item %d: comment begins FF FE" % index)
            kinds.append("set")
        elif 72 in records:
            sectors, chunks = check_disk(archive, records, index, options, source)
            disk_sector_sets.append(set(sectors))
            totals["chunks"] += chunks
            totals["sectors"] += len(sectors)
            kinds.append("disk")
            if options.verbose:
                print("item %d: disk, %d sectors in %d chunks" % (index, len(sectors), chunks))
        else:
            clusters, chunks, padding = check_partition(archive, records, index, options, source)
            totals["chunks"] += chunks
            totals["clusters"] += clusters
            totals["padding"] += padding
            kinds.append("partition")
            if options.verbose:
                print("item %d: partition, %d clusters in %d chunks" % (index, clusters, chunks))
    check_expectations(options, kinds, disk_sector_sets, comment, protected)
    if options.password is not None:
        if not protected:
            raise Fault("a password was given but the archive carries no password check")
        if not archive.password_matches(options.password.encode("utf-8")):
            raise Fault("the password check does not match the given password")
    summary = "archive ok: %d items (%s), %d chunks, %d disk sectors, %d partition clusters" % (
        len(kinds), ",".join(kinds), totals["chunks"], totals["sectors"], totals["clusters"])
    if totals["padding"]:
        summary += ", %d zero padding sectors" % totals["padding"]
    summary += ", %s, comment %s" % ("protected" if protected else "unprotected",
                                     "none" if comment is None else repr(comment))
    print(summary)


def check_expectations(options, kinds, disk_sector_sets, comment, protected):
    if options.expect_items is not None and ",".join(kinds) != options.expect_items.replace(" ", ""):
        raise Fault("items are %s, expected %s" % (",".join(kinds), options.expect_items))
    expected_lists = []
    for path in options.expect_sectors:
        with open(path) as handle:
            expected_lists.append(parse_sector_list(handle.read(), path))
    for text in options.expect_sector_ranges:
        expected_lists.append(parse_sector_list(text, "--expect-sector-ranges"))
    if expected_lists:
        if len(expected_lists) != len(disk_sector_sets):
            raise Fault("%d sector lists for %d disk items" % (len(expected_lists), len(disk_sector_sets)))
        for n, (expected, actual) in enumerate(zip(expected_lists, disk_sector_sets)):
            if expected != actual:
                raise Fault("disk item %d: %s" % (n, describe_difference(expected, actual)))
    if options.expect_password and not protected:
        raise Fault("the archive carries no password check")
    if options.expect_no_password and protected:
        raise Fault("the archive carries a password check")
    if options.expect_comment is not None and (comment or "") != options.expect_comment:
        raise Fault("comment is %r, expected %r" % (comment, options.expect_comment))


def make_parser():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter,
                                     usage="archive_check.py ARCHIVE [--source IMAGE] [options]\n"
                                           "       archive_check.py --batch < one argument line per check")
    parser.add_argument("archive")
    parser.add_argument("--source")
    parser.add_argument("--sector-size", type=int)
    parser.add_argument("--expect-sectors", action="append", default=[])
    parser.add_argument("--expect-sector-ranges", action="append", default=[])
    parser.add_argument("--expect-items")
    parser.add_argument("--expect-password", action="store_true")
    parser.add_argument("--expect-no-password", action="store_true")
    parser.add_argument("--password")
    parser.add_argument("--expect-comment")
    parser.add_argument("--allow-zero-padding", action="store_true")
    parser.add_argument("--verbose", action="store_true")
    return parser


def run(parser, arguments):
    options = parser.parse_args(arguments)
    try:
        check(options)
    except Fault as fault:
        print("archive_check: %s" % fault)
        return 1
    except OSError as error:
        print("archive_check: %s" % error)
        return 1
    return 0


def run_batch(parser):
    """One check per line of standard input (shell-quoted arguments); each case's output follows a
    line "@@case N exit CODE". One interpreter start serves many cases."""
    for number, line in enumerate(sys.stdin):
        output = io.StringIO()
        with contextlib.redirect_stdout(output):
            code = run(parser, shlex.split(line))
        sys.stdout.write("@@case %d exit %d\n%s" % (number, code, output.getvalue()))
    return 0


def main():
    parser = make_parser()
    if sys.argv[1:] == ["--batch"]:
        return run_batch(parser)
    return run(parser, sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
