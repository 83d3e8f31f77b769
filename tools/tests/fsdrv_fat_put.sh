#!/usr/bin/env bash
# Our writes, real reads: a generated tree put with fsdrv on every kind of FAT volume reads back
# equal through mtools and fsdrv, fsck.fat finds nothing (FSInfo included), the FAT copies agree
# and mdir shows the generated short names.
# Usage: fsdrv_fat_put.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
source "$(dirname "$0")/fat_driver_fixture.sh"
enter_scratch "$scratch"
generated_tree tree 2000

# name, KiB, sector size, mkfs.fat arguments
while read -r name kib size args; do
  fat_volume v.img "$kib" -S "$size" $args
  "$fsdrv" v.img --sector-size "$size" put -r tree / || fail "$name: fsdrv put -r"
  fsck_clean v.img "$name"
  fat_copies_equal v.img "$size" "$name"
  mtools_reads "$size" $args && mtools=yes || mtools=no
  same_tree tree v.img "$name" "$size" "$mtools"
  [[ $mtools == yes ]] || continue
  mdir -a -i v.img ::/ >mdir.txt
  grep -Eq '^A_B~1 +TXT .* a\+b\.txt$' mdir.txt || fail "$name: a+b.txt: $(cat mdir.txt)"
  grep -Eq '^PROFIL~1 .* \.profile$' mdir.txt || fail "$name: .profile: $(cat mdir.txt)"
  grep -Eq '^A_B~9 +TXT .* a\+b\.txt8$' mdir.txt || fail "$name: ninth collision"
  grep -Eq '^A_~[0-9A-F]{4}[1-9] +TXT .* a\+b\.txt9$' mdir.txt || fail "$name: tenth: $(cat mdir.txt)"
  grep -Eq '^README +TXT .* readme\.txt$' mdir.txt || fail "$name: readme.txt: $(cat mdir.txt)"
done <<'CASES'
FAT12-2048-s2-f1 15000 2048 -F 12 -s 2 -f 1
FAT16-2048-s4 40000 2048 -F 16 -s 4
FAT16-512-s64 140000 512 -F 16 -s 64
FAT32-512-s1 70000 512 -F 32 -s 1
FAT32-1024-s16 80000 1024 -F 32 -s 16
FAT32-4096-s1-f1 300000 4096 -F 32 -s 1 -f 1
CASES
cd / && rm -rf "$scratch"
echo "fsdrv_fat_put: passed"
