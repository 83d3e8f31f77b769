#!/usr/bin/env bash
# Boots FAT volumes in qemu-system-i386 with the boot templates in sector 0 and reads the text
# the boot program leaves on the screen through the qemu monitor (text memory at 0xB8000).
# The generic template comes from fsproc format; the other kinds are written over sector 0 with
# the volume's own parameter block kept, as the processors do. A tiny loader prints a marker
# that sits past its first sectors, so the marker shows only when the whole chain was loaded.
# Usage: fsproc_tool_fat_boot.sh FSPROC SCRATCH_DIR TEMPLATE_DIR (the assembled *.bin files)
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fsproc=$1 scratch=$2 templates=$3
needs qemu-system-i386 nasm mkfs.fat mcopy mdel od awk truncate
export MTOOLS_SKIP_CHECK=1
trap '' PIPE  # a qemu that died early must fail the check, not end the script
enter_scratch "$scratch"

marker="VELMORA LOADER STARTED"
non_system="Non-system disk, press any key..."

. "$here/boot_screen.sh"
marker_loader loader.bin "$marker" 1400

# patch_boot IMAGE OFFSET FAT32 TEMPLATE: writes the template over the volume's sector 0 at
# sector OFFSET, keeping its parameter block (bytes 11-61, or 11-89 for FAT32), and for the
# FAT32 kind-1 and kind-3 programs their second sector at reserved sector 2 or 12.
patch_boot() {
  local image=$1 offset=$2 fat32=$3 template=$4 bpb_end=62
  [ "$fat32" = 1 ] && bpb_end=90
  dd if="$image" of=sector.bin bs=512 skip="$offset" count=1 status=none
  dd if="$templates/$template.bin" of=new.bin bs=512 count=1 status=none
  dd if=sector.bin of=new.bin bs=1 skip=11 seek=11 count=$((bpb_end - 11)) conv=notrunc status=none
  dd if=new.bin of="$image" bs=512 seek="$offset" conv=notrunc status=none
  local second=
  case $template in
    fat32_kind1) second=2 ;;
    fat32_kind3) second=12 ;;
  esac
  [ -z "$second" ] || dd if="$templates/$template.bin" of="$image" bs=512 skip=1 \
    seek=$((offset + second)) count=1 conv=notrunc status=none
}

# patch_kind2 IMAGE OFFSET FAT32: kind 3 with every NTLDR of the boot sector made CMLDR,
# as the processors make it.
patch_kind2() {
  local image=$1 offset=$2 fat32=$3
  patch_boot "$image" "$offset" "$fat32" "fat$([ "$fat32" = 1 ] && echo 32 || echo 16)_kind3"
  dd if="$image" of=sector.bin bs=512 skip="$offset" count=1 status=none
  sed 's/NTLDR/CMLDR/g' sector.bin >cm.bin
  [ "$(stat -c %s cm.bin)" = 512 ] || fail "the kind-2 sector changed its size"
  dd if=cm.bin of="$image" bs=512 seek="$offset" conv=notrunc status=none
}

# A FAT16 volume formatted by fsproc, alone on its disk: the generic template, then kinds 6, 5
# and 2 with and without their loader files.
truncate -s 16M fat16.img
"$fsproc" format fat16.img --type 8 >/dev/null || fail "fsproc format --type 8"
expect "FAT16 generic template" fat16.img ide "$non_system"
patch_boot fat16.img 0 0 fat16_kind6
expect "FAT16 kind 6 without its loader" fat16.img ide "$non_system"
mcopy -i fat16.img loader.bin ::LOADMGR.SYS
expect "FAT16 kind 6" fat16.img ide "$marker"
patch_boot fat16.img 0 0 fat16_kind5
expect "FAT16 kind 5" fat16.img ide "$marker"
mcopy -i fat16.img loader.bin ::CMLDR
patch_kind2 fat16.img 0 0
expect "FAT16 kind 2" fat16.img ide "$marker"

# A FAT12 volume formatted by fsproc: its type name tells the program the FAT entry width.
truncate -s 2M fat12.img
"$fsproc" format fat12.img --type 8 >/dev/null || fail "fsproc format --type 8 (FAT12)"
mcopy -i fat12.img loader.bin ::LOADMGR.SYS
patch_boot fat12.img 0 0 fat16_kind6
expect "FAT12 kind 6" fat12.img ide "$marker"

# A FAT32 volume formatted by fsproc in a partition at sector 2048, started by the MBR above:
# the hidden sectors count; kinds 1 and 3 load their second sectors from the reserved area.
partitioned_image fat32.img 2048 131072 0c
"$fsproc" format fat32.img --type 9 --start 2048 --count 131072 >/dev/null ||
  fail "fsproc format --type 9"
expect "FAT32 generic template" fat32.img ide "$non_system"
patch_boot fat32.img 2048 1 fat32_kind6
expect "FAT32 kind 6 without its loader" fat32.img ide "$non_system"
mcopy -i fat32.img@@1M loader.bin ::LOADMGR.SYS
expect "FAT32 kind 6" fat32.img ide "$marker"
patch_boot fat32.img 2048 1 fat32_kind5
expect "FAT32 kind 5" fat32.img ide "$marker"
patch_boot fat32.img 2048 1 fat32_kind3
expect "FAT32 kind 3 without NTLDR" fat32.img ide "NTLDR is missing"
mcopy -i fat32.img@@1M loader.bin ::NTLDR
expect "FAT32 kind 3" fat32.img ide "$marker"
mcopy -i fat32.img@@1M loader.bin ::WINBOOT.SYS
patch_boot fat32.img 2048 1 fat32_kind1
expect "FAT32 kind 1 (WINBOOT.SYS)" fat32.img ide "$marker"

# A FAT12 floppy booted through CHS reads, its loader split across the disk.
mkfs.fat -F 12 -C floppy.img 1440 >/dev/null
head -c 512 /dev/zero >gap.bin
mcopy -i floppy.img gap.bin ::GAP1.BIN
mcopy -i floppy.img gap.bin ::GAP2.BIN
mdel -i floppy.img ::GAP1.BIN
mcopy -i floppy.img loader.bin ::LOADMGR.SYS
patch_boot floppy.img 0 0 fat16_kind6
expect "FAT12 floppy kind 6, fragmented loader" floppy.img floppy "$marker"
patch_boot floppy.img 0 0 fat16_kind3
expect "FAT12 floppy kind 3 without NTLDR" floppy.img floppy "NTLDR is missing"
mcopy -i floppy.img loader.bin ::PTSDOS.SYS
patch_boot floppy.img 0 0 fat16_kind4
expect "FAT12 floppy kind 4" floppy.img floppy "$marker"
patch_boot floppy.img 0 0 fat16_kind1
expect "FAT12 floppy kind 1 without IO.SYS" floppy.img floppy "Invalid system disk"
mcopy -i floppy.img loader.bin ::IO.SYS
expect "FAT12 floppy kind 1" floppy.img floppy "$marker"

report_results
cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_boot: passed"
