#!/usr/bin/env bash
# FAT12 and FAT16 volumes (fixed root, one and two FATs, at the start of an image and as a
# partition at sector 2048) backed up through the FAT processor and restored into a volume of the
# same, a larger and a smaller size: fsck.fat finds nothing to repair and the tree mcopy takes out
# equals the source's.
# Usage: fsproc_tool_fat_backup.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
export MTOOLS_SKIP_CHECK=1
needs mkfs.fat fsck.fat mcopy mmd truncate diff dd
enter_scratch "$scratch"

mkdir -p tree/SUB
random_bytes 700000 >tree/random.bin
random_bytes 513 >"tree/SUB/Odd size.bin"
seq 1 20000 >tree/SUB/numbers.txt

# take_tree IMAGE START DIR: the volume's tree at sector START of IMAGE, taken out into DIR.
take_tree() {
  rm -rf "$3" && mkdir -p "$3"
  mcopy -s -n -i "$1@@$(($2 * 512))" '::/*' "$3/"
}

# check_volume CASE IMAGE START SECTORS: fsck.fat is clean and the tree equals the source's.
check_volume() {
  local rc=0
  dd if="$2" of=fsck.img bs=512 skip="$3" count="$4" status=none
  fsck.fat -n "fsck.img" >fsck.txt 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "$1: fsck.fat exit $rc: $(cat fsck.txt)"
  ! grep -qiE "differ|invalid|mismatch|lost|orphan" fsck.txt || fail "$1: fsck.fat: $(cat fsck.txt)"
  take_tree "$2" "$3" got
  diff -r tree got >diff.txt || fail "$1: trees differ: $(cat diff.txt)"
}

# FAT bits, FAT count, volume start, volume sectors.
while read -r bits fats start sectors; do
  case="FAT$bits, $fats FATs at $start"
  truncate -s 0 vol.img && truncate -s $((sectors * 512)) vol.img
  mkfs.fat -F "$bits" -f "$fats" vol.img >/dev/null
  mcopy -s -i vol.img tree/* ::/
  rm -f disk.img && truncate -s $(((start + sectors) * 512)) disk.img
  dd if=vol.img of=disk.img bs=512 seek="$start" conv=notrunc status=none
  "$fsproc" backup disk.img a.arc --type 8 --start "$start" --count "$sectors" >backup.txt 2>&1 ||
    fail "$case: backup: $(cat backup.txt)"
  grep -qx "fsType: 8" backup.txt || fail "$case: not imaged by the FAT processor: $(cat backup.txt)"
  for size in "$sectors" $((sectors * 3 / 2)) $((sectors * 3 / 4)); do
    rm -f target.img && truncate -s $(((start + size) * 512)) target.img
    "$fsproc" restore a.arc 1 target.img --start "$start" --count "$size" >restore.txt 2>&1 ||
      fail "$case: restore into $size sectors: $(cat restore.txt)"
    check_volume "$case, restored into $size sectors" target.img "$start" "$size"
  done
done <<'CASES'
12 2 0 16384
12 1 2048 16384
16 2 2048 32768
16 1 0 32768
CASES
cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_backup: passed"
