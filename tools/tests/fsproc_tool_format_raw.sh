#!/usr/bin/env bash
# fsproc format --type 0 wipes an ext2 and an NTFS volume so that blkid recognises nothing.
# Usage: fsproc_tool_format_raw.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkfs.ext2 mkntfs blkid truncate
enter_scratch "$scratch"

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
