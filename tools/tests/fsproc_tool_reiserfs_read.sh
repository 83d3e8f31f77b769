#!/usr/bin/env bash
# fsproc info, label and format on ReiserFS: volumes of three block sizes filled by the kernel
# load with the counts of the kernel's census and the free blocks of debugreiserfs; every damage
# is refused with its own message and nothing is written; a 3.6 label lands in the superblock,
# a 3.5 volume refuses one unchanged; new volumes are clean for reiserfsck and take files.
# Usage: fsproc_tool_reiserfs_read.sh FSPROC SCRATCH_DIR FIXTURE_LIB MOUNT_HELPER VOLUMES_DIR
# (VOLUMES_DIR: the filled volumes of fsproc_tool_reiserfs_fill.sh)
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2 helper=$4 volumes=$5
source "$3"
needs mkreiserfs reiserfsck debugreiserfs python3 qemu-system-x86_64 truncate cmp md5sum
enter_scratch "$scratch"

use_filled_volumes "$volumes" v4k v1k v512
make_volume v35.img 40M --format 3.5

# The loaded counts against the kernel's census and debugreiserfs.
for volume in v4k v1k v512; do
  "$fsproc" info "$volume.img" --type 1 >"$volume.txt" || fail "info $volume"
  [[ $(info_counts "$volume.txt") == "$(census_counts "$volume.img.census")" ]] ||
    fail "$volume: counts $(info_counts "$volume.txt"),"\
      "census $(census_counts "$volume.img.census")"
  [[ $(field freeBlocks "$volume.txt") == "$(debug_field "$volume.img" "Free blocks")" ]] ||
    fail "$volume: free blocks"
done
"$fsproc" info v35.img --type 1 >v35.txt || fail "info v35"
[[ $(field freeBlocks v35.txt) == "$(debug_field v35.img "Free blocks")" ]] ||
  fail "v35: free blocks"
(($(field options v35.txt) & 256)) || fail "v35: the 3.5 option bit"

# Damage: one edit per copy of the 1 KiB volume, refused before anything is written.
read -r _ journal_first _ <<<"$(reiser_tool v1k.img layout)"
pointers=$(reiser_tool v1k.img pointers 2)
read -r _ first_pointer first_value <<<"$(sed -n 1p <<<"$pointers")"
read -r _ second_pointer _ <<<"$(sed -n 2p <<<"$pointers")"
damage() {
  local image=$1 how=$2
  case $how in
    journal-bit) reiser_tool "$image" clear-bit $((journal_first + 3)) ;;
    into-journal) reiser_tool "$image" put32 "$first_pointer" $((journal_first + 1)) ;;
    shared) reiser_tool "$image" put32 "$second_pointer" "$first_value" ;;
    pending) reiser_tool "$image" pending-transaction ;;
    relocated) make_volume "$image" 24M -b 1024 -s 513 ;;
    old-layout)
      head -c 65536 /dev/zero | dd of="$image" bs=1 seek=65536 conv=notrunc status=none
      printf 'ReIsErFs' | dd of="$image" bs=1 seek=$((8192 + 52)) conv=notrunc status=none ;;
  esac
}
while read -r how message; do
  cp v1k.img "$how.img"
  damage "$how.img" "$how"
  md5sum "$how.img" >"$how.md5"
  if "$fsproc" info "$how.img" --type 1 >"$how.txt" 2>"$how.err"; then fail "$how passed"; fi
  grep -qx "$message" "$how.err" || fail "$how: $(cat "$how.err"), wanted $message"
  md5sum -c --quiet "$how.md5" || fail "$how: the image changed"
done <<'EOF2'
journal-bit Block bitmap corrupted
into-journal Block bitmap corrupted
shared Node corrupted
pending Journal contains unfinished transactions
relocated Unsupported FS version
old-layout Unsupported FS version
EOF2
debugreiserfs -j pending.img pending.img 2>&1 | grep -q "transid 6," ||
  fail "debugreiserfs does not list the pending transaction"
# A description block left there by a transaction already flushed is no pending one.
cp v1k.img stale.img
reiser_tool stale.img pending-transaction 5
"$fsproc" info stale.img --type 1 >stale.txt || fail "a flushed transaction counts as pending"

# Labels: a 3.6 volume takes one, a 3.5 volume refuses it and stays as it was.
"$fsproc" label v1k.img "relabelled" >/dev/null || fail "label 3.6"
[[ $(debug_field v1k.img "LABEL") == relabelled ]] || fail "3.6 label: $(debug_field v1k.img LABEL)"
check_clean v1k.img
cp v35.img v35.orig
if "$fsproc" label v35.img "refused" >out.txt 2>err.txt; then fail "3.5 label passed"; fi
grep -qx "Unable to set volume label" err.txt || fail "3.5 label: $(cat err.txt)"
cmp -s v35.orig v35.img || fail "the 3.5 volume changed"

# Format: 4 KiB blocks by default, 512-byte blocks and a 512-block journal with --minimal; the
# label and UUID reach debugreiserfs. reiserfsck takes only journals of its default size under
# the 3.6 magic, so the small journals are checked by debugreiserfs alone.
while read -r size options block journal; do
  [[ $options == - ]] && options=
  image=new-$size${options// /}.img
  rm -f "$image" && truncate -s "$size" "$image"
  # shellcheck disable=SC2086
  "$fsproc" format "$image" --type 1 --label "new volume" $options >"$image.txt" ||
    fail "format $size $options"
  [[ $options == *--minimal* ]] || check_clean "$image"
  [[ $(debug_field "$image" "Blocksize") == "$block" ]] || fail "$image: block size"
  [[ $(debugreiserfs "$image" 2>/dev/null | sed -n 's/^\tSize \([0-9]*\) blocks.*/\1/p') == \
     $((journal + 1)) ]] || fail "$image: journal size"
  [[ $(debug_field "$image" "LABEL") == "new volume" ]] || fail "$image: label"
  [[ $(debug_field "$image" "UUID") =~ ^[0-9a-f-]{36}$ ]] || fail "$image: UUID"
  [[ $(field freeBlocks "$image.txt") == "$(debug_field "$image" "Free blocks")" ]] ||
    fail "$image: free blocks"
done <<'EOF2'
40M - 4096 8192
64M - 4096 8192
8M --minimal 512 512
16M --block-sectors=2 1024 8125
EOF2

# New volumes mount in the kernel and take files; so does the minimal one, which has no room.
fill tree.tar new-64M.img new-16M--block-sectors=2.img
for image in new-64M.img new-16M--block-sectors=2.img; do
  [[ $(census_counts "$image.census") == "$(census_counts v4k.img.census)" ]] ||
    fail "$image did not take the tree"
  check_clean "$image"
done
census new-8M--minimal.img

echo PASS
