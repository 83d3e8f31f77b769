#!/usr/bin/env bash
# fsproc format --type 0 wipes an ext2 and an NTFS volume so that blkid recognises nothing.
# Usage: fsproc_tool_format_raw.sh FSPROC SCRATCH_DIR
set -euo pipefail
fsproc=$1 scratch=$2
PATH=$PATH:/usr/sbin:/sbin
for tool in mkfs.ext2 mkntfs blkid truncate; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
rm -rf "$scratch" && mkdir -p "$scratch" && cd "$scratch"

fail() { echo "FAIL: $*" >&2; exit 1; }

truncate -s 8M ext2.img
mkfs.ext2 -q -F ext2.img
truncate -s 8M ntfs.img
mkntfs -F -Q -q -s 512 -p 0 -S 63 -H 16 ntfs.img >/dev/null 2>&1

for image in ext2.img ntfs.img; do
  blkid -p "$image" >/dev/null || fail "the $image fixture is not recognised before the wipe"
  "$fsproc" format "$image" --type 0 >out.txt || fail "format of $image failed"
  rc=0
  blkid -p "$image" >blkid.txt 2>&1 || rc=$?
  [ "$rc" -eq 2 ] || fail "blkid -p still finds something in $image (exit $rc): $(cat blkid.txt)"
done
cd / && rm -rf "$scratch"
echo "fsproc_tool_format_raw: passed"
