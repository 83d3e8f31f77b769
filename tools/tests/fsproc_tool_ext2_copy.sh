#!/usr/bin/env bash
# fsproc copy of ext2/ext3 volumes into other images: the same size, grown, shrunk (folding high
# i-nodes), minimal, between ext2 and ext3, with file types and indexes switched off; each result
# is clean for e2fsck and holds the source's tree with the same modes, links and sizes.
# Usage: fsproc_tool_ext2_copy.sh FSPROC SCRATCH_DIR FIXTURE_LIB
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
source "$3"
needs mke2fs debugfs dumpe2fs e2fsck python3 dd truncate diff
enter_scratch "$scratch"

make_tree tree
rm -f tree/sparse  # the large file has its own case below
for i in $(seq 1 60); do echo "file $i" >"tree/a directory with a rather long name that goes on and on for a while/f$i"; done

# name  type  block  size  target size  options  target type
while read -r name type block size target options totype; do
  [[ $options == - ]] && options=
  code=$([[ $type == ext3 ]] && echo 3 || echo 4)
  tocode=$([[ $totype == ext3 ]] && echo 3 || echo 4)
  source_volume "$name.src" "$type" "$block" "$size" tree -N 2048
  # Two files with i-nodes in the last group, beyond what a smaller target holds: they fold.
  for ino in 1500 2000; do
    printf 'seti <%s>\nsif <%s> mode 0100600\nsif <%s> links_count 1\nln <%s> /high%s\n' \
      $ino $ino $ino $ino $ino | debug_write "$name.src"
  done
  e2fsck -fy "$name.src" >/dev/null 2>&1 || true  # the group's free i-node count
  check_clean "$name.src"
  truncate -s "$target" "$name.dst"
  # shellcheck disable=SC2086
  "$fsproc" copy "$name.src" "$name.dst" --type "$tocode" $options >"$name.txt" ||
    fail "copy $name: $(cat "$name.txt")"
  check_clean "$name.dst"
  same_tree "$name.src" "$name.dst"
  [[ $(field fsType "$name.txt") == "$tocode" ]] || fail "$name: type"
  if [[ $options == *--minimal* ]]; then
    [[ $(dumpe2fs_field "$name.dst" "Free blocks") == 0 ]] || fail "$name: minimal has free blocks"
  fi
done <<'EOF'
other ext2 1024 16M 16M - ext2
grow ext2 2048 16M 48M - ext2
shrink ext2 1024 24M 10M --bytes-per-inode=16384 ext2
minimal ext2 4096 32M 32M --minimal ext2
ext3to2 ext3 1024 16M 16M - ext2
ext2to3 ext2 1024 16M 20M - ext3
ext3to3 ext3 4096 32M 40M - ext3
plain ext2 1024 16M 16M --fs-mask=0x44 --fs-options=0 ext2
EOF
dumpe2fs_field plain.dst "Filesystem features" | grep -Eq 'filetype|dir_index' &&
  fail "file types or indexes still on"
[[ $(dumpe2fs_field ext3to2.dst "Filesystem features") != *has_journal* ]] || fail "journal kept"
[[ $(dumpe2fs_field ext2to3.dst "Filesystem features") == *has_journal* ]] || fail "no journal"

# Used i-nodes in every i-node-table block, copied into a target with fewer i-nodes than the
# highest used one: the i-nodes beyond fold into free numbers and their entries follow.
source_volume fold.src ext2 1024 24M tree -N 2048
for ino in $(seq 400 8 2064); do
  printf 'seti <%s>\nsif <%s> mode 0100600\nsif <%s> links_count 1\nln <%s> /scattered%s\n' \
    "$ino" "$ino" "$ino" "$ino" "$ino"
done | debug_write fold.src
e2fsck -fy fold.src >/dev/null 2>&1 || true
check_clean fold.src
truncate -s 16M fold.dst
"$fsproc" copy fold.src fold.dst --type 4 --bytes-per-inode 16384 >/dev/null || fail "fold"
check_clean fold.dst && same_tree fold.src fold.dst
[[ $(dumpe2fs_field fold.dst "Inode count") -lt 2000 ]] || fail "nothing to fold"

echo PASS
