#!/usr/bin/env bash
# Boots images partitioned through the disk model in qemu-system-i386 and reads the screen through
# the qemu monitor (text memory at 0xB8000): a blank image gets the engine's MBR program on its
# first write, which starts the active partition (a FAT volume formatted by fsproc, whose generic
# boot program says it is not a system disk) or, with no active partition, shows its error.
# Usage: disk_mbr_boot.sh DISK_TABLE_TOOL SCRATCH_DIR FSPROC
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
table_tool=$1 scratch=$2 fsproc=$3
needs qemu-system-i386 od awk truncate
trap '' PIPE
enter_scratch "$scratch"

. "$(dirname "$0")/boot_screen.sh"
screen() { tr -s ' ' <screen.txt 2>/dev/null; }

# An active primary FAT16 partition.
truncate -s 24M active.img
"$table_tool" active.img 2048 40960 6 primary || fail "the model did not write the table"
"$fsproc" format active.img --type 8 --start 2048 --count 40960 >/dev/null ||
  fail "fsproc format --type 8"
screen_shows active.img ide "Non-system disk, press any key..." ||
  fail "the active partition was not started; the screen shows: $(screen)"

# Only a logical partition: the MBR holds no active entry.
truncate -s 24M none.img
"$table_tool" none.img 4096 32768 6 logical || fail "the model did not write the tables"
"$fsproc" format none.img --type 8 --start 4096 --count 32768 >/dev/null ||
  fail "fsproc format --type 8 (logical)"
screen_shows none.img ide "MBR Error " ||
  fail "no error text without an active partition; the screen shows: $(screen)"

cd / && rm -rf "$scratch"
echo "disk_mbr_boot: passed"
