"""The medium's initramfs: busybox, the kernel modules asked for, gpm and one payload.

The archive is reproducible: the same inputs give the same bytes (a sorted newc cpio with fixed
times and owners, compressed by `lz4 -l`).
"""

import os
import re
import shutil
import subprocess
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
BUSYBOX = Path("/bin/busybox")
FIXED_TIME = 0


class InitramfsError(RuntimeError):
    pass


def module_index(kernel):
    """Module name (underscores) -> path of its .ko in the kernel's tree."""
    index = {}
    for path in sorted(kernel.modules.rglob("*.ko")):
        index[path.stem.replace("-", "_")] = path
    return index


def builtin_modules(kernel):
    names = set()
    listing = kernel.modules / "modules.builtin"
    if listing.exists():
        for line in listing.read_text().splitlines():
            names.add(Path(line).stem.replace("-", "_"))
    return names


def _depends(path):
    match = re.search(rb"depends=([A-Za-z0-9_,-]*)\x00", path.read_bytes())
    if not match or not match.group(1):
        return []
    return [name.decode().replace("-", "_") for name in match.group(1).split(b",")]


def module_closure(kernel, names):
    """The .ko paths of the named modules and everything they depend on; built-in names need
    none. Fails with the first name the kernel does not have."""
    index = module_index(kernel)
    builtin = builtin_modules(kernel)
    wanted, pending = {}, [name.replace("-", "_") for name in names]
    while pending:
        name = pending.pop()
        if name in wanted or name in builtin:
            continue
        if name not in index:
            raise InitramfsError(f"kernel {kernel.release} has no module {name}")
        wanted[name] = index[name]
        pending.extend(_depends(index[name]))
    return sorted(wanted.values())


def shared_libraries(binary, search=()):
    """The libraries a dynamic binary loads, the loader included; [] for a static one."""
    env = dict(os.environ)
    if search:
        env["LD_LIBRARY_PATH"] = ":".join(str(p) for p in search)
    result = subprocess.run(["ldd", str(binary)], capture_output=True, text=True, env=env)
    if result.returncode != 0:
        return []
    libraries = []
    for line in result.stdout.splitlines():
        match = re.search(r"(?:=>\s*)?(/\S+)\s+\(0x", line)
        if match:
            libraries.append(Path(match.group(1)))
    return libraries


class Staging:
    """A directory tree that becomes the archive."""

    def __init__(self, root):
        self.root = Path(root)

    def path(self, inside):
        return self.root / str(inside).lstrip("/")

    def add_file(self, source, inside, mode=None):
        target = self.path(inside)
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(source, target)
        os.chmod(target, mode if mode is not None else (os.stat(source).st_mode & 0o777))

    def add_text(self, inside, text, mode=0o644):
        target = self.path(inside)
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_text(text)
        os.chmod(target, mode)

    def add_link(self, inside, points_to):
        target = self.path(inside)
        target.parent.mkdir(parents=True, exist_ok=True)
        if not target.exists() and not target.is_symlink():
            os.symlink(points_to, target)

    def add_dir(self, inside):
        self.path(inside).mkdir(parents=True, exist_ok=True)

    def add_binary(self, source, inside, search=()):
        """A program and the shared libraries it needs, at the host's paths."""
        self.add_file(source, inside)
        for library in shared_libraries(source, search):
            self.add_file(library.resolve(), library, 0o755)

    def pack(self, out):
        """Writes the newc archive, sorted names, fixed times, owner root, in lz4's legacy frames
        (the kernel's form): a sanitized payload's boot reaches the payload a third sooner under
        TCG than from gzip, and the archive packs in seconds where `gzip -9` took half a minute."""
        for dirpath, dirnames, filenames in os.walk(self.root):
            for name in dirnames + filenames:
                os.utime(os.path.join(dirpath, name), (FIXED_TIME, FIXED_TIME),
                         follow_symlinks=False)
        names = sorted(str(p.relative_to(self.root)) for p in self.root.rglob("*"))
        listing = "".join(name + "\0" for name in names).encode()
        cpio = subprocess.run(
            ["cpio", "--quiet", "-o", "-0", "-H", "newc", "-R", "0:0", "--reproducible"],
            input=listing, capture_output=True, cwd=self.root)
        if cpio.returncode != 0:
            raise InitramfsError("cpio failed: " + cpio.stderr.decode())
        lz4 = subprocess.run(["lz4", "-l", "-q"], input=cpio.stdout, capture_output=True)
        if lz4.returncode != 0:
            raise InitramfsError("lz4 failed: " + lz4.stderr.decode())
        tmp = Path(str(out) + ".tmp")
        tmp.write_bytes(lz4.stdout)
        tmp.rename(out)


def _add_busybox(staging):
    if not BUSYBOX.exists():
        raise InitramfsError(f"{BUSYBOX} is missing: install busybox-static")
    staging.add_file(BUSYBOX, "/bin/busybox", 0o755)
    listing = subprocess.run([str(BUSYBOX), "--list-full"], capture_output=True, text=True)
    for applet in listing.stdout.split():
        staging.add_link(applet, "/bin/busybox")


def _add_modules(staging, kernel, names):
    base = f"/lib/modules/{kernel.release}"
    for path in module_closure(kernel, names):
        staging.add_file(path, f"{base}/{path.relative_to(kernel.modules)}", 0o644)
    for extra in ("modules.builtin", "modules.order"):
        if (kernel.modules / extra).exists():
            staging.add_file(kernel.modules / extra, f"{base}/{extra}", 0o644)
    depmod = subprocess.run([str(BUSYBOX), "depmod", "-b", str(staging.root), kernel.release],
                            capture_output=True, text=True)
    if depmod.returncode != 0:
        raise InitramfsError("busybox depmod failed: " + depmod.stderr)


def _add_gpm(staging, gpm_roots):
    libraries = [root / "usr/lib/x86_64-linux-gnu" for root in gpm_roots]
    for root in gpm_roots:
        gpm = root / "usr/sbin/gpm"
        if gpm.exists():
            staging.add_binary(gpm, "/usr/sbin/gpm", libraries)
            return
    raise InitramfsError("the gpm package holds no /usr/sbin/gpm")


def _add_payload(staging, payload):
    """The payload goes to /payload/ with its resource archive "<program>.dat" beside it."""
    payload = Path(payload)
    if not payload.is_file():
        raise InitramfsError(f"payload {payload} is missing")
    inside = f"/payload/{payload.name}"
    staging.add_binary(payload, inside)
    resources = Path(str(payload) + ".dat")
    if resources.exists():
        staging.add_file(resources, inside + ".dat", 0o644)
    staging.add_text("/etc/medium/payload", inside + "\n")


def build(out, kernel, gpm_roots, payload, modules):
    """Builds the archive at out from the kernel's modules, gpm and the payload."""
    with tempfile.TemporaryDirectory() as work:
        staging = Staging(work)
        for name in ("dev", "proc", "sys", "tmp", "run", "var/run", "root"):
            staging.add_dir(name)
        _add_busybox(staging)
        _add_modules(staging, kernel, modules)
        _add_gpm(staging, gpm_roots)
        _add_payload(staging, payload)
        staging.add_file(HERE / "init.sh", "/init", 0o755)
        Path(out).parent.mkdir(parents=True, exist_ok=True)
        staging.pack(out)
        kernel.save(kernel_record(out))


def kernel_record(initramfs):
    """The file beside an initramfs that names the kernel it was built for."""
    return Path(str(initramfs) + ".kernel")
