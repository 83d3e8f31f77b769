"""Boots of the toolkit test program: an application opens the display, draws its test card
through the drawing context and shows the arrow, which follows the mouse the harness moves. In the
32-bit boot (the XP look) the key "d" then shows the XP desktop, which must match the golden that
the headless tests draw from the same windows (toolkit/tests/golden/xp_desktop_640x480x32.png),
once the pointer's box is left out.

One ctest case a boot (labels "medium" and "heavy"); the setup case has built the program's
initramfs into MEDIUM_BUILD. The card's telling pixels and the arrow are read from screendumps;
the 8-bit screen's DAC keeps 6 bits a channel, so levels are compared with a tolerance.
"""

import os
import re
import sys
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import pictures  # noqa: E402
from machine import LARGE_PAYLOAD_MIB, Machine  # noqa: E402
from pictures import read_png_alpha  # noqa: E402
from profiles import PROFILES  # noqa: E402
from test_medium import BOOT_SECONDS, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-toolkit.lz4"
CENTRE = (320, 240)
TOLERANCE = 12
# How long a picture may take to show: the guest runs without KVM, beside every other test, so a
# repaint after a pointer move can take seconds. A picture that matches ends the wait at once.
SCREEN_SECONDS = 10.0
DESKTOP_GOLDEN = HERE.parents[2] / "toolkit" / "tests" / "golden" / "xp_desktop_640x480x32.png"
# The pointer's box from its hot spot: the arrow and its shadow fit in it.
POINTER_BOX = 40

BACKGROUND = (0x33, 0x66, 0x99)
BLACK, WHITE = (0, 0, 0), (0xFF, 0xFF, 0xFF)
RED, GREEN, YELLOW = (0xFF, 0, 0), (0, 0xFF, 0), (0xFF, 0xFF, 0)

# (x, y, colour) that the card must show: the fills, the frame (w x h spans w + 1 by h + 1
# pixels) and its inside, the two lines and beside them, the checkerboard image's squares.
CARD = [
    (60, 50, RED), (20, 20, RED), (99, 79, RED), (100, 80, BACKGROUND),
    (150, 50, GREEN),
    (200, 20, YELLOW), (280, 80, YELLOW), (240, 20, YELLOW), (240, 50, BACKGROUND),
    (281, 50, BACKGROUND),
    (150, 100, WHITE), (150, 101, BACKGROUND), (299, 100, WHITE), (300, 100, BACKGROUND),
    (60, 150, WHITE), (61, 150, BACKGROUND),
    (200, 110, WHITE), (208, 110, BLACK), (200, 118, BLACK), (231, 141, WHITE),
    (232, 141, BACKGROUND),
    (600, 50, BACKGROUND), (639, 479, BACKGROUND),
]
# Where the text's black glyphs lie: baseline y = 165 from x = 120.
TEXT_BOX = (120, 145, 260, 172)

# The arrow as the toolkit draws it (the standard cursor 0 made at build time), hot spot at the
# top left: '#' black, '+' white, '%' a grey, '.' its shadow (blended, not checked), ' ' the card.
def made_arrow():
    picture, alpha = read_png_alpha(Path(os.environ["TOOLKIT_ARROW_PNG"]).read_bytes())
    rows = []
    for y in range(picture.height):
        line = ""
        for x in range(picture.width):
            level = picture.pixel(x, y)[0]
            if alpha[y][x] == 0:
                line += " "
            elif alpha[y][x] != 0xFF:
                line += "."
            else:
                line += "#" if level == 0 else "+" if level == 0xFF else "%"
        rows.append(line)
    return rows


ARROW = made_arrow()


def near(found, expected):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(found, expected))


def card_faults(picture):
    faults = [f"pixel {x},{y} is {picture.pixel(x, y)}, expected {colour}"
              for x, y, colour in CARD if not near(picture.pixel(x, y), colour)]
    x0, y0, x1, y1 = TEXT_BOX
    glyphs = sum(near(picture.pixel(x, y), BLACK) for y in range(y0, y1) for x in range(x0, x1))
    if glyphs < 50:
        faults.append(f"the text shows {glyphs} black pixels")
    return faults


def arrow_faults(picture, at):
    faults = []
    for row, line in enumerate(ARROW):
        for column, tone in enumerate(line):
            x, y = at[0] + column, at[1] + row
            found = picture.pixel(x, y)
            if tone == "#":
                good = near(found, BLACK)
            elif tone == "+":
                good = near(found, WHITE)
            elif tone == " ":
                good = near(found, BACKGROUND)
            elif tone == ".":
                continue
            else:
                good = near(found, (found[0],) * 3) and 0x40 <= found[0] <= 0xE0
            if not good:
                faults.append(f"arrow pixel {column},{row} at {x},{y} is {found} for '{tone}'")
    return faults


def left_behind(picture):
    """Faults where the arrow stood before the move: it must show the card again."""
    return [f"pixel {x},{y} still shows the arrow: {picture.pixel(x, y)}"
            for y in range(CENTRE[1], CENTRE[1] + len(ARROW))
            for x in range(CENTRE[0], CENTRE[0] + len(ARROW[0]))
            if not near(picture.pixel(x, y), BACKGROUND)]


def without_pointer(picture, at):
    """The picture with the pointer's box at `at` blacked out."""
    rgb = bytearray(picture.rgb)
    for y in range(max(0, at[1]), min(picture.height, at[1] + POINTER_BOX)):
        start = 3 * (y * picture.width + max(0, at[0]))
        end = 3 * (y * picture.width + min(picture.width, at[0] + POINTER_BOX))
        rgb[start:end] = bytes(end - start)
    return pictures.Picture(picture.width, picture.height, bytes(rgb))


def desktop_faults(picture, at):
    expected = without_pointer(pictures.read_picture(DESKTOP_GOLDEN), at)
    return pictures.differences(without_pointer(picture, at), expected)


def expect_picture(machine, check):
    """Screendumps until check finds no fault: DRM frame buffers show a little late."""
    give_up = time.monotonic() + SCREEN_SECONDS
    while True:
        faults = check(machine.screendump())
        if not faults:
            return
        if time.monotonic() > give_up:
            machine.fail("the screen is wrong: " + "; ".join(faults[:5]))
        time.sleep(0.2)


def latest_pointer(machine, at):
    """The last pointer position among the lines the program has written so far: one move of
    the harness may reach it as more than one report."""
    machine._read_lines()  # pylint: disable=protected-access
    lines = machine._lines  # pylint: disable=protected-access
    while lines:
        match = re.search(r"^mouse \d+ (\d+) (\d+)$", lines.popleft())
        if match:
            at = (int(match.group(1)), int(match.group(2)))
    return at


class ToolkitProbe:
    profile = None
    depth = None
    theme = None

    def test_card_and_arrow(self):
        machine = Machine(kernel(), INITRAMFS, PROFILES[self.profile], gpm=True,
                          timeout=BOOT_SECONDS, workdir=workdir("toolkit" + self.profile),
                          memory_mib=LARGE_PAYLOAD_MIB)
        with machine:
            machine.expect(rf"^theme {self.theme}$")
            machine.expect(rf"^ready 640x480x{self.depth}$")
            # The pointer starts at the screen's centre.
            expect_picture(machine, lambda picture: arrow_faults(picture, CENTRE) +
                           card_faults(picture))
            machine.move_mouse(40, 30)
            at = CENTRE
            while at == CENTRE:
                match = machine.expect(r"^mouse \d+ (\d+) (\d+)$")
                at = (int(match.group(1)), int(match.group(2)))

            def arrow_and_card(picture):
                nonlocal at
                at = latest_pointer(machine, at)
                return arrow_faults(picture, at) + left_behind(picture) + card_faults(picture)

            expect_picture(machine, arrow_and_card)
            # Clear of the arrow's first place, so that the two places are told apart.
            self.assertGreater(at[0], CENTRE[0] + len(ARROW[0]))
            self.assertGreater(at[1], CENTRE[1])
            if self.theme == "xp":
                machine.send_key("d")
                machine.expect(rf"^desktop 640x480x{self.depth}$")
                expect_picture(machine, lambda picture: desktop_faults(picture, at))
            machine.send_key("esc")
            machine.expect(r"^bye$")
            self.assertEqual(machine.wait_exit(), 0)


class ToolkitAt8Bpp(ToolkitProbe, unittest.TestCase):
    profile, depth, theme = "8", 8, "plain"


class ToolkitAt32Bpp(ToolkitProbe, unittest.TestCase):
    profile, depth, theme = "32", 24, "xp"


if __name__ == "__main__":
    unittest.main()
