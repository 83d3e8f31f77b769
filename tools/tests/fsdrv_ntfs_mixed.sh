#!/usr/bin/env bash
# Real writes and ours in turn: ntfs-3g and fsdrv change one NTFS volume step by step (renames,
# moves, deletes, directories made and removed, short names, attributes, times, truncation and
# extension); after each step ntfsfix and ntfsresize find nothing and both sides read the model
# tree. A short name given to a POSIX name turns it into a Win32 name beside the DOS one.
# Usage: fsdrv_ntfs_mixed.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
needs mkntfs ntfs-3g ntfsinfo ntfsfix ntfsresize
source "$(dirname "$0")/ntfs_fixture.sh"
source "$(dirname "$0")/fat_driver_fixture.sh"
source "$(dirname "$0")/fsdrv_ntfs_fixture.sh"
can_mount_ntfs || skip "ntfs-3g cannot mount here (no /dev/fuse or not root)"
enter_scratch "$scratch"
trap 'umount mnt ro 2>/dev/null || true' EXIT

# step WHAT: the volume and the model agree after WHAT.
step() {
  ntfs_clean v.img "$1"
  fsdrv_reads_tree model v.img "$1"
  ntfs_reads_tree model v.img "$1"
}
drv() { "$fsdrv" v.img "$@" >drv.log 2>&1 || fail "fsdrv $*: $(cat drv.log)"; }
real() { mount_ntfs v.img mnt && (cd mnt && eval "$1") && unmount_ntfs mnt; }

generated_tree model 60
mkntfs_volume v.img 32 4096
real "cp -r ../model/. ."
step "ntfs-3g copy"

drv mv a+b.txt "renamed a+b.txt" && mv model/a+b.txt "model/renamed a+b.txt"
drv mv "twins/one" "twins/one renamed" && mv model/twins/one "model/twins/one renamed"
step "renames"
drv mv edge_513.bin "twins/two/moved.bin" && mv model/edge_513.bin model/twins/two/moved.bin
drv mv deep/level1/level2 "big dir/level2" && mv model/deep/level1/level2 "model/big dir/level2"
step "moves"
real "mv edge_511.bin edge-511.bin && mv 'big dir/level2' deep/level1/" &&
  mv model/edge_511.bin model/edge-511.bin && mv "model/big dir/level2" model/deep/level1/
step "ntfs-3g moves"
drv rm "big dir/entry number 7.txt" && rm "model/big dir/entry number 7.txt"
if "$fsdrv" v.img rmdir twins/two 2>/dev/null; then fail "a full directory went"; fi
step "a refused rmdir"
drv rm twins/two/tWIN.txt && drv rm twins/two/moved.bin && drv rmdir twins/two
rm -r model/twins/two
real "rm 'big dir/entry number 8.txt' && mkdir 'made by ntfs-3g'" &&
  rm "model/big dir/entry number 8.txt" && mkdir "model/made by ntfs-3g"
drv mkdir "made by fsdrv" && mkdir "model/made by fsdrv"
step "deletes and new directories"
drv truncate edge_65537.bin 1000 && truncate -s 1000 model/edge_65537.bin
drv truncate edge_2049.bin 70000 && truncate -s 70000 model/edge_2049.bin
random_bytes 9000 >model/empty && drv put model/empty empty
real "truncate -s 100 edge_4097.bin" && truncate -s 100 model/edge_4097.bin
step "truncation and extension"
drv times edge_2047.bin 1000000000123 1582979696780 1262304000456
drv attrib edge_32767.bin 21
mount_ntfs v.img mnt
times=$(stat -c '%.3Y %.3X' mnt/edge_2047.bin)
attributes=$(getfattr -h -e hex -n system.ntfs_attrib_be mnt/edge_32767.bin | grep -o '0x.*')
unmount_ntfs mnt
[[ $times == "1000000000.123 1262304000.456" ]] || fail "stat shows times $times"
[[ $attributes == 0x00000021 ]] || fail "attributes $attributes"
step "times and attributes"
drv shortname "readme.txt" RDME.TXT
ntfsinfo -F /readme.txt v.img >names.txt 2>&1 || fail "ntfsinfo -F: $(cat names.txt)"
grep -q 'Namespace:.*Win32$' names.txt && grep -q 'Namespace:.*DOS$' names.txt ||
  fail "name spaces: $(grep -i namespace names.txt)"
[[ $("$fsdrv" v.img cat RDME.TXT) == "lower" ]] || fail "cat by the short name"
real "echo changed >RDME.TXT" && echo changed >model/readme.txt
step "short names"
cd / && rm -rf "$scratch"
echo "fsdrv_ntfs_mixed: passed"
