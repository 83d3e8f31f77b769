"""What the rescue loader tells the program about the BIOS disks, made for a guest booted with
-kernel (which has no such loader): the record the loader leaves at 0x700 of physical memory and
the "MBRCRCS" word of the kernel command line.

The record: "BIOS", the number of disks, the Adler-32 of the whole record (taken with its own
field 0), then 53 bytes a disk: flags (4: the extended parameter block follows), the highest head,
the sectors per track with the highest cylinder's bits 8-9 above them, the highest cylinder's low
byte, the 33-byte parameter block (its size, the total of sectors at 19, the bytes per sector at
27) and four words left 0. The command line names the Adler-32 of each disk's sector 0 in the
same order, 8 hexadecimal digits each, a comma after each.

qemu's generic loader device puts the record in place before the firmware runs; with the
kernel's PVH entry nothing in the firmware or the kernel's boot writes over it (checked by a
guest that read it back through /dev/mem), and the kernel keeps the first megabyte to itself.
"""

import struct
import zlib
from pathlib import Path

ADDRESS = 0x700
SECTOR = 512
HEADS = 16
SECTORS_PER_TRACK = 63
HIGHEST_CYLINDER = 1023
HAS_PARAMETER_BLOCK = 0x04
PARAMETER_BLOCK_BYTES = 33
PARAMETER_BLOCK_SIZE_FIELD = 0x1E
ENTRY_BYTES = 53


def entry(image):
    """One disk's entry: the classic 16-head, 63-sector geometry and the disk's size."""
    sectors = Path(image).stat().st_size // SECTOR
    cylinder = min(HIGHEST_CYLINDER, sectors // (HEADS * SECTORS_PER_TRACK) - 1)
    block = bytearray(PARAMETER_BLOCK_BYTES)
    struct.pack_into("<H", block, 0, PARAMETER_BLOCK_SIZE_FIELD)
    struct.pack_into("<Q", block, 19, sectors)
    struct.pack_into("<H", block, 27, SECTOR)
    head = bytes([HAS_PARAMETER_BLOCK, HEADS - 1,
                  SECTORS_PER_TRACK | ((cylinder >> 8) & 3) << 6, cylinder & 0xFF])
    data = head + bytes(block) + bytes(16)
    assert len(data) == ENTRY_BYTES
    return data


def record(images):
    """The record for the BIOS disks 0x80, 0x81, ... in the order given."""
    body = b"".join(entry(image) for image in images)
    data = bytearray(b"BIOS" + bytes([len(images)]) + bytes(4) + body)
    struct.pack_into("<I", data, 5, zlib.adler32(bytes(data)))
    return bytes(data)


def mbr_checksums(images):
    """The command line's word naming each disk's sector 0."""
    sums = []
    for image in images:
        with open(image, "rb") as disk:
            sums.append(f"{zlib.adler32(disk.read(SECTOR)):08x},")
    return "MBRCRCS=" + "".join(sums)


def qemu_arguments(record_path, images):
    """Writes the record to record_path; the qemu device that loads it."""
    Path(record_path).write_bytes(record(images))
    return ["-device", f"loader,file={record_path},addr={ADDRESS:#x},force-raw=on"]
