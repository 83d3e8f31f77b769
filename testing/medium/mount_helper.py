#!/usr/bin/env python3
"""The mount helper: fills and inspects file-system images that the host kernel cannot mount
(reiserfs, jfs, XFS V4) with Debian's kernel under qemu, several images in one boot.

  mount_helper.py fill --fstype T --tar TREE.tar [--delete PATH]... IMAGE...
  mount_helper.py census --fstype T IMAGE...

Both write IMAGE.census beside each image: one line per entry, sorted by path, with the fields
path, type, mode, links, size, MD5 and link target separated by tabs ("-" where a field does not
apply). fill extracts the tar into each image and deletes the listed paths before the census.
The initramfs is built once into --work (default: the build tree's medium folder).
"""

import argparse
import os
import re
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import initramfs  # noqa: E402
import kernel_cache  # noqa: E402
from machine import GuestHang, Machine, MediumError  # noqa: E402
from profiles import HEADLESS, Disk, all_modules  # noqa: E402

FILE_SYSTEM_MODULES = ("reiserfs", "jfs", "xfs")
# Modules each file system needs loaded before its own: XFS asks for the crc32c hash only by a
# soft dependency, which the module closure does not follow.
LOAD_ORDER = {"reiserfs": ["reiserfs"], "jfs": ["jfs"], "xfs": ["crc32c_generic", "xfs"]}
PAYLOAD = HERE / "fill_payload.sh"
# Generous: a machine busy with builds slows the emulated guest severalfold, and a hung mount is
# caught sooner by the kernel's own report below.
BOOT_SECONDS = 180
SECONDS_PER_MIB = 1.0
# Now and then the guest's ReiserFS driver leaves a mount asleep for good, on an image that mounts
# at the next boot. The kernel reports it after this long; the helper then boots again and goes on
# from the first image it had not finished, and gives up only when boots in a row finish none.
HUNG_TASK_SECONDS = 20
BOOTS_WITHOUT_PROGRESS = 2


def helper_initramfs(work):
    """The helper's initramfs and kernel, built once per work folder under a lock."""
    kernel, gpm_roots = kernel_cache.fetch()
    out = Path(work) / "mount-helper-initramfs.lz4"
    with kernel_cache.cache_lock(Path(work)):
        inputs = max(PAYLOAD.stat().st_mtime, Path(__file__).stat().st_mtime)
        fresh = out.exists() and out.stat().st_mtime >= inputs
        if not fresh:
            initramfs.build(out, kernel, gpm_roots, PAYLOAD,
                            all_modules() + sorted({m for ms in LOAD_ORDER.values() for m in ms}))
    return kernel, out


def run(mode, fstype, images, tar=None, delete=(), work=None):
    kernel, image = helper_initramfs(work)

    def boot(first, seen):
        boot_once(kernel, image, mode, fstype, images, tar, delete, first, seen)

    tables = census_tables(boot, len(images))
    for path, table in zip(images, tables):
        Path(str(path) + ".census").write_text("".join(entry + "\n" for entry in table))


def census_tables(boot, count):
    """Each image's census lines, booting until every image is finished. boot(first, seen) works
    on the images from number first on and appends the guest's lines to seen, also when it raises
    GuestHang; an image counts only once the guest reports it finished (unmounted)."""
    tables = [None] * count
    boots_without_progress = 0
    while None in tables:
        first = tables.index(None)
        seen = []
        hang = None
        try:
            boot(first, seen)
        except GuestHang as error:
            hang = error
        finished = finished_tables(seen)
        for number, table in finished.items():
            tables[number] = table
        if hang is None and None in tables:
            raise MediumError(f"the helper ended without finishing image {tables.index(None)}")
        if hang is not None:
            boots_without_progress = 0 if finished else boots_without_progress + 1
            if boots_without_progress == BOOTS_WITHOUT_PROGRESS:
                raise hang
            print(f"mount_helper: booting again: {hang}", file=sys.stderr)
    return tables


def finished_tables(lines):
    """The census lines of each image the guest reported finished, by image number."""
    entries, finished = {}, set()
    for line in lines:
        census = re.match(r"census (\d+)\t(.*)$", line)
        if census:
            entries.setdefault(int(census.group(1)), []).append(census.group(2))
        done = re.match(r"helper: finished (\d+)$", line)
        if done:
            finished.add(int(done.group(1)))
    return {number: entries.get(number, []) for number in finished}


def boot_once(kernel, image, mode, fstype, images, tar, delete, first, seen):
    """One boot working on the images from number first on; the guest's lines go to seen."""
    disks = [Disk(str(path), "virtio", snapshot=(mode == "census")) for path in images]
    if tar:
        disks.append(Disk(str(tar), "virtio"))
    megabytes = sum(os.path.getsize(path) for path in images[first:]) / (1024 * 1024)
    timeout = BOOT_SECONDS + SECONDS_PER_MIB * megabytes
    args = [fstype, mode, str(first)] + list(delete)
    with Machine(kernel, image, HEADLESS, disks=disks, modules=LOAD_ORDER[fstype],
                 timeout=timeout, payload_args=args,
                 cmdline=[f"sysctl.kernel.hung_task_timeout_secs={HUNG_TASK_SECONDS}"]) as machine:
        machine.expect(r"^helper: done", seen)
        status = machine.wait_exit()
        if status != 0:
            machine.fail(f"the helper ended with status {status}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("mode", choices=("fill", "census"))
    parser.add_argument("--fstype", required=True, choices=FILE_SYSTEM_MODULES)
    parser.add_argument("--tar")
    parser.add_argument("--delete", action="append", default=[])
    parser.add_argument("--work", default=os.environ.get("MEDIUM_BUILD") or tempfile.gettempdir())
    parser.add_argument("images", nargs="+")
    options = parser.parse_args()
    if options.mode == "fill" and not options.tar:
        parser.error("fill needs --tar")
    if any("," in path or " " in path for path in options.delete):
        parser.error("paths to delete may hold neither commas nor spaces")
    try:
        run(options.mode, options.fstype, options.images, options.tar, options.delete,
            options.work)
    except (MediumError, kernel_cache.CacheError, initramfs.InitramfsError) as error:
        print(f"mount_helper: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
