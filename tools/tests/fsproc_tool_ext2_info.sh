#!/usr/bin/env bash
# fsproc info on ext2/ext3 volumes made by mke2fs from one tree: revisions 0 and 1, 1/2/4 KiB
# blocks, ext2 and ext3. The files, directories, bytes and unixCounts it reports are the tree's
# census, its free blocks and i-nodes what dumpe2fs reports; the wrong kinds are refused.
# Usage: fsproc_tool_ext2_info.sh FSPROC SCRATCH_DIR FIXTURE_LIB
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
source "$3"
needs mke2fs debugfs dumpe2fs python3 truncate mknod mkfifo
enter_scratch "$scratch"

make_tree tree
# Revision 0 has no large files: its tree leaves the sparse file out.
cp -a tree tree0 && rm tree0/sparse

# type  block  revision  size
while read -r type block revision size; do
  image=$type-$block-r$revision.img
  source=$([[ $revision == 0 ]] && echo tree0 || echo tree)
  expected=$(census $source)
  make_volume "$image" "$type" "$block" "$size" $source -r "$revision"
  damage_tree_volume "$image" "$([[ $revision == 0 ]] && echo plain)"
  if [[ $revision == 0 ]]; then
    [[ $(dumpe2fs_field "$image" "Filesystem revision #") == 0* ]] || fail "$image: not revision 0"
  fi
  code=$([[ $type == ext3 ]] && echo 3 || echo 4)
  "$fsproc" info "$image" --type "$code" >info.txt || { cat info.txt; fail "info on $image"; }
  [[ $(info_census info.txt) == "$expected" ]] ||
    fail "$image: census '$(info_census info.txt)', tree '$expected'"
  [[ $(field freeBlocks info.txt) == "$(dumpe2fs_field "$image" "Free blocks")" ]] ||
    fail "$image: free blocks $(field freeBlocks info.txt)"
  [[ $(field freeInodes info.txt) == "$(dumpe2fs_field "$image" "Free inodes")" ]] ||
    fail "$image: free i-nodes $(field freeInodes info.txt)"
  [[ $(field largeFileSeen info.txt) == $((revision == 0 ? 0 : 1)) ]] ||
    fail "$image: largeFileSeen $(field largeFileSeen info.txt)"
  [[ $(field flags info.txt) == 0 ]] || fail "$image: flags $(field flags info.txt)"
  # The probe finds the same.
  "$fsproc" info "$image" >probe.txt
  [[ $(field fsType probe.txt) == "$code" ]] || fail "$image: probed as $(field fsType probe.txt)"
done <<'EOF'
ext2 1024 1 24M
ext2 2048 1 40M
ext2 4096 1 64M
ext2 1024 0 24M
ext3 1024 1 24M
ext3 4096 1 64M
EOF

# The wrong kinds.
expect_error() {
  local image=$1 type=$2 message=$3
  if "$fsproc" info "$image" --type "$type" >out.txt 2>err.txt; then fail "$image accepted as $type"; fi
  grep -qx "$message" err.txt || fail "$image as $type: '$(cat err.txt)', wanted '$message'"
}
expect_error ext3-1024-r1.img 4 "Invalid format"
expect_error ext2-1024-r1.img 3 "Invalid format"
truncate -s 32M ext4.img && mke2fs -q -F -t ext4 ext4.img 2>/dev/null
expect_error ext4.img 3 "Unsupported FS version"
make_volume wide.img ext2 1024 8M tree -I 256
expect_error wide.img 4 "Unsupported FS version"
# A region too small for a superblock, and one smaller than the volume.
truncate -s 1536 tiny.img
expect_error tiny.img 4 "Invalid format"
truncate -s 20M cut.img && dd if=ext2-1024-r1.img of=cut.img bs=1M count=20 conv=notrunc status=none
expect_error cut.img 4 "Invalid partition size"
echo PASS
