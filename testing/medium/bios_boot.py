"""A disk booted by qemu's own BIOS (no -kernel): its MBR and boot code run as on a computer. A key
is pressed over and over while the boot goes on, and the serial port (COM1) is read for a text.
The disk image is not changed (a snapshot)."""

import json
import os
import socket
import subprocess
import tempfile
import time
from pathlib import Path

from machine import QEMU, _die_with

KEY_PERIOD_SECONDS = 0.2


class BiosBoot:
    def __init__(self, image, seconds):
        self.image = image
        self.seconds = seconds

    def serial_after_keys(self, key, text):
        """Presses key (a qcode name, or None for no key) until text shows on COM1 or the time
        runs out; the serial output so far."""
        with tempfile.TemporaryDirectory(prefix="medium-bios-") as work:
            serial = Path(work) / "serial.log"
            qmp_path = Path(work) / "qmp.sock"
            serial.write_bytes(b"")
            process = subprocess.Popen(
                [QEMU, "-accel", "tcg", "-m", "64", "-nic", "none", "-no-reboot",
                 "-display", "none", "-monitor", "none", "-parallel", "none",
                 "-drive", f"file={self.image},format=raw,if=ide,snapshot=on",
                 "-serial", f"file:{serial}", "-qmp", f"unix:{qmp_path},server=on,wait=off"],
                stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                preexec_fn=_die_with(os.getpid()))
            self._socket = None
            try:
                return self._watch(process, serial, qmp_path, key, text)
            finally:
                if self._socket:
                    self._socket.close()
                process.kill()
                process.wait()

    def _watch(self, process, serial, qmp_path, key, text):
        give_up = time.monotonic() + self.seconds
        qmp = None
        while time.monotonic() < give_up and process.poll() is None:
            if qmp is None:
                qmp = self._connect(qmp_path)
            if qmp is not None and key:
                qmp.write(json.dumps({"execute": "send-key", "arguments": {
                    "keys": [{"type": "qcode", "data": key}]}}).encode() + b"\n")
                qmp.flush()
                qmp.readline()
            output = serial.read_bytes()
            if text in output:
                return output
            time.sleep(KEY_PERIOD_SECONDS)
        return serial.read_bytes()

    def _connect(self, path):
        sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            sock.connect(str(path))
        except OSError:
            sock.close()
            return None
        sock.settimeout(10)
        self._socket = sock
        stream = sock.makefile("rwb")
        stream.readline()  # the greeting
        stream.write(b'{"execute": "qmp_capabilities"}\n')
        stream.flush()
        stream.readline()
        return stream
