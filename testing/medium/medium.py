#!/usr/bin/env python3
"""The rescue medium: Debian's kernel, a busybox initramfs and a payload under qemu.

  medium.py fetch                       fetch the kernel and gpm into the cache
  medium.py initramfs --out F --payload P [--module M ...]
  medium.py disks --out DIR             make the sample disks
  medium.py file-disk --out DIR --fsdrv P --fsproc P
                                        make the file dialog's disk with the project's tools
  medium.py wizard-disks --out DIR --fsproc P
                                        make the wizards' disks: archives to check, a blank target
  medium.py restore-disk --out DIR --maker P
                                        make the restore wizard's archive disk: the archive of
                                        the partitioned sample disk, written by the maker P
  medium.py boot --initramfs F [--profile 32] [--disk IMAGE:INTERFACE[:SECTOR] ...]
                 [--module M ...] [--gpm] [--timeout S] [--arg A ...]
                                        boot an initramfs and exit with the payload's status
  medium.py run [--build DIR] [--profile 32] [--gtk] [--payload P]
                                        boot the best payload with the sample disks, shown on
                                        VNC at 127.0.0.1:5900 (or in a GTK window)
  medium.py startup --initramfs F --work DIR [--profile 32]
                                        boot the program once on the sample disks and print its
                                        start-up time as a ratio to the kernel's boot
"""

import argparse
import os
import re
import subprocess
import sys
from pathlib import Path

import initramfs
import kernel_cache
import sample_disks
from machine import LARGE_PAYLOAD_MIB, Machine, MediumError
from profiles import PROFILES, Disk, all_modules

ROOT = Path(__file__).resolve().parents[2]

# What `run` boots, best first, by path in the build tree: the program, then the graphics
# layer's test program; the probe is the fallback. A program that joins the tree adds its line.
PAYLOADS = (
    ("the program", "app/velmora"),
    ("the graphics test program", "graphics/tests/graphics_screen_demo"),
    ("the probe", "testing/medium/medium_probe"),
)
PROBE_TARGET = "medium_probe"
PROGRAM_TARGET = "velmora"
# The program says CLOCK_BOOTTIME at its entry and after the main window's first full paint.
STARTUP_LINE = r"^startup (\d+(?:\.\d+)?)$"
# The target of the start-up benchmark: the program up no later than the kernel took to boot.
STARTUP_TARGET_RATIO = 1.0


def build_targets(build):
    """The probe, and the program when the build tree has its target."""
    listing = subprocess.run(["cmake", "--build", str(build), "--target", "help"],
                             capture_output=True, text=True)
    known = re.findall(r"^(\S+):", listing.stdout, re.MULTILINE)
    return [PROBE_TARGET] + ([PROGRAM_TARGET] if PROGRAM_TARGET in known else [])


def build_initramfs(out, payload, modules=()):
    kernel, gpm_roots = kernel_cache.fetch()
    initramfs.build(out, kernel, gpm_roots, payload, all_modules() + list(modules))
    return kernel


def best_payload(build):
    for description, relative in PAYLOADS:
        path = Path(build) / relative
        if path.is_file():
            return description, path
    return None


def sample_machine_disks(paths):
    """The sample disks as the guest sees them: virtio, AHCI and 4096-byte SCSI."""
    return [Disk(str(paths[sample_disks.BLANK]), "virtio"),
            Disk(str(paths[sample_disks.PARTITIONED]), "ahci"),
            Disk(str(paths[sample_disks.BLANK_4K]), "scsi", 4096)]


def parse_disk(text):
    """IMAGE:INTERFACE[:SECTOR], e.g. disk.img:scsi:4096; fixtures stay unchanged (snapshot)."""
    image, _, rest = text.partition(":")
    interface, _, sector = rest.partition(":")
    return Disk(image, interface or "virtio", int(sector or 512))


def _boot(args):
    kernel = kernel_cache.Kernel.load(initramfs.kernel_record(args.initramfs))
    machine = Machine(kernel, args.initramfs, PROFILES[args.profile],
                      [parse_disk(d) for d in args.disk], modules=args.module, gpm=args.gpm,
                      timeout=args.timeout, payload_args=args.arg)
    with machine:
        status = machine.wait_exit()
        sys.stdout.write(machine.serial_log())
    return status


def _run(args):
    build = Path(args.build)
    if args.payload:
        chosen = ("the given payload", Path(args.payload))
    else:
        if not build.is_dir():
            sys.exit(f"medium: no build tree at {build}: run scripts/test first or pass --build")
        subprocess.run(["cmake", "--build", str(build), "--target", *build_targets(build)],
                       check=True)
        chosen = best_payload(build)
    description, payload = chosen
    work = build / "medium-run"
    print(f"medium: booting {description}, {payload}")
    kernel = build_initramfs(work / "initramfs.lz4", payload)
    disks = sample_machine_disks(sample_disks.make(work / "disks"))
    display = "gtk" if args.gtk else "vnc=127.0.0.1:0"
    if not args.gtk:
        print("medium: the screen is on VNC at 127.0.0.1:5900")
    machine = Machine(kernel, work / "initramfs.lz4", PROFILES[args.profile], disks, gpm=True,
                      timeout=args.timeout, display=display, workdir=work,
                      memory_mib=LARGE_PAYLOAD_MIB, nic=True)
    with machine:
        try:
            status = machine.wait_exit()
        except MediumError as error:
            sys.exit(str(error))
    print(f"medium: the payload exited with {status}; serial log in {machine.serial_path}")
    return status


def _startup(args):
    """One boot of the program as the medium runs it: the time from its entry to the main
    window's first full paint beside the kernel's boot, both on the guest's CLOCK_BOOTTIME (so
    that a slow host stretches both alike)."""
    kernel = kernel_cache.Kernel.load(initramfs.kernel_record(args.initramfs))
    work = Path(args.work)
    disks = sample_machine_disks(sample_disks.make(work / "disks"))
    machine = Machine(kernel, args.initramfs, PROFILES[args.profile], disks, gpm=True,
                      timeout=args.timeout, workdir=work, memory_mib=LARGE_PAYLOAD_MIB, nic=True)
    with machine:
        entry = float(machine.expect(STARTUP_LINE).group(1))
        painted = float(machine.expect(STARTUP_LINE).group(1))
    startup = painted - entry
    ratio = startup / entry
    verdict = "met" if ratio <= STARTUP_TARGET_RATIO else "missed"
    print(f"kernel boot to the program's entry  {entry:8.3f} s")
    print(f"entry to the main window painted    {startup:8.3f} s")
    print(f"ratio {ratio:.3f} (target <= {STARTUP_TARGET_RATIO}: {verdict}); profile "
          f"{args.profile}, load {os.getloadavg()[0]:.1f} on {os.cpu_count()} CPUs")
    return 0


def main(argv=None):
    parser = argparse.ArgumentParser(description="The rescue medium under qemu.")
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("fetch")
    make = commands.add_parser("initramfs")
    make.add_argument("--out", required=True)
    make.add_argument("--payload", required=True)
    make.add_argument("--module", action="append", default=[])
    disks = commands.add_parser("disks")
    disks.add_argument("--out", required=True)
    file_disk = commands.add_parser("file-disk")
    file_disk.add_argument("--out", required=True)
    file_disk.add_argument("--fsdrv", required=True)
    file_disk.add_argument("--fsproc", required=True)
    wizard_disks = commands.add_parser("wizard-disks")
    wizard_disks.add_argument("--out", required=True)
    wizard_disks.add_argument("--fsproc", required=True)
    restore_disk = commands.add_parser("restore-disk")
    restore_disk.add_argument("--out", required=True)
    restore_disk.add_argument("--maker", required=True)
    boot = commands.add_parser("boot")
    boot.add_argument("--initramfs", required=True)
    boot.add_argument("--profile", choices=sorted(PROFILES), default="32")
    boot.add_argument("--disk", action="append", default=[])
    boot.add_argument("--module", action="append", default=[])
    boot.add_argument("--gpm", action="store_true")
    boot.add_argument("--timeout", type=int, default=60)
    boot.add_argument("--arg", action="append", default=[])
    run = commands.add_parser("run")
    run.add_argument("--build", default=str(ROOT / "build" / "test"))
    run.add_argument("--profile", choices=sorted(PROFILES), default="32")
    run.add_argument("--payload")
    run.add_argument("--gtk", action="store_true")
    run.add_argument("--timeout", type=int, default=3600)
    startup = commands.add_parser("startup")
    startup.add_argument("--initramfs", required=True)
    startup.add_argument("--work", required=True)
    startup.add_argument("--profile", choices=sorted(PROFILES), default="32")
    startup.add_argument("--timeout", type=int, default=300)
    args = parser.parse_args(argv)

    try:
        if args.command == "fetch":
            kernel, _ = kernel_cache.fetch()
            print(f"medium: kernel {kernel.release} in {kernel.root}")
        elif args.command == "initramfs":
            build_initramfs(args.out, args.payload, args.module)
        elif args.command == "disks":
            sample_disks.make(args.out)
        elif args.command == "file-disk":
            sample_disks.make_file_disk(args.out, args.fsdrv, args.fsproc)
            sample_disks.make_points_disk(args.out, args.fsdrv, args.fsproc)
        elif args.command == "wizard-disks":
            sample_disks.make_check_disk(args.out, args.fsproc)
            sample_disks.make_add_disk_blank(args.out)
        elif args.command == "restore-disk":
            sample_disks.make_restore_disk(args.out, args.maker)
        elif args.command == "boot":
            return _boot(args)
        elif args.command == "startup":
            return _startup(args)
        else:
            return _run(args)
    except (kernel_cache.CacheError, initramfs.InitramfsError, sample_disks.DiskError,
            MediumError) as error:
        sys.exit(f"medium: {error}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
