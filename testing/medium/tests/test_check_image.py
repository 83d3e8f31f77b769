"""One boot of the program at 32 bpp (labels "medium" and "heavy") over the sample disk and a disk
of archives: a FAT32 partition holding a sound archive and a copy of it with one byte flipped
inside a data chunk, both made on the host by the fsproc tool's image builder (medium.py
wizard-disks).

From the main window the mouse opens the check-image wizard (the tool bar's Check Image):

- first Cancel (Escape) on each of its pages in turn, the welcome page, the archive's file page
  and the summary, after which every disk image is as it was (sha256, read while the guest runs);
- then the check of each archive: Enter leaves the welcome page, the mouse opens the archive
  disk's drive in the file page's tree and picks the archive, Next, then Enter on the summary
  (Finish) runs the check; the result box (the sound archive's "no errors", the damaged one's
  error) is compared with its golden, and Enter closes it.

The exit verb ends the program with status 0, and the disk images are still unchanged.
Each page is known by a golden of the part of the screen that tells it (check_<name>_32.png).
"""

import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import sample_disks  # noqa: E402
from test_medium import workdir  # noqa: E402
from test_program import EXIT_KEYS, REST, drawn  # noqa: E402
from wizard_boot import COMMIT_PAUSE_SECONDS, Disks, WizardScreen, boot  # noqa: E402

# Where things stand on the 640 x 480 screen. The tool bar's Check Image button; in the wizard,
# the archive disk's expander in the file page's tree (its second drive, D:) and, once it is
# open, the rows of the two archives (sorted by name), and the Next button.
CHECK_BUTTON = (90, 75)
DRIVE_EXPANDER = (121, 189)
ARCHIVE_ROWS = {"damaged": (208, 207), "good": (196, 225)}
NEXT_BUTTON = (458, 460)
# The parts of the screen that tell each state, (x, y, width, height): the main window where the
# wizard stands when it is open; the welcome page's text; the file page's banner; the file page's
# name field once an archive is picked; the summary's list; the result boxes.
MAIN_BOX = (100, 48, 510, 200)
WELCOME_BOX = (110, 80, 490, 40)
FILE_PAGE_BOX = (102, 80, 506, 55)
NAME_BOX = (186, 388, 398, 16)
# The middle of the last archive's name in the tree, drawn once the drive is open.
LAST_ARCHIVE_TEXT = (172, 220, 40, 8)
SUMMARY_BOX = (110, 85, 490, 60)
RESULT_BOXES = {"good": (160, 228, 392, 148), "damaged": (230, 228, 248, 148)}


class CheckImageWizard(unittest.TestCase):
    def test_cancel_on_every_page_then_check_both_archives(self):
        work = workdir("check-image")
        disks = Disks(work, [(sample_disks.PARTITIONED, "ahci"),
                             (sample_disks.CHECK_DISK, "virtio")])
        before = disks.sums()
        with boot(work, disks) as machine:
            screen = WizardScreen(machine)
            screen.main_window()
            screen.golden("check_main", MAIN_BOX)

            # Cancel on each page: the welcome page, the file page, the summary.
            for pages in range(3):
                self.open_wizard(screen)
                if pages >= 1:
                    self.file_page(screen)
                if pages >= 2:
                    self.pick(screen, "good")
                    self.summary(screen, "good")
                screen.keys("esc")
                screen.golden("check_main", MAIN_BOX)
            self.assertEqual(disks.sums(), before, "a cancelled wizard changed a disk")

            for archive in ("good", "damaged"):
                self.open_wizard(screen)
                self.file_page(screen)
                self.pick(screen, archive)
                self.summary(screen, archive)
                screen.keys("ret")  # Finish runs the check
                screen.golden(f"check_result_{archive}", RESULT_BOXES[archive],
                              COMMIT_PAUSE_SECONDS)
                screen.keys("ret")
                screen.golden("check_main", MAIN_BOX)

            screen.keys(*EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)
        self.assertEqual(disks.sums(), before, "the check changed a disk")

    @staticmethod
    def open_wizard(screen):
        screen.click_at(*CHECK_BUTTON)
        screen.golden("check_welcome", WELCOME_BOX)

    @staticmethod
    def file_page(screen):
        screen.keys("ret")  # Next
        screen.golden("check_file_page", FILE_PAGE_BOX)

    @staticmethod
    def pick(screen, archive):
        screen.click_at(*DRIVE_EXPANDER)
        screen.point_to(*REST)
        screen.wait_until("the archives in the tree",
                          lambda picture: drawn(picture, LAST_ARCHIVE_TEXT))
        screen.click_at(*ARCHIVE_ROWS[archive])
        screen.golden(f"check_name_{archive}", NAME_BOX)

    @staticmethod
    def summary(screen, archive):
        screen.click_at(*NEXT_BUTTON)
        screen.golden(f"check_summary_{archive}", SUMMARY_BOX)


if __name__ == "__main__":
    unittest.main()
