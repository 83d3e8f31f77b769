"""Video profiles and disk interfaces of the medium: what qemu offers, which kernel entry boots
and which modules the guest loads for it."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Profile:
    name: str
    pvh: bool  # boot the ELF vmlinux through PVH; else the bzImage's classic boot (vga= modes)
    qemu: tuple
    modules: tuple = ()
    cmdline: tuple = ()
    framebuffer: bool = True  # the guest waits for /dev/fb0 before the payload


PROFILES = {
    "32": Profile("32", True, ("-vga", "std"), ("bochs",), ("video=640x480",)),
    "8": Profile("8", True, ("-vga", "cirrus"), ("cirrusfb",)),
    "16": Profile("16", True, ("-vga", "cirrus"), ("cirrusfb",),
                  ("cirrusfb.mode_option=640x480-16",)),
    "vesa8": Profile("vesa8", False, ("-vga", "std"), (), ("vga=0x301",)),
    "vesa16": Profile("vesa16", False, ("-vga", "std"), (), ("vga=0x311",)),
    "vesa24": Profile("vesa24", False, ("-vga", "std"), (), ("vga=0x312",)),
    "vesa32": Profile("vesa32", False, ("-vga", "std"), (), ("vga=0x342",)),
}

# Guests whose payload draws nothing (the mount helper): no display adapter, no DRM modules
# loaded, no wait for a frame buffer; under TCG that is a third of such a boot.
HEADLESS = Profile("headless", True, ("-vga", "none"), framebuffer=False)

# The mouse behind gpm; the keyboard and /dev/input/mice are built into the kernel.
INPUT_MODULES = ("psmouse",)

# A network card without a peer: the guest sees an Ethernet interface, eth0, that carries nothing
# anywhere (the program's network pages need one to show).
NIC_MODULES = ("virtio_pci", "virtio_net")
NIC_ARGUMENTS = ("-device", "virtio-net-pci,mac=52:54:00:56:4d:01")

INTERFACE_MODULES = {
    "virtio": ("virtio_pci", "virtio_blk"),
    "ahci": ("ahci", "sd_mod"),
    "ide": ("ata_piix", "sd_mod"),
    "scsi": ("virtio_pci", "virtio_scsi", "sd_mod"),
    # A CD/DVD drive on the IDE bus; the program mounts its disc (ISO 9660) itself.
    "cdrom": ("ata_piix", "sr_mod", "isofs"),
}


def all_modules():
    """Every module a profile, a disk interface or the network card may ask for: one initramfs serves them all."""
    names = set(INPUT_MODULES) | set(NIC_MODULES)
    for profile in PROFILES.values():
        names.update(profile.modules)
    for modules in INTERFACE_MODULES.values():
        names.update(modules)
    return sorted(names)


@dataclass(frozen=True)
class Disk:
    """A raw image file attached to the guest. snapshot keeps the image unchanged (fixtures). The
    interface "cdrom" attaches the file as the disc of a read-only CD/DVD drive."""
    image: str
    interface: str = "virtio"
    sector_size: int = 512
    snapshot: bool = True


def disk_arguments(disks):
    """qemu arguments for the disks. Drive ids avoid qemu's reserved names such as "sd0"."""
    args, controllers = [], set()
    ide_unit = ahci_port = 0
    for number, disk in enumerate(disks):
        if disk.interface not in INTERFACE_MODULES:
            raise ValueError(f"unknown disk interface {disk.interface}")
        drive = f"disk{number}"
        snapshot = ",snapshot=on" if disk.snapshot else ""
        args += ["-drive", f"file={disk.image},if=none,id={drive},format=raw{snapshot}"]
        sectors = f"logical_block_size={disk.sector_size},physical_block_size={disk.sector_size}"
        if disk.interface == "virtio":
            args += ["-device", f"virtio-blk-pci,drive={drive},{sectors}"]
        elif disk.interface == "ahci":
            if "ahci" not in controllers:
                controllers.add("ahci")
                args += ["-device", "ahci,id=ahci0"]
            args += ["-device", f"ide-hd,drive={drive},bus=ahci0.{ahci_port}"]
            ahci_port += 1
        elif disk.interface == "ide":
            args += ["-device", f"ide-hd,drive={drive},bus=ide.{ide_unit // 2},unit={ide_unit % 2}"]
            ide_unit += 1
        elif disk.interface == "cdrom":
            args[-1] = f"file={disk.image},if=none,id={drive},format=raw,media=cdrom,readonly=on"
            args += ["-device", f"ide-cd,drive={drive},bus=ide.{ide_unit // 2},unit={ide_unit % 2}"]
            ide_unit += 1
        else:
            if "scsi" not in controllers:
                controllers.add("scsi")
                args += ["-device", "virtio-scsi-pci,id=scsi0"]
            args += ["-device", f"scsi-hd,drive={drive},bus=scsi0.0,{sectors}"]
    return args


def is_cdrom(disk):
    return disk.interface == "cdrom"


def disk_modules(disks):
    names = []
    for disk in disks:
        for module in INTERFACE_MODULES[disk.interface]:
            if module not in names:
                names.append(module)
    return names
