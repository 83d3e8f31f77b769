#!/usr/bin/env bash
# JFS and XFS V4 volumes filled by the kernel's own driver (the mount helper under qemu) and
# copied block by block: into a larger image and, for XFS, 100 sectors later in the same image.
# Each copy is clean for the file system's checker and holds the source's tree by the kernel's
# census; the filled volume's free blocks agree with the checker's.
# Usage: fsproc_tool_block_copy_census.sh FSPROC SCRATCH_DIR FIXTURE_LIB MOUNT_HELPER jfs|xfs
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2 helper=$4 fstype=$5
source "$3"
needs python3 qemu-system-x86_64 truncate dd
enter_scratch "$scratch"

value() { sed -n "s/^$1: //p" "$2"; }

make_tree tree
tar -C tree -cf tree.tar .
if [[ $fstype == jfs ]]; then
  needs mkfs.jfs jfs_fsck
  truncate -s 64M source.img && mkfs.jfs -q source.img >/dev/null
  type=2 size=64M larger=80M
  check_clean() { jfs_fsck -n "$1" >"$1.fsck" 2>&1 || fail "$1: $(cat "$1.fsck")"; }
else
  needs mkfs.xfs xfs_repair
  truncate -s 300M source.img
  mkfs.xfs -q -f -m crc=0 -n ftype=0 -s size=512 source.img 2>/dev/null
  type=5 size=300M larger=320M
  check_clean() { xfs_repair -n -f "$1" >"$1.fsck" 2>&1 || fail "$1: $(cat "$1.fsck")"; }
fi
fill tree.tar source.img
[ "$(wc -l <source.img.census)" -gt 150 ] || fail "the fill left no tree: $(head source.img.census)"
check_clean source.img
"$fsproc" info source.img --type $type >info.txt || fail "info: $(cat info.txt)"
if [[ $fstype == jfs ]]; then
  checker_free=$(jfs_fsck -n -v source.img 2>&1 | sed -n 's/^Free block count: *//p')
  [ "$(value freeBlocks info.txt)" = "$checker_free" ] ||
    fail "free blocks $(value freeBlocks info.txt), jfs_fsck says $checker_free"
fi

truncate -s $larger larger.img
"$fsproc" copy source.img larger.img --type $type >/dev/null || fail "copy into larger.img"
check_clean larger.img
results=(larger.img)
if [[ $fstype == xfs ]]; then
  sectors=$((300 * 2048))
  cp source.img shifted.img && truncate -s $larger shifted.img
  "$fsproc" copy shifted.img shifted.img --type 5 --src-count $sectors --dst-start 100 \
    --dst-count $sectors >/dev/null || fail "shifted copy"
  dd if=shifted.img of=moved.img bs=512 skip=100 count=$sectors status=none
  check_clean moved.img
  results+=(moved.img)
fi
census "${results[@]}"
for result in "${results[@]}"; do same_census source.img "$result"; done
cd / && rm -rf "$scratch"
echo "fsproc_tool_block_copy_census $fstype: passed"
