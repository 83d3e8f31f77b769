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

screen_text() {
  od -An -v -tu1 -w2 screen.bin 2>/dev/null |
    awk '{ printf "%c", ($1 >= 32 && $1 < 127) ? $1 : 32 }' >screen.txt
}

# screen_shows IMAGE TEXT: boots the image as the first IDE disk until the screen shows TEXT, at
# most 60 s.
screen_shows() {
  local image=$1 expected=$2 pid found=0
  rm -f monitor.in screen.bin screen.txt && mkfifo monitor.in
  qemu-system-i386 -display none -monitor stdio -m 32 -no-reboot \
    -drive "file=$image,format=raw,if=ide" <monitor.in >/dev/null 2>qemu.log &
  pid=$!
  exec 3>monitor.in
  for _ in $(seq 300); do
    sleep 0.2
    echo "pmemsave 0xb8000 4000 \"screen.bin\"" >&3 || break
    [ -s screen.bin ] || continue
    screen_text
    if grep -qF "$expected" screen.txt; then found=1; break; fi
  done
  echo quit >&3 || true
  exec 3>&-
  wait "$pid" || true
  [ "$found" = 1 ] || echo "the screen shows: $(tr -s ' ' <screen.txt 2>/dev/null)" >&2
  [ "$found" = 1 ]
}

# An active primary FAT16 partition.
truncate -s 24M active.img
"$table_tool" active.img 2048 40960 6 primary || fail "the model did not write the table"
"$fsproc" format active.img --type 8 --start 2048 --count 40960 >/dev/null ||
  fail "fsproc format --type 8"
screen_shows active.img "Non-system disk, press any key..." ||
  fail "the active partition was not started"

# Only a logical partition: the MBR holds no active entry.
truncate -s 24M none.img
"$table_tool" none.img 4096 32768 6 logical || fail "the model did not write the tables"
"$fsproc" format none.img --type 8 --start 4096 --count 32768 >/dev/null ||
  fail "fsproc format --type 8 (logical)"
screen_shows none.img "MBR Error " || fail "no error text without an active partition"

cd / && rm -rf "$scratch"
echo "disk_mbr_boot: passed"
