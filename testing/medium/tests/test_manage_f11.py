"""One boot of the program at 32 bpp (labels "medium" and "heavy") on a computer of one 128 MiB
IDE disk, BIOS disk 0x80 (a FAT32 partition and free space at its end), and a CD/DVD drive
holding the loader disc, both made on the host (f11_media.py). The harness tells the program the
BIOS disk as the rescue loader would (bios_record.py).

- first Cancel (Escape) on each page of the safehold wizard in turn (the tool bar's Manage
  Safehold: welcome, room, size, loader, summary) and of the F11 wizard (the tool bar's F11:
  welcome, the nested room and size pages, summary), each page walked to by the mouse on Next;
  after which every image is as it was (sha256, read while the guest runs);
- then the safehold wizard creates the safehold with the F11 loader: the mouse on Next through
  its pages, Enter on the summary (Finish); its end box is compared with its golden;
- then the F11 wizard finds the safehold and goes straight to its summary (activate again), Enter
  commits it, and no box follows (the place of the end box still shows the main window).

The exit verb ends the program with status 0. On the host: the new partition has type bc, its
FAT32 volume is clean and labelled "VELMORA SH", it holds the marker, f11.sys (the disc's
loadmgr.sys) and the f11 folder's files; its boot sector loads "F11     SYS"; the MBR holds the
loader's hook record naming the safehold's start on BIOS disk 0x80. The disc is unchanged.
Then qemu's BIOS boots the disk itself (bios_boot.py): with F11 pressed the MBR starts the
safehold's boot sector, which starts f11.sys, the disc's test loader, whose marker shows on COM1;
without F11 the marker does not show.
Each page is known by a golden of the part of the screen that tells it (f11_<name>_32.png).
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

import f11_media  # noqa: E402
from bios_boot import BiosBoot  # noqa: E402
from profiles import Disk  # noqa: E402
from test_medium import workdir  # noqa: E402
from test_program import EXIT_KEYS  # noqa: E402
from wizard_boot import COMMIT_PAUSE_SECONDS, WizardScreen, boot, sha256  # noqa: E402

SECTOR = 512
# The boot, some twenty pages of two wizards and two commits, slow under TCG on a loaded host.
WALK_SECONDS = 600
# Where things stand on the 640 x 480 screen: the tool bar's Manage Safehold and F11 buttons, the
# wizards' Next button.
MANAGE_BUTTON = (190, 75)
F11_BUTTON = (303, 75)
NEXT_BUTTON = (458, 460)
# The parts of the screen that tell each state, (x, y, width, height): the main window where a
# wizard stands while it is open; the top of a wizard's page; a summary's list; the end box.
MAIN_BOX = (100, 48, 510, 200)
PAGE_BOX = (106, 78, 500, 100)
SUMMARY_BOX = (228, 90, 360, 300)
DONE_BOX = (228, 232, 256, 140)
# The pages Next walks through, by their goldens; the last is the summary.
MANAGE_WALK = ("f11_manage_welcome", "f11_manage_room", "f11_manage_size", "f11_manage_loader",
               "f11_manage_summary")
F11_WALK = ("f11_activate_welcome", "f11_activate_room", "f11_activate_size",
            "f11_activate_summary_create")
SUMMARIES = ("f11_manage_summary", "f11_activate_summary_create", "f11_activate_summary_again")
# How long the F11 wizard's commit is given to show a box, were it to fail.
ACTIVATION_SETTLE_SECONDS = 10
# The disk booted by the BIOS: the time given to reach the loader with F11 pressed, and the time
# in which no loader may show without it (the MBR waits some two seconds for the key).
F11_BOOT_SECONDS = 120
PLAIN_BOOT_SECONDS = 15
# The hook record of the loader in the MBR: bytes 426-439, summing to 0.
HOOK_RECORD = slice(426, 440)
FIRST_BIOS_DISK = 0x80
SAFEHOLD_MARKER = "7E2F0537_E793_4461_B7B6_73A47574E9C1"
F11_FILES = ("f11.sys", "f11/f11.cfg", "f11/bootmenu.exe", "f11/mouse.com", "f11/ramdisk.dat",
             "f11/kernel.dat")


class Media:
    """The disk and the disc in the work folder, as the guest's drives."""

    def __init__(self, work):
        self.disk = f11_media.make_disk(work / "f11_disk.img")
        self.disc = f11_media.make_loader_iso(work / "loader.iso", work)
        self.paths = [self.disk, self.disc]
        self.disks = [Disk(str(self.disk), "ide", snapshot=False),
                      Disk(str(self.disc), "cdrom", snapshot=False)]

    def sums(self):
        return {path.name: sha256(path) for path in self.paths}


def run(argv):
    return subprocess.run(argv, capture_output=True, text=True)


class ManageF11(unittest.TestCase):
    def test_cancel_on_every_page_then_create_with_f11_and_activate_again(self):
        work = workdir("manage-f11")
        media = Media(work)
        before = media.sums()
        with boot(work, media, WALK_SECONDS, bios_disks=[media.disk]) as machine:
            screen = WizardScreen(machine)
            screen.main_window()
            screen.golden("f11_main", MAIN_BOX)
            for button, walk in ((MANAGE_BUTTON, MANAGE_WALK), (F11_BUTTON, F11_WALK)):
                for steps in range(len(walk)):
                    screen.click_at(*button)
                    self.page(screen, walk[0])
                    for page in walk[1:steps + 1]:
                        screen.click_at(*NEXT_BUTTON)
                        self.page(screen, page)
                    screen.keys("esc")
                    screen.golden("f11_main", MAIN_BOX)
            self.assertEqual(media.sums(), before, "a cancelled wizard changed an image")

            screen.click_at(*MANAGE_BUTTON)
            self.page(screen, MANAGE_WALK[0])
            for page in MANAGE_WALK[1:]:
                screen.click_at(*NEXT_BUTTON)
                self.page(screen, page)
            screen.keys("ret")  # Finish commits
            screen.golden("f11_manage_done", DONE_BOX, COMMIT_PAUSE_SECONDS)
            screen.keys("ret")
            screen.golden("f11_main", MAIN_BOX)

            screen.click_at(*F11_BUTTON)
            self.page(screen, "f11_activate_welcome")
            screen.click_at(*NEXT_BUTTON)
            # A safehold is there: straight to the summary of the one activation.
            self.page(screen, "f11_activate_summary_again")
            screen.keys("ret")
            screen.golden("f11_main", MAIN_BOX, COMMIT_PAUSE_SECONDS)
            # Success shows no box: the place of a failed commit's box stays the main window's.
            time.sleep(ACTIVATION_SETTLE_SECONDS)
            screen.golden("f11_activated", DONE_BOX)

            screen.keys(*EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)
        self.assertEqual(sha256(media.disc), before[media.disc.name], "the disc changed")
        self.check_disk(media.disk)
        self.check_bios_boot(media.disk)

    def check_bios_boot(self, image):
        """F11 pressed while the BIOS boots the disk starts the loader (its marker on COM1); a
        boot without it does not."""
        marker = f11_media.LOADER_MARKER
        shown = BiosBoot(image, F11_BOOT_SECONDS).serial_after_keys("f11", marker)
        self.assertIn(marker, shown)
        shown = BiosBoot(image, PLAIN_BOOT_SECONDS).serial_after_keys(None, marker)
        self.assertNotIn(marker, shown)

    @staticmethod
    def page(screen, name):
        screen.golden(name, SUMMARY_BOX if name in SUMMARIES else PAGE_BOX)

    def check_disk(self, image):
        dump = run(["sfdisk", "-d", str(image)])
        self.assertEqual(dump.returncode, 0, dump.stderr)
        entries = [(int(start), int(size), kind) for start, size, kind in re.findall(
            r"start=\s*(\d+), size=\s*(\d+), type=(\w+)", dump.stdout)]
        self.assertEqual(len(entries), 2, dump.stdout)
        self.assertEqual(entries[0][0], f11_media.DATA_START, dump.stdout)
        start, _, kind = entries[1]
        self.assertEqual(kind, "bc", dump.stdout)
        volume = f"{image}@@{start * SECTOR}"

        label = run(["mlabel", "-s", "-i", volume, "::"])
        self.assertIn("VELMORA SH", label.stdout, label.stdout + label.stderr)
        listed = run(["mdir", "-/", "-b", "-i", volume, "::"]).stdout.lower()
        for name in (SAFEHOLD_MARKER.lower(),) + F11_FILES:
            self.assertIn(f"::/{name}", listed, listed)
        loader = subprocess.run(["mtype", "-i", volume, "::/f11.sys"], capture_output=True)
        self.assertEqual(loader.stdout, f11_media.loader_program(), loader.stderr)

        part = Path(str(image) + ".safehold")
        with open(image, "rb") as disk, open(part, "wb") as out:
            disk.seek(start * SECTOR)
            boot_sector = disk.read(SECTOR)
            disk.seek(start * SECTOR)
            out.write(disk.read(entries[1][1] * SECTOR))
            disk.seek(0)
            mbr = disk.read(SECTOR)
        fat = run(["fsck.fat", "-n", str(part)])
        part.unlink()
        self.assertEqual(fat.returncode, 0, fat.stdout + fat.stderr)
        self.assertEqual(boot_sector[477:488], b"F11     SYS")
        self.assertEqual(boot_sector[510:], b"\x55\xaa")

        record = mbr[HOOK_RECORD]
        self.assertEqual(sum(record) % 256, 0, record.hex())
        self.assertEqual(int.from_bytes(record[0:4], "little"), start, record.hex())
        self.assertEqual(record[8], FIRST_BIOS_DISK, record.hex())
        self.assertEqual(int.from_bytes(record[12:14], "little"), 14, record.hex())
        self.assertEqual(mbr[510:], b"\x55\xaa")


if __name__ == "__main__":
    unittest.main()
