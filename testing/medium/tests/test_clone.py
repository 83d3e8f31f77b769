"""A boot of the program at 32 bpp with the clone wizard (labels "medium" and "heavy").

CloneWizard: the sample disk (FAT32 and ext2, 48 MiB) and a blank 96 MiB disk with an empty DOS
table (medium.py wizard-disks). A double click on the main window's Clone Disk opens the wizard:

- first Cancel (Escape) at each step before Finish in turn: the wizard is opened again and walked
  by the mouse on Next one step further each time, up to the summary; after which every disk image is as it
  was (sha256, read while the guest runs);
- then the automatic clone: Next on the welcome and mode pages leads straight to the layout
  overview (two disks, one empty), which is compared with its golden; the summary; Finish, the
  Linux warning (the sample disk holds ext2) answered yes, the commit and the end box.

The exit verb ends the program with status 0; the harness's init then prints the kernel's
partition list, which must hold the target's two partitions with the sizes on its table. On the
host sfdisk reads the target's table: both partitions grown with the disk, the FAT32 one in whole
cylinders, the ext2 one up to the disk's end; the boot code
equal, fsck.vfat and e2fsck clean, the trees equal (mdir, debugfs); the sample disk unchanged.

Each step is known by a golden of the part of the screen that tells it (clone_<name>_32.png).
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
from test_medium import BOOT_SECONDS, workdir  # noqa: E402
from test_program import EXIT_KEYS, REST  # noqa: E402
from wizard_boot import (COMMIT_PAUSE_SECONDS, GOLDEN, STEP_SECONDS, Disks,  # noqa: E402
                         WizardScreen, boot)

SECTOR = 512
# The boot with some twenty pages shown and a commit, slow under TCG on a loaded host.
WALK_SECONDS = 4 * BOOT_SECONDS
# The category view's Clone Disk, and the wizard's Next button (Enter would go to the focused
# view on the layout overview).
CLONE_ITEM = (270, 319)
NEXT_BUTTON = (458, 460)
# The parts of the screen that tell each state, (x, y, width, height): the main window's tool bar,
# which the wizard covers while it is open; the top of the wizard's page; the layout overview's
# two disks; the summary's list; the Linux warning; the end box.
MAIN_BOX = (100, 30, 510, 60)
PAGE_BOX = (102, 80, 506, 55)
OVERVIEW_BOX = (102, 80, 506, 300)
SUMMARY_BOX = (102, 80, 506, 350)
WARNING_BOX = (130, 222, 380, 150)
# The warning's OK button.
WARNING_OK = (298, 361)
# Writing the goldens anew: each step is given at least this long, and its picture must stay the
# same this long.
STEP_PAUSE_SECONDS = 12.0
SETTLE_SECONDS = 6.0
# The steps that compute (the layout's trials, the summary's description) are slower still, and
# pass through pictures of their own on the way.
PAGE_PAUSES = {"overview": 40.0, "summary": 50.0}
DONE_BOX = (200, 228, 310, 148)
# The pages that Enter walks through in automatic mode.
CANCEL_WALK = ("welcome", "mode", "overview", "summary")
# The sample disk's partitions: (start, size) in sectors.
SAMPLE_FAT32 = sample_disks.FAT32_PART[:2]
SAMPLE_EXT2 = sample_disks.EXT2_PART[:2]
TARGET_SECTORS = 96 * 1024 * 1024 // SECTOR
# 255 heads of 63 sectors: the cylinder of the sample disk's geometry, which the target takes.
CYLINDER = 16065


def run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, **kwargs)


def table(image):
    dump = run(["sfdisk", "-d", str(image)])
    return dump, [(int(start), int(size), kind) for start, size, kind in re.findall(
        r"start=\s*(\d+), size=\s*(\d+), type=(\w+)", dump.stdout)]


def extract(image, start, size, out):
    with open(image, "rb") as whole, open(out, "wb") as part:
        whole.seek(start * SECTOR)
        part.write(whole.read(size * SECTOR))
    return out


class PausedScreen(WizardScreen):
    """The wizards' screen, for a guest that may lag far behind the keys on a loaded host. Writing
    the goldens anew, a golden is written once its part of the screen has settled (the same over
    SETTLE_SECONDS, at least the step's pause after the keys) and differs from the last golden
    written of the same part; a golden written earlier in the run is waited for as in a checking
    run."""

    def __init__(self, machine):
        super().__init__(machine)
        self.written = set()
        self.last = {}

    def golden(self, name, box, update_pause=STEP_PAUSE_SECONDS, again=None):
        if not os.environ.get("VELMORA_UPDATE_GOLDENS"):
            super().golden(name, box, again=again)
            return
        if name in self.written:
            del os.environ["VELMORA_UPDATE_GOLDENS"]
            try:
                super().golden(name, box)
            finally:
                os.environ["VELMORA_UPDATE_GOLDENS"] = "1"
            return
        self.point_to(*REST)
        give_up = time.monotonic() + 10 * STEP_SECONDS
        time.sleep(max(update_pause, STEP_PAUSE_SECONDS))
        shown = self.shown(box)
        while time.monotonic() < give_up:
            time.sleep(SETTLE_SECONDS)
            again = self.shown(box)
            earlier = self.last.get(box)
            if again.rgb == shown.rgb and (earlier is None or earlier.rgb != again.rgb):
                break
            shown = again
        pictures.write_png(shown, GOLDEN / f"{name}_32.png")
        self.written.add(name)
        self.last[box] = shown


class CloneWizard(unittest.TestCase):
    def test_cancel_at_every_step_then_the_sample_disk_cloned_scaled(self):
        work = workdir("clone")
        disks = Disks(work, [(sample_disks.PARTITIONED, "ahci"),
                             (sample_disks.ADD_DISK_BLANK, "virtio")])
        before = disks.sums()
        with boot(work, disks, WALK_SECONDS) as machine:
            screen = PausedScreen(machine)
            screen.main_window()
            screen.golden("clone_main", MAIN_BOX)

            for steps in range(len(CANCEL_WALK)):
                self.open_wizard(screen)
                for shown, page in zip(CANCEL_WALK, CANCEL_WALK[1:steps + 1]):
                    self.next_page(screen, shown, page)
                screen.keys("esc")
                screen.golden("clone_main", MAIN_BOX)
            self.assertEqual(disks.sums(), before, "a cancelled wizard changed a disk")

            self.open_wizard(screen)
            self.next_page(screen, "welcome", "mode")
            self.next_page(screen, "mode", "overview")
            screen.golden("clone_overview", OVERVIEW_BOX, PAGE_PAUSES["overview"])
            screen.click_at(*NEXT_BUTTON)
            self.page(screen, "summary")
            screen.golden("clone_summary", SUMMARY_BOX, PAGE_PAUSES["summary"])
            screen.click_at(*NEXT_BUTTON)  # Finish
            screen.golden("clone_linux_warning", WARNING_BOX)
            screen.click_at(*WARNING_OK)  # the clone goes on
            screen.golden("clone_done", DONE_BOX, 2 * COMMIT_PAUSE_SECONDS)
            screen.keys("ret")
            screen.golden("clone_main", MAIN_BOX)

            screen.keys(*EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)
            listed = [m.group(1) for m in machine.collect(r"^medium: part (.*)$",
                                                          r"^medium: partitions end$")]
        after = disks.sums()
        self.assertEqual(after[disks.paths[0].name], before[disks.paths[0].name],
                         "the sample disk changed")
        self.check_target(work, disks.paths[0], disks.paths[1], listed)

    @staticmethod
    def open_wizard(screen):
        screen.point_to(*CLONE_ITEM)
        screen.double_click()
        CloneWizard.page(screen, "welcome")

    @staticmethod
    def page(screen, name, again=None):
        screen.golden(f"clone_page_{name}", PAGE_BOX, PAGE_PAUSES.get(name, STEP_PAUSE_SECONDS),
                      again)

    @staticmethod
    def next_page(screen, shown, name):
        """Next by the mouse from page shown to page name."""
        def click():
            screen.click_at(*NEXT_BUTTON)
        click()
        CloneWizard.page(screen, name, (click, f"clone_page_{shown}"))

    def check_target(self, work, sample, target, listed):
        dump, made = table(target)
        self.assertEqual(dump.returncode, 0, dump.stderr)
        self.assertEqual([kind for _, _, kind in made][1:], ["83"], dump.stdout)
        self.assertIn(made[0][2], ("b", "c"), dump.stdout)
        # Both partitions grew with the disk: the first in whole cylinders, the last (whose size
        # the engine chooses) up to the disk's last cylinder.
        (fat_start, fat_size, _), (ext_start, ext_size, _) = made
        self.assertGreater(fat_size, SAMPLE_FAT32[1] * 3 // 2, dump.stdout)
        self.assertEqual((fat_start + fat_size) % CYLINDER, 0, dump.stdout)
        self.assertGreaterEqual(ext_size, SAMPLE_EXT2[1], dump.stdout)
        self.assertGreaterEqual(ext_start, fat_start + fat_size, dump.stdout)
        self.assertGreater(ext_start + ext_size + CYLINDER, TARGET_SECTORS, dump.stdout)
        # The kernel saw the same table: vda1 and vda2 in 1 KiB blocks.
        blocks = {line.split()[-1]: int(line.split()[-2]) for line in listed[1:]
                  if len(line.split()) >= 4}
        self.assertEqual(blocks.get("vda1"), fat_size // 2, listed)
        self.assertEqual(blocks.get("vda2"), ext_size // 2, listed)

        boot_code = run(["cmp", "-n", "446", str(sample), str(target)])
        self.assertEqual(boot_code.returncode, 0, boot_code.stdout)
        fat_a = extract(sample, *SAMPLE_FAT32, work / "sample-fat.img")
        ext_a = extract(sample, *SAMPLE_EXT2, work / "sample-ext.img")
        fat_b = extract(target, fat_start, fat_size, work / "target-fat.img")
        ext_b = extract(target, ext_start, ext_size, work / "target-ext.img")
        fat = run(["fsck.vfat", "-n", str(fat_b)])
        self.assertEqual(fat.returncode, 0, fat.stdout + fat.stderr)
        ext2 = run(["e2fsck", "-fn", str(ext_b)])
        self.assertEqual(ext2.returncode, 0, ext2.stdout + ext2.stderr)
        # The trees: the FAT listings (the sample's FAT holds no file), the ext2 trees dumped.
        listings = [run(["mdir", "-/", "-b", "-i", str(image), "::/"],
                        env={"MTOOLS_SKIP_CHECK": "1", "PATH": "/usr/bin:/bin"}).stdout
                    for image in (fat_a, fat_b)]
        self.assertEqual(listings[0], listings[1])
        for name, image in (("ext-a", ext_a), ("ext-b", ext_b)):
            shutil.rmtree(work / name, ignore_errors=True)
            (work / name).mkdir()
            dumped = run(["debugfs", "-R", f"rdump / {work / name}", str(image)])
            self.assertEqual(dumped.returncode, 0, dumped.stderr)
        diff = run(["diff", "-r", str(work / "ext-a"), str(work / "ext-b")])
        self.assertEqual(diff.returncode, 0, diff.stdout)

if __name__ == "__main__":
    unittest.main()
