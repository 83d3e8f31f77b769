#!/usr/bin/env bash
# What the FAT driver refuses, through fsdrv: bad names, a full fixed root, a full volume, a
# read-only image, a volume that is not FAT, a directory moved below itself. Each refusal leaves a
# volume that fsck.fat finds clean.
# Usage: fsdrv_fat_errors.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
source "$(dirname "$0")/fat_driver_fixture.sh"
needs sha256sum
enter_scratch "$scratch"

# refused CODE WHAT ARGS...: fsdrv on v.img ends with file_error CODE.
refused() {
  local code=$1 what=$2
  shift 2
  if "$fsdrv" v.img "$@" >out.txt 2>&1; then fail "$what: fsdrv $* succeeded"; fi
  grep -q "^error $code:" out.txt || fail "$what: fsdrv $*: $(cat out.txt)"
}

echo "data" >small.txt
fat_volume v.img 4000 -F 16 -s 1
printf '%0255d' 0 | tr 0 n >255.txt
refused 10 "256 characters" put small.txt "$(cat 255.txt)n"
"$fsdrv" v.img put small.txt "$(cat 255.txt)" || fail "255 characters"
refused 10 "an asterisk" put small.txt "a*b.txt"
# A fixed root of 16 slots, filled with 8.3 names of one slot each.
fat_volume v.img 4000 -F 16 -s 1 -r 16
for i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do
  "$fsdrv" v.img put small.txt "FILE$i.TXT" || fail "root entry $i"
done
refused 10 "a full FAT16 root" put small.txt FILE17.TXT
refused 10 "a directory in a full root" mkdir SUB
fsck_clean v.img "full root"

fat_volume v.img 1000 -F 12 -s 1
"$fsdrv" v.img mkdir A && "$fsdrv" v.img mkdir A/B || fail "mkdir A/B"
refused 9 "a directory below itself" mv A A/B/C
random_bytes 2000000 >big.bin
refused 4 "a full volume" put big.bin big.bin
"$fsdrv" v.img ls | grep -Eq '^- +[0-9]+ .* big.bin$' || fail "the partial file"
fsck_clean v.img "full volume"

fat_volume v.img 1000 -F 12 -s 1
sum=$(sha256sum v.img)
refused 12 "a read-only image" --read-only put small.txt NEW.TXT
refused 12 "a read-only image" --read-only mkdir NEWDIR
[[ $(sha256sum v.img) == "$sum" ]] || fail "the read-only image changed"
head -c 1048576 /dev/zero >v.img
refused 13 "not a FAT volume" ls
cd / && rm -rf "$scratch"
echo "fsdrv_fat_errors: passed"
