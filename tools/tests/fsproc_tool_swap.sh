#!/usr/bin/env bash
# A mkswap area is recognised, and its copy is a fresh header that blkid reads with the source's
# UUID and label and the target's size.
# Usage: fsproc_tool_swap.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkswap blkid truncate cmp
enter_scratch "$scratch"

truncate -s 4M source.img
mkswap -L rescue-swap -U 5f3c2a8e-1d4b-4c6e-9a7f-0b1c2d3e4f50 source.img >/dev/null
"$fsproc" info source.img --probe 0 >info.txt || fail "info of the mkswap area failed"
grep -qx "fsType: 10" info.txt || fail "not recognised as swap: $(cat info.txt)"
grep -qx "blockCount: 1024" info.txt || fail "wrong page count: $(cat info.txt)"

truncate -s 8M target.img
head -c 8M /dev/zero | tr '\0' '\252' >target.img
"$fsproc" copy source.img target.img --type 10 >copy.txt || fail "copy failed"
blkid -p -o export target.img >blkid.txt || fail "blkid finds no swap in the copy"
grep -qx "UUID=5f3c2a8e-1d4b-4c6e-9a7f-0b1c2d3e4f50" blkid.txt || fail "UUID lost: $(cat blkid.txt)"
grep -qx "LABEL=rescue-swap" blkid.txt || fail "label lost: $(cat blkid.txt)"
"$fsproc" info target.img --type 10 >copied.txt || fail "the copy is not read back"
grep -qx "blockCount: 2048" copied.txt || fail "the copy does not fill the target: $(cat copied.txt)"
# Only the header page is written.
cmp -s <(tail -c +4097 target.img) <(head -c $((8 * 1048576 - 4096)) /dev/zero | tr '\0' '\252') ||
  fail "the copy wrote beyond the header page"
cd / && rm -rf "$scratch"
echo "fsproc_tool_swap: passed"
