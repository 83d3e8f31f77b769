"""Boots of the widgets demo on the sample disks, one ctest case each (labels "medium" and
"heavy"); each road ends in a FAT16 primary committed by the real engine on the virtio disk, which
sfdisk and fsck.fat then read on the host.

- WidgetsDemo: a question box answered by QMP keys, then the commit under the pending dialog. The
  picture after the run (the closing notice over the finished dialog) is compared with its golden
  (widgets/tests/golden/widgets_medium_demo_640x480x32.png).
- WidgetsPropertyDemo: the property dialog over the disk; the mouse behind gpm picks the
  partition's row and its size field, QMP keys type the size, the mouse accepts. The item commits
  on a worker while the sheet's status row follows the run (its texts said on the serial line);
  after the run the status row under the closing notice is compared with its golden
  (widgets/tests/golden/widgets_medium_property_status_32.png), and the partition has the size
  typed.

VELMORA_UPDATE_GOLDENS set writes the goldens instead, to be looked at before commit. The virtio
disk is a copy of the blank sample disk with an empty DOS label, written by the guest; the
partitioned sample disk rides along on AHCI as a snapshot, untouched. The setup case has built the
program's initramfs into MEDIUM_BUILD.
"""

import os
import re
import shutil
import subprocess
import sys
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
from test_medium import BOOT_SECONDS, disk, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-widgets-demo.lz4"
GOLDEN = HERE.parents[2] / "widgets" / "tests" / "golden"
# A commit under TCG on a loaded host takes a while; the boot itself well under a minute.
RUN_SECONDS = 2 * BOOT_SECONDS
SECTOR = 512
MIB_SECTORS = 1024 * 1024 // SECTOR
# The size typed into the property page, in MiB.
TYPED_MIB = 16
# The engine ends a partition on a cylinder of the 32 MiB disk's geometry, 16 heads of 63 sectors.
CYLINDER = 16 * 63
# Where the pointer waits during the run: on the desktop, clear of the dialog's status row.
ASIDE = (8, 8)


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, **kwargs)


def numbers(match):
    return tuple(int(group) for group in match.groups())


class DemoBoot:
    """One boot of the demo on a writable copy of the blank disk, checked on the host after."""

    payload_args = ()
    gpm = False

    def writable_disk(self, work):
        """The blank sample disk copied, with an empty DOS label for the engine to fill."""
        image = work / "target.img"
        shutil.copyfile(BUILD / "disks" / sample_disks.BLANK, image)
        made = run(["sfdisk", "--no-reread", "--no-tell-kernel", str(image)], input="label: dos\n")
        self.assertEqual(made.returncode, 0, made.stderr)
        return image

    def boot(self, name):
        work = workdir(name)
        self.image = self.writable_disk(work)
        disks = [Disk(str(self.image), "virtio", snapshot=False),
                 disk(sample_disks.PARTITIONED, "ahci")]
        return Machine(kernel(), INITRAMFS, PROFILES["32"], disks, gpm=self.gpm,
                       timeout=RUN_SECONDS, workdir=work, memory_mib=LARGE_PAYLOAD_MIB,
                       payload_args=self.payload_args)

    def expect_golden(self, machine, golden, box=None):
        if os.environ.get("VELMORA_UPDATE_GOLDENS"):
            shown = machine.screendump()
            pictures.write_png(pictures.crop(shown, box) if box else shown, golden)
            return
        machine.expect_screen(golden, box=box)

    def check_disk(self, work):
        """The one FAT16 partition on the disk, passed by fsck.fat: its size in sectors."""
        dump = run(["sfdisk", "-d", str(self.image)])
        self.assertEqual(dump.returncode, 0, dump.stderr)
        parts = re.findall(r"start=\s*(\d+), size=\s*(\d+), type=(\w+)", dump.stdout)
        self.assertEqual(len(parts), 1, dump.stdout)
        start, size, kind = int(parts[0][0]), int(parts[0][1]), parts[0][2]
        self.assertIn(kind, ("6", "e"), dump.stdout)
        region = work / "partition.img"
        with open(self.image, "rb") as whole, open(region, "wb") as out:
            whole.seek(start * SECTOR)
            out.write(whole.read(size * SECTOR))
        check = run(["fsck.fat", "-n", str(region)])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)
        return size

    def expect_bye(self, machine):
        machine.expect(r"^bye$")
        self.assertEqual(machine.wait_exit(), 0)


class WidgetsDemo(DemoBoot, unittest.TestCase):
    def test_question_then_a_commit_under_the_pending_dialog(self):
        with self.boot("widgets-demo") as machine:
            machine.expect(r"^question$")
            # The default button, Yes, takes Return.
            machine.send_key("ret")
            machine.expect(r"^answer 4$")
            machine.expect(r"^disk /dev/vda$")
            machine.expect(r"^state 5$")
            machine.expect(r"^done$")
            self.expect_golden(machine, GOLDEN / "widgets_medium_demo_640x480x32.png")
            machine.send_key("ret")
            self.expect_bye(machine)
        self.check_disk(self.image.parent)


class WidgetsPropertyDemo(DemoBoot, unittest.TestCase):
    payload_args = ("property",)
    gpm = True

    def test_a_partition_sized_on_its_page_and_committed_under_the_status_row(self):
        with self.boot("widgets-property") as machine:
            machine.expect(r"^disk /dev/vda$")
            row = numbers(machine.expect(r"^row (\d+) (\d+)$"))
            accept = numbers(machine.expect(r"^accept (\d+) (\d+)$"))
            machine.expect(r"^ready$")
            hand = Pointer(machine)
            hand.click_at(*row)
            hand.click_at(*numbers(machine.expect(r"^field (\d+) (\d+)$")))
            for digit in str(TYPED_MIB):
                machine.send_key(digit)
            hand.click_at(*accept)
            hand.point_to(*ASIDE)

            seen = []
            state = machine.expect(r"^state (\d+)$", seen)
            self.assertEqual(state.group(1), "5", seen)
            # The status row showed the record's texts while the run went.
            self.assertTrue([line for line in seen if line.startswith("status ")], seen)
            machine.expect(r"^progress 100$")
            status_row = numbers(machine.expect(r"^done (\d+) (\d+) (\d+) (\d+)$"))
            self.expect_golden(machine, GOLDEN / "widgets_medium_property_status_32.png",
                               status_row)
            machine.send_key("ret")
            # The dialog closes after the run, accepted.
            machine.expect(r"^closed 1$")
            self.expect_bye(machine)
        size = self.check_disk(self.image.parent)
        self.assertLess(abs(size - TYPED_MIB * MIB_SECTORS), CYLINDER)


if __name__ == "__main__":
    unittest.main()
