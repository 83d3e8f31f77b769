"""Boots of the probe on the medium, and the ways a boot must fail.

Each class is one ctest case (label "medium"); the setup case has built the initramfs and the
sample disks into MEDIUM_BUILD. Boots are few and short: one per colour depth.
"""

import os
import signal
import subprocess
import sys
import tempfile
import time
import unittest
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))

import initramfs  # noqa: E402
import kernel_cache  # noqa: E402
import sample_disks  # noqa: E402
from machine import GuestHang, Machine, MediumError  # noqa: E402
from profiles import PROFILES, Disk, Profile  # noqa: E402

BUILD = Path(os.environ.get("MEDIUM_BUILD", "."))
INITRAMFS = BUILD / "initramfs.lz4"
PROBE = Path(os.environ.get("MEDIUM_PROBE", ""))
BARS = HERE / "bars-640x480.png"
# A boot takes under 10 s on an idle machine; the margin is for a loaded CI host.
BOOT_SECONDS = 120
MIB = 1024 * 1024

def kernel():
    """The kernel the setup case built the initramfs for."""
    return kernel_cache.Kernel.load(initramfs.kernel_record(INITRAMFS))


def workdir(name):
    path = BUILD / "runs" / name
    path.mkdir(parents=True, exist_ok=True)
    return path


def disk(name, interface, sector_size=512):
    return Disk(str(BUILD / "disks" / name), interface, sector_size)


def gpm_packets(machine):
    """Sums of the gpm packets up to the right button's release: (dx, dy, button bytes)."""
    dx = dy = 0
    buttons = []
    while True:
        match = machine.expect(r"^gpm ([0-9a-f]{2}) dx=(-?\d+) dy=(-?\d+)")
        dx, dy = dx + int(match.group(2)), dy + int(match.group(3))
        byte = int(match.group(1), 16)
        if not buttons or buttons[-1] != byte:
            buttons.append(byte)
        if len(buttons) >= 2 and byte & 1 and not buttons[-2] & 1:
            return dx, dy, buttons


def key_bytes(machine, last="81"):
    return [m.group(1) for m in machine.collect(r"^key ([0-9a-f]{2})$", rf"^key {last}$")]


class ProbeAt32Bpp(unittest.TestCase):
    """bochs-drm: the bars, keys, the mouse through gpm, console switching and three disks."""

    def test_screen_input_console_and_disks(self):
        disks = [disk(sample_disks.BLANK, "virtio"), disk(sample_disks.PARTITIONED, "ahci"),
                 disk(sample_disks.BLANK_4K, "scsi", 4096)]
        with Machine(kernel(), INITRAMFS, PROFILES["32"], disks, gpm=True,
                     timeout=BOOT_SECONDS, workdir=workdir("32")) as machine:
            seen = []
            machine.expect(r"^drawn 640x480 bpp=32$", seen)
            sizes = sorted(line.split(" ", 2)[2] for line in seen if line.startswith("disk "))
            # Guest names depend on probe order: disks are known by size.
            self.assertEqual(sizes, ["size=16777216 sector=4096", f"size={32 * MIB} sector=512",
                                     f"size={48 * MIB} sector=512"])
            switching = [line for line in seen if line.startswith("vt ")]
            self.assertEqual(switching, ["vt release", "vt acquire"])

            machine.expect_screen(BARS)

            machine.move_mouse(-30, -15)
            machine.click("right")
            dx, dy, buttons = gpm_packets(machine)
            self.assertEqual((dx, dy), (-30, 15))  # gpm's y grows upwards
            # Active low, bit 0 the right button: pressed, then released.
            self.assertEqual([b & 7 for b in buttons][-2:], [6, 7])

            for key in ("a", "up", "esc"):
                machine.send_key(key)
            self.assertEqual(key_bytes(machine), ["1e", "9e", "67", "e7", "01", "81"])
            self.assertEqual(machine.wait_exit(), 0)


class ProbeAt8Bpp(unittest.TestCase):
    """cirrusfb at 8 bpp through the palette; then the probe waits for a key that never comes
    and the driver's time-out kills the guest."""

    def test_bars_then_a_hanging_payload_is_killed(self):
        with Machine(kernel(), INITRAMFS, PROFILES["8"], timeout=BOOT_SECONDS,
                     workdir=workdir("8")) as machine:
            machine.expect(r"^drawn 640x480 bpp=8$")
            machine.expect_screen(BARS, bits=(6, 6, 6))  # the VGA palette has 6-bit channels

            machine.deadline = time.monotonic() + 1
            with self.assertRaises(MediumError) as failure:
                machine.wait_exit()
            self.assertIn("time-out", str(failure.exception))
            self.assertIn("@@ drawn 640x480 bpp=8", str(failure.exception))
            self.assertIsNotNone(machine.process.poll())


class ProbeAt16Bpp(unittest.TestCase):
    def test_bars(self):
        with Machine(kernel(), INITRAMFS, PROFILES["16"], timeout=BOOT_SECONDS,
                     workdir=workdir("16")) as machine:
            machine.expect(r"^var 640x480 .*bpp=16 red=11/5 green=5/6 blue=0/5$")
            machine.expect(r"^drawn 640x480 bpp=16$")
            machine.expect_screen(BARS, bits=(5, 6, 5))
            machine.send_key("esc")
            self.assertEqual(machine.wait_exit(), 0)


class FailedBoots(unittest.TestCase):
    def test_kernel_panic_fails(self):
        # Without an init to run the kernel panics; panic=-1 under -no-reboot ends qemu with 0.
        with Machine(kernel(), INITRAMFS, PROFILES["32"], timeout=BOOT_SECONDS,
                     cmdline=["rdinit=/missing"], workdir=workdir("panic")) as machine:
            with self.assertRaisesRegex(MediumError, "qemu exited with 0 .a kernel panic"):
                machine.wait_exit()

    def test_missing_frame_buffer_fails_with_a_clear_line(self):
        no_display = Profile("none", True, ("-vga", "none"), ("bochs",))
        with Machine(kernel(), INITRAMFS, no_display, timeout=BOOT_SECONDS,
                     workdir=workdir("nofb")) as machine:
            with self.assertRaisesRegex(MediumError, "medium: FAIL no frame buffer /dev/fb0"):
                machine.expect(r"^drawn")

    def test_a_hung_task_report_ends_the_boot_at_once(self):
        with Machine(kernel(), INITRAMFS, PROFILES["32"], timeout=BOOT_SECONDS,
                     workdir=workdir("hung")) as machine:
            machine.expect(r"^drawn 640x480 bpp=32$")
            # The probe now waits quietly for a key, so qemu writes nothing over this line.
            with open(machine.serial_path, "ab") as log:
                log.write(b"[ 42.0] INFO: task mount:912 blocked for more than 20 seconds.\n")
            with self.assertRaisesRegex(GuestHang, "hung in its kernel"):
                machine.expect(r"^never$")
            self.assertIsNotNone(machine.process.poll())

    def test_killing_the_driver_kills_qemu(self):
        driver = subprocess.Popen([sys.executable, "-c", (
            "import sys, time\n"
            f"sys.path[:0] = [{str(HERE)!r}, {str(HERE.parent)!r}]\n"
            "import test_medium\n"
            "from machine import Machine\n"
            "from profiles import PROFILES\n"
            "m = Machine(test_medium.kernel(), test_medium.INITRAMFS, PROFILES['32'])\n"
            "m.start()\n"
            "print(m.process.pid, flush=True)\n"
            "time.sleep(60)\n")], stdout=subprocess.PIPE, text=True)
        qemu = int(driver.stdout.readline())
        driver.send_signal(signal.SIGKILL)
        driver.wait()
        driver.stdout.close()
        for _ in range(50):
            if not _alive(qemu):
                break
            time.sleep(0.1)
        self.assertFalse(_alive(qemu))


def _alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    # A dead child of the killed driver lingers as a zombie until init reaps it.
    status = Path(f"/proc/{pid}/stat")
    return status.exists() and status.read_text().split()[2] != "Z"


class Initramfs(unittest.TestCase):
    def test_rebuilt_from_the_cache_without_network_is_byte_identical(self):
        with tempfile.TemporaryDirectory(dir=BUILD) as work:
            offline = Path(work) / "bin"
            offline.mkdir()
            for tool in ("apt-get",):
                fake = offline / tool
                fake.write_text("#!/bin/sh\necho no network >&2\nexit 100\n")
                fake.chmod(0o755)
            again = Path(work) / "initramfs.lz4"
            env = dict(os.environ, PATH=f"{offline}:{os.environ['PATH']}")
            subprocess.run([sys.executable, str(HERE.parent / "medium.py"), "initramfs",
                            "--out", str(again), "--payload", str(PROBE)],
                           env=env, check=True)
            self.assertEqual(again.read_bytes(), INITRAMFS.read_bytes())

    def test_holds_busybox_modules_gpm_and_the_payload(self):
        listing = subprocess.run(f"lz4 -dc {INITRAMFS} | cpio -it --quiet", shell=True,
                                 capture_output=True, text=True, check=True).stdout.split()
        release = kernel().release
        for name in ("init", "bin/busybox", "bin/sh", "sbin/modprobe", "usr/sbin/gpm",
                     "lib64/ld-linux-x86-64.so.2", "lib/x86_64-linux-gnu/libc.so.6",
                     f"lib/modules/{release}/modules.dep",
                     f"lib/modules/{release}/kernel/drivers/gpu/drm/tiny/bochs.ko",
                     f"lib/modules/{release}/kernel/drivers/gpu/drm/drm.ko",
                     "payload/medium_probe", "etc/medium/payload"):
            self.assertIn(name, listing)
        self.assertNotIn(f"lib/modules/{release}/kernel/sound/core/snd.ko", listing)

    def test_a_module_the_kernel_lacks_fails_the_build(self):
        with tempfile.TemporaryDirectory(dir=BUILD) as work:
            with self.assertRaisesRegex(initramfs.InitramfsError, "has no module no_such_module"):
                initramfs.build(Path(work) / "x.lz4", kernel(), [], PROBE, ["no_such_module"])


if __name__ == "__main__":
    unittest.main()
