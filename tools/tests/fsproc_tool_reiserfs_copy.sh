#!/usr/bin/env bash
# fsproc copy, backup and restore of ReiserFS volumes: into other images of the same, a larger
# and a smaller size; in place, grown and shrunk above and below the last used block; moved
# forward and back inside one image; refused when the used blocks do not fit. Each result is
# clean for reiserfsck, holds the source's tree by the kernel's census, keeps the source's first
# 64 KiB and marks exactly the blocks below its last used one.
# Usage: fsproc_tool_reiserfs_copy.sh FSPROC SCRATCH_DIR FIXTURE_LIB MOUNT_HELPER VOLUMES_DIR
# (VOLUMES_DIR: the filled volumes of fsproc_tool_reiserfs_fill.sh)
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2 helper=$4 volumes=$5
source "$3"
needs mkreiserfs reiserfsck debugreiserfs python3 qemu-system-x86_64 truncate cmp md5sum
enter_scratch "$scratch"

use_filled_volumes "$volumes" v4k v1k
# A boot loader's marker in the boot area, which every copy keeps.
for volume in v4k v1k; do
  printf 'BOOT MARKER' | dd of="$volume.img" bs=1 seek=1000 conv=notrunc status=none
done

results=()
# checked RESULT SOURCE [TOOL_OUTPUT]: clean (reiserfsck compares the bitmaps with the tree) and
# the marker kept; with the tool's output, a packed copy: the bitmap marks every block below the
# last used one and above it only the bitmaps. The census of RESULT is compared with SOURCE's
# after the one boot below.
checked() {
  local result=$1 source=$2 output=${3:-} block_sectors
  check_clean "$result"
  [[ $(dd if="$result" bs=1 skip=1000 count=11 status=none) == "BOOT MARKER" ]] ||
    fail "$result: the boot area was not kept"
  if [[ -n $output ]]; then
    block_sectors=$(field blockSectors "$output")
    reiser_tool "$result" bitmap-shape $(($(field usedEndSectors "$output") / block_sectors)) ||
      fail "$result: bitmap"
  fi
  results+=("$result:$source")
}

# Into other images.
while read -r name source size; do
  truncate -s "$size" "$name.img"
  "$fsproc" copy "$source.img" "$name.img" --type 1 >"$name.txt" || fail "copy $name"
  checked "$name.img" "$source" "$name.txt"
done <<'EOF2'
same4k v4k 48M
larger4k v4k 80M
smaller4k v4k 40M
same1k v1k 24M
larger1k v1k 40M
smaller1k v1k 14M
EOF2

# Too small for the used blocks: refused before anything is written.
truncate -s 10M tiny.img
md5sum tiny.img >tiny.md5
if "$fsproc" copy v1k.img tiny.img --type 1 >tiny.txt 2>tiny.err; then fail "tiny copy passed"; fi
grep -qx "Resize impossible" tiny.err || fail "tiny: $(cat tiny.err)"
md5sum -c --quiet tiny.md5 || fail "tiny: written"

# In place: growing and shrinking above the last used block write only the superblock and the
# bitmaps; shrinking below it relocates the blocks beyond.
"$fsproc" info v1k.img --type 1 >v1k.txt
used_end=$(($(field usedEndSectors v1k.txt) / 2))
# Changed bytes (cmp -l) only in the superblock (block 64) and the bitmaps (65 and k x 8192).
bitmap_or_superblock() {
  awk '{ b = int(($1 - 1) / 1024); if (b != 64 && b != 65 && b % 8192) exit 1 }'
}
while read -r name sectors; do
  cp v1k.img "$name.img"
  truncate -s 32M "$name.img"
  cp "$name.img" "$name.orig"
  "$fsproc" copy "$name.img" "$name.img" --type 1 --src-count 49152 --dst-count "$sectors" \
    >"$name.txt" || fail "in place $name"
  if [[ $name != relocate ]]; then
    { cmp -l "$name.orig" "$name.img" || true; } | bitmap_or_superblock ||
      fail "$name: wrote more than metadata"
  fi
  extract "$name.img" "$name.vol" 0 "$sectors"
  checked "$name.vol" v1k
done <<EOF2
grow 65536
shrink $((used_end * 2 + 2000))
relocate $((used_end * 2 - 400))
EOF2

# Moves forward and back inside one image: the overlapping zone stays where it is.
truncate -s 40M moves.img
place v1k.img moves.img 8192
"$fsproc" copy moves.img moves.img --type 1 --src-start 8192 --src-count 49152 \
  --dst-start 12288 --dst-count 49152 >forward.txt || fail "move forward"
extract moves.img forward.img 12288 49152
checked forward.img v1k
"$fsproc" copy moves.img moves.img --type 1 --src-start 12288 --src-count 49152 \
  --dst-start 4096 --dst-count 49152 >back.txt || fail "move back"
extract moves.img back.img 4096 49152
checked back.img v1k
# Far enough forward that no used block stays: the blocks move up, highest batch first.
"$fsproc" copy moves.img moves.img --type 1 --src-start 4096 --src-count 49152 \
  --dst-start 12096 --dst-count 49152 >far.txt || fail "move far forward"
extract moves.img far.img 12096 49152
checked far.img v1k

# Backup, then restore into a smaller and a larger image.
"$fsproc" backup v4k.img archive.img --type 1 >/dev/null || fail "backup"
for size in 40M 64M; do
  truncate -s "$size" "restored-$size.img"
  "$fsproc" restore archive.img 1 "restored-$size.img" --type 1 >"restored-$size.txt" ||
    fail "restore $size"
  checked "restored-$size.img" v4k "restored-$size.txt"
done

# One boot lists every result.
census "${results[@]%%:*}"
for entry in "${results[@]}"; do same_census "${entry#*:}.img" "${entry%%:*}"; done

echo PASS
