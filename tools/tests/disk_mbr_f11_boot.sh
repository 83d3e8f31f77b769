#!/usr/bin/env bash
# Boots the engine's MBR program in qemu-system-i386 with a recovery loader record and presses
# F11 through the qemu monitor. The disk holds an active partition whose boot sector prints a
# marker and a FAT16 safehold (type bc) whose boot sector is the kind-6 loader template with its
# name patched to F11.SYS, as the installer leaves it, and whose F11.SYS prints another marker on
# the screen and COM1. Each marker program restarts the boot on a key, so one boot also shows
# what the MBR does without F11.
# Usage: disk_mbr_f11_boot.sh DISK_TABLE_TOOL SCRATCH_DIR TEMPLATE_DIR (the assembled FAT boot
# templates)
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
table_tool=$1 scratch=$2 templates=$3
needs qemu-system-i386 nasm mkfs.fat mcopy python3 od awk truncate
export MTOOLS_SKIP_CHECK=1
trap '' PIPE
enter_scratch "$scratch"
. "$(dirname "$0")/boot_screen.sh"

loader_marker="VELMORA F11 LOADER STARTED"
active_marker="VELMORA ACTIVE PARTITION STARTED"
non_system="Non-system disk, press any key..."
bios_boots="Booting from Hard Disk"
active_start=2048 active_count=8192
safehold_start=10240 safehold_count=32768

# write_record IMAGE START DRIVE LINK [bad]: the engine's 14-byte record at byte 426 of the MBR
# (start sector, four real types, drive, link, 0, checksum, length 14); "bad" leaves the
# checksum one off.
write_record() {
  python3 - "$@" <<'PY'
import struct, sys
image, start, drive, link = sys.argv[1], int(sys.argv[2]), int(sys.argv[3], 0), int(sys.argv[4], 0)
record = bytearray(struct.pack("<I4x4BH", start, drive, link, 0, 0, 14))
record[11] = (-sum(record) + (1 if sys.argv[5:] == ["bad"] else 0)) & 0xFF
with open(image, "r+b") as f:
    f.seek(426)
    f.write(record)
PY
}

# loader_boot_sector IMAGE: the kind-6 template over the volume's boot sector with its
# parameter block (bytes 11-61) kept and "LOADMGR" of its name field made "F11    ".
loader_boot_sector() {
  python3 - "$1" "$templates/fat16_kind6.bin" <<'PY'
import sys
image, template = sys.argv[1], open(sys.argv[2], "rb").read(512)
with open(image, "r+b") as f:
    sector = bytearray(f.read(512))
    sector[0:11] = template[0:11]
    sector[62:512] = template[62:512]
    name = sector.index(b"LOADMGR SYS", 62, 498)
    sector[name:name + 7] = b"F11    "
    f.seek(0)
    f.write(sector)
PY
}

# without_extensions IMAGE: the MBR program's probe for the disk extensions (function 41h) made
# a disk reset, so it reads through CHS as on a BIOS without them.
without_extensions() {
  python3 - "$1" <<'PY'
import sys
with open(sys.argv[1], "r+b") as f:
    code = bytearray(f.read(426))
    probe = bytes.fromhex("b441bbaa55")  # mov ah, 41h; mov bx, 55AAh
    assert code.count(probe) == 1, "the probe is not in the MBR program"
    code[code.index(probe) + 1] = 0
    f.seek(0)
    f.write(code)
PY
}

marker_loader f11.sys "$loader_marker" 1400
marker_boot_sector active.bin "$active_marker"

# The disk: both partitions through the disk model, which writes its MBR program.
truncate -s 24M disk.img
"$table_tool" disk.img "$active_start" "$active_count" 6 primary ||
  fail "the model did not write the active partition"
"$table_tool" disk.img "$safehold_start" "$safehold_count" bc primary ||
  fail "the model did not write the safehold"
place active.bin disk.img "$active_start"
truncate -s $((safehold_count * 512)) safehold.img
mkfs.fat -F 16 -n "VELMORA SH" -h "$safehold_start" safehold.img >/dev/null
loader_boot_sector safehold.img
place safehold.img disk.img "$safehold_start"
write_record disk.img "$safehold_start" 0x80 0x41
cp disk.img no_loader_file.img
mcopy -i disk.img@@$((safehold_start * 512)) f11.sys ::F11.SYS

expect "F11 starts the loader; without F11 the active partition boots" disk.img ide \
  "$bios_boots" f11 "$loader_marker" ret "$active_marker"
expect "F11 without f11.sys: the loader boot sector's message" no_loader_file.img ide \
  "$bios_boots" f11 "$non_system" ret "$active_marker"
cp disk.img chs.img && without_extensions chs.img
expect "without disk extensions: the loader through CHS" chs.img ide \
  "$bios_boots" f11 "$loader_marker"

# Records that name no loader: F11 is not taken and the active partition boots at once.
for variant in "a wrong checksum:0x80 0x41 bad" "no BIOS drive:0 0" "another link byte:0x80 0x42"
do
  cp disk.img record.img
  write_record record.img "$safehold_start" ${variant#*:}
  expect "a record with ${variant%%:*}" record.img ide "$bios_boots" f11 "$active_marker"
done

# A loader beyond cylinder 1023 cannot be reached through CHS: an error, not a wrong sector.
cp chs.img far.img
truncate -s 9G far.img
write_record far.img 17000000 0x80 0x41
expect "beyond CHS without extensions" far.img ide "$bios_boots" f11 "MBR Error 2"

report_results
# The first boot's COM1: the loader's marker, then the active partition's.
[ "$(cat case1/serial.txt)" = "$(printf '%s\r\n%s\r\n' "$loader_marker" "$active_marker")" ] ||
  fail "COM1 did not get the loader's marker and then the active partition's:" \
    "$(od -c case1/serial.txt)"

cd / && rm -rf "$scratch"
echo "disk_mbr_f11_boot: passed"
