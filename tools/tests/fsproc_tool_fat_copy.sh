#!/usr/bin/env bash
# fsproc copy of FAT volumes: into images of another size, cluster size or FAT type, and inside
# one image grown, shrunk and moved. After each copy fsck.fat finds nothing to repair and the tree
# that mcopy takes out of the target equals the source's; a target too small for the used
# clusters gives "Resize impossible".
# Usage: fsproc_tool_fat_copy.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
export MTOOLS_SKIP_CHECK=1
needs mkfs.fat fsck.fat mcopy mmd mdel truncate diff dd head python3
enter_scratch "$scratch"

# The files every source gets: long names, a deep tree, an empty file and directory, files of
# many sizes, and more data than one 4 MiB batch of the copy holds.
make_tree() {
  rm -rf tree && mkdir -p "tree/Deep dir/level two/level three" tree/DOCS tree/EMPTYDIR
  random_bytes 5000000 >tree/big.bin
  random_bytes 1500000 >"tree/Deep dir/level two/level three/Large long-named file.dat"
  random_bytes 513 >"tree/Deep dir/Odd size.bin"
  : >tree/EMPTY.TXT
  local i files=()
  for i in $(seq 1 40); do files+=($((i * 777)) "tree/DOCS/File number $i.txt"); done
  random_files "${files[@]}"
  rm -rf gone && mkdir gone
  for i in $(seq 1 30); do echo "$i" >"gone/GONE$i.TXT"; done
}

# Fills the volume of mtools image argument $1 with the tree and leaves deleted entries in DOCS.
fill() {
  mcopy -s -i "$1" tree/* ::/
  mcopy -i "$1" gone/* ::/DOCS/
  mdel -i "$1" '::/DOCS/GONE*'
}

# Takes the whole tree of mtools image argument $1 out into directory $2.
take_tree() {
  rm -rf "$2" && mkdir -p "$2"
  mcopy -s -n -i "$1" '::/*' "$2/"
}

# The value of a "key: value" line of the last fsproc output.
record() { sed -n "s/^$1: //p" copy.txt; }

# Checks the copy's target: $1 case, $2 image, $3 first sector of the volume in it.
check_target() {
  local case=$1 image=$2 start=$3 sectors rc=0
  sectors=$(record fsSectors)
  [ -n "$sectors" ] || fail "$case: no fsSectors in: $(cat copy.txt)"
  # fsck.fat takes a volume at the start of a file only.
  local volume=$image
  if [ "$start" -ne 0 ]; then
    dd if="$image" of=fsck.img bs=512 skip="$start" count="$sectors" status=none
    volume=fsck.img
  fi
  fsck.fat -n -v "$volume" >fsck.txt 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "$case: fsck.fat exit $rc: $(cat fsck.txt)"
  ! grep -qiE "warning|differ|invalid|mismatch|lost|orphan" fsck.txt ||
    fail "$case: fsck.fat complains: $(cat fsck.txt)"
  take_tree "$image@@$((start * 512))" dst_tree
  diff -r src_tree dst_tree >diff.txt || fail "$case: trees differ: $(cat diff.txt)"
}

# A volume made by mkfs.fat: image sectors-in-image fat-bits volume-sectors cluster-sectors
# [offset]. mkfs.fat takes the size in KiB.
make_volume() {
  local image=$1 imageSectors=$2 bits=$3 sectors=$4 spc=$5 offset=${6:-0}
  rm -f "$image" && truncate -s $((imageSectors * 512)) "$image"
  local args=(-F "$bits" -s "$spc" -i 2468ace0)
  [ "$offset" -eq 0 ] || args+=(--offset="$offset" -h "$offset")
  mkfs.fat "${args[@]}" "$image" $((sectors / 2)) >mkfs.txt 2>&1 || fail "mkfs.fat: $(cat mkfs.txt)"
}

make_tree

# Into another image: source bits sectors cluster-sectors | target type sectors cluster-sectors
# (- = the layout chooses) | expected cluster sectors and type code of the target.
cases=(
  "FAT16-to-larger-FAT16 16 65536 4 8 131072 - 2 8"
  "FAT16-to-smaller-FAT16 16 65536 4 8 40000 - 1 8"
  "FAT16-4KiB-to-FAT32-8KiB 16 131072 8 9 1100000 16 16 9"
  "FAT32-to-FAT16 32 140000 1 8 140000 - 4 8"
  "8-sector-to-1-sector-clusters 16 65536 8 8 65536 1 1 8"
)
for row in "${cases[@]}"; do
  read -r case bits sectors spc type dstSectors dstSpc wantSpc wantType <<<"$row"
  make_volume src.img "$sectors" "$bits" "$sectors" "$spc"
  fill src.img
  take_tree src.img src_tree
  diff -r tree src_tree >diff.txt || fail "$case: the source was not filled: $(cat diff.txt)"
  rm -f dst.img && truncate -s $((dstSectors * 512)) dst.img
  args=(copy src.img dst.img --type "$type")
  [ "$dstSpc" = - ] || args+=(--block-sectors "$dstSpc")
  "$fsproc" "${args[@]}" >copy.txt 2>&1 || fail "$case: copy failed: $(cat copy.txt)"
  [ "$(record fsType)" = "$wantType" ] || fail "$case: type $(record fsType), expected $wantType"
  [ "$(record blockSectors)" = "$wantSpc" ] ||
    fail "$case: $(record blockSectors) sectors per cluster, expected $wantSpc"
  check_target "$case" dst.img 0
done

# Inside one image whose volume starts at sector 2048: target start and size. The moves keep no
# cluster where it was, so the data passes over source data not yet read.
inplace=(
  "grow 2048 100000"
  "shrink 2048 50000"
  "move-up 3049 65536"
  "move-down 1029 65536"
)
for row in "${inplace[@]}"; do
  read -r case dstStart dstCount <<<"$row"
  make_volume disk.img 140000 16 65536 4 2048
  fill "disk.img@@$((2048 * 512))"
  take_tree "disk.img@@$((2048 * 512))" src_tree
  "$fsproc" copy disk.img disk.img --type 8 --src-start 2048 --src-count 65536 \
    --dst-start "$dstStart" --dst-count "$dstCount" >copy.txt 2>&1 ||
    fail "$case: copy failed: $(cat copy.txt)"
  check_target "$case" disk.img "$dstStart"
done

# A target whose every layout is too small for the used clusters, though it could be formatted.
make_volume src.img 65536 16 65536 4
fill src.img
rm -f dst.img && truncate -s $((8192 * 512)) dst.img
if "$fsproc" copy src.img dst.img --type 8 >copy.txt 2>err.txt; then
  fail "a target too small for the data was accepted"
fi
grep -qx "Resize impossible" err.txt || fail "too small a target: $(cat err.txt)"

cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_copy: passed"
