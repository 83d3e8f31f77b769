#!/usr/bin/env bash
# FAT volumes whose logical sectors are not the 512 bytes of the image they are read from: info
# and copy answer "Invalid format" and write nothing, instead of taking the volume for a smaller,
# empty one.
# Usage: fsproc_tool_fat_sector_size.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
export MTOOLS_SKIP_CHECK=1
needs mkfs.fat mcopy truncate cmp
enter_scratch "$scratch"
random_bytes 100000 >b.bin
echo "some text" >a.txt

# FAT bits, logical sector size, processor type.
while read -r bits size type; do
  case="FAT$bits with $size-byte sectors"
  rm -f s.img d.img && truncate -s 64M s.img && truncate -s 64M d.img
  mkfs.fat -S "$size" -F "$bits" s.img >/dev/null 2>&1
  # mcopy finds no directory slot on FAT32 with such sectors: those volumes stay empty.
  [ "$bits" = 32 ] || mcopy -i s.img a.txt b.bin ::/
  for command in "info s.img" "copy s.img d.img"; do
    if "$fsproc" $command --type "$type" >out.txt 2>&1; then
      fail "$case: fsproc $command succeeded: $(cat out.txt)"
    fi
    grep -qx "Invalid format" out.txt || fail "$case: fsproc $command: $(cat out.txt)"
  done
  cmp -s d.img <(head -c 64M /dev/zero) || fail "$case: the copy wrote to its target"
done <<'CASES'
16 1024 8
12 2048 8
32 2048 9
32 4096 9
CASES
cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_sector_size: passed"
