#!/usr/bin/env bash
# What the NTFS driver refuses, through fsdrv: names it cannot hold, short names that are not
# 8.3 or that exist, a full directory removed, a directory deleted as a file, a directory moved
# below itself, a system directory opened, a compressed file written, a full volume. Each refusal
# leaves the listing as it was and a volume that ntfsfix and ntfsresize find sound.
# Usage: fsdrv_ntfs_errors.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
needs mkntfs ntfsfix ntfsresize
source "$(dirname "$0")/ntfs_fixture.sh"
source "$(dirname "$0")/fsdrv_ntfs_fixture.sh"
enter_scratch "$scratch"
trap 'umount mnt 2>/dev/null || true' EXIT

# refused CODE WHAT ARGS...: fsdrv on v.img ends with file_error CODE and changes nothing.
refused() {
  local code=$1 what=$2
  shift 2
  "$fsdrv" v.img ls -r >before.txt 2>&1 || fail "$what: ls -r: $(cat before.txt)"
  if "$fsdrv" v.img "$@" >out.txt 2>&1; then fail "$what: fsdrv $* succeeded"; fi
  grep -q "^error $code:" out.txt || fail "$what: fsdrv $*: $(cat out.txt)"
  "$fsdrv" v.img ls -r >after.txt 2>&1 || fail "$what: ls -r: $(cat after.txt)"
  cmp -s before.txt after.txt || fail "$what changed the listing: $(diff before.txt after.txt)"
}
drv() { "$fsdrv" v.img "$@" >drv.log 2>&1 || fail "fsdrv $*: $(cat drv.log)"; }

echo "data" >small.txt
mkntfs_volume v.img 16 4096
printf '%0255d' 0 | tr 0 n >255.txt
drv put small.txt "$(cat 255.txt)"
drv mkdir A && drv mkdir A/B && drv put small.txt A/B/inner.txt && drv put small.txt Readme.txt
refused 10 "256 characters" put small.txt "$(cat 255.txt)n"
refused 10 "a lower-case short name" shortname Readme.txt readme.txt
refused 10 "a short name of nine" shortname Readme.txt README123.TXT
refused 9 "an existing short name" shortname "$(cat 255.txt)" README.TXT
refused 19 "a name in another case" mkdir README.TXT
refused 8 "a full directory" rmdir A/B
refused 8 "a directory as a file" rm A
refused 9 "a directory below itself" mv A A/B/C
refused 7 "a system directory" ls '$Extend'
refused 17 "an absent file" cat none.txt
ntfs_clean v.img "refusals"

if can_mount_ntfs; then
  mount_ntfs v.img mnt
  mkdir mnt/packed && setfattr -n system.ntfs_attrib_be -v 0x00000810 mnt/packed
  python3 -c "print('compressible text ' * 4000, end='')" >mnt/packed/text.txt
  unmount_ntfs mnt
  python3 -c "print('other text ' * 4000, end='')" >other.txt
  refused 12 "a compressed file written" put other.txt packed/text.txt
  ntfs_clean v.img "a compressed file"
fi
random_bytes 20000000 >big.bin
if "$fsdrv" v.img put big.bin big.bin >out.txt 2>&1; then fail "a full volume took 20 MB"; fi
grep -q "^error 4:" out.txt || fail "a full volume: $(cat out.txt)"
check_ntfs v.img
# What fitted is freed again with the file.
drv rm big.bin
ntfs_clean v.img "a full volume"
cd / && rm -rf "$scratch"
echo "fsdrv_ntfs_errors: passed"
