"""One boot of diskadmin_screens, the disk-administration screens over the real engine, at 32 bpp
on writable copies of the sample disks (labels "medium" and "heavy"):

- on the blank disk a FAT32 primary is created by keys: Insert on its free block, the dialog's
  fields, Enter;
- the partitioned disk's ext2 partition is made smaller by dragging the resizer's right handle
  with the mouse, and the dialog accepted;
- its FAT32 partition is deleted by Delete;
- F9 commits under the pending dialog; the program syncs, rescans and prints the kernel's
  partition list;
- then the wizards' disk selection page stands in a wizard over the disks as the commit left them,
  first in graph mode, then in list mode: a partition picked by the mouse in each, the pick moved
  by the keys (Tab, arrows, Space), each pick's size line and Next as the program reports them, a
  screendump of each mode; Next on the list page ends the wizard and the boot ends with status 0.

A second, short boot at 8 bpp shows the selection page alone ("--page") and walks it the same way.

The operation dialog and the pending dialog are compared with small goldens
(diskadmin/tests/golden/screens_<name>_32.png; VELMORA_UPDATE_GOLDENS set writes them instead, to
be looked at before commit). On the host, sfdisk reads both tables back and fsck.fat and e2fsck
check the file systems. The program says where its blocks, dialogs and the resizer's handle stand
("@@" lines); the test clicks there.

The sample disk's ext2 volume is made by Debian's mke2fs with resize_inode and 256-byte i-nodes,
which the engine never resizes (README); the copy gets a classic ext2 volume, made the same way
without those two, before the boot. The setup case has built the program's initramfs.
"""

import os
import re
import shutil
import subprocess
import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import pictures  # noqa: E402
import sample_disks  # noqa: E402
from machine import LARGE_PAYLOAD_MIB, Machine  # noqa: E402
from pointer import Pointer  # noqa: E402
from profiles import PROFILES, Disk  # noqa: E402
from test_medium import BOOT_SECONDS, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-diskadmin-screens.lz4"
GOLDEN = HERE.parents[2] / "diskadmin" / "tests" / "golden"
RUN_SECONDS = 2 * BOOT_SECONDS
SECTOR = 512
# Block kinds and file-system kinds as the program reports them.
KIND_DISK, KIND_FREE = 2, 9
# The blank disk's copy grows to 64 MiB: FAT32 takes at least 65525 clusters, which 32 MiB do not
# hold.
BLANK_BYTES = 64 * 1024 * 1024
BLANK_SECTORS = BLANK_BYTES // SECTOR
PARTITIONED_SECTORS = 48 * 1024 * 1024 // SECTOR
# How far the resizer's right handle is dragged to the left, in pixels: most of its bar. The engine
# ends a partition on a cylinder of its geometry for the 48 MiB disk, 255 heads of 63 sectors, so
# the ext2 partition can only end on the cylinder before the region's end or earlier.
DRAG_PIXELS = 240
# Where the pointer waits before a picture: the window's corner, clear of every dialog.
ASIDE = (4, 470)
BLOCK = r"^block (\d+) (\d+) (\d+) (\d+) (\d+) (\d+) (\d+)$"
ROW = r"^row (\d+) (\d+) (\d+) (\d+) (\d+) (\d+)$"
PICK = r"^pick (\d+) ([01]) (\S*) (\d+)$"
# Item kinds of partitions as the program reports them: primary and logical.
PARTITION_KINDS = (10, 11)


def run(argv, **kwargs):
    result = subprocess.run(argv, capture_output=True, text=True, **kwargs)
    return result


def numbers(match):
    return tuple(int(group) for group in match.groups())


class Block:
    def __init__(self, line, kind, fs_kind, start, size, x, y):
        self.line, self.kind, self.fs_kind = line, kind, fs_kind
        self.start, self.size, self.centre = start, size, (x, y)


def partitions(image):
    """(start, size, type) of each entry of the image's table, by sfdisk."""
    dump = run(["sfdisk", "-d", str(image)])
    assert dump.returncode == 0, dump.stderr
    return [(int(start), int(size), kind) for start, size, kind in
            re.findall(r"start=\s*(\d+), size=\s*(\d+), type=(\w+)", dump.stdout)], dump.stdout


def region(image, start, size, out):
    with open(image, "rb") as whole, open(out, "wb") as part:
        whole.seek(start * SECTOR)
        part.write(whole.read(size * SECTOR))
    return out


class DiskadminScreens(unittest.TestCase):
    def writable_disks(self, work):
        blank = work / "blank.img"
        shutil.copyfile(BUILD / "disks" / sample_disks.BLANK, blank)
        os.truncate(blank, BLANK_BYTES)
        made = run(["sfdisk", "--no-reread", "--no-tell-kernel", str(blank)], input="label: dos\n")
        self.assertEqual(made.returncode, 0, made.stderr)
        partitioned = work / "partitioned.img"
        shutil.copyfile(BUILD / "disks" / sample_disks.PARTITIONED, partitioned)
        start, size, _ = sample_disks.EXT2_PART
        made = run(["mke2fs", "-q", "-F", "-t", "ext2", "-O", "^resize_inode", "-I", "128",
                    "-L", "medium", "-E", f"offset={start * SECTOR}", str(partitioned),
                    f"{size * SECTOR // 1024}k"])
        self.assertEqual(made.returncode, 0, made.stderr)
        return blank, partitioned

    def blocks(self, machine):
        found = [Block(*numbers(m)) for m in machine.collect(BLOCK, r"^ready$")]
        lines = {b.line: b.size for b in found if b.kind == KIND_DISK}
        return found, lines

    def block(self, machine, wanted):
        found, lines = self.blocks(machine)
        for block in found:
            if block.kind != KIND_DISK and wanted(block, lines[block.line]):
                return block
        self.fail("no such block among " + ", ".join(
            f"{b.line}:{b.kind}/{b.fs_kind}@{b.start}+{b.size}" for b in found))

    def expect_golden(self, machine, name, box):
        golden = GOLDEN / f"screens_{name}_32.png"
        if os.environ.get("VELMORA_UPDATE_GOLDENS"):
            time.sleep(1.0)  # let the step's painting end
            pictures.write_png(pictures.crop(machine.screendump(), box), golden)
            return
        machine.expect_screen(golden, box=box)

    def test_create_resize_delete_and_commit(self):
        work = workdir("diskadmin-screens")
        blank, partitioned = self.writable_disks(work)
        table, _ = partitions(partitioned)
        ext2_before = table[1][1]
        disks = [Disk(str(blank), "virtio", snapshot=False),
                 Disk(str(partitioned), "ahci", snapshot=False)]
        began = time.monotonic()
        with Machine(kernel(), INITRAMFS, PROFILES["32"], disks, gpm=True,
                     timeout=RUN_SECONDS, workdir=work, memory_mib=LARGE_PAYLOAD_MIB) as machine:
            hand = Pointer(machine)
            free = self.block(machine, lambda b, disk: disk == BLANK_SECTORS and b.kind == KIND_FREE)
            up = time.monotonic() - began
            hand.click_at(*free.centre)
            machine.send_key("insert")
            dialog = numbers(machine.expect(r"^dialog (\d+) (\d+) (\d+) (\d+)$"))
            self.create_fields(machine)
            hand.point_to(*ASIDE)
            self.expect_golden(machine, "create", dialog)
            machine.send_key("ret")

            ext2 = self.block(machine, lambda b, disk: disk == PARTITIONED_SECTORS
                              and b.start == sample_disks.EXT2_PART[0])
            hand.click_at(*ext2.centre)
            machine.send_key("f2")
            machine.expect(r"^dialog (\d+) (\d+) (\d+) (\d+)$")
            grip = numbers(machine.expect(r"^grip (\d+) (\d+)$"))
            hand.point_to(*grip)
            hand.button(True)
            hand.point_to(grip[0] - DRAG_PIXELS, grip[1])
            hand.button(False)
            placed = numbers(machine.expect(r"^placed (\d+) (\d+)$"))
            self.assertLess(placed[1], sample_disks.EXT2_PART[1],
                            f"the engine placed the dragged partition at {placed}")
            machine.send_key("ret")

            fat32 = self.block(machine, lambda b, disk: disk == PARTITIONED_SECTORS
                               and b.start == sample_disks.FAT32_PART[0])
            hand.click_at(*fat32.centre)
            machine.send_key("delete")
            self.blocks(machine)

            machine.send_key("f9")
            pending = numbers(machine.expect(r"^pending-text (\d+) (\d+) (\d+) (\d+)$"))
            self.expect_golden(machine, "pending", pending)
            # The tool holds the commit at its first operation until the picture is taken.
            machine.send_key("spc")
            self.assertEqual(machine.expect(r"^commit (-?\d+)$").group(1), "0")
            listed = [line for line in (m.group(1) for m in machine.collect(
                r"^  (.*)$", r"^partitions end$"))]
            walk_select_page(self, machine, hand, work, "32")
            self.assertEqual(machine.wait_exit(), 0)
        total = time.monotonic() - began
        print(f"\ndiskadmin_screens: window up {up:.1f} s after qemu's start, boot {total:.1f} s",
              file=sys.stderr)

        # The kernel's list after the rescan: the new partition, the ext2 one, the FAT32 one gone.
        names = [line.split()[-1] for line in listed[1:]]
        self.assertIn("vda1", names, listed)
        self.assertIn("sda2", names, listed)
        self.assertNotIn("sda1", names, listed)
        self.check_blank(work, blank)
        self.check_partitioned(work, partitioned, ext2_before)

    def create_fields(self, machine):
        """The create dialog's fields by keys: the file-system list has the focus on FAT16, and
        FAT32 stands just above it."""
        machine.send_key("up")

    def check_blank(self, work, image):
        made, dump = partitions(image)
        self.assertEqual(len(made), 1, dump)
        start, size, kind = made[0]
        self.assertIn(kind, ("b", "c"), dump)
        check = run(["fsck.fat", "-n", str(region(image, start, size, work / "fat32.img"))])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def check_partitioned(self, work, image, ext2_before):
        kept, dump = partitions(image)
        self.assertEqual(len(kept), 1, dump)
        start, size, kind = kept[0]
        self.assertEqual(kind, "83", dump)
        self.assertLess(size, ext2_before, dump)
        check = run(["e2fsck", "-fn", str(region(image, start, size, work / "ext2.img"))])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)


def settle(machine, wanted):
    """Reads the program's pick reports, (count, Next enabled, size text, current start), until
    one satisfies wanted: a click or key makes an item current before it picks it."""
    while True:
        match = machine.expect(PICK)
        report = (int(match.group(1)), match.group(2) == "1", match.group(3), int(match.group(4)))
        if wanted(report):
            return report


def page_shown(machine, pattern):
    """The page's rows or blocks, Next's centre, the wizard's box, once page N stands."""
    seen = []
    machine.expect(r"^page \d+$", seen)
    places = [numbers(m) for m in (re.search(pattern, line) for line in seen) if m]
    next_button = [numbers(m) for m in (re.search(r"^next (\d+) (\d+)$", line) for line in seen)
                   if m]
    box = [numbers(m) for m in (re.search(r"^wizard (\d+) (\d+) (\d+) (\d+)$", line)
                                for line in seen) if m]
    return places, next_button[-1], box[-1]


def photograph(test, machine, work, box, name):
    """A screendump of the wizard, kept in the work folder: the page is drawn, not blank."""
    time.sleep(1.0)
    shown = pictures.crop(machine.screendump(f"{name}.ppm"), box)
    pictures.write_png(shown, work / f"{name}.png")
    colours = {bytes(shown.rgb[i:i + 3]) for i in range(0, len(shown.rgb), 3 * 97)}
    test.assertGreater(len(colours), 6, f"{name}: the wizard looks blank")


def walk_select_page(test, machine, hand, work, depth):
    """Graph mode, then list mode: a partition by the mouse, then the keys, then Next."""
    blocks, next_button, box = page_shown(machine, BLOCK)
    shown = [b for b in blocks if b[1] in PARTITION_KINDS and b[4] > 0]
    test.assertTrue(shown, blocks)
    first = shown[0]
    hand.click_at(*first[5:7])
    count, enabled, size, current = settle(machine, lambda r: r[0] >= 1)
    test.assertEqual((count, enabled, current), (1, True, first[3]))
    test.assertNotEqual(size, "0_B")
    # The arrows move the graph's focus to the next block, which becomes the pick.
    machine.send_key("right")
    settle(machine, lambda r: r[3] != first[3] and r[0] >= 1 and r[1])
    photograph(test, machine, work, box, f"select_graph_{depth}")
    hand.click_at(*next_button)

    rows, next_button, box = page_shown(machine, ROW)
    rows = [r for r in rows if r[0] in PARTITION_KINDS and r[3] > 0]
    test.assertGreaterEqual(len(rows), 2, rows)
    hand.click_at(*rows[0][4:6])
    count, enabled, size, current = settle(machine, lambda r: r[3] == rows[0][2] and r[0] >= 1)
    test.assertTrue(enabled)
    test.assertNotEqual(size, "0_B")
    # Tab leaves the list and Shift+Tab comes back; Down moves the pick to the next row and Space
    # keeps a pick.
    machine.send_key("tab")
    machine.send_key("shift", "tab")
    machine.send_key("down")
    settle(machine, lambda r: r[3] != rows[0][2] and r[0] >= 1 and r[1])
    machine.send_key("spc")
    photograph(test, machine, work, box, f"select_list_{depth}")
    hand.click_at(*next_button)
    test.assertGreaterEqual(int(machine.expect(r"^finish (\d+)$").group(1)), 0)


class DiskadminSelectPage(unittest.TestCase):
    def test_select_page_at_8_bpp(self):
        work = workdir("diskadmin-select-page")
        disks = [Disk(str(BUILD / "disks" / sample_disks.PARTITIONED), "ahci", snapshot=True)]
        with Machine(kernel(), INITRAMFS, PROFILES["8"], disks, gpm=True, timeout=RUN_SECONDS,
                     workdir=work, memory_mib=LARGE_PAYLOAD_MIB,
                     payload_args=["--page"]) as machine:
            walk_select_page(self, machine, Pointer(machine), work, "8")
            self.assertEqual(machine.wait_exit(), 0)


if __name__ == "__main__":
    unittest.main()
