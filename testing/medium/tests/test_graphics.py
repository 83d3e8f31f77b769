"""Boots of the graphics test program: the reference scene on the real frame buffers, keys through
the console keyboard and its layouts, the mouse through gpm, and console switching.

One ctest case a boot (labels "medium" and "heavy"); the setup case has built the program's
initramfs into MEDIUM_BUILD. The scene lies in the top left corner on black and is compared with
the golden of its pixel format once both keep only the bits the device shows.
"""

import os
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

import pictures  # noqa: E402
from machine import LARGE_PAYLOAD_MIB, Machine  # noqa: E402
from profiles import PROFILES  # noqa: E402
from test_medium import BOOT_SECONDS, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-graphics.lz4"
GOLDEN = HERE.parents[2] / "graphics" / "tests" / "golden"
WIDTH, HEIGHT = 640, 480
# cirrusfb's DAC keeps 6 bits a channel: palette levels of 0x33 steps show as their top 6 bits.
DAC_BITS = (6, 6, 6)


def scene_screen(fmt, folder):
    """The golden scene of a format on a black 640x480 screen, as a PNG in folder."""
    scene = pictures.read_picture(GOLDEN / f"scene_{fmt}.png")
    rows = []
    for y in range(HEIGHT):
        row = bytearray(3 * WIDTH)
        if y < scene.height:
            row[:3 * scene.width] = scene.rgb[3 * scene.width * y:3 * scene.width * (y + 1)]
        rows.append(bytes(row))
    path = Path(folder) / f"expected_{fmt}.png"
    pictures.write_png(pictures.Picture(WIDTH, HEIGHT, b"".join(rows)), path)
    return path


def boot(profile, **options):
    return Machine(kernel(), INITRAMFS, PROFILES[profile], timeout=BOOT_SECONDS,
                   workdir=workdir("graphics" + profile), memory_mib=LARGE_PAYLOAD_MIB, **options)


def quit_program(test, machine):
    machine.send_key("esc")
    machine.expect(r"^bye$")
    test.assertEqual(machine.wait_exit(), 0)


class GraphicsAt8Bpp(unittest.TestCase):
    def test_scene(self):
        with boot("8") as machine:
            machine.expect(r"^ready 640x480x8$")
            machine.expect_screen(scene_screen("8", machine.workdir), bits=DAC_BITS)
            quit_program(self, machine)


class GraphicsAt16Bpp(unittest.TestCase):
    def test_scene(self):
        with boot("16") as machine:
            machine.expect(r"^ready 640x480x16$")
            machine.expect_screen(scene_screen("16", machine.workdir), bits=(5, 6, 5))
            quit_program(self, machine)


class GraphicsAt32Bpp(unittest.TestCase):
    """bochs-drm with gpm: the scene, keys and layouts, the mouse and console switching."""

    def key(self, machine, *names):
        """The press events of a key or chord: (keysym, count, first, second)."""
        machine.send_key(*names)
        presses = []
        for match in machine.collect(r"^key (\d+) (\S+) (\d) (\S+) (\S+)$", r"^key 257 "):
            if match.group(1) == "256":
                presses.append((int(match.group(2), 16), int(match.group(3)),
                                int(match.group(4), 16), int(match.group(5), 16)))
        return presses

    def test_scene_keys_mouse_and_console_switching(self):
        with boot("32", gpm=True) as machine:
            machine.expect(r"^ready 640x480x24$")
            expected = scene_screen("32", machine.workdir)
            machine.expect_screen(expected)

            self.assertEqual(self.key(machine, "a")[-1][1:3], (1, ord("a")))
            self.assertEqual(self.key(machine, "shift", "a")[-1][1:3], (1, ord("A")))
            machine.send_key("ctrl", "shift")
            machine.expect(r"^layout DE$")
            # The chord's releases come after the switch.
            machine.expect(r"^key 257 0xffe")
            machine.expect(r"^key 257 0xffe")
            # The German layout's dead acute, then "e".
            dead = self.key(machine, "equal")
            self.assertEqual(dead[-1][1:3], (1, 0))
            self.assertEqual(self.key(machine, "e")[-1][1:3], (1, 0xE9))

            machine.move_mouse(-4, -3)
            machine.click("left")
            events = []
            while len(events) < 3:
                match = machine.expect(r"^mouse (\d+) (\d+) (\d+)$")
                event = tuple(int(match.group(i)) for i in (1, 2, 3))
                if event != (1, WIDTH // 2, HEIGHT // 2):  # the pointer's first report
                    events.append(event)
            self.assertEqual(events, [(1, 316, 237), (2, 316, 237), (4, 316, 237)])

            machine.send_key("ctrl", "alt", "f2")
            machine.expect(r"^console away$")
            machine.send_key("ctrl", "alt", "f1")
            machine.expect(r"^console back$")
            machine.expect(r"^ready 640x480x24$")
            machine.expect_screen(expected)
            quit_program(self, machine)


if __name__ == "__main__":
    unittest.main()
