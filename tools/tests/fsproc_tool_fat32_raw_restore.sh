#!/usr/bin/env bash
# A FAT32 volume imaged sector by sector and restored raw as a partition at sector 2048: the
# boot fix gives the backup boot sector the same geometry and hidden sectors as sector 0, so
# fsck.fat finds no difference between them, and the tree comes back whole.
# Usage: fsproc_tool_fat32_raw_restore.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
export MTOOLS_SKIP_CHECK=1
needs mkfs.fat fsck.fat mcopy truncate diff dd
enter_scratch "$scratch"

sectors=$((40 * 2048))
truncate -s $((sectors * 512)) v.img
mkfs.fat -F 32 -s 1 v.img >/dev/null
mkdir tree
random_bytes 300000 >tree/random.bin
mcopy -i v.img tree/random.bin ::/
"$fsproc" backup v.img a.arc --sector-copy --type 9 >backup.txt 2>&1 || fail "backup: $(cat backup.txt)"

truncate -s $(((2048 + sectors) * 512)) disk.img
"$fsproc" restore a.arc 1 disk.img --start 2048 --count "$sectors" >restore.txt 2>&1 ||
  fail "restore: $(cat restore.txt)"
dd if=disk.img of=r.img bs=512 skip=2048 status=none
cmp -s -n 512 v.img r.img && fail "the restore patched nothing: the test shows nothing"
rc=0
fsck.fat -n r.img >fsck.txt 2>&1 || rc=$?
[ "$rc" -eq 0 ] || fail "fsck.fat exit $rc: $(cat fsck.txt)"
! grep -qiE "differ|backup" fsck.txt || fail "fsck.fat: $(cat fsck.txt)"
mkdir got && mcopy -s -n -i r.img '::/*' got/
diff -r tree got >diff.txt || fail "trees differ: $(cat diff.txt)"
cd / && rm -rf "$scratch"
echo "fsproc_tool_fat32_raw_restore: passed"
