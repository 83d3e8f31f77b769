#!/usr/bin/env bash
# Seeds of block_copy_load, made at test time (the volumes are too large to keep in the tree):
# a JFS and a small XFS V4 volume, a swap area of each header format and an HPFS volume's three
# sectors, each behind the selector byte of its processor (full and quick load).
# Usage: block_copy_load.sh OUTPUT_DIR
set -euo pipefail
source "$(dirname "$0")/seed_lib.sh"
out=$1
rm -rf "$out" && mkdir -p "$out" && cd "$out"
PATH=$PATH:/usr/sbin:/sbin

# poke FILE OFFSET HEX
poke() { printf "$(sed 's/../\\x&/g' <<<"$3")" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }

if command -v mkfs.jfs >/dev/null; then
  truncate -s 16M jfs.img && mkfs.jfs -q jfs.img >/dev/null && seed jfs 0 jfs.img
fi
if command -v mkfs.xfs >/dev/null; then
  # The test environment lifts mkfs.xfs's 300 MiB floor for this small volume.
  truncate -s 16M xfs.img
  TEST_DIR=1 TEST_DEV=1 QA_CHECK_FS=1 mkfs.xfs -q -f -m crc=0 -n ftype=0 -s size=512 -b size=1024 \
    xfs.img 2>/dev/null && seed xfs 4 xfs.img
fi
if command -v mkswap >/dev/null; then
  truncate -s 64K swap.img && mkswap swap.img >/dev/null && seed swap 12 swap.img
fi
head -c 65536 /dev/zero >old-swap.img
printf '\xfe\xff' | dd of=old-swap.img conv=notrunc status=none
poke old-swap.img 4086 "$(printf 'SWAP-SPACE' | od -An -tx1 | tr -d ' \n')"
seed old-swap 12 old-swap.img

head -c $((20 * 512)) /dev/zero >hpfs.img
poke hpfs.img 19 1400
poke hpfs.img 54 "$(printf 'HPFS    ' | od -An -tx1 | tr -d ' \n')"
poke hpfs.img 510 55aa
poke hpfs.img $((16 * 512)) 49e895f9c5e953fa
poke hpfs.img $((16 * 512 + 16)) 14000000
poke hpfs.img $((16 * 512 + 48)) 010000000500000005000000
poke hpfs.img $((17 * 512)) 491891f9c52952fa
seed hpfs 8 hpfs.img
rm -f ./*.img
