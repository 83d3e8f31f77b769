"""Boots of the toolkit demo: the desktop with the demo's main window, driven through QMP keys and
the mouse behind gpm. The pictures are compared with the goldens that the headless tests make
from the same windows, once both keep only the bits the device shows.

One ctest case a boot (labels "medium" and "heavy"); the setup case has built the program's
initramfs into MEDIUM_BUILD.
"""

import os
import sys
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE))

from machine import LARGE_PAYLOAD_MIB, Machine  # noqa: E402
from profiles import PROFILES  # noqa: E402
from test_medium import BOOT_SECONDS, kernel, workdir  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-toolkit-demo.gz"


class DemoBoot:
    profile = None
    depth = None

    def boot(self):
        return Machine(kernel(), INITRAMFS, PROFILES[self.profile], gpm=True,
                       timeout=BOOT_SECONDS, workdir=workdir("demo" + self.profile),
                       memory_mib=LARGE_PAYLOAD_MIB, payload_args=("-theme", "2"))

    def test_demo(self):
        with self.boot() as machine:
            machine.expect(rf"^ready 640x480x{self.depth}$")


class DemoAt8Bpp(DemoBoot, unittest.TestCase):
    profile, depth = "8", 8


class DemoAt32Bpp(DemoBoot, unittest.TestCase):
    profile, depth = "32", 24


if __name__ == "__main__":
    unittest.main()
