"""Boots of the program on the sample disks, one ctest case a depth (labels "medium" and "heavy").

Each boot walks what a user does first: the main window comes up (its picture against a golden),
the settings open by keys, the mouse picks the network interface's page in their tree, Escape
cancels them; the mouse opens the about box from the tool bar and Enter closes it; the exit verb,
chosen by keys from the Operations menu, ends the program, whose status must be 0. The guest has
a network card without a peer, so the settings show one interface, eth0.

The program says CLOCK_BOOTTIME at its entry and after the main window's first full paint
("startup <seconds>"); nothing else of it is read from the serial line: every other step is
checked on the screen, against goldens cut to the part that the step changes
(testing/medium/tests/golden/program_<step>_<depth>.png). VELMORA_UPDATE_GOLDENS set writes them
instead, to be looked at before commit. Before every picture the pointer rests where no item is
(a tool tip would come up over one), and its box is left out of the comparison.

The setup case has built the program's initramfs into MEDIUM_BUILD.
"""

import os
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
from profiles import PROFILES  # noqa: E402
from test_medium import BOOT_SECONDS, disk, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-velmora.lz4"
GOLDEN = HERE / "golden"
STARTUP_LINE = r"^startup (\d+(?:\.\d+)?)$"
# The boot, the disk engine's start under the splash and about forty screendumps and pointer
# steps, each slow under TCG on a loaded host.
RUN_SECONDS = 2 * BOOT_SECONDS
# How long a picture may take to show; a picture that matches ends the wait at once.
SCREEN_SECONDS = 15.0
# The pointer's box, from POINTER_BACK above and left of its hot spot.
POINTER_BACK = 16
POINTER_BOX = POINTER_BACK + 40

# Where things stand on the 640 x 480 screen, which the main window fills (its golden pins the
# layout). REST: a place that holds no item, in the main window and beside every dialog, where the
# pointer waits before each picture.
REST = (40, 470)
ABOUT_BUTTON = (545, 72)
# The settings' tree: the network item's expander, then its one child, eth0.
NETWORK_EXPANDER = (97, 149)
INTERFACE_ROW = (155, 167)
# The parts of the screen that each step's golden covers, (x, y, width, height).
MAIN_BOX = (0, 0, 640, 480)
SETTINGS_BOX = (76, 46, 560, 428)
# Parts of the settings that tell how far they came: their title and banner (the top of their
# golden), the page's caption (drawn once the tree is filled) and the row under the network item
# (drawn once it is expanded). A click before then would land on nothing.
SETTINGS_BANNER = (76, 46, 560, 82)
PAGE_CAPTION = (300, 142, 80, 14)
INTERFACE_ROW_BOX = (130, 161, 50, 13)
ABOUT_BOX = (188, 232, 334, 140)
# The keys that open the settings: Alt takes the menu bar to its first title, Operations; Tools is
# the third, and its pane holds the one entry.
SETTINGS_KEYS = ("alt", "right", "right", "down", "ret")
# The exit verb: the last entry of the Operations pane, reached upwards from its first.
EXIT_KEYS = ("alt", "down", "up", "ret")
# A pause before the first key, which the window takes only once it is idle after its first paint.
IDLE_SECONDS = 1.0


class Screen(Pointer):
    """The guest's screen against the goldens of one depth."""

    def __init__(self, machine, depth, bits):
        super().__init__(machine)
        self.depth, self.bits = depth, bits

    def without_pointer(self, part, box):
        """The part of the screen in box, with the pointer's box blacked out."""
        x0, y0, width, height = box
        rgb = bytearray(part.rgb)
        px, py = self.pointer[0] - POINTER_BACK - x0, self.pointer[1] - POINTER_BACK - y0
        for y in range(max(0, py), min(height, py + POINTER_BOX)):
            start = 3 * (y * width + max(0, px))
            end = 3 * (y * width + min(width, px + POINTER_BOX))
            if end > start:
                rgb[start:end] = bytes(end - start)
        return pictures.Picture(width, height, bytes(rgb))

    def shown(self, box):
        return self.without_pointer(pictures.crop(self.machine.screendump(), box), box)

    def wait_until(self, what, check):
        give_up = time.monotonic() + SCREEN_SECONDS
        while not check(self.machine.screendump()):
            if time.monotonic() > give_up:
                self.machine.fail(f"the screen never showed {what}")
            time.sleep(0.3)

    def settings_filled(self, picture):
        """The settings' banner as in their golden, and a caption on their page."""
        golden = pictures.read_picture(GOLDEN / f"program_interface_{self.depth}.png")
        x, y, width, height = SETTINGS_BANNER
        banner = pictures.crop(golden, (x - SETTINGS_BOX[0], y - SETTINGS_BOX[1], width, height))
        return (not pictures.differences(pictures.crop(picture, SETTINGS_BANNER), banner,
                                         self.bits)
                and drawn(picture, PAGE_CAPTION))

    def expect_golden(self, step, box):
        self.expect_picture(GOLDEN / f"program_{step}_{self.depth}.png", box, step)

    def expect_picture(self, golden, box, step):
        """Waits until the part of the screen in box matches the golden; a mismatch is kept as
        mismatch_<step>.png in the work folder."""
        if os.environ.get("VELMORA_UPDATE_GOLDENS"):
            time.sleep(SCREEN_SECONDS / 3)  # let the step's painting end
            pictures.write_png(self.shown(box), golden)
            return
        expected = self.without_pointer(pictures.read_picture(golden), box)
        give_up = time.monotonic() + SCREEN_SECONDS
        while True:
            shown = self.shown(box)
            found = pictures.differences(shown, expected, self.bits)
            if not found:
                return
            if time.monotonic() > give_up:
                kept = self.machine.workdir / f"mismatch_{step}.png"
                pictures.write_png(shown, kept)
                self.machine.fail(f"the screen differs from {golden.name} (kept as {kept}): " +
                                  "; ".join(found))
            time.sleep(0.3)


def drawn(picture, box):
    """Whether the part of the picture in box holds more than one colour."""
    return len(set(pictures.crop(picture, box).rgb[i:i + 3]
                   for i in range(0, 3 * box[2] * box[3], 3))) > 1


class ProgramBoot:
    profile = None
    depth = None
    bits = (8, 8, 8)

    def boot(self):
        disks = [disk(sample_disks.BLANK, "virtio"), disk(sample_disks.PARTITIONED, "ahci"),
                 disk(sample_disks.BLANK_4K, "scsi", 4096)]
        return Machine(kernel(), INITRAMFS, PROFILES[self.profile], disks, gpm=True, nic=True,
                       timeout=RUN_SECONDS, workdir=workdir("program" + self.profile),
                       memory_mib=LARGE_PAYLOAD_MIB)

    def test_main_window_settings_about_and_exit(self):
        with self.boot() as machine:
            entry = float(machine.expect(STARTUP_LINE).group(1))
            painted = float(machine.expect(STARTUP_LINE).group(1))
            self.assertGreater(painted, entry)
            screen = Screen(machine, self.depth, self.bits)
            screen.point_to(*REST)
            screen.expect_golden("main", MAIN_BOX)
            time.sleep(IDLE_SECONDS)

            self.keys(machine, SETTINGS_KEYS)
            if os.environ.get("VELMORA_UPDATE_GOLDENS"):
                time.sleep(SCREEN_SECONDS / 3)
            else:
                screen.wait_until("the settings", screen.settings_filled)
            screen.click_at(*NETWORK_EXPANDER)
            screen.wait_until("the network item expanded",
                              lambda picture: drawn(picture, INTERFACE_ROW_BOX))
            screen.click_at(*INTERFACE_ROW)
            screen.point_to(*REST)
            screen.expect_golden("interface", SETTINGS_BOX)
            machine.send_key("esc")
            screen.expect_golden("main", MAIN_BOX)

            screen.click_at(*ABOUT_BUTTON)
            screen.point_to(*REST)
            screen.expect_golden("about", ABOUT_BOX)
            machine.send_key("ret")
            screen.expect_golden("main", MAIN_BOX)

            self.keys(machine, EXIT_KEYS)
            self.assertEqual(machine.wait_exit(), 0)

    @staticmethod
    def keys(machine, names):
        for name in names:
            machine.send_key(name)


class ProgramAt32Bpp(ProgramBoot, unittest.TestCase):
    profile, depth = "32", 32


class ProgramAt8Bpp(ProgramBoot, unittest.TestCase):
    # The VGA palette keeps 6 bits a channel.
    profile, depth, bits = "8", 8, (6, 6, 6)


if __name__ == "__main__":
    unittest.main()
