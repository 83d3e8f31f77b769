"""Boot of the widgets demo on the sample disks: a question box answered by QMP keys, then a FAT16
primary committed by the real engine on the virtio disk under the pending dialog. The picture
after the run (the closing notice over the finished dialog) is compared with its golden
(widgets/tests/golden/widgets_medium_demo_640x480x32.png; VELMORA_UPDATE_GOLDENS set writes it
instead, to be looked at before commit), and on the host sfdisk and fsck.fat read the disk.

The virtio disk is a copy of the blank sample disk with an empty DOS label, written by the guest;
the partitioned sample disk rides along on AHCI as a snapshot, untouched.

One ctest case, one boot (labels "medium" and "heavy"); the setup case has built the program's
initramfs into MEDIUM_BUILD.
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
from profiles import PROFILES, Disk  # noqa: E402
from test_medium import BOOT_SECONDS, disk, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-widgets-demo.lz4"
GOLDEN = HERE.parents[2] / "widgets" / "tests" / "golden" / "widgets_medium_demo_640x480x32.png"
# A commit under TCG on a loaded host takes a while; the boot itself well under a minute.
RUN_SECONDS = 2 * BOOT_SECONDS
SECTOR = 512


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, **kwargs)


class WidgetsDemo(unittest.TestCase):
    def writable_disk(self, work):
        """The blank sample disk copied, with an empty DOS label for the engine to fill."""
        image = work / "target.img"
        shutil.copyfile(BUILD / "disks" / sample_disks.BLANK, image)
        made = run(["sfdisk", "--no-reread", "--no-tell-kernel", str(image)], input="label: dos\n")
        self.assertEqual(made.returncode, 0, made.stderr)
        return image

    def expect_golden(self, machine):
        if os.environ.get("VELMORA_UPDATE_GOLDENS"):
            pictures.write_png(machine.screendump(), GOLDEN)
            return
        machine.expect_screen(GOLDEN)

    def check_disk(self, image, work):
        dump = run(["sfdisk", "-d", str(image)])
        self.assertEqual(dump.returncode, 0, dump.stderr)
        parts = re.findall(r"start=\s*(\d+), size=\s*(\d+), type=(\w+)", dump.stdout)
        self.assertEqual(len(parts), 1, dump.stdout)
        start, size, kind = int(parts[0][0]), int(parts[0][1]), parts[0][2]
        self.assertIn(kind, ("6", "e"), dump.stdout)
        region = work / "partition.img"
        with open(image, "rb") as whole, open(region, "wb") as out:
            whole.seek(start * SECTOR)
            out.write(whole.read(size * SECTOR))
        check = run(["fsck.fat", "-n", str(region)])
        self.assertEqual(check.returncode, 0, check.stdout + check.stderr)

    def test_question_then_a_commit_under_the_pending_dialog(self):
        work = workdir("widgets-demo")
        image = self.writable_disk(work)
        disks = [Disk(str(image), "virtio", snapshot=False), disk(sample_disks.PARTITIONED, "ahci")]
        with Machine(kernel(), INITRAMFS, PROFILES["32"], disks, timeout=RUN_SECONDS,
                     workdir=work, memory_mib=LARGE_PAYLOAD_MIB) as machine:
            machine.expect(r"^question$")
            # The default button, Yes, takes Return.
            machine.send_key("ret")
            machine.expect(r"^answer 4$")
            machine.expect(r"^disk /dev/vda$")
            machine.expect(r"^state 5$")
            machine.expect(r"^done$")
            self.expect_golden(machine)
            machine.send_key("ret")
            machine.expect(r"^bye$")
            self.assertEqual(machine.wait_exit(), 0)
        self.check_disk(image, work)


if __name__ == "__main__":
    unittest.main()
