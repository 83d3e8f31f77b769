"""Boots of the program at 32 bpp with the add-disk wizard (labels "medium" and "heavy").

AddDiskWizard: the sample disk and a blank 96 MiB disk with an empty DOS table (medium.py
wizard-disks). A double click on the main window's Add New Disk opens the wizard:

- first Cancel (Escape) at each step before Finish in turn: the wizard is opened again and walked
  by the mouse on Next one step further each time, with the first partition's defaults, up to the
  summary; after which every disk image is as it was (sha256, read while the guest runs);
- then the blank disk is cut by the mouse and keys into a primary FAT32 partition of 40 MB
  labelled "DATA", a logical ext2 partition of 30 MB labelled "linux" and a logical swap
  partition in the rest; the summary is compared with its golden and Finish commits; the end
  box is compared with its golden.

The exit verb ends the program with status 0; the harness's init then prints the kernel's
partition list, which must hold the three new partitions (vda1, vda5, vda6). On the host sfdisk
reads the table back, fsck.vfat and e2fsck check the two file systems, and blkid finds the label,
the ext2 volume and the swap area; the sample disk is unchanged.

AddDiskOnOneDisk: the sample disk alone; Next on the welcome page is refused with the message that
the wizard needs two disks, whose box is compared with its golden; the wizard stays on its welcome
page and Escape closes it.

Each step is known by a golden of the part of the screen that tells it (adddisk_<name>_32.png).
"""

import re
import subprocess
import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import sample_disks  # noqa: E402
from test_medium import BOOT_SECONDS, workdir  # noqa: E402
from test_program import EXIT_KEYS  # noqa: E402
from wizard_boot import COMMIT_PAUSE_SECONDS, Disks, WizardScreen, boot  # noqa: E402

SECTOR = 512
# The boot with some fifty pages shown and a commit, slow under TCG on a loaded host.
WALK_SECONDS = 5 * BOOT_SECONDS
# The page's banner is drawn before its choices are set up for the pass: a click on a radio
# before then is lost (a logical partition where a primary one was chosen).
CHOICES_SETTLE_SECONDS = 1.0
# Where things stand on the 640 x 480 screen: the category view's Add New Disk, and in the wizard
# its Next button, the disk page's row of the blank disk, the free-space list's rows (the free
# space is the n-th row after n-1 planned partitions), the file-system and partition-type radios,
# the size and label fields.
ADD_DISK_ITEM = (480, 319)
NEXT_BUTTON = (458, 460)
# The disk page's list: the blank disk, the second row.
BLANK_DISK_ROW = (150, 214)
FREE_ROWS = (260, 280, 299)
FREE_ROW_X = 200
FS_RADIOS = {"fat32": (158, 253), "ext2": (315, 193), "swap": (315, 253)}
PRIMARY_RADIO = (158, 193)
SIZE_FIELD = (400, 324)
LABEL_FIELD = (354, 189)
# The parts of the screen that tell each state, (x, y, width, height): the main window's tool bar,
# which the wizard covers while it is open; the top of the wizard's page (the welcome text, else
# the page's banner); the loop page's disk layout; the summary's list; the end box.
MAIN_BOX = (100, 30, 510, 60)
PAGE_BOX = (102, 80, 506, 55)
LAYOUT_BOX = (114, 168, 482, 60)
SUMMARY_BOX = (102, 80, 506, 350)
DONE_BOX = (200, 228, 310, 148)
REFUSAL_BOX = (120, 188, 470, 150)
# The pages that Next walks through with the first partition's defaults (it fills the disk, so
# the loop page then goes on to the summary).
CANCEL_WALK = ("welcome", "disk", "loop", "free", "fs", "type", "size", "label", "loop",
               "summary_default")
# The three partitions: (file system, primary, size typed or None for the rest, label or None).
PARTITIONS = (("fat32", True, "40MB", "DATA"), ("ext2", False, "30MB", "linux"),
              ("swap", False, None, None))
# The kernel's names of the new partitions on the virtio disk: the primary, then the logical
# partitions inside the extended one.
NEW_PARTITIONS = ("vda1", "vda5", "vda6")


def key_names(text):
    """qemu's key names for a text of letters and digits ("40MB", "linux")."""
    return [f"shift+{c.lower()}" if c.isupper() else c for c in text]


def run(argv):
    return subprocess.run(argv, capture_output=True, text=True)


class AddDiskWizard(unittest.TestCase):
    def test_cancel_at_every_step_then_three_partitions_committed(self):
        work = workdir("add-disk")
        disks = Disks(work, [(sample_disks.PARTITIONED, "ahci"),
                             (sample_disks.ADD_DISK_BLANK, "virtio")])
        before = disks.sums()
        with boot(work, disks, WALK_SECONDS) as machine:
            screen = WizardScreen(machine)
            screen.main_window()
            screen.golden("adddisk_main", MAIN_BOX)

            for steps in range(len(CANCEL_WALK)):
                self.open_wizard(screen)
                for shown, page in zip(CANCEL_WALK, CANCEL_WALK[1:steps + 1]):
                    self.next(screen, shown)
                    self.page(screen, page, (lambda: self.next(screen, shown), shown))
                screen.keys("esc")
                screen.golden("adddisk_main", MAIN_BOX)
            self.assertEqual(disks.sums(), before, "a cancelled wizard changed a disk")

            self.open_wizard(screen)
            screen.keys("ret")
            self.page(screen, "disk", (lambda: screen.keys("ret"), "welcome"))
            self.next(screen, "disk")
            self.page(screen, "loop", (lambda: self.next(screen, "disk"), "disk"))
            # The blank disk as it was: nothing that a cancelled wizard planned is left.
            screen.golden("adddisk_layout_0", LAYOUT_BOX)
            for index, partition in enumerate(PARTITIONS):
                self.plan(screen, index, *partition)
                screen.golden(f"adddisk_layout_{index + 1}", LAYOUT_BOX)
            screen.click_at(*NEXT_BUTTON)
            screen.golden("adddisk_summary", SUMMARY_BOX)
            screen.keys("ret")  # Finish commits
            screen.golden("adddisk_done", DONE_BOX, COMMIT_PAUSE_SECONDS)
            screen.keys("ret")
            screen.golden("adddisk_main", MAIN_BOX)

            screen.keys(*EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)
            listed = [m.group(1) for m in machine.collect(r"^medium: part (.*)$",
                                                          r"^medium: partitions end$")]
        names = [line.split()[-1] for line in listed[1:]]
        for name in NEW_PARTITIONS:
            self.assertIn(name, names, listed)
        after = disks.sums()
        self.assertEqual(after[disks.paths[0].name], before[disks.paths[0].name],
                         "the sample disk changed")
        self.check_target(work, disks.paths[1])

    @staticmethod
    def open_wizard(screen):
        screen.point_to(*ADD_DISK_ITEM)
        screen.double_click()
        AddDiskWizard.page(screen, "welcome")

    @staticmethod
    def next(screen, page):
        """Next by the mouse; on the disk page the blank disk is picked first."""
        if page == "disk":
            screen.click_at(*BLANK_DISK_ROW)
        screen.click_at(*NEXT_BUTTON)

    @staticmethod
    def page(screen, name, again=None):
        """Waits for the page; again, (input, page before), gives a dropped input once more."""
        if again:
            again = (again[0], f"adddisk_page_{again[1]}")
        screen.golden(f"adddisk_page_{name}", PAGE_BOX, again=again)

    def plan(self, screen, index, fs, primary, size, label):
        """One pass of the loop: from the loop page through the free space, file system, type,
        size and label pages back to it."""
        screen.keys("ret")  # one more partition
        self.page(screen, "free")
        screen.click_at(FREE_ROW_X, FREE_ROWS[index])
        screen.click_at(*NEXT_BUTTON)
        self.page(screen, "fs")
        time.sleep(CHOICES_SETTLE_SECONDS)
        screen.click_at(*FS_RADIOS[fs])
        screen.click_at(*NEXT_BUTTON)
        self.page(screen, "type")
        time.sleep(CHOICES_SETTLE_SECONDS)
        if primary:
            screen.click_at(*PRIMARY_RADIO)
        screen.click_at(*NEXT_BUTTON)
        self.page(screen, "size")
        if size:
            screen.click_at(*SIZE_FIELD)
            screen.keys("home", "shift+end", *key_names(size), "tab")
        screen.click_at(*NEXT_BUTTON)
        if label:
            self.page(screen, "label")
            screen.click_at(*LABEL_FIELD)
            screen.keys("home", "shift+end", *key_names(label))
            screen.click_at(*NEXT_BUTTON)
        self.page(screen, "loop")

    def check_target(self, work, image):
        dump = run(["sfdisk", "-d", str(image)])
        self.assertEqual(dump.returncode, 0, dump.stderr)
        entries = [(int(start), int(size), kind) for start, size, kind in re.findall(
            r"start=\s*(\d+), size=\s*(\d+), type=(\w+)", dump.stdout)]
        made = [entry for entry in entries if entry[2] != "5"]  # the extended partition aside
        self.assertEqual([kind for _, _, kind in made], ["b", "83", "82"], dump.stdout)
        parts = []
        for number, (start, size, _) in enumerate(made):
            part = work / f"partition{number + 1}.img"
            with open(image, "rb") as whole, open(part, "wb") as out:
                whole.seek(start * SECTOR)
                out.write(whole.read(size * SECTOR))
            parts.append(part)
        fat = run(["fsck.vfat", "-n", str(parts[0])])
        self.assertEqual(fat.returncode, 0, fat.stdout + fat.stderr)
        ext2 = run(["e2fsck", "-fn", str(parts[1])])
        self.assertEqual(ext2.returncode, 0, ext2.stdout + ext2.stderr)
        found = [self.blkid(part) for part in parts]
        self.assertEqual((found[0].get("TYPE"), found[0].get("LABEL")), ("vfat", "DATA"), found)
        self.assertEqual((found[1].get("TYPE"), found[1].get("LABEL")), ("ext2", "linux"), found)
        self.assertEqual(found[2].get("TYPE"), "swap", found)

    @staticmethod
    def blkid(part):
        listed = run(["blkid", "-p", "-o", "export", str(part)]).stdout
        return dict(line.split("=", 1) for line in listed.splitlines() if "=" in line)


class AddDiskOnOneDisk(unittest.TestCase):
    def test_one_disk_is_refused(self):
        work = workdir("add-disk-one-disk")
        disks = Disks(work, [(sample_disks.PARTITIONED, "ahci")])
        before = disks.sums()
        with boot(work, disks) as machine:
            screen = WizardScreen(machine)
            screen.main_window()
            AddDiskWizard.open_wizard(screen)
            screen.keys("ret")  # Next: the wizard counts the disks
            screen.golden("adddisk_one_disk", REFUSAL_BOX)
            screen.keys("ret")
            AddDiskWizard.page(screen, "welcome")
            screen.keys("esc")
            screen.golden("adddisk_main", MAIN_BOX)
            screen.keys(*EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)
        self.assertEqual(disks.sums(), before)


if __name__ == "__main__":
    unittest.main()
