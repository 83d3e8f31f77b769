"""A boot of the program at 32 bpp with the restore wizard (labels "medium" and "heavy").

RestoreWizard: an archive disk, a FAT32 partition holding the archive of the whole partitioned
sample disk (its table, the FAT32 and the ext2 partition), written on the host by the restore
tests' archive maker (medium.py restore-disk), and the wizards' blank 96 MiB disk as the larger
target (medium.py wizard-disks).

A double click on the main window's Restore opens the wizard, and Cancel (Escape) is given on
each of its pages in turn, the deepest walk first: the welcome page; the archive page; the
archive-as-a-computer page, reached by opening the archive disk's drive in the tree, picking the
archive and Next; and the page that chooses what to restore, which must list the archive's two
partitions. Each page is known by a golden of the part of the screen that tells it
(restore_<name>_32.png). After the cancelled walks every disk image is as it was (sha256, read
while the guest runs), the exit verb ends the program with status 0, and the images are still
unchanged.
"""

import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import sample_disks  # noqa: E402
from test_clone import PausedScreen  # noqa: E402
from test_medium import BOOT_SECONDS, workdir  # noqa: E402
from test_program import EXIT_KEYS, REST, drawn  # noqa: E402
from wizard_boot import Disks, boot  # noqa: E402

# Where things stand on the 640 x 480 screen: the category view's Restore; in the wizard, the
# archive disk's expander in the archive page's tree (its only drive, C:) and, once it is open,
# the archive's row; the Next button.
RESTORE_ITEM = (482, 152)
DRIVE_EXPANDER = (121, 185)
ARCHIVE_ROW = (196, 203)
NEXT_BUTTON = (458, 460)
# The parts of the screen that tell each state, (x, y, width, height): the main window's tool
# bar, which the wizard covers while it is open; the top of a page (the welcome page's text, the
# other pages' banner); the archive page's name field once the archive is picked. The archive page's preview
# is left out: it shows the archive's time of making.
MAIN_BOX = (100, 30, 510, 60)
PAGE_BOX = (102, 80, 506, 55)
NAME_BOX = (186, 388, 398, 16)
# The page that chooses what to restore, its list of the archive's partitions included.
SOURCE_BOX = (102, 80, 506, 170)
# The middle of the archive's name in the tree, drawn once the drive is open.
ARCHIVE_TEXT = (172, 199, 40, 8)
# The pages on which Cancel is given, in the order the wizard shows them.
CANCEL_WALK = ("welcome", "archive", "mount", "source")
WALK_SECONDS = 3 * BOOT_SECONDS


class RestoreWizard(unittest.TestCase):
    def test_cancel_on_every_page(self):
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

            screen.keys(*EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)
        self.assertEqual(disks.sums(), before, "the cancelled walks changed a disk")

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
