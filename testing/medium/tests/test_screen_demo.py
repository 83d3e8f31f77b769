"""Boots of the toolkit demo: the desktop with the demo's main window, driven through QMP keys and
the mouse behind gpm. The pictures are compared with the goldens that the headless tests make
from the same windows (toolkit/tests/golden/screen_demo_*), once both keep only the bits the
device shows; the pointer's box is left out, as the headless screen shows no pointer.

Besides "ready", "dialog N" and "bye" the demo says where its windows stand: "main X Y W H",
"help X Y" (the centre of the button with a help text), "corner X Y" (the drag corner's
centre) and, each time the dialog shows, "placed X Y W H" and "ok X Y" (the OK button's centre on
the screen); and "size W H" each time the main window's content size changes.

One ctest case a boot (labels "medium" and "heavy"); the setup case has built the program's
initramfs into MEDIUM_BUILD.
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
from machine import LARGE_PAYLOAD_MIB, Machine  # noqa: E402
from pointer import Pointer  # noqa: E402
from profiles import PROFILES  # noqa: E402
from test_medium import BOOT_SECONDS, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-toolkit-demo.lz4"
GOLDEN = HERE.parents[2] / "toolkit" / "tests" / "golden"
# How long a picture may take to show: the guest runs without KVM, beside every other test, so a
# repaint after a pointer move can take seconds. A picture that matches ends the wait at once.
SCREEN_SECONDS = 10.0
# The pointer's box, from POINTER_BACK above and left of its hot spot: the arrow and its shadow
# fit in it, and so does the resize cursor, whose hot spot is its centre.
POINTER_BACK = 16
POINTER_BOX = POINTER_BACK + 40
# The boot and every step the test walks: about sixty screendumps and pointer steps, each slow under
# TCG on a loaded host (twice the boot ran out beside the wizards' boots).
RUN_SECONDS = 4 * BOOT_SECONDS
# The drag on the dialog's title.
DRAG = (48, -24)
# Rows above the dialog's content that the move must carry along: its title bar.
TITLE_ROWS = 12
# The drag of the main window's corner; the headless goldens grow it by the same.
GROW = (40, 24)


def numbers(match):
    return tuple(int(group) for group in match.groups())


class Screen(Pointer):
    """The guest's screen against the goldens of one depth."""

    def __init__(self, test, machine, golden_depth, bits):
        super().__init__(machine)
        self.test = test
        self.golden_depth, self.bits = golden_depth, bits

    def golden(self, name):
        return pictures.read_picture(GOLDEN / f"screen_demo_{name}_640x480x{self.golden_depth}.png")

    def masked(self, picture):
        """The picture without the pointer's box: black there."""
        rgb = bytearray(picture.rgb)
        px, py = self.pointer[0] - POINTER_BACK, self.pointer[1] - POINTER_BACK
        for y in range(max(0, py), min(picture.height, py + POINTER_BOX)):
            start = 3 * (y * picture.width + max(0, px))
            end = 3 * (y * picture.width + min(picture.width, px + POINTER_BOX))
            rgb[start:end] = bytes(end - start)
        return pictures.Picture(picture.width, picture.height, bytes(rgb))

    def wait_for(self, faults):
        """Screendumps until faults(dump) is empty: DRM frame buffers show a little late."""
        give_up = time.monotonic() + SCREEN_SECONDS
        while True:
            found = faults(self.masked(self.machine.screendump()))
            if not found:
                return
            if time.monotonic() > give_up:
                self.machine.fail("the screen is wrong: " + "; ".join(found[:5]))
            time.sleep(0.2)

    def expect_golden(self, name):
        expected = self.masked(self.golden(name))
        self.wait_for(lambda shown: pictures.differences(shown, expected, self.bits))

    def expect_moved(self, name, box, by):
        """The box of the golden shows on the screen moved by `by`."""
        expected = self.golden(name)
        x0, y0, x1, y1 = box

        def faults(shown):
            found = []
            for y in range(y0, y1):
                for x in range(x0, x1):
                    tx, ty = x + by[0], y + by[1]
                    if self.covered(tx, ty):
                        continue
                    if not self.same(shown.pixel(tx, ty), expected.pixel(x, y)):
                        found.append(f"pixel {tx},{ty} is {shown.pixel(tx, ty)}, expected "
                                     f"{expected.pixel(x, y)} from {x},{y}")
                        if len(found) == 5:
                            return found
            return found

        self.wait_for(faults)

    def covered(self, x, y):
        px, py = self.pointer[0] - POINTER_BACK, self.pointer[1] - POINTER_BACK
        return px <= x < px + POINTER_BOX and py <= y < py + POINTER_BOX

    def same(self, a, b):
        return all((p >> (8 - bits)) == (q >> (8 - bits)) for p, q, bits in zip(a, b, self.bits))


class DemoBoot:
    profile = None
    depth = None
    golden_depth = None
    bits = (8, 8, 8)

    # Toolkit options of the boot; none leaves the theme to the depth.
    payload_args = ()

    def boot(self):
        return Machine(kernel(), INITRAMFS, PROFILES[self.profile], gpm=True,
                       timeout=RUN_SECONDS, workdir=workdir("demo" + self.profile),
                       memory_mib=LARGE_PAYLOAD_MIB, payload_args=self.payload_args)

    def open_dialog(self, machine, main):
        # The title's hot key opens the pane with its first entry, "Dialog...", highlighted.
        machine.send_key("alt", "f")
        machine.send_key("ret")
        placed = numbers(machine.expect(r"^placed (-?\d+) (-?\d+) (\d+) (\d+)$"))
        ok = numbers(machine.expect(r"^ok (\d+) (\d+)$"))
        # Centred over the main window (each side of the content).
        self.assertLessEqual(abs(2 * placed[0] + placed[2] - 2 * main[0] - main[2]), 1)
        self.assertLessEqual(abs(2 * placed[1] + placed[3] - 2 * main[1] - main[3]), 1)
        return placed, ok

    def grow_by_the_corner(self, machine, screen, main, corner):
        """Drags the drag corner; the window grows by the drag, as the serial line and the
        screen tell."""
        screen.point_to(*corner)
        screen.button(True)
        screen.point_to(corner[0] + GROW[0], corner[1] + GROW[1])
        screen.button(False)
        width, height = main[2] + GROW[0], main[3] + GROW[1]
        machine.expect(rf"^size {width} {height}$")
        screen.expect_golden("grown")
        return main[0], main[1], width, height

    def test_demo(self):
        with self.boot() as machine:
            main = numbers(machine.expect(r"^main (-?\d+) (-?\d+) (\d+) (\d+)$"))
            help_button = numbers(machine.expect(r"^help (\d+) (\d+)$"))
            corner = numbers(machine.expect(r"^corner (\d+) (\d+)$"))
            machine.expect(rf"^ready 640x480x{self.depth}$")
            screen = Screen(self, machine, self.golden_depth, self.bits)
            screen.expect_golden("main")

            machine.send_key("alt", "f")
            screen.expect_golden("menu")
            machine.send_key("esc")
            machine.send_key("esc")
            screen.expect_golden("main")

            placed, ok = self.open_dialog(machine, main)
            screen.expect_golden("dialog")

            # Drag by the title bar: the frame, title included, follows.
            x, y, width, height = placed
            screen.point_to(x + width // 2, y - 6)
            screen.button(True)
            screen.point_to(x + width // 2 + DRAG[0], y - 6 + DRAG[1])
            screen.button(False)
            screen.expect_moved("dialog", (x, y - TITLE_ROWS, x + width, y + height), DRAG)

            screen.point_to(ok[0] + DRAG[0], ok[1] + DRAG[1])
            machine.click("left")
            machine.expect(r"^dialog 1$")
            screen.expect_golden("main")

            # The status line shows the help text of the button under the pointer.
            screen.point_to(*help_button)
            screen.expect_golden("help")
            main = self.grow_by_the_corner(machine, screen, main, corner)

            self.open_dialog(machine, main)
            machine.send_key("esc")
            machine.expect(r"^dialog 0$")

            machine.send_key("alt", "f")
            machine.send_key("q")
            machine.expect(r"^bye$")
            self.assertEqual(machine.wait_exit(), 0)


class DemoAt8Bpp(DemoBoot, unittest.TestCase):
    # cirrusfb's DAC keeps 6 bits a channel.
    profile, depth, golden_depth, bits = "8", 8, 8, (6, 6, 6)
    payload_args = ("-theme", "2")


class DemoAt32Bpp(DemoBoot, unittest.TestCase):
    # The XP look, which the depth chooses.
    profile, depth, golden_depth = "32", 24, 32


if __name__ == "__main__":
    unittest.main()
