"""The driver of one guest: qemu with Debian's kernel and the medium's initramfs.

qemu runs under TCG without network or display, its serial port goes to a log file and QMP to a
unix socket. The driver follows the log's "@@" lines, sends keys and mouse events, takes
screendumps and reads the payload's status from qemu's exit code (2 * status + 1, through
isa-debug-exit). qemu dies with the driver (PR_SET_PDEATHSIG) and at the driver's time-out.
"""

import collections
import ctypes
import json
import os
import re
import signal
import socket
import subprocess
import tempfile
import time
from pathlib import Path

import bios_record
from pictures import crop, differences, read_picture
from profiles import INPUT_MODULES, NIC_ARGUMENTS, NIC_MODULES, disk_arguments, disk_modules, is_cdrom

QEMU = "qemu-system-x86_64"
PR_SET_PDEATHSIG = 1
KEY_HOLD_MS = 60  # well under the console's 250 ms autorepeat delay
SCREENDUMP_RETRY_SECONDS = 3.0
SERIAL_TAIL_LINES = 40
UNIX_PATH_ROOM = 100  # a unix socket's path must fit in 108 bytes
# A payload linked with the project's libraries (ICU's data among them) and the sanitizers' runtime
# unpacks to more than the probe's 256 MiB hold.
LARGE_PAYLOAD_MIB = 640


class MediumError(AssertionError):
    """A failed boot, with the end of its serial log."""


class GuestHang(MediumError):
    """The guest kernel reported a task blocked in the kernel: a boot that cannot go on."""


# The guest kernel's report of a task stuck in uninterruptible sleep.
HUNG_TASK_REPORT = b"blocked for more than"


def _die_with(parent):
    def arrange():
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(PR_SET_PDEATHSIG, signal.SIGKILL)
        if os.getppid() != parent:  # the driver died before the request took hold
            os._exit(1)
    return arrange


def exit_status(code):
    """The payload's status from qemu's exit code, or None when the payload did not report one
    (a kernel panic or a reboot ends qemu with 0 under -no-reboot)."""
    return (code - 1) // 2 if code > 0 and code % 2 == 1 else None


class Machine:
    """Use as a context manager; every wait fails with the serial log once the time-out, counted
    from the start, has passed."""

    def __init__(self, kernel, initramfs, profile, disks=(), modules=(), gpm=False, timeout=30,
                 payload_args=(), display=None, cmdline=(), workdir=None, memory_mib=256,
                 nic=False, bios_disks=()):
        self.kernel = kernel
        self.initramfs = Path(initramfs)
        self.profile = profile
        self.disks = list(disks)
        self.modules = list(profile.modules) + disk_modules(self.disks) + list(modules)
        if gpm:
            self.modules += [m for m in INPUT_MODULES if m not in self.modules]
        self.gpm = gpm
        self.nic = nic
        if nic:
            self.modules += [m for m in NIC_MODULES if m not in self.modules]
        self.timeout = timeout
        self.payload_args = list(payload_args)
        self.display = display
        self.memory_mib = memory_mib
        self.extra_cmdline = list(cmdline)
        # The images the guest takes for the BIOS disks 0x80, 0x81, ..., as a rescue loader would
        # have told it (a record in low memory and the command line's checksums).
        self.bios_disks = [str(image) for image in bios_disks]
        self._owned_dir = None if workdir else tempfile.TemporaryDirectory(prefix="medium-")
        self.workdir = Path(workdir or self._owned_dir.name)
        self.serial_path = self.workdir / "serial.log"
        self.qmp_path = self.workdir / "qmp.sock"
        if len(str(self.qmp_path)) > UNIX_PATH_ROOM:
            self._socket_dir = tempfile.TemporaryDirectory(prefix="medium-qmp-")
            self.qmp_path = Path(self._socket_dir.name) / "qmp.sock"
        self.process = None
        self.deadline = None
        self._qmp = None
        self._qmp_buffer = b""
        self._read_offset = 0
        self._pending = b""
        self._lines = collections.deque()
        self._hung = False

    # -- start and stop

    def cmdline(self):
        # The kernel's self-tests of its crypto algorithms took a quarter of a boot under TCG; no
        # boot here relies on them. Its check of the timer's IO-APIC route once stalled a boot for
        # good under TCG on a loaded host ("8254 timer not connected"); a virtual timer needs none.
        words = ["console=tty0", "console=ttyS0", "panic=-1", "quiet", "cryptomgr.notests",
                 "no_timer_check"]
        words += list(self.profile.cmdline)
        if self.modules:
            words.append("medium.modules=" + ",".join(self.modules))
        if self.profile.framebuffer:
            words.append("medium.fb=1")
        hard_disks = [disk for disk in self.disks if not is_cdrom(disk)]
        if hard_disks:
            words.append(f"medium.disks={len(hard_disks)}")
        cdroms = len(self.disks) - len(hard_disks)
        if cdroms:
            words.append(f"medium.cdroms={cdroms}")
        if self.gpm:
            words.append("medium.gpm=1")
        words.append(f"medium.timeout={max(1, int(self.timeout))}")
        if self.payload_args:
            words.append("medium.args=" + ",".join(self.payload_args))
        if self.bios_disks:
            words.append(bios_record.mbr_checksums(self.bios_disks))
        return " ".join(words + self.extra_cmdline)

    def qemu_arguments(self):
        kernel = self.kernel.vmlinux if self.profile.pvh else self.kernel.bzimage
        args = [QEMU, "-accel", "tcg", "-m", str(self.memory_mib), "-nic", "none", "-no-reboot",
                "-kernel", str(kernel), "-initrd", str(self.initramfs),
                "-append", self.cmdline(),
                "-serial", f"file:{self.serial_path}",
                "-qmp", f"unix:{self.qmp_path},server=on,wait=off",
                "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04",
                "-monitor", "none", "-parallel", "none"]
        args += list(self.profile.qemu)
        if self.display:
            args += ["-display", self.display]
        else:
            args += ["-display", "none"]
        args += disk_arguments(self.disks)
        if self.bios_disks:
            args += bios_record.qemu_arguments(self.workdir / "bios_record.bin", self.bios_disks)
        if self.nic:
            args += list(NIC_ARGUMENTS)
        return args

    def start(self):
        self.serial_path.write_bytes(b"")
        self.deadline = time.monotonic() + self.timeout
        self.process = subprocess.Popen(self.qemu_arguments(), stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        preexec_fn=_die_with(os.getpid()))
        return self

    def kill(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self._qmp:
            self._qmp.close()
            self._qmp = None

    def __enter__(self):
        return self.start()

    def __exit__(self, *exc):
        self.kill()
        if self.process:
            self.process.stdout.close()
        if self._owned_dir:
            self._owned_dir.cleanup()
        return False

    # -- failures

    def serial_log(self):
        try:
            return self.serial_path.read_text(errors="replace")
        except FileNotFoundError:
            return ""

    def fail(self, why, error=MediumError):
        self.kill()
        qemu_output = ""
        if self.process and not self.process.stdout.closed:
            qemu_output = self.process.stdout.read().decode(errors="replace")
        tail = "\n".join(self.serial_log().splitlines()[-SERIAL_TAIL_LINES:])
        message = f"{why}\n--- serial log (end) ---\n{tail}"
        if qemu_output.strip():
            message += f"\n--- qemu ---\n{qemu_output.strip()}"
        raise error(message)

    def _check_running(self):
        if self._hung:
            self.fail("a task of the guest hung in its kernel: the guest was killed", GuestHang)
        if time.monotonic() > self.deadline:
            self.fail(f"time-out after {self.timeout} s: the guest was killed")
        code = self.process.poll()
        if code is not None:
            self._explain_exit(code, "the guest ended early")

    def _explain_exit(self, code, context):
        status = exit_status(code)
        if status is None:
            self.fail(f"{context}: qemu exited with {code} (a kernel panic or a reboot)")
        self.fail(f"{context}: the payload exited with status {status}")

    # -- serial lines

    def _read_lines(self):
        """Queues the serial log's new complete "@@" lines, without the marker."""
        with open(self.serial_path, "rb") as log:
            log.seek(self._read_offset)
            data = log.read()
        self._read_offset += len(data)
        self._pending += data
        *complete, self._pending = self._pending.split(b"\n")
        for raw in complete:
            if HUNG_TASK_REPORT in raw:
                self._hung = True
            line = raw.decode(errors="replace").rstrip("\r")
            at = line.find("@@ ")
            if at >= 0:
                self._lines.append(line[at + 3:])

    def expect(self, pattern, seen=None):
        """Waits for an "@@" line that matches; fails on a "FAIL" line of the guest. Lines read on
        the way are appended to seen."""
        regex = re.compile(pattern)
        while True:
            self._read_lines()
            while self._lines:
                line = self._lines.popleft()
                if seen is not None:
                    seen.append(line)
                if " FAIL " in f" {line} ":
                    self.fail(f"the guest reports: {line}")
                match = regex.search(line)
                if match:
                    return match
            self._check_running()
            time.sleep(0.05)

    def collect(self, pattern, stop):
        """Matches of pattern among the "@@" lines up to the first line that matches stop."""
        seen = []
        self.expect(stop, seen)
        return [m for m in (re.search(pattern, line) for line in seen) if m]

    def wait_exit(self):
        """Waits for qemu to end and returns the payload's status; fails on a panic."""
        while self.process.poll() is None:
            self._check_running()
            time.sleep(0.05)
        status = exit_status(self.process.returncode)
        if status is None:
            self._explain_exit(self.process.returncode, "the guest ended")
        return status

    # -- QMP

    def qmp(self, command, **arguments):
        if self._qmp is None:
            self._connect_qmp()
        message = {"execute": command}
        if arguments:
            message["arguments"] = arguments
        self._qmp.sendall(json.dumps(message).encode() + b"\n")
        while True:
            reply = self._qmp_message()
            if "return" in reply:
                return reply["return"]
            if "error" in reply:
                self.fail(f"QMP {command}: {reply['error'].get('desc')}")

    def _connect_qmp(self):
        while True:
            self._check_running()
            try:
                sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                sock.connect(str(self.qmp_path))
                break
            except OSError:
                sock.close()
                time.sleep(0.05)
        sock.settimeout(10)
        self._qmp = sock
        self._qmp_message()  # the greeting
        self._qmp.sendall(b'{"execute": "qmp_capabilities"}\n')
        while "return" not in self._qmp_message():
            pass

    def _qmp_message(self):
        while b"\n" not in self._qmp_buffer:
            data = self._qmp.recv(65536)
            if not data:
                self.fail("QMP connection closed")
            self._qmp_buffer += data
        line, self._qmp_buffer = self._qmp_buffer.split(b"\n", 1)
        return json.loads(line)

    # -- input

    def send_key(self, *names):
        """One key or a chord, by qemu's qcode names ("a", "up", "esc", "ctrl"...)."""
        keys = [{"type": "qcode", "data": name} for name in names]
        self.qmp("send-key", keys=keys, **{"hold-time": KEY_HOLD_MS})
        time.sleep(KEY_HOLD_MS / 1000 + 0.05)

    def move_mouse(self, dx, dy):
        """A relative move; QMP's +y is down."""
        self.qmp("input-send-event", events=[
            {"type": "rel", "data": {"axis": "x", "value": dx}},
            {"type": "rel", "data": {"axis": "y", "value": dy}}])

    def click(self, button):
        for down in (True, False):
            self.qmp("input-send-event", events=[
                {"type": "btn", "data": {"down": down, "button": button}}])
            time.sleep(0.05)

    # -- screen

    def screendump(self, name="screen.ppm"):
        path = self.workdir / name
        self.qmp("screendump", filename=str(path))
        return read_picture(path)

    def expect_screen(self, golden, bits=(8, 8, 8), box=None):
        """Takes screendumps until one (its part in box, (x, y, width, height), when given) equals
        the golden picture, for up to 3 s: DRM frame buffers reach the display a little after the
        guest has drawn."""
        expected = read_picture(golden)
        give_up = time.monotonic() + SCREENDUMP_RETRY_SECONDS
        while True:
            shown = self.screendump()
            found = differences(crop(shown, box) if box else shown, expected, bits)
            if not found:
                return
            if time.monotonic() > give_up:
                kept = self.workdir / "mismatch.ppm"
                os.replace(self.workdir / "screen.ppm", kept)
                self.fail(f"the screen differs from {golden}: " + "; ".join(found))
            time.sleep(0.2)
