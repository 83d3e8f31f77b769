"""The F11 boot's media, made on the host: a 128 MiB disk of one FAT32 partition with free space
at its end, and the rescue medium's loader folder on an ISO 9660 disc made by xorriso.

The disc's "loadmgr.sys" is a small real-mode program: it writes its marker to COM1 (port 0x3F8,
one `mov al, byte; out dx, al` a character) and halts, so that a BIOS boot that reaches it shows
its marker on the serial port. The other loader files only need to be there.
"""

import subprocess
from pathlib import Path

SECTOR = 512
DISK_MIB = 128
DATA_START = 2048
DATA_SECTORS = 64 * 2048  # 64 MiB: the room after it takes the safehold
LOADER_MARKER = b"VELMORA F11 LOADER\r\n"
COM1 = 0x3F8
# The loader folder's files other than the program (the names the installer copies).
LOADER_FILES = {"f11.cfg": b"timeout=0\n", "bootmenu.exe": b"menu\n", "mouse.com": b"mouse\n",
                "ramdisk.dat": b"ramdisk\n", "kernel.dat": b"kernel\n"}
LOADER_FOLDER = "f11loader"


def run(argv, **kwargs):
    done = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    if done.returncode != 0:
        raise RuntimeError(f"{' '.join(map(str, argv))}: {done.stdout}{done.stderr}")
    return done


def loader_program():
    """mov dx, COM1; per character mov al, c and out dx, al; then hlt forever."""
    code = bytearray([0xBA, COM1 & 0xFF, COM1 >> 8])
    for byte in LOADER_MARKER:
        code += bytes([0xB0, byte, 0xEE])
    code += bytes([0xFA, 0xF4, 0xEB, 0xFD])  # cli; hlt; jmp back to hlt
    return bytes(code)


def make_disk(path):
    """The disk: a DOS table, a FAT32 partition labelled DATA, the rest free."""
    with open(path, "wb") as image:
        image.truncate(DISK_MIB << 20)
    table = f"label: dos\nlabel-id: 0x5eed0113\nstart={DATA_START}, size={DATA_SECTORS}, type=c\n"
    run(["sfdisk", "--no-reread", "--no-tell-kernel", str(path)], input=table)
    run(["mkfs.fat", "-F", "32", "-n", "DATA", "-i", "5eed0113", "--offset", str(DATA_START),
         "-h", str(DATA_START), str(path), str(DATA_SECTORS // 2)])
    return Path(path)


def make_loader_iso(path, work):
    """The disc with the loader folder, as the rescue medium carries it."""
    folder = Path(work) / "iso" / LOADER_FOLDER
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "loadmgr.sys").write_bytes(loader_program())
    for name, data in LOADER_FILES.items():
        (folder / name).write_bytes(data)
    run(["xorriso", "-as", "mkisofs", "-quiet", "-R", "-J", "-V", "VELMORA", "-o", str(path),
         str(folder.parent)])
    return Path(path)
