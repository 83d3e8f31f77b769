#!/usr/bin/env bash
# Our writes, real reads: a generated tree (long, Unicode and 255-unit names, names that differ
# only in case in sibling directories, a directory of 1,000 files) put with fsdrv into NTFS
# volumes of 512-byte, 4 KiB and 64 KiB clusters: ntfsfix and ntfsresize find nothing, ntfs-3g
# reads the same tree, times set through fsdrv are what stat shows, and ntfsls lists the large
# directory whole.
# Usage: fsdrv_ntfs_put.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
needs mkntfs ntfsfix ntfsresize ntfsls
source "$(dirname "$0")/ntfs_fixture.sh"
source "$(dirname "$0")/fat_driver_fixture.sh"
source "$(dirname "$0")/fsdrv_ntfs_fixture.sh"
enter_scratch "$scratch"
trap 'umount ro 2>/dev/null || true' EXIT
generated_tree tree 1000
# Names that differ only in case, one per directory.
echo "upper" >"tree/twins/one/CASE.txt" && echo "lower" >"tree/twins/two/case.TXT"

for cluster in 512 4096 65536; do
  name="-c $cluster"
  mkntfs_volume v.img 64 "$cluster"
  "$fsdrv" v.img put -r tree / >put.log 2>&1 || fail "$name: fsdrv put -r: $(cat put.log)"
  "$fsdrv" v.img times edge_2047.bin 1000000000123 1582979696780 1262304000456 ||
    fail "$name: fsdrv times"
  ntfs_clean v.img "$name"
  fsdrv_reads_tree tree v.img "$name"
  ntfsls -p "/big dir" v.img | grep -vx '\.' | sort >listed.txt
  (cd "tree/big dir" && ls -A | sort) >wanted.txt
  cmp -s listed.txt wanted.txt || fail "$name: ntfsls lists $(wc -l <listed.txt) names in big dir"
  can_mount_ntfs || { echo "skipping the ntfs-3g reads: no FUSE here"; continue; }
  ntfs_reads_tree tree v.img "$name"
  mkdir -p ro && ntfs-3g -o ro v.img ro || fail "$name: ntfs-3g"
  times=$(stat -c '%.3Y %.3X' ro/edge_2047.bin)
  umount ro
  [[ $times == "1000000000.123 1262304000.456" ]] || fail "$name: stat shows times $times"
done
cd / && rm -rf "$scratch"
echo "fsdrv_ntfs_put: passed"
