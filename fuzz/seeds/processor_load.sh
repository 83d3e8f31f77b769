#!/usr/bin/env bash
# Seeds of processor_load, made at test time: a small ext2 volume of 1 KiB blocks holding a small
# tree (mke2fs) and a small NTFS volume of 512-byte clusters (mkntfs), each behind the selector
# byte of its processor (full and quick load).
# Usage: processor_load.sh OUTPUT_DIR
set -euo pipefail
source "$(dirname "$0")/seed_lib.sh"
out=$1
rm -rf "$out" && mkdir -p "$out" && cd "$out"
PATH=$PATH:/usr/sbin:/sbin

if command -v mke2fs >/dev/null; then
  mkdir -p tree/folder
  printf 'a file of the seed tree\n' >tree/folder/note.txt
  head -c 3000 /dev/zero | tr '\0' 'x' >tree/three-blocks.bin
  truncate -s 256K ext2.img
  mke2fs -q -F -t ext2 -b 1024 -N 32 -I 128 -O ^resize_inode -d tree ext2.img >/dev/null 2>&1 && seed ext2 4 ext2.img
  rm -rf tree
fi
if command -v mkntfs >/dev/null; then
  truncate -s 1100K ntfs.img
  mkntfs -F -Q -q -s 512 -c 512 ntfs.img >/dev/null 2>&1 && seed ntfs 0 ntfs.img
fi
rm -f ./*.img
