"""The file dialog's boot (labels "medium" and "heavy"): the test tool app_screens on the file
dialog's disk, at 32 bpp.

The dialog opens over the computer directory with the archive file type; the tool expands the
drives and, once their listings have arrived, says every row of the tree ("listed NAME"), the
screen boxes of the drives' entries ("row X Y W H NAME") and the centre of the archive's row.
The NTFS partition's and the FAT32 partition's root entries must be among the listed rows and
show on the screen as in their goldens (testing/medium/tests/golden/app_screens_row_<name>_32.png;
VELMORA_UPDATE_GOLDENS set writes them instead, to be looked at before commit). A click on the
archive's row makes it current: after the preview's delay the archive preview opens it, marks it
as an archive without a password (0x20000) and shows its details and the graph of its disks; the
graph is compared with its golden (the details hold the time the archive was made, so they are
only checked to be drawn). Tab, then Enter accepts the archive: the tool says its path and exits
with 0.

The backup points' boot: the tool with "--points" on the points' disk opens the archive made by
the fsproc tool's image builder, shows its points, the chosen one's comment and the graph of its
disks; then it fills the empty safehold with two backups by the safehold's own archive writer and
shows the safehold's points, the last one chosen, and prints the chosen point. Both panels are
screendumped into the run's folder and their graph and comment checked to be drawn.

The setup cases have built the tool's initramfs and the disks into MEDIUM_BUILD.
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
import sample_disks  # noqa: E402
from machine import LARGE_PAYLOAD_MIB, Machine  # noqa: E402
from profiles import PROFILES  # noqa: E402
from test_medium import BOOT_SECONDS, disk, kernel, workdir  # noqa: E402
from test_program import GOLDEN, Screen, drawn  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs-app-screens.lz4"
# The boot, the engine's start, the listings and a few screendumps under TCG on a loaded host.
RUN_SECONDS = 2 * BOOT_SECONDS
# Outside the dialog, which the screen's centre holds: no row or tool tip under the pointer.
REST = (40, 470)
ROOT_ENTRIES = [name for name, _ in sample_disks.NTFS_ROOT] + \
    [name for name, _ in sample_disks.FAT32_ROOT] + [sample_disks.ARCHIVE]
ARCHIVE_MARK = "0x20000"


def numbers(text):
    return tuple(int(word) for word in text.split())


class FileDialogAt32Bpp(unittest.TestCase):
    depth, bits = 32, (8, 8, 8)

    def golden(self, name):
        return GOLDEN / f"app_screens_{name}_{self.depth}.png"

    def test_lists_both_partitions_previews_and_chooses_the_archive(self):
        started = time.monotonic()
        with Machine(kernel(), INITRAMFS, PROFILES["32"],
                     [disk(sample_disks.FILE_DISK, "virtio")], gpm=True, timeout=RUN_SECONDS,
                     workdir=workdir("app_screens32"), memory_mib=LARGE_PAYLOAD_MIB) as machine:
            seen = []
            machine.expect(r"^ready$", seen)
            listed = [line[len("listed "):] for line in seen if line.startswith("listed ")]
            rows = {}
            for line in seen:
                match = re.match(r"^row (-?\d+ -?\d+ \d+ \d+) (.*)$", line)
                if match:
                    rows[match.group(2)] = numbers(match.group(1))
            archive = numbers(next(line for line in seen if line.startswith("archive "))[8:])
            for name in ROOT_ENTRIES:
                self.assertIn(name, listed)
                self.assertIn(name, rows)
            ready = time.monotonic()

            screen = Screen(machine, self.depth, self.bits)
            screen.point_to(*REST)
            for name in ROOT_ENTRIES:
                screen.expect_picture(self.golden("row_" + name), rows[name], name)

            screen.click_at(*archive)
            screen.point_to(*REST)
            self.assertEqual(machine.expect(r"^marked (0x[0-9a-f]+)$").group(1), ARCHIVE_MARK)
            details = numbers(machine.expect(r"^details (.*)$").group(1))
            graph = numbers(machine.expect(r"^graph (.*)$").group(1))
            screen.expect_picture(self.golden("graph"), graph, "graph")
            screen.wait_until("the archive's details", lambda picture: drawn(picture, details))

            # The click left the focus in the tree, whose Return is a command to the tree's own
            # target; Tab takes it to the next field, where Enter reaches the default button.
            machine.send_key("tab")
            machine.send_key("ret")
            chosen = machine.expect(r"^chosen (.*)$").group(1)
            self.assertTrue(chosen.endswith("\\" + sample_disks.ARCHIVE), chosen)
            self.assertEqual(machine.wait_exit(), 0)
        print(f"boot to the listed dialog {ready - started:.1f} s, "
              f"whole boot {time.monotonic() - started:.1f} s", file=sys.stderr)


class ArchivePointsAt32Bpp(unittest.TestCase):
    depth, bits = 32, (8, 8, 8)

    def test_shows_the_archives_and_the_safeholds_points(self):
        started = time.monotonic()
        with Machine(kernel(), INITRAMFS, PROFILES["32"],
                     [disk(sample_disks.POINTS_DISK, "virtio")], payload_args=["--points"],
                     timeout=RUN_SECONDS, workdir=workdir("app_screens_points32"),
                     memory_mib=LARGE_PAYLOAD_MIB) as machine:
            points = machine.expect(r"^points (\d+) (-?\d+)$")
            self.assertEqual(int(points.group(1)), 1, "the archive holds one backup point")
            self.assertNotEqual(int(points.group(2)), -1, "its point is chosen")
            graph = numbers(machine.expect(r"^pointsgraph (.*)$").group(1))
            comment = numbers(machine.expect(r"^pointscomment (.*)$").group(1))
            screen = Screen(machine, self.depth, self.bits)
            screen.wait_until("the archive's graph", lambda picture: drawn(picture, graph))
            screen.wait_until("the point's comment", lambda picture: drawn(picture, comment))
            pictures.write_png(machine.screendump(), machine.workdir / "archive_points.png")
            # The tool holds each panel until a key says the picture is taken.
            machine.send_key("spc")

            self.assertEqual(int(machine.expect(r"^filled (\d+)$").group(1)), 2)
            service = machine.expect(r"^service (\d+) (\d+)$")
            self.assertEqual(int(service.group(1)), 2, "both safehold backups are listed")
            self.assertNotEqual(int(service.group(2)), 0, "the last point is chosen")
            graph = numbers(machine.expect(r"^servicegraph (.*)$").group(1))
            comment = numbers(machine.expect(r"^servicecomment (.*)$").group(1))
            chosen = machine.expect(r"^chosen point (-?\d+) time (\d+)$")
            screen.wait_until("the safehold point's graph", lambda picture: drawn(picture, graph))
            screen.wait_until("the safehold point's text", lambda picture: drawn(picture, comment))
            pictures.write_png(machine.screendump(), machine.workdir / "safehold_points.png")
            machine.send_key("spc")
            self.assertNotEqual(int(chosen.group(1)), -1)
            self.assertEqual(chosen.group(2), service.group(2))
            print(f"chosen point {chosen.group(1)} of {chosen.group(2)}", file=sys.stderr)
            self.assertEqual(machine.wait_exit(), 0)
        print(f"points boot {time.monotonic() - started:.1f} s", file=sys.stderr)


if __name__ == "__main__":
    unittest.main()
