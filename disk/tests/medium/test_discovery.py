"""The disk discovery on the rescue medium: a virtio, an AHCI and a 4096-byte SCSI disk as the
guest's kernel shows them, and an MBR written by the engine that the kernel picks up.

One ctest case (labels "heavy" and "medium"); the harness's setup cases have built the kernel
cache and the sample disks into MEDIUM_BUILD.
"""

import os
import re
import sys
import tempfile
import unittest
from pathlib import Path

HARNESS = Path(os.environ["VELMORA_SOURCE_DIR"]) / "testing" / "medium"
sys.path.insert(0, str(HARNESS))

import initramfs  # noqa: E402
import sample_disks  # noqa: E402
from machine import Machine  # noqa: E402
from medium import build_initramfs  # noqa: E402
from profiles import PROFILES, Disk  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
PAYLOAD = Path(os.environ["DISCOVERY_PAYLOAD"])
# A boot takes well under 30 s on an idle machine; the margin is for a loaded CI host.
BOOT_SECONDS = 180
MIB = 1024 * 1024


def disk(name, interface, sector_size=512):
    return Disk(str(BUILD / "disks" / name), interface, sector_size)


class DiscoveryOnTheMedium(unittest.TestCase):
    def test_three_disks_and_a_new_partition(self):
        disks = [disk(sample_disks.BLANK, "virtio"), disk(sample_disks.PARTITIONED, "ahci"),
                 disk(sample_disks.BLANK_4K, "scsi", 4096)]
        with tempfile.TemporaryDirectory(prefix="discovery-") as work:
            ramdisk = Path(work) / "initramfs.lz4"
            kernel = build_initramfs(ramdisk, PAYLOAD)
            with Machine(kernel, ramdisk, PROFILES["32"], disks, timeout=BOOT_SECONDS,
                         workdir=work) as machine:
                seen = []
                machine.expect(r"^done$", seen)
                status = machine.wait_exit()
                log = machine.serial_log()
        self.assertEqual(status, 0, log)

        found = {}
        for line in seen:
            match = re.match(r"^disk (\S+) sectors=(\d+) sector=(\d+) bus=(\d+) .*model=(.*)$",
                             line)
            if match:
                found[int(match.group(2)) * int(match.group(3))] = match.groups()
        self.assertEqual(sorted(found), [16 * MIB, 32 * MIB, 48 * MIB], log)
        virtio, ahci, scsi = found[32 * MIB], found[48 * MIB], found[16 * MIB]
        self.assertEqual((virtio[2], ahci[2], scsi[2]), ("512", "512", "4096"))
        # virtio has no bus address of its own; AHCI and virtio-scsi disks are SCSI disks.
        self.assertEqual((virtio[3], ahci[3], scsi[3]), ("0", "1", "1"))
        self.assertIn("QEMU", ahci[4])
        self.assertIn("QEMU", scsi[4])

        partitions = [line for line in seen if line.startswith("partition ")]
        # The two blank disks each gained one partition at 1 MiB, 1 MiB long (512-byte units).
        for blank in (virtio, scsi):
            self.assertIn(f"partition {blank[0]}1 start=2048 sectors=2048", partitions, log)
        self.assertEqual(len(partitions), 4, log)


if __name__ == "__main__":
    unittest.main()
