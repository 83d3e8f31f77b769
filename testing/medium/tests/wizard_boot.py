"""What the wizards' boots of the program share: writable copies of their disks with the sha256 of
each, the boot at 32 bpp up to the main window, and the screen's parts against goldens.

The screen is read as test_program.py reads it: before every picture the pointer rests where no
item is, its box is left out of the comparison, and a golden is the part of the screen the step
changed (testing/medium/tests/golden/<name>_32.png; VELMORA_UPDATE_GOLDENS set writes them).
"""

import hashlib
import os
import shutil
import sys
import time
from pathlib import Path

import pictures
from machine import LARGE_PAYLOAD_MIB, Machine
from profiles import PROFILES, Disk
from test_medium import BOOT_SECONDS, kernel
from test_program import IDLE_SECONDS, REST, STARTUP_LINE, Screen, drawn

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-velmora.lz4"
GOLDEN = Path(__file__).resolve().parent / "golden"
# The boot, the engine's start and a few dozen steps of a wizard, each slow under TCG on a loaded
# host.
RUN_SECONDS = 3 * BOOT_SECONDS
# How long a step may take to show its picture (a matching picture ends the wait at once), and how
# long a step is given to end its painting before its golden is written anew. The first Next of a
# wizard attaches the engine to the disks, which reads every file system of the sample disks: on a
# host busy with the unit tests that alone has taken more than a minute under TCG.
STEP_SECONDS = 180.0
UPDATE_PAUSE_SECONDS = 3.0
# A step whose input the guest dropped while it was busy still shows the page before it this long
# after the input: the input is given once more.
RETRY_SECONDS = 25.0
COMMIT_PAUSE_SECONDS = 30.0
# The main window's category view, drawn once the window is up: its first group's title bar.
CATEGORY_TITLE = (228, 100, 120, 16)


def sha256(path):
    digest = hashlib.sha256()
    with open(path, "rb") as image:
        for block in iter(lambda: image.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()


class Disks:
    """Writable copies of disk images in a work folder, as the guest's disks in order."""

    def __init__(self, work, sources):
        self.paths = []
        self.disks = []
        for name, interface in sources:
            copy = Path(work) / Path(name).name
            shutil.copyfile(BUILD / "disks" / name, copy)
            self.paths.append(copy)
            self.disks.append(Disk(str(copy), interface, snapshot=False))

    def sums(self):
        return {path.name: sha256(path) for path in self.paths}


def boot(work, disks, seconds=RUN_SECONDS, bios_disks=()):
    """The program on the given disks at 32 bpp with the mouse, not yet started; bios_disks are
    the images the guest takes for the BIOS disks. Writing the goldens anew pauses at each of
    them, so the boot is given longer."""
    if os.environ.get("VELMORA_UPDATE_GOLDENS"):
        seconds *= 3
    return Machine(kernel(), INITRAMFS, PROFILES["32"], disks.disks, gpm=True,
                   timeout=seconds, workdir=work, memory_mib=LARGE_PAYLOAD_MIB,
                   bios_disks=bios_disks)


class WizardScreen(Screen):
    """The screen at 32 bpp with the wizards' goldens."""

    def __init__(self, machine):
        super().__init__(machine, 32, (8, 8, 8))

    def main_window(self):
        """Waits for the program's main window, its pointer at rest."""
        self.machine.expect(STARTUP_LINE)
        self.machine.expect(STARTUP_LINE)
        self.point_to(*REST)
        self.wait_until("the main window", lambda picture: drawn(picture, CATEGORY_TITLE))
        time.sleep(IDLE_SECONDS)

    def golden(self, name, box, update_pause=UPDATE_PAUSE_SECONDS, again=None):
        """Waits until the part of the screen in box equals golden <name>_32.png, the pointer at
        rest; a mismatch is kept as mismatch_<name>.png in the work folder. A step that runs long
        (a commit) gives a longer update_pause. again, (input, before), gives the step's input once
        more when the screen still shows golden <before> RETRY_SECONDS after it."""
        self.point_to(*REST)
        golden = GOLDEN / f"{name}_32.png"
        if os.environ.get("VELMORA_UPDATE_GOLDENS"):
            time.sleep(update_pause)
            pictures.write_png(self.shown(box), golden)
            return
        expected = self.without_pointer(pictures.read_picture(golden), box)
        give_up = time.monotonic() + STEP_SECONDS
        retry_at = time.monotonic() + RETRY_SECONDS
        while True:
            shown = self.shown(box)
            found = pictures.differences(shown, expected, self.bits)
            if not found:
                return
            if again and time.monotonic() > retry_at and self.still_shows(again[1], shown, box):
                print(f"{name}: still {again[1]} after {RETRY_SECONDS:.0f} s, input given again",
                      file=sys.stderr)
                again[0]()
                self.point_to(*REST)
                again = None
            if time.monotonic() > give_up:
                kept = self.machine.workdir / f"mismatch_{name}.png"
                pictures.write_png(shown, kept)
                pictures.write_png(self.machine.screendump(), kept.with_suffix(".screen.png"))
                self.machine.fail(f"the screen differs from {golden.name} (kept as {kept}): " +
                                  "; ".join(found))
            time.sleep(0.3)

    def still_shows(self, name, shown, box):
        """Whether the part of the screen shown equals golden <name>_32.png."""
        before = self.without_pointer(pictures.read_picture(GOLDEN / f"{name}_32.png"), box)
        return not pictures.differences(shown, before, self.bits)

    def keys(self, *names):
        """Keys one after another; a name with '+' is a chord ("shift+tab")."""
        for name in names:
            self.machine.send_key(*name.split("+"))
