#!/usr/bin/env bash
# fsproc merge: a second FAT volume copied with the first into a target, inside a new folder of
# the first's root. FAT16 with 4 KiB clusters and FAT32 with 16 KiB into 16 KiB clusters (the
# coarser volume read through an adapter), a FAT12 second volume into FAT32, and a merge into
# the first volume's region grown over the second's in one image. Each target is clean for
# fsck.fat, holds the first's tree and the folder equal to the second's tree, and keeps the
# first's label only. Folder names that clash take " (2)", then " (3)"; a non-FAT second volume
# cannot be merged.
# Usage: fsproc_tool_fat_merge.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkfs.fat fsck.fat mcopy mlabel mkswap truncate diff python3
enter_scratch "$scratch"

# make_tree DIR: files of several sizes, nested directories, long names.
make_tree() {
  local dir=$1 i files=()
  mkdir -p "$dir/docs/deeper" "$dir/Mixed Case Folder"
  random_bytes 150000 >"$dir/large.bin"
  random_bytes 3000 >"$dir/docs/small.txt"
  random_bytes 70000 >"$dir/docs/deeper/medium.dat"
  for i in $(seq 1 30); do files+=($((i * 97)) "$dir/Mixed Case Folder/a long file name $i.txt"); done
  random_files "${files[@]}"
}
# volume IMAGE SIZE TREE mkfs.fat-options...: a volume filled with the tree by mtools.
volume() {
  local image=$1 size=$2 tree=$3
  shift 3
  rm -f "$image" && truncate -s "$size" "$image"
  mkfs.fat "$@" "$image" >/dev/null
  [[ -z $tree ]] || mcopy -s -i "$image" "$tree"/* ::/
}
# checked IMAGE FIRST_TREE FOLDER SECOND_TREE LABEL [GONE]: clean, both trees there, the first's
# label, and nowhere the second's label GONE.
checked() {
  local image=$1 first=$2 folder=$3 second=$4 label=$5 gone=${6:-} entry
  fsck.fat -n "$image" >"$image.fsck" 2>&1 || fail "$image: $(cat "$image.fsck")"
  rm -rf out && mkdir out && mcopy -s -i "$image" '::/*' out/
  for entry in "$first"/*; do
    diff -r "$entry" "out/$(basename "$entry")" >/dev/null || fail "$image: $entry differs"
  done
  diff -r "$second" "out/$folder" >"$image.diff" || fail "$image: folder $folder: $(head "$image.diff")"
  mlabel -i "$image" -s :: | grep -q "is $label *$" || fail "$image: label $(mlabel -i "$image" -s ::)"
  if [[ -n $gone ]] && grep -qa "$gone" "$image"; then fail "$image: second's label kept"; fi
}

make_tree first && make_tree second && make_tree twelve
rm -rf twelve/large.bin twelve/"Mixed Case Folder"
volume f16.img 48M first -F 16 -s 8 -n FIRSTVOL
volume f32.img 1100M second -F 32 -s 32 -n SECONDVOL
volume f12.img 1M twelve -F 12 -n TWELVE

truncate -s 256M adapter.img
"$fsproc" merge f16.img f32.img adapter.img --folder "Second Disk" --type 8 --block-sectors 32 \
  >adapter.txt || fail "merge into 16 KiB clusters"
checked adapter.img first "Second Disk" second FIRSTVOL SECONDVOL

truncate -s 1100M into32.img
"$fsproc" merge f32.img f12.img into32.img --folder docs --type 9 >/dev/null ||
  fail "FAT12 into FAT32"
checked into32.img second "docs (2)" twelve SECONDVOL

# One image: the first volume, then the second; the target is the first grown over both.
truncate -s 96M one.img
dd if=f16.img of=one.img conv=notrunc status=none
dd if=f12.img of=one.img bs=1M seek=48 conv=notrunc status=none
"$fsproc" merge one.img one.img one.img --folder "old." --first-count 98304 \
  --second-start 98304 --second-count 2048 --target-count 196608 >/dev/null ||
  fail "merge in one image"
checked one.img first old twelve FIRSTVOL

# A folder name taken in another case gets " (2)"; with that taken too, " (3)".
mkdir -p clash/"second disk" clash/"SECOND DISK (2)"
volume clash.img 16M clash -F 16 -n CLASH
truncate -s 64M clashed.img
"$fsproc" merge clash.img f12.img clashed.img --folder "Second Disk" >/dev/null || fail "clash"
checked clashed.img clash "Second Disk (3)" twelve CLASH TWELVE
truncate -s 16M dots.img
"$fsproc" merge f12.img f12.img dots.img --folder ". . ." >/dev/null || fail "dots"
checked dots.img twelve _ twelve TWELVE

# A second volume whose root is full still has room for "." and ".." as a folder.
files=()
mkdir -p full && for i in $(seq 1 16); do files+=(600 "full/f$i.bin"); done
random_files "${files[@]}"
volume fullroot.img 1M full -F 12 -r 16
truncate -s 16M fullmerge.img
"$fsproc" merge f12.img fullroot.img fullmerge.img --folder full --type 8 --block-sectors 1 \
  >/dev/null || fail "full root"
checked fullmerge.img twelve full full TWELVE

truncate -s 4M swap.img
mkswap swap.img >/dev/null
if "$fsproc" merge f12.img swap.img dots.img --folder x >/dev/null 2>err.txt; then
  fail "a swap area merged"
fi
grep -qx "Merge impossible" err.txt || fail "swap: $(cat err.txt)"
cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_merge: passed"
