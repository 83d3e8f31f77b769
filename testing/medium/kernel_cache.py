"""Debian's kernel and gpm, fetched once and kept in a cache outside the build and source trees.

The packages are downloaded with `apt-get download` and unpacked with `dpkg-deb -x`, never
installed: the kernel package would write /boot and gpm would start a daemon on the host. Each
package lands in a directory named by its name and version, built under a lock so that parallel
test runs share one download.
"""

import fcntl
import lzma
import os
import re
import shutil
import subprocess
import tempfile
from contextlib import contextmanager
from dataclasses import dataclass
from pathlib import Path

KERNEL_META = "linux-image-amd64"
GPM_PACKAGES = ("gpm",)

XZ_MAGIC = b"\xfd7zXZ\x00"
ELF_MAGIC = b"\x7fELF"


class CacheError(RuntimeError):
    pass


def cache_root():
    explicit = os.environ.get("VELMORA_MEDIUM_CACHE")
    if explicit:
        return Path(explicit)
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return Path(base) / "velmora-medium"


@contextmanager
def cache_lock(root):
    root.mkdir(parents=True, exist_ok=True)
    with open(root / "lock", "w") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


def _run(argv, **kwargs):
    return subprocess.run(argv, capture_output=True, text=True, **kwargs)


def _candidate(package):
    """(version, depends) of the package's candidate in apt's lists, or None when apt knows none."""
    result = _run(["apt-cache", "show", "--no-all-versions", package])
    if result.returncode != 0 or not result.stdout.strip():
        return None
    fields = {}
    for line in result.stdout.splitlines():
        match = re.match(r"^([A-Za-z-]+): (.*)$", line)
        if match:
            fields.setdefault(match.group(1), match.group(2))
    return fields.get("Version"), fields.get("Depends", "")


def _apt_update():
    return _run(["apt-get", "update", "-qq"]).returncode == 0


def _resolve(package):
    found = _candidate(package)
    if found is None or not found[0]:
        raise CacheError(f"apt knows no package {package}")
    return found


def _kernel_package():
    """The versioned image package that linux-image-amd64 depends on, with its version."""
    _, depends = _resolve(KERNEL_META)
    match = re.search(r"(linux-image-[0-9][^ ,]*)(?: \(= ([^)]+)\))?", depends)
    if not match:
        raise CacheError(f"{KERNEL_META} depends on no versioned kernel: {depends!r}")
    name, version = match.groups()
    return name, version or _resolve(name)[0]


def _download(package, version, into):
    """Downloads package=version into the directory and returns the .deb's path."""
    result = _run(["apt-get", "download", "-q", "-o", "APT::Sandbox::User=root",
                   f"{package}={version}"], cwd=into)
    debs = sorted(Path(into).glob(f"{package}_*.deb"))
    if result.returncode != 0 or not debs:
        raise CacheError(f"apt-get download {package}={version} failed:\n{result.stderr}")
    return debs[0]


def extract_vmlinux(bzimage):
    """The ELF kernel inside a bzImage's XZ payload, for qemu's PVH entry."""
    data = Path(bzimage).read_bytes()
    start = data.find(XZ_MAGIC)
    while start >= 0:
        try:
            elf = lzma.LZMADecompressor(format=lzma.FORMAT_XZ).decompress(data[start:])
        except lzma.LZMAError:
            elf = b""
        if elf.startswith(ELF_MAGIC):
            return elf
        start = data.find(XZ_MAGIC, start + 1)
    raise CacheError(f"{bzimage} holds no XZ-compressed ELF kernel")


@dataclass
class Kernel:
    root: Path  # the unpacked package
    release: str  # the module directory's name, e.g. 6.1.0-58-amd64

    def save(self, path):
        """Records which kernel an initramfs was built for: its modules fit no other."""
        Path(path).write_text(f"{self.root}\n{self.release}\n")

    @classmethod
    def load(cls, path):
        root, release = Path(path).read_text().splitlines()[:2]
        return cls(Path(root), release)

    @property
    def bzimage(self):
        return self.root / "boot" / f"vmlinuz-{self.release}"

    @property
    def vmlinux(self):
        return self.root / "vmlinux"

    @property
    def modules(self):
        return self.root / "lib" / "modules" / self.release


def _entry_name(package, version):
    return f"{package}_{version}".replace(":", "%")


def _unpack(package, version, root, finish=None):
    """Downloads and unpacks one package into root/<package>_<version> unless it is there."""
    target = root / _entry_name(package, version)
    if (target / ".complete").exists():
        return target
    with tempfile.TemporaryDirectory(dir=root) as work:
        deb = _download(package, version, work)
        unpacked = Path(work) / "unpacked"
        result = _run(["dpkg-deb", "-x", str(deb), str(unpacked)])
        if result.returncode != 0:
            raise CacheError(f"dpkg-deb -x {deb.name} failed:\n{result.stderr}")
        if finish:
            finish(unpacked)
        (unpacked / ".complete").write_text(f"{package} {version}\n")
        shutil.rmtree(target, ignore_errors=True)
        unpacked.rename(target)
    return target


def _finish_kernel(unpacked):
    images = sorted((unpacked / "boot").glob("vmlinuz-*"))
    if not images:
        raise CacheError("the kernel package holds no /boot/vmlinuz-*")
    (unpacked / "vmlinux").write_bytes(extract_vmlinux(images[0]))


def _remember(root, name, entry):
    (root / f"{name}.current").write_text(entry.name + "\n")


def _remembered(root, name):
    """The entry used last time, for runs without network whose apt lists moved on."""
    marker = root / f"{name}.current"
    if not marker.exists():
        return None
    entry = root / marker.read_text().strip()
    return entry if (entry / ".complete").exists() else None


def _fetch(root, name, resolve, updated, finish=None):
    """The cache entry of one package. Lists that are missing or stale (naming a version the
    mirror no longer has) are updated once; without network the entry used last time serves."""
    while True:
        try:
            package, version = resolve()
            entry = _unpack(package, version, root, finish)
            break
        except CacheError as error:
            if not updated[0]:
                updated[0] = True
                if _apt_update():
                    continue
            entry = _remembered(root, name)
            if entry is None:
                raise error
            break
    _remember(root, name, entry)
    return entry


APT_LISTS = Path("/var/lib/apt/lists")
RESOLVED = "resolved"


def _lists_stamp():
    """Changes whenever apt's lists do (an update renames new lists into the folder)."""
    try:
        return str(APT_LISTS.stat().st_mtime_ns)
    except OSError:
        return None


def _resolved_entries(root, stamp):
    """The entries resolved under the same apt lists, when all are still complete: asking apt
    again (a few seconds a call) would name the same packages."""
    record = root / RESOLVED
    if stamp is None or not record.exists():
        return None
    lines = record.read_text().splitlines()
    if not lines or lines[0] != stamp:
        return None
    entries = [root / name for name in lines[1:]]
    if len(entries) != 1 + len(GPM_PACKAGES):
        return None
    if not all((entry / ".complete").exists() for entry in entries):
        return None
    return entries[0], entries[1:]


def _resolve_entries(root):
    updated = [False]
    kernel_root = _fetch(root, KERNEL_META, _kernel_package, updated, _finish_kernel)
    gpm_roots = [_fetch(root, name, lambda n=name: (n, _resolve(n)[0]), updated)
                 for name in GPM_PACKAGES]
    stamp = _lists_stamp()
    if stamp is not None:
        names = [kernel_root.name] + [entry.name for entry in gpm_roots]
        (root / RESOLVED).write_text("\n".join([stamp] + names) + "\n")
    return kernel_root, gpm_roots


def fetch():
    """The kernel and the gpm package roots, downloading what the cache lacks."""
    root = cache_root()
    with cache_lock(root):
        known = _resolved_entries(root, _lists_stamp())
        kernel_root, gpm_roots = known if known else _resolve_entries(root)
    releases = sorted(p.name for p in (kernel_root / "lib" / "modules").iterdir())
    if len(releases) != 1:
        raise CacheError(f"expected one module tree in {kernel_root}, found {releases}")
    return Kernel(kernel_root, releases[0]), gpm_roots
