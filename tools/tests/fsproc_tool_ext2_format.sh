#!/usr/bin/env bash
# fsproc format --type 4|3: every new volume is clean for e2fsck; the block size follows the
# region and sector sizes, --minimal leaves no free block, the ext3 journal grows with the
# volume, and a loop-mounted new volume takes a file and stays clean.
# Usage: fsproc_tool_ext2_format.sh FSPROC SCRATCH_DIR FIXTURE_LIB
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
source "$3"
needs e2fsck dumpe2fs debugfs truncate
enter_scratch "$scratch"

# type  size  options  block size  journal blocks
while read -r type size options block journal; do
  [[ $options == - ]] && options=
  image=new-$type-$size.img
  rm -f "$image" && truncate -s "$size" "$image"
  # shellcheck disable=SC2086
  "$fsproc" format "$image" --type "$type" --label "new volume" $options >out.txt ||
    fail "format $type $size $options"
  check_clean "$image"
  [[ $(dumpe2fs_field "$image" "Block size") == "$block" ]] ||
    fail "$image: block size $(dumpe2fs_field "$image" "Block size"), wanted $block"
  [[ $(dumpe2fs_field "$image" "Filesystem volume name") == "new volume" ]] || fail "$image: label"
  if [[ $journal == - ]]; then
    dumpe2fs_field "$image" "Filesystem features" | grep -vq has_journal || fail "$image: journal"
  else
    [[ $(dumpe2fs_field "$image" "Total journal blocks") == "$journal" ]] ||
      fail "$image: journal of $(dumpe2fs_field "$image" "Total journal blocks") blocks"
  fi
  [[ $(field freeBlocks out.txt) == "$(dumpe2fs_field "$image" "Free blocks")" ]] ||
    fail "$image: free blocks"
  if [[ $options == *--minimal* ]]; then
    [[ $(field freeBlocks out.txt) == 0 ]] || fail "$image: --minimal left free blocks"
  fi
  # The new volume loads.
  "$fsproc" info "$image" --type "$type" >info.txt || fail "$image does not load"
done <<'EOF'
4 256M - 1024 -
4 600M - 4096 -
4 8M --block-sectors=4 2048 -
4 256M --minimal 1024 -
4 32M --sector-size=4096 4096 -
3 24M - 1024 1024
3 100M - 1024 4096
3 300M - 1024 8192
3 600M - 4096 4096
3 64M --minimal 1024 1024
EOF

# A new label goes into the primary superblock only; the volume stays clean.
"$fsproc" label new-4-8M.img "renamed" >/dev/null || fail "label"
[[ $(dumpe2fs_field new-4-8M.img "Filesystem volume name") == renamed ]] || fail "the label"
check_clean new-4-8M.img

# Block sizes that cannot be.
for options in "--sector-size 8192" "--block-sectors 3"; do
  truncate -s 64M bad.img
  # shellcheck disable=SC2086
  if "$fsproc" format bad.img --type 4 $options >out.txt 2>err.txt; then
    fail "format with $options accepted"
  fi
  grep -qx "Format impossible" err.txt || fail "$options: $(cat err.txt)"
done

# The kernel mounts a new ext3 volume, takes a file and leaves the volume clean.
if [[ $(id -u) == 0 ]] && command -v mount >/dev/null; then
  mkdir -p mnt
  if mount -o loop new-3-24M.img mnt 2>/dev/null; then
    random_bytes 100000 >payload
    cp payload mnt/payload
    umount mnt
    check_clean new-3-24M.img
    debugfs -R "dump /payload copied" new-3-24M.img >/dev/null 2>&1
    cmp payload copied || fail "the mounted volume lost the file"
  else
    echo "NOTE: loop mounts are not available here"
  fi
fi
echo PASS
