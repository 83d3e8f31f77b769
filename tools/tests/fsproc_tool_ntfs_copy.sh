#!/usr/bin/env bash
# fsproc copy of NTFS volumes: into other images (larger with a new label, smaller, at smaller
# and larger clusters), onto themselves grown and shrunk, moved forward by an odd number of sectors and
# back, and a backup restored into a larger and a smaller image and at other clusters. Every
# result passes ntfsfix -n and ntfsresize --check and shows the source's tree through ntfs-3g.
# Usage: fsproc_tool_ntfs_copy.sh FSPROC SCRATCH_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/shell_test_lib.sh"
source "$here/ntfs_fixture.sh"
fsproc=$1 scratch=$2
needs mountpoint mkntfs ntfsfix ntfsinfo ntfslabel ntfsresize ntfs-3g setfattr getfattr python3
enter_scratch "$scratch"

ntfs_volume src.img 48M 4096
sectors=$((48 * 2048))

# packed IMAGE: the used clusters the processor reports are exactly the first ones (the rebuilt
# log and bitmaps, which it leaves out, lie after them).
packed() {
  "$fsproc" bitmap "$1" --dump >bitmap.txt || fail "bitmap of $1"
  python3 - "$(value usedBlocks <bitmap.txt)" "$(value bitmap <bitmap.txt)" <<'PY' ||
import sys
used, bits = int(sys.argv[1]), bytes.fromhex(sys.argv[2])
ones = [i for i in range(len(bits) * 8) if bits[i // 8] >> (i % 8) & 1]
sys.exit(0 if ones == list(range(used)) else 1)
PY
    fail "$1: the used clusters are not packed from cluster 0"
}

# Into other images: larger with a label, smaller.
truncate -s 80M large.img
"$fsproc" copy src.img large.img --type 6 --label "Copied here" >/dev/null || fail "copy to larger"
check_ntfs large.img && same_ntfs_tree src.img large.img && packed large.img
[[ $(ntfslabel -f large.img) == "Copied here" ]] || fail "label: $(ntfslabel -f large.img)"
truncate -s 30M small.img
"$fsproc" copy src.img small.img --type 6 >/dev/null || fail "copy to smaller"
check_ntfs small.img && same_ntfs_tree src.img small.img && packed small.img
truncate -s 3M tiny.img
"$fsproc" copy src.img tiny.img --type 6 2>err.txt && fail "a copy into 3 MiB passed"
grep -q "Resize impossible" err.txt || fail "too small a target: $(cat err.txt)"

# Smaller clusters: index blocks renumbered, every cluster split. A compressed file cannot be
# split (its compression unit is 16 clusters), so that copy is refused before any write.
truncate -s 60M refused.img
"$fsproc" copy src.img refused.img --type 6 --block-sectors 1 2>err.txt &&
  fail "compressed files split into smaller clusters"
grep -q "Resize impossible" err.txt || fail "compressed files at smaller clusters: $(cat err.txt)"
cp src.img plain.img
mount_ntfs plain.img mnt && rm -r mnt/packed && unmount_ntfs mnt
for clusterSectors in 1 4; do
  truncate -s 60M split$clusterSectors.img
  "$fsproc" copy plain.img split$clusterSectors.img --type 6 --block-sectors $clusterSectors \
    >/dev/null || fail "copy to $clusterSectors-sector clusters"
  check_ntfs split$clusterSectors.img && same_ntfs_tree plain.img split$clusterSectors.img
done

# Larger clusters: runs regrouped, index blocks renumbered (VCNs divided by 8 at 4 KiB), and
# compressed units stored expanded and fully allocated.
ntfs_volume small-clusters.img 48M 512
for clusterSectors in 8 2 128; do
  truncate -s 60M grouped$clusterSectors.img
  "$fsproc" copy small-clusters.img grouped$clusterSectors.img --type 6 \
    --block-sectors $clusterSectors >/dev/null || fail "copy to $clusterSectors-sector clusters"
  check_ntfs grouped$clusterSectors.img && same_ntfs_tree small-clusters.img grouped$clusterSectors.img
done
mkdir -p got && ntfs-3g -o ro grouped8.img got
expanded=$(stat -c '%b %s' got/packed/text.txt)
umount got
[[ $((${expanded% *} * 512)) -ge ${expanded#* } ]] || fail "compressed file not stored expanded: $expanded"
# Data after a hole inside a compression unit cannot be expanded in place of the unit.
cp small-clusters.img holed.img
record=$(ntfsinfo -F /packed/text.txt holed.img 2>/dev/null | awk '/Dumping Inode/ { print $3; exit }')
[[ -n $record ]] || fail "no record for the compressed file"
ntfs_records hole-first holed.img "$record" || fail "patching the compressed file"
truncate -s 60M holed-copy.img
"$fsproc" copy holed.img holed-copy.img --type 6 --block-sectors 8 2>err.txt &&
  fail "data after a hole inside a compression unit copied into larger clusters"
grep -q "Resize impossible" err.txt || fail "hole inside a unit: $(cat err.txt)"

# stored_bytes IMAGE FILE: the file's allocated size as ntfs-3g reports it, divided by the
# clusters its runs allocate in all extents (the cluster size when the two agree).
stored_bytes() {
  local clusters blocks
  clusters=$(ntfsinfo -F "/$2" -v "$1" 2>/dev/null | python3 -c '
import re, sys
data = "".join(part for part in sys.stdin.read().split("Dumping attribute") if part.startswith(" $DATA"))
runs = re.findall(r"^\s+0x[0-9a-f]+\s+(0x[0-9a-f]+|<HOLE>)\s+(0x[0-9a-f]+)$", data, re.M)
print(sum(int(length, 16) for lcn, length in runs if lcn != "<HOLE>"))')
  mkdir -p got && ntfs-3g -o ro "$1" got || fail "mount $1"
  blocks=$(stat -c %b "got/$2")
  umount got
  echo $((blocks * 512 / clusters))
}

# Sparse and compressed files in several extents: a target cluster whose VCNs two extents share
# takes the data of both, the allocated size counts every extent, and an extent left inside one
# target cluster goes, its file rebuilt with one extent fewer.
extents_volume extents.img
for file in holes packed/mixed; do
  [[ $(ntfsinfo -F "/$file" extents.img 2>/dev/null | grep -c 'attribute \$DATA') -ge 2 ]] ||
    fail "the fixture's $file has one extent"
done
for clusterSectors in 8 2; do
  truncate -s 60M extents$clusterSectors.img
  "$fsproc" copy extents.img extents$clusterSectors.img --type 6 \
    --block-sectors $clusterSectors >/dev/null || fail "extents to $clusterSectors-sector clusters"
  check_ntfs extents$clusterSectors.img && same_ntfs_tree extents.img extents$clusterSectors.img
  for file in holes packed/mixed; do
    [[ $(stored_bytes extents$clusterSectors.img "$file") == $((clusterSectors * 512)) ]] ||
      fail "$file at $clusterSectors-sector clusters: allocated size and runs differ"
  done
done
# The file cut at the end of the 8-cluster group where its second extent starts.
lowest=$(ntfsinfo -F /holes -v extents.img 2>/dev/null | awk '/Lowest VCN/ { print $3 }' | sed -n 3p)
[[ $((lowest % 8)) -ne 0 ]] || fail "the second extent starts on a group boundary: $lowest"
cp extents.img short-extent.img
mount_ntfs short-extent.img mnt && truncate -s $(((lowest | 7) * 512 + 512)) mnt/holes
unmount_ntfs mnt
truncate -s 60M one-extent.img
"$fsproc" copy short-extent.img one-extent.img --type 6 --block-sectors 8 >/dev/null ||
  fail "a short extent into 8 times larger clusters"
check_ntfs one-extent.img && same_ntfs_tree short-extent.img one-extent.img
[[ $(ntfsinfo -F /holes one-extent.img 2>/dev/null | grep -c 'attribute \$DATA') -eq 1 ]] ||
  fail "the short extent was kept"

# grouped_in_place IMAGE NAME SRC_START DST_START CLUSTER_SECTORS [--keep-grid]: the source
# volume at SRC_START copied into larger clusters at DST_START of the same image, then cut out
# from where the copy says it starts (it may move forward so that more clusters stay in place)
# as NAME and checked. Prints how far the start moved.
grouped_in_place() {
  local image=$1 name=$2 from=$3 to=$4 clusterSectors=$5 start
  shift 5
  "$fsproc" copy "$image" "$image" --type 6 --block-sectors "$clusterSectors" --src-start "$from" \
    --src-count $sectors --dst-start "$to" --dst-count $sectors "$@" >out.txt ||
    fail "$name: in place into $clusterSectors-sector clusters"
  # The first sector from DST_START on that holds a boot sector of the target's cluster size.
  start=$(python3 - "$image" "$to" "$clusterSectors" <<'PY'
import sys
image, to, spc = open(sys.argv[1], 'rb'), int(sys.argv[2]), int(sys.argv[3])
for sector in range(to, to + 256):
    image.seek(sector * 512)
    boot = image.read(512)
    if boot[3:11] == b'NTFS    ' and boot[13] == spc:
        print(sector)
        break
PY
  )
  [[ -n $start ]] || fail "$name: no boot sector after $to"
  grep -qx "startSector: $start" out.txt || fail "$name: the copy says $(grep startSector out.txt)"
  extract "$image" "$name" "$start" $((sectors - start + to))
  check_ntfs "$name" && same_ntfs_tree small-clusters.img "$name"
  echo $((start - to))
}

# Onto itself at larger clusters, and moved forward in one image: the writes trail the reads,
# the start moves by less than a target cluster, not at all with the grid kept.
cp small-clusters.img grouped-in-place.img
moved=$(grouped_in_place grouped-in-place.img grouped-same.img 0 0 8)
[[ $moved -lt 8 ]] || fail "the start moved by $moved sectors"
truncate -s 80M grouped-moves.img
place small-clusters.img grouped-moves.img 100
grouped_in_place grouped-moves.img grouped-forward.img 100 20000 8 >/dev/null
# Moved by whole target clusters: the groups whose data already lines up stay in place.
place small-clusters.img grouped-moves.img 100
grouped_in_place grouped-moves.img grouped-aligned.img 100 4196 2 >/dev/null
place small-clusters.img grouped-moves.img 100
moved=$(grouped_in_place grouped-moves.img grouped-grid.img 100 4197 2 --keep-grid)
[[ $moved -eq 0 ]] || fail "the start moved by $moved sectors with the grid kept"

# A fragmented MFT with an attribute list and extension record: at smaller clusters its
# runlist is spread over the records again.
fragmented_volume fragmented.img
[[ $(ntfsinfo -i 0 -v fragmented.img 2>/dev/null | grep -c ATTRIBUTE_LIST) -gt 0 ]] ||
  fail "the fragmented fixture's MFT has no attribute list"
for clusterSectors in 1 2; do
  truncate -s 80M fragmented$clusterSectors.img
  "$fsproc" copy fragmented.img fragmented$clusterSectors.img --type 6 \
    --block-sectors $clusterSectors >/dev/null || fail "fragmented to $clusterSectors-sector clusters"
  check_ntfs fragmented$clusterSectors.img
  same_ntfs_tree fragmented.img fragmented$clusterSectors.img
done

# An MFT whose runlist fits record 0 only at 4 KiB clusters: at 512 bytes record 15 becomes its
# extension, and the first extent of its data still maps records 0 to 15.
spaced_mft_volume spaced.img
[[ $(ntfsinfo -i 0 spaced.img 2>/dev/null | grep -c ATTRIBUTE_LIST) -eq 0 ]] ||
  fail "the spaced fixture's MFT has an attribute list"
truncate -s 40M spaced1.img
"$fsproc" copy spaced.img spaced1.img --type 6 --block-sectors 1 >/dev/null ||
  fail "the spaced MFT to 512-byte clusters"
check_ntfs spaced1.img && same_ntfs_tree spaced.img spaced1.img
ntfsinfo -i 0 -v spaced1.img >mft.txt 2>/dev/null
grep -Eq "MFT reference:\s+15 \(0xf\)" mft.txt || fail "record 15 is not the MFT's extension"
first=$(python3 -c '
import re, sys
data = [p for p in open("mft.txt").read().split("Dumping attribute")
        if p.startswith(" $DATA (0x80) from mft record 0 ")]
print(re.search(r"Highest VCN:\s+(\d+)", data[0]).group(1) if data else -1)')
[[ $first -ge 31 ]] || fail "the MFT's first extent ends at VCN $first, before record 16"

# A file whose runlist needs an extension record at 512-byte clusters gets one from 24 on; with
# every such record in use the copy is impossible.
many_runs_volume runs.img
[[ $(ntfsinfo -F /pieces runs.img 2>/dev/null | grep -c ATTRIBUTE_LIST) -eq 0 ]] ||
  fail "the pieces already have an attribute list"
truncate -s 30M runs1.img
"$fsproc" copy runs.img runs1.img --type 6 --block-sectors 1 >/dev/null ||
  fail "the pieces to 512-byte clusters"
check_ntfs runs1.img && same_ntfs_tree runs.img runs1.img
[[ $(ntfsinfo -F /pieces runs1.img 2>/dev/null | grep -c ATTRIBUTE_LIST) -eq 1 ]] ||
  fail "the pieces were not spread over an extension record"
cp runs.img full-mft.img
ntfs_records mft-full full-mft.img || fail "filling the MFT"
truncate -s 30M full-mft1.img
"$fsproc" copy full-mft.img full-mft1.img --type 6 --block-sectors 1 2>err.txt &&
  fail "a copy needing an extension record passed without a free one"
grep -q "Resize impossible" err.txt || fail "no free record: $(cat err.txt)"

# Onto itself: grown and shrunk with the same start.
cp src.img grow.img && truncate -s 64M grow.img
"$fsproc" copy grow.img grow.img --type 6 --src-count $sectors --dst-count $((64 * 2048)) \
  >/dev/null || fail "grow in place"
check_ntfs grow.img && same_ntfs_tree src.img grow.img
cp src.img shrink.img
"$fsproc" copy shrink.img shrink.img --type 6 --src-count $sectors --dst-count 61440 \
  >/dev/null || fail "shrink in place"
extract shrink.img shrunk.img 0 61440
check_ntfs shrunk.img && same_ntfs_tree src.img shrunk.img

# Moves inside one image: forward by an odd count (the start follows the cluster grid, 7 sectors
# on), back, and forward once more with the grid kept, where nothing can stay in place.
truncate -s 120M moves.img
place src.img moves.img 2048
"$fsproc" copy moves.img moves.img --type 6 --src-start 2048 --src-count $sectors \
  --dst-start 30001 --dst-count $sectors >out.txt || fail "move forward"
grep -qx "startSector: 30008" out.txt || fail "moved forward to $(grep startSector out.txt)"
extract moves.img forward.img 30008 $((sectors - 7))
check_ntfs forward.img && same_ntfs_tree src.img forward.img
"$fsproc" copy moves.img moves.img --type 6 --src-start 30008 --src-count $((sectors - 7)) \
  --dst-start 100 --dst-count 90000 >/dev/null || fail "move back"
extract moves.img back.img 104 89996
check_ntfs back.img && same_ntfs_tree src.img back.img
"$fsproc" copy moves.img moves.img --type 6 --src-start 104 --src-count 89996 \
  --dst-start 20001 --dst-count $sectors --keep-grid >/dev/null || fail "move with the grid kept"
extract moves.img kept.img 20001 $sectors
check_ntfs kept.img && same_ntfs_tree src.img kept.img

# Bad clusters: another image gets a wholly sparse $Bad stream; a copy onto the same disk is
# refused before anything is written.
cp src.img bad.img
ntfs_records mark-bad bad.img 4 >/dev/null || fail "marking bad clusters"
[[ $(ntfs_records bad-runs bad.img) != none ]] || fail "the fixture's \$Bad stream has no runs"
truncate -s 60M bad-copy.img
"$fsproc" copy bad.img bad-copy.img --type 6 >/dev/null || fail "copy with bad clusters"
check_ntfs bad-copy.img && same_ntfs_tree src.img bad-copy.img
[[ $(ntfs_records bad-runs bad-copy.img) == none ]] || fail "bad clusters carried over"
truncate -s 64M bad.img
before=$(md5sum <bad.img)
"$fsproc" copy bad.img bad.img --type 6 --src-count $sectors --dst-count $((64 * 2048)) \
  2>err.txt && fail "an in-place copy with bad clusters passed"
grep -q "Unable to resize partition with bad blocks" err.txt || fail "bad clusters: $(cat err.txt)"
[[ $(md5sum <bad.img) == "$before" ]] || fail "the refused copy wrote to the image"

# A backup restored into a larger and a smaller image.
"$fsproc" backup src.img src.arc --type 6 >/dev/null || fail "backup"
truncate -s 70M restored-large.img
"$fsproc" restore src.arc 1 restored-large.img >/dev/null || fail "restore into larger"
check_ntfs restored-large.img && same_ntfs_tree src.img restored-large.img
truncate -s 32M restored-small.img
"$fsproc" restore src.arc 1 restored-small.img >/dev/null || fail "restore into smaller"
check_ntfs restored-small.img && same_ntfs_tree src.img restored-small.img
truncate -s 64M restored-split.img
"$fsproc" backup plain.img plain.arc --type 6 >/dev/null || fail "backup of the plain volume"
"$fsproc" restore plain.arc 1 restored-split.img --block-sectors 2 >/dev/null ||
  fail "restore at 1 KiB clusters"
check_ntfs restored-split.img && same_ntfs_tree plain.img restored-split.img

cd / && rm -rf "$scratch"
echo "fsproc_tool_ntfs_copy: passed"
