"""Sample disk images for the medium, made with the real tools: a blank disk, an MBR disk with a
FAT32 and an ext2 partition (sfdisk, `mkfs.fat --offset`, `mke2fs -E offset=`), and a blank disk
for 4096-byte sectors."""

import subprocess
from pathlib import Path

MIB = 1024 * 1024
SECTOR = 512

BLANK = "blank-32m.img"
PARTITIONED = "fat32-ext2-48m.img"
BLANK_4K = "blank-16m-4k.img"

# (start sector, sectors, MBR type) of the partitioned disk; FAT32 needs 65525 clusters.
FAT32_PART = (2048, 36 * MIB // SECTOR, "c")
EXT2_PART = (2048 + 36 * MIB // SECTOR, 10 * MIB // SECTOR, "83")


class DiskError(RuntimeError):
    pass


def _run(argv, **kwargs):
    result = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise DiskError(f"{' '.join(argv)} failed:\n{result.stdout}{result.stderr}")
    return result


def _blank(path, size):
    with open(path, "wb") as image:
        image.truncate(size)


def _partitioned(path):
    _blank(path, 48 * MIB)
    table = "label: dos\nlabel-id: 0x564d5244\n" + "".join(
        f"start={start}, size={size}, type={kind}\n"
        for start, size, kind in (FAT32_PART, EXT2_PART))
    _run(["sfdisk", "--no-reread", "--no-tell-kernel", str(path)], input=table)
    start, size, _ = FAT32_PART
    _run(["mkfs.fat", "-F", "32", "-s", "1", "-i", "564d5244", "-n", "MEDIUM",
          f"--offset={start}", str(path), str(size * SECTOR // 1024)])
    start, size, _ = EXT2_PART
    _run(["mke2fs", "-q", "-F", "-t", "ext2", "-L", "medium", "-E", f"offset={start * SECTOR}",
          str(path), f"{size * SECTOR // 1024}k"])


def make(out_dir):
    """Makes the sample disks in out_dir and returns {name: path}."""
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    paths = {name: out / name for name in (BLANK, PARTITIONED, BLANK_4K)}
    _blank(paths[BLANK], 32 * MIB)
    _partitioned(paths[PARTITIONED])
    _blank(paths[BLANK_4K], 16 * MIB)
    return paths
