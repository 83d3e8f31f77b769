#!/usr/bin/env bash
# NTFS volumes through fsdrv's probe chain: mkntfs images of several geometries mount with their
# label and the free space ntfsinfo counts; a damaged boot sector mounts as nothing.
# Usage: fsdrv_ntfs_info.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
needs mkntfs ntfsinfo
enter_scratch "$scratch"

# check SECTOR CLUSTER MIB: a fresh volume's label and free bytes as ntfsinfo -m counts them.
check() {
  local sector=$1 cluster=$2 mib=$3
  rm -f v.img && truncate -s "${mib}M" v.img
  mkntfs -F -Q -q -s "$sector" -c "$cluster" -L "Rescue $sector" v.img >/dev/null 2>&1 ||
    fail "mkntfs -s $sector -c $cluster"
  local free
  free=$(ntfsinfo -m v.img 2>/dev/null | awk -F': *' '/Free Clusters/ { print $2 }')
  "$fsdrv" v.img --sector-size "$sector" info >out.txt 2>&1 || fail "info: $(cat out.txt)"
  grep -qx "label: Rescue $sector" out.txt || fail "label: $(cat out.txt)"
  grep -qx "free: $((free * cluster))" out.txt || fail "free $((free * cluster)): $(cat out.txt)"
}

check 512 4096 8
check 4096 4096 8
check 512 512 8

# "NTFS" turned into "NTFX": no family recognises the volume.
printf 'NTFX' | dd of=v.img bs=1 seek=3 conv=notrunc status=none
if "$fsdrv" v.img info >out.txt 2>&1; then fail "a damaged boot sector mounted"; fi
grep -q "^error 13:" out.txt || fail "damaged boot sector: $(cat out.txt)"
echo "fsdrv_ntfs_info: passed"
