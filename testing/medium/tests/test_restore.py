"""A boot of the program at 32 bpp with the restore wizard (labels "medium" and "heavy").

RestoreWizard: an archive disk, a FAT32 partition holding the archive of the whole partitioned
sample disk (its table, the FAT32 and the ext2 partition), written on the host by the restore
tests' archive maker (medium.py restore-disk), and the wizards' blank 96 MiB disk as the larger
target (medium.py wizard-disks).

A double click on the main window's Restore opens the wizard, and Cancel (Escape) is given on
each of its pages in turn, the deepest walk first: the welcome page; the archive page; the
archive-as-a-computer page, reached by opening the archive disk's drive in the tree, picking the
archive and Next; and the page that chooses what to restore, which must list the archive's two
partitions, grouped under their disk. Each page is known by a golden of the part of the screen
that tells it (restore_<name>_32.png). After the cancelled walks every disk image is as it was
(sha256, read while the guest runs).

Then the whole disk is restored: the disk header's box on the source page ticks the disk and its
partitions; Next leads to the target disk page, where the blank disk is picked; Next, "nothing
more", the summary, Finish, and the box that tells the restore is done. The exit verb ends the
program with status 0; the harness's init then prints the kernel's partition list, which must
hold the target's two partitions with the sizes on its table. On the host the archive disk is
unchanged, sfdisk reads the target's table (the archived disk's FAT32 and ext2 partitions),
fsck.vfat and e2fsck find both file systems clean, and each restored partition uses the blocks the
source's uses (the FAT32 one by the fsproc tool's bitmap, the ext2 one by dumpe2fs's free ranges).
"""

import os
import re
import subprocess
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import sample_disks  # noqa: E402
from test_clone import PausedScreen, extract, table  # noqa: E402
from test_medium import BOOT_SECONDS, workdir  # noqa: E402
from test_program import EXIT_KEYS, REST, drawn  # noqa: E402
from wizard_boot import BUILD, COMMIT_PAUSE_SECONDS, Disks, boot  # noqa: E402

# Where things stand on the 640 x 480 screen: the category view's Restore; in the wizard, the
# archive disk's expander in the archive page's tree (its only drive, C:) and, once it is open,
# the archive's row; the Next button.
RESTORE_ITEM = (482, 152)
DRIVE_EXPANDER = (121, 185)
ARCHIVE_ROW = (196, 203)
NEXT_BUTTON = (458, 460)
# On the source page, the box of the archived disk's header; on the target disk page, the blank
# disk's row (the second disk).
DISK_BOX = (125, 211)
TARGET_ROW = (150, 217)
# The parts of the screen that tell each state, (x, y, width, height): the main window's tool
# bar, which the wizard covers while it is open; the top of a page (the welcome page's text, the
# other pages' banner); the archive page's name field once the archive is picked. The archive page's preview
# is left out: it shows the archive's time of making.
MAIN_BOX = (100, 30, 510, 60)
PAGE_BOX = (102, 80, 506, 55)
NAME_BOX = (186, 388, 398, 16)
# The page that chooses what to restore, its list of the archive's disk and partitions included.
SOURCE_BOX = (102, 80, 506, 210)
# The middle of the archive's name in the tree, drawn once the drive is open.
ARCHIVE_TEXT = (172, 199, 40, 8)
# The pages on which Cancel is given, in the order the wizard shows them.
CANCEL_WALK = ("welcome", "archive", "mount", "source")
# The end box of the restore.
DONE_BOX = (216, 230, 278, 142)
# The summary's description is computed, slow under TCG.
SUMMARY_PAUSE_SECONDS = 50.0
# The cancelled walks, then a restore with its commit.
WALK_SECONDS = 5 * BOOT_SECONDS
# The archived disk's partitions as the restore writes them on the blank disk: (start, size,
# type) in sectors.
RESTORED = [(2048, 73728, "c"), (75776, 20480, "83")]


def fat_used_blocks(image):
    """The FAT partition's used blocks as the fsproc tool's bitmap gives them."""
    shown = subprocess.run([os.environ["MEDIUM_FSPROC"], "bitmap", str(image), "--dump"],
                           capture_output=True, text=True)
    if shown.returncode != 0:
        raise AssertionError(f"fsproc bitmap {image}: {shown.stderr}")
    return re.search(r"^bitmap: (\S*)$", shown.stdout, re.M).group(1)


def ext2_free_blocks(image):
    """The ext2 partition's free block ranges, group by group, as dumpe2fs reads its bitmaps (the
    fsproc tool reads no ext2 with 256-byte i-nodes, as the sample disk's is)."""
    shown = subprocess.run(["dumpe2fs", str(image)], capture_output=True, text=True)
    if shown.returncode != 0:
        raise AssertionError(f"dumpe2fs {image}: {shown.stderr}")
    return re.findall(r"^  Free blocks: (.*)$", shown.stdout, re.M)


class RestoreWizard(unittest.TestCase):
    def test_cancel_on_every_page_then_the_whole_disk_restored(self):
        work = workdir("restore")
        disks = Disks(work, [(sample_disks.RESTORE_DISK, "ahci"),
                             (sample_disks.ADD_DISK_BLANK, "virtio")])
        before = disks.sums()
        with boot(work, disks, WALK_SECONDS) as machine:
            screen = PausedScreen(machine)
            screen.main_window()
            screen.golden("restore_main", MAIN_BOX)

            # The deepest walk first: the first wizard of the run lists the archive's
            # partitions.
            for steps in reversed(range(len(CANCEL_WALK))):
                self.open_wizard(screen)
                if steps >= 1:
                    self.next_page(screen, "archive", "welcome")
                if steps >= 2:
                    self.pick_archive(screen)
                    self.next_page(screen, "mount", "archive")
                if steps >= 3:
                    self.next_page(screen, "source", "mount")
                    screen.golden("restore_source_list", SOURCE_BOX)
                screen.keys("esc")
                screen.golden("restore_main", MAIN_BOX)
            self.assertEqual(disks.sums(), before, "a cancelled wizard changed a disk")

            self.restore_whole_disk(screen)
            screen.keys(*EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)
            listed = [m.group(1) for m in machine.collect(r"^medium: part (.*)$",
                                                          r"^medium: partitions end$")]
        archive = disks.paths[0].name
        self.assertEqual(disks.sums()[archive], before[archive], "the archive disk changed")
        self.check_target(work, disks.paths[1], listed)

    def restore_whole_disk(self, screen):
        self.open_wizard(screen)
        self.next_page(screen, "archive", "welcome")
        self.pick_archive(screen)
        self.next_page(screen, "mount", "archive")
        self.next_page(screen, "source", "mount")
        screen.click_at(*DISK_BOX)
        screen.golden("restore_source_ticked", SOURCE_BOX)
        self.next_page(screen, "target", "source")
        screen.click_at(*TARGET_ROW)
        self.next_page(screen, "more", "target")
        screen.click_at(*NEXT_BUTTON)
        screen.golden("restore_page_summary", PAGE_BOX, SUMMARY_PAUSE_SECONDS)
        screen.click_at(*NEXT_BUTTON)  # Finish
        screen.golden("restore_done", DONE_BOX, 2 * COMMIT_PAUSE_SECONDS)
        screen.keys("ret")
        screen.golden("restore_main", MAIN_BOX)

    def check_target(self, work, target, listed):
        dump, made = table(target)
        self.assertEqual(dump.returncode, 0, dump.stderr)
        self.assertEqual(made, RESTORED, dump.stdout)
        # The kernel saw the same table: vda1 and vda2 in 1 KiB blocks.
        blocks = {line.split()[-1]: int(line.split()[-2]) for line in listed[1:]
                  if len(line.split()) >= 4}
        self.assertEqual(blocks.get("vda1"), RESTORED[0][1] // 2, listed)
        self.assertEqual(blocks.get("vda2"), RESTORED[1][1] // 2, listed)
        fat = extract(target, *RESTORED[0][:2], work / "target-fat.img")
        ext2 = extract(target, *RESTORED[1][:2], work / "target-ext.img")
        for checker in (["fsck.vfat", "-n", str(fat)], ["e2fsck", "-fn", str(ext2)]):
            checked = subprocess.run(checker, capture_output=True, text=True)
            self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        # The archived disk was copied as it is: each partition uses the blocks the source's uses.
        source = BUILD / "disks" / sample_disks.PARTITIONED
        self.assertEqual(fat_used_blocks(fat),
                         fat_used_blocks(extract(source, *RESTORED[0][:2], work / "source-fat.img")))
        self.assertEqual(ext2_free_blocks(ext2),
                         ext2_free_blocks(extract(source, *RESTORED[1][:2],
                                                  work / "source-ext.img")))

    @staticmethod
    def open_wizard(screen):
        screen.point_to(*RESTORE_ITEM)
        screen.double_click()
        screen.golden("restore_page_welcome", PAGE_BOX)

    @staticmethod
    def next_page(screen, page, shown):
        """Next by the mouse to the page; given again when the screen still shows the page shown."""
        def click():
            screen.click_at(*NEXT_BUTTON)
        click()
        screen.golden(f"restore_page_{page}", PAGE_BOX, again=(click, f"restore_page_{shown}"))

    @staticmethod
    def pick_archive(screen):
        screen.click_at(*DRIVE_EXPANDER)
        screen.point_to(*REST)
        screen.wait_until("the archive in the tree", lambda picture: drawn(picture, ARCHIVE_TEXT))
        screen.click_at(*ARCHIVE_ROW)
        screen.golden("restore_name", NAME_BOX)


if __name__ == "__main__":
    unittest.main()
