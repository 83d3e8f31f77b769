#!/usr/bin/env bash
# The fsproc tool on NTFS: format (cluster sizes, minimal), labels of up to 32 characters read
# back by ntfslabel, and the used-cluster bitmap with and without the paging files of the root.
# Usage: fsproc_tool_ntfs.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkntfs ntfsfix ntfsinfo ntfslabel ntfsresize ntfs-3g
enter_scratch "$scratch"

value() { awk -v key="$1:" '$1 == key { $1 = ""; sub(/^ /, ""); print; exit }'; }
clean() {
  ntfsfix -n "$1" >fix.log 2>&1 || fail "ntfsfix -n $1: $(cat fix.log)"
  ntfsresize --check -f "$1" >resize.log 2>&1 || fail "ntfsresize --check $1: $(cat resize.log)"
}

# Format: cluster sizes by volume size and by request, and the minimal volume.
truncate -s 300M a.img
"$fsproc" format a.img --type 6 --label "New volume" >a.txt || fail "format 300 MiB"
[ "$(value blockSectors <a.txt)" = 1 ] || fail "300 MiB: $(value blockSectors <a.txt) sectors per cluster"
clean a.img
# grep reads all of ntfsinfo's output: grep -q would stop it with SIGPIPE, a failure under pipefail.
ntfsinfo -m a.img | grep "Volume Version: 1.2" >/dev/null || fail "not version 1.2"
[ "$(ntfslabel -f a.img)" = "New volume" ] || fail "label after format: $(ntfslabel -f a.img)"
truncate -s 64M b.img
"$fsproc" format b.img --type 6 --block-sectors 128 >/dev/null || fail "format 64 KiB clusters"
clean b.img
truncate -s 64M c.img
"$fsproc" format c.img --type 6 --minimal >c.txt || fail "format --minimal"
truncate -s $(($(value fsSectors <c.txt) * 512)) c.img
clean c.img
truncate -s 8M d.img
"$fsproc" format d.img --type 6 --block-sectors 128 --count 128 2>err.txt && fail "a one-cluster volume"
grep -q "Format impossible" err.txt || fail "one-cluster volume: $(cat err.txt)"

# Labels: ntfslabel reads what fsproc writes, 32 characters too.
for label in "Short" "Exactly thirty-two characters ok" ""; do
  "$fsproc" label a.img "$label" >/dev/null || fail "label '$label'"
  [ "$(ntfslabel -f a.img)" = "$label" ] || fail "ntfslabel shows '$(ntfslabel -f a.img)', not '$label'"
  [ "$("$fsproc" info a.img | value label)" = "$label" ] || fail "info label for '$label'"
done
"$fsproc" label a.img "Thirty-three characters are too m" 2>/dev/null && fail "a 33-character label"
clean a.img

# The bitmap of a filled mkntfs volume: the volume bitmap, less the root paging and hibernation
# files for an image (not the subfolder's paging file).
truncate -s 32M f.img
mkntfs -F -Q -q -c 4096 f.img >/dev/null 2>&1
mkdir mnt
ntfs-3g f.img mnt
random_bytes 100000 >mnt/pagefile.sys
random_bytes 50000 >mnt/hiberfil.sys
mkdir mnt/sub
random_bytes 70000 >mnt/sub/pagefile.sys
umount mnt
clusters=$(ntfsinfo -m f.img | awk '/Volume Size in Clusters:/ { print $NF }')
free=$(ntfsinfo -m f.img | awk '/Free Clusters:/ { print $3 }')
"$fsproc" bitmap f.img >plain.txt || fail "bitmap"
[ "$(value usedBlocks <plain.txt)" = $((clusters - free)) ] ||
  fail "bitmap: $(value usedBlocks <plain.txt) used, ntfsinfo: $((clusters - free))"
"$fsproc" bitmap f.img --for-image >image.txt || fail "bitmap --for-image"
left_out=$(((100000 + 4095) / 4096 + (50000 + 4095) / 4096))
[ "$(value usedBlocks <image.txt)" = $((clusters - free - left_out)) ] ||
  fail "bitmap --for-image: $(value usedBlocks <image.txt) used, expected $((clusters - free - left_out))"
"$fsproc" info f.img >info.txt || fail "info"
[ "$(value freeBlocks <info.txt)" = "$free" ] || fail "info: $(value freeBlocks <info.txt) free"
[ "$(value fileCount <info.txt)" = 3 ] || fail "info: $(value fileCount <info.txt) files"

cd / && rm -rf "$scratch"
echo "fsproc_tool_ntfs: passed"
