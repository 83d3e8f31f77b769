"""Sample disk images for the medium, made with the real tools: a blank disk, an MBR disk with a
FAT32 and an ext2 partition (sfdisk, `mkfs.fat --offset`, `mke2fs -E offset=`), and a blank disk
for 4096-byte sectors.

The file dialog's disk is made apart (`make_file_disk`), since it needs two of the project's own
tools: an MBR disk with an NTFS partition (mkntfs, its files copied in by the fsdrv tool) and a
FAT32 partition holding an image archive that the fsproc tool's image builder made of a small FAT
volume, at the time the disk is made."""

import os
import random
import shutil
import subprocess
import tempfile
from pathlib import Path

MIB = 1024 * 1024
SECTOR = 512

BLANK = "blank-32m.img"
PARTITIONED = "fat32-ext2-48m.img"
BLANK_4K = "blank-16m-4k.img"

# (start sector, sectors, MBR type) of the partitioned disk; FAT32 needs 65525 clusters.
FAT32_PART = (2048, 36 * MIB // SECTOR, "c")
EXT2_PART = (2048 + 36 * MIB // SECTOR, 10 * MIB // SECTOR, "83")

FILE_DISK = "ntfs-fat32-64m.img"
# (start sector, sectors, MBR type): NTFS first, then the FAT32 partition that holds the archive.
FILE_NTFS_PART = (2048, 20 * MIB // SECTOR, "7")
FILE_FAT32_PART = (2048 + 20 * MIB // SECTOR, 36 * MIB // SECTOR, "c")
# The roots' entries: (name, contents); a None content is a folder.
NTFS_ROOT = (("Letters", None), ("Notes.txt", b"notes\n" * 300), ("Report.doc", b"report" * 2000))
ARCHIVE = "Backup.vov"
# The backup points' disk: the FAT32 partition with the archive, then an empty FAT32 safehold
# (type bc, "VELMORA SH") that the points' tool fills in the guest with the safehold's writer.
POINTS_DISK = "points-96m.img"
POINTS_FAT32_PART = (2048, 36 * MIB // SECTOR, "c")
POINTS_SAFEHOLD_PART = (2048 + 36 * MIB // SECTOR, 40 * MIB // SECTOR, "bc")
FAT32_ROOT = (("Readme.txt", b"the archive beside me is made anew with each disk\n"),)
# What the archive holds: a FAT12 volume of its own with one file.
ARCHIVED_VOLUME_KIB = 2048
ARCHIVED_FILE = ("Photo.raw", bytes(range(256)) * 1024)


# The check wizard's disk: one FAT32 partition holding a sound archive and a copy of it with one
# byte flipped inside a data chunk, both made by the fsproc tool's image builder.
CHECK_DISK = "archives-48m.img"
CHECK_FAT32_PART = (2048, 36 * MIB // SECTOR, "c")
# Named with the extension the program's file pages list (catalogue slot 182).
CATALOGUE = Path(__file__).resolve().parents[2] / "core" / "catalogue" / "messages.txt"
ARCHIVE_EXTENSION_SLOT = "182"


def archive_extension():
    for line in CATALOGUE.read_text(encoding="utf-8").splitlines():
        slot, _, text = line.partition(" ")
        if slot == ARCHIVE_EXTENSION_SLOT:
            return text.strip()
    raise RuntimeError(f"no archive extension in {CATALOGUE}")


def good_archive():
    return "good" + archive_extension()


def damaged_archive():
    return "damaged" + archive_extension()

# What those archives hold: a FAT12 volume with one file of bytes that do not compress, so that
# data chunks fill most of the archive and its middle byte lies inside one.
CHECKED_FILE_BYTES = 300000
CHECKED_SEED = 112
# The restore wizard's archive disk: one FAT32 partition holding the archive of the whole
# partitioned sample disk (its table and both partitions), written on the host by the restore
# tests' archive maker, which backs the disk up through the engine as the program does.
RESTORE_DISK = "restore-archive-48m.img"
RESTORE_FAT32_PART = (2048, 36 * MIB // SECTOR, "c")


def restore_archive():
    return "whole" + archive_extension()

# The add-disk wizard's target: a blank disk with an empty DOS table.
ADD_DISK_BLANK = "blank-96m.img"
ADD_DISK_BYTES = 96 * MIB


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


def _put(fsdrv, image, host, name):
    _run([str(fsdrv), str(image), "put", str(host), "/" + name])


def _mkdir(fsdrv, image, name):
    _run([str(fsdrv), str(image), "mkdir", "/" + name])


def _fill(fsdrv, image, entries, work):
    for name, contents in entries:
        if contents is None:
            _mkdir(fsdrv, image, name)
            continue
        host = Path(work) / name
        host.write_bytes(contents)
        _put(fsdrv, image, host, name)


def _archive(fsdrv, fsproc, archive, work):
    """An image archive of a small FAT12 volume, made by the project's image builder."""
    volume = Path(work) / "archived.img"
    _run(["mkfs.fat", "-C", "-F", "12", "-n", "ARCHIVED", str(volume), str(ARCHIVED_VOLUME_KIB)])
    _fill(fsdrv, volume, (ARCHIVED_FILE,), work)
    # Written as a volume set of one volume, as the program writes archives into files: only a
    # volume carries the header by which a file is known as an archive.
    _run([str(fsproc), "backup", str(volume), str(archive), "--volume-size", str(16 * MIB)])


def _place(disk, partition, image):
    """Copies a partition's image into the disk at the partition's start."""
    start, size, _ = partition
    with open(image, "rb") as source, open(disk, "r+b") as target:
        target.seek(start * SECTOR)
        shutil.copyfileobj(source, target, MIB)
    if Path(image).stat().st_size != size * SECTOR:
        raise DiskError(f"{image} does not fill its partition")


def make_file_disk(out_dir, fsdrv, fsproc):
    """Makes the file dialog's disk in out_dir and returns its path. Each partition is made and
    filled as a file of its own, then copied into the disk."""
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    path = out / FILE_DISK
    _blank(path, 64 * MIB)
    table = "label: dos\nlabel-id: 0x564d5246\n" + "".join(
        f"start={start}, size={size}, type={kind}\n"
        for start, size, kind in (FILE_NTFS_PART, FILE_FAT32_PART))
    _run(["sfdisk", "--no-reread", "--no-tell-kernel", str(path)], input=table)
    with tempfile.TemporaryDirectory(dir=out) as work:
        ntfs = Path(work) / "ntfs.img"
        start, size, _ = FILE_NTFS_PART
        _blank(ntfs, size * SECTOR)
        _run(["mkntfs", "-F", "-Q", "-q", "-L", "FILES", "-p", str(start), "-H", "255", "-S", "63",
              str(ntfs)])
        _fill(fsdrv, ntfs, NTFS_ROOT, work)
        _place(path, FILE_NTFS_PART, ntfs)

        fat32 = Path(work) / "fat32.img"
        start, size, _ = FILE_FAT32_PART
        _run(["mkfs.fat", "-C", "-F", "32", "-s", "1", "-i", "564d5246", "-n", "ARCHIVES",
              "-h", str(start), str(fat32), str(size * SECTOR // 1024)])
        _archive(fsdrv, fsproc, Path(work) / ARCHIVE, work)
        _fill(fsdrv, fat32, FAT32_ROOT, work)
        _put(fsdrv, fat32, Path(work) / ARCHIVE, ARCHIVE)
        _place(path, FILE_FAT32_PART, fat32)
    return path


def _fat32(work, name, partition, label):
    image = Path(work) / name
    start, size, _ = partition
    _run(["mkfs.fat", "-C", "-F", "32", "-s", "1", "-n", label, "-h", str(start), str(image),
          str(size * SECTOR // 1024)])
    return image


def make_points_disk(out_dir, fsdrv, fsproc):
    """Makes the backup points' disk in out_dir and returns its path."""
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    path = out / POINTS_DISK
    _blank(path, 96 * MIB)
    table = "label: dos\nlabel-id: 0x564d5250\n" + "".join(
        f"start={start}, size={size}, type={kind}\n"
        for start, size, kind in (POINTS_FAT32_PART, POINTS_SAFEHOLD_PART))
    _run(["sfdisk", "--no-reread", "--no-tell-kernel", str(path)], input=table)
    with tempfile.TemporaryDirectory(dir=out) as work:
        fat32 = _fat32(work, "fat32.img", POINTS_FAT32_PART, "ARCHIVES")
        _archive(fsdrv, fsproc, Path(work) / ARCHIVE, work)
        _put(fsdrv, fat32, Path(work) / ARCHIVE, ARCHIVE)
        _place(path, POINTS_FAT32_PART, fat32)
        _place(path, POINTS_SAFEHOLD_PART,
               _fat32(work, "safehold.img", POINTS_SAFEHOLD_PART, "VELMORA SH"))
    return path


def _damaged_copy(fsproc, good, damaged):
    """A copy of the archive with its middle byte flipped; the tool's check must find the damage,
    so that the byte lies inside a data chunk rather than in padding."""
    data = bytearray(Path(good).read_bytes())
    data[len(data) // 2] ^= 0x5A
    Path(damaged).write_bytes(bytes(data))
    check = subprocess.run([str(fsproc), "verify", str(damaged)], capture_output=True, text=True)
    if check.returncode == 0 or "Image corrupted" not in check.stderr:
        raise DiskError(f"the damaged archive still verifies:\n{check.stdout}{check.stderr}")


def make_check_disk(out_dir, fsproc):
    """Makes the check wizard's archive disk in out_dir and returns its path."""
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    path = out / CHECK_DISK
    _blank(path, 48 * MIB)
    start, size, kind = CHECK_FAT32_PART
    _run(["sfdisk", "--no-reread", "--no-tell-kernel", str(path)],
         input=f"label: dos\nlabel-id: 0x564d5243\nstart={start}, size={size}, type={kind}\n")
    with tempfile.TemporaryDirectory(dir=out) as work:
        volume = Path(work) / "checked.img"
        _run(["mkfs.fat", "-C", "-F", "12", "-n", "CHECKED", str(volume),
              str(ARCHIVED_VOLUME_KIB)])
        content = Path(work) / "Random.bin"
        content.write_bytes(random.Random(CHECKED_SEED).randbytes(CHECKED_FILE_BYTES))
        _run(["mcopy", "-i", str(volume), str(content), "::/"], env=_mtools_env())
        good, damaged = Path(work) / good_archive(), Path(work) / damaged_archive()
        # One volume of a set, as the program writes archives into files (see _archive).
        _run([str(fsproc), "backup", str(volume), str(good), "--volume-size", str(16 * MIB)])
        _damaged_copy(fsproc, good, damaged)
        fat32 = _fat32(work, "fat32.img", CHECK_FAT32_PART, "ARCHIVES")
        _run(["mcopy", "-i", str(fat32), str(good), str(damaged), "::/"], env=_mtools_env())
        _place(path, CHECK_FAT32_PART, fat32)
    return path


def make_restore_disk(out_dir, maker):
    """Makes the restore wizard's archive disk in out_dir from the partitioned sample disk there
    (medium.py disks) and returns its path."""
    out = Path(out_dir)
    source = out / PARTITIONED
    if not source.exists():
        raise DiskError(f"{source} is missing: make the sample disks first")
    path = out / RESTORE_DISK
    _blank(path, 48 * MIB)
    start, size, kind = RESTORE_FAT32_PART
    _run(["sfdisk", "--no-reread", "--no-tell-kernel", str(path)],
         input=f"label: dos\nlabel-id: 0x564d5252\nstart={start}, size={size}, type={kind}\n")
    with tempfile.TemporaryDirectory(dir=out) as work:
        archive = Path(work) / "archive"
        _run([str(maker), str(source), str(archive), restore_archive()])
        files = sorted(archive.iterdir())
        if not files:
            raise DiskError(f"{maker} wrote no archive")
        fat32 = _fat32(work, "fat32.img", RESTORE_FAT32_PART, "ARCHIVES")
        _run(["mcopy", "-i", str(fat32), *map(str, files), "::/"], env=_mtools_env())
        _place(path, RESTORE_FAT32_PART, fat32)
    return path


def make_add_disk_blank(out_dir):
    """Makes the add-disk wizard's blank target in out_dir and returns its path."""
    out = Path(out_dir)
    out.mkdir(parents=True, exist_ok=True)
    path = out / ADD_DISK_BLANK
    _blank(path, ADD_DISK_BYTES)
    _run(["sfdisk", "--no-reread", "--no-tell-kernel", str(path)],
         input="label: dos\nlabel-id: 0x564d5241\n")
    return path


def _mtools_env():
    return dict(os.environ, MTOOLS_SKIP_CHECK="1")
