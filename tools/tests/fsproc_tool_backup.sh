#!/usr/bin/env bash
# A partition backup round trip: a FAT image with files is imaged sector by sector with one and
# with eight compress workers, restored into a blank image, and must come back equal and clean.
# Usage: fsproc_tool_backup.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkfs.fat mcopy mmd fsck.fat cmp truncate
enter_scratch "$scratch"

truncate -s 32M fat.img
mkfs.fat -n VELMORA fat.img >/dev/null
mkdir files
random_bytes 3000000 >files/random.bin
seq 1 200000 >files/numbers.txt
head -c 70000 /dev/zero >files/zeros.bin
export MTOOLS_SKIP_CHECK=1
mmd -i fat.img ::/sub
mcopy -i fat.img files/random.bin files/numbers.txt ::/
mcopy -i fat.img files/zeros.bin files/numbers.txt ::/sub/
fsck.fat -n fat.img >/dev/null || fail "the fixture is not clean"

for workers in 1 8; do
  "$fsproc" backup fat.img "b$workers.arc" --sector-copy --workers "$workers" >backup.txt ||
    fail "backup with $workers workers failed"
  truncate -s 32M "restored$workers.img"
  "$fsproc" restore "b$workers.arc" 1 "restored$workers.img" >restore.txt ||
    fail "restore of the $workers-worker archive failed"
  # A restore may set the boot sector's geometry word (bytes 24 to 27) for its target disk.
  cmp -n 24 fat.img "restored$workers.img" &&
    cmp -i 28 fat.img "restored$workers.img" ||
    fail "the image restored from $workers workers differs from the source"
  fsck.fat -n "restored$workers.img" >fsck.txt || fail "fsck.fat: $(cat fsck.txt)"
done
cd / && rm -rf "$scratch"
echo "fsproc_tool_backup: passed"
