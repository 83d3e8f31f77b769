#!/usr/bin/env bash
# fsproc copy of ext2/ext3 volumes: onto the same layout, into another image, grown, shrunk
# (folding high i-nodes), minimal, moved forward and back inside one image, shifted by half a
# block, between ext2 and ext3, with features switched off, with bad blocks, with the boot block;
# each result is clean for e2fsck and holds the source's tree with the same modes, links and
# sizes. Then a backup and restores into a smaller and a larger image.
# Usage: fsproc_tool_ext2_copy.sh FSPROC SCRATCH_DIR FIXTURE_LIB
set -euo pipefail
fsproc=$1 scratch=$2
source "$3"
need_tools mke2fs debugfs dumpe2fs e2fsck python3 dd truncate diff
rm -rf "$scratch" && mkdir -p "$scratch" && cd "$scratch"

make_tree tree
rm -f tree/sparse  # the large file has its own case below
for i in $(seq 1 60); do echo "file $i" >"tree/a directory with a rather long name that goes on and on for a while/f$i"; done

# same_tree SOURCE_IMAGE TARGET_IMAGE: equal contents, modes, links and sizes.
same_tree() {
  dump_tree "$1" want && dump_tree "$2" got
  diff -r --no-dereference want got >/dev/null || fail "$2: the tree differs from $1's"
  [[ $(list_tree "$1") == "$(list_tree "$2")" ]] || fail "$2: modes, links or sizes differ"
}

# A region of an image as a file of its own.
extract() { dd if="$1" of="$2" bs=512 skip="$3" count="$4" status=none; }

source_volume() {  # IMAGE TYPE BLOCK SIZE [mke2fs options]
  make_volume "$@" && damage_tree_volume "$1"
  # the deleted files leave free i-nodes below the used ones
}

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

# A copy onto itself with the same layout, and moves inside one image.
source_volume self.img ext2 1024 16M tree
cp self.img self.orig
"$fsproc" copy self.img self.img --type 4 >/dev/null || fail "copy onto itself"
check_clean self.img && same_tree self.orig self.img

truncate -s 40M moves.img
dd if=self.orig of=moves.img bs=512 seek=8192 conv=notrunc status=none
"$fsproc" copy moves.img moves.img --type 4 --src-start 8192 --src-count 32768 \
  --dst-start 12288 --dst-count 32768 >/dev/null || fail "move forward"
extract moves.img forward.img 12288 32768
check_clean forward.img && same_tree self.orig forward.img
"$fsproc" copy moves.img moves.img --type 4 --src-start 12288 --src-count 32768 \
  --dst-start 4096 --dst-count 32768 >/dev/null || fail "move back"
extract moves.img back.img 4096 32768
check_clean back.img && same_tree self.orig back.img

# Half a block: the target's start follows the source's grid, or the copy is refused.
truncate -s 40M half.img
dd if=self.orig of=half.img bs=512 seek=8192 conv=notrunc status=none
cp half.img half.keep
if "$fsproc" copy half.keep half.keep --type 4 --src-start 8192 --src-count 32768 \
  --dst-start 8193 --dst-count 32000 --keep-grid >out.txt 2>err.txt; then
  fail "a half-block shift with --keep-grid passed"
fi
grep -qx "Resize impossible" err.txt || fail "keep grid: $(cat err.txt)"
"$fsproc" copy half.img half.img --type 4 --src-start 8192 --src-count 32768 \
  --dst-start 8193 --dst-count 32000 >/dev/null || fail "half-block shift"
extract half.img shifted.img 8194 31999
check_clean shifted.img && same_tree self.orig shifted.img

# A nearly full volume moved back by a little more than its i-node table, into a region of two
# groups: the second group's table lands on more used data than there are free places, so data
# and i-node-table blocks exchange places (|DI| > |FD|).
mkdir -p full/many
for i in $(seq 1 1700); do echo "$i" >"full/many/f$i"; done
head -c 6000000 /dev/urandom >full/big
head -c 260000 /dev/urandom >full/big2
make_volume full.img ext2 1024 8M full -N 2048
[[ $(dumpe2fs_field full.img "Free blocks") -lt 100 ]] || fail "the full volume has room"
truncate -s $(((300 + 8192) * 1024)) exchange.img
dd if=full.img of=exchange.img bs=1024 seek=300 conv=notrunc status=none
"$fsproc" copy exchange.img exchange.img --type 4 --src-start 600 --src-count 16384 \
  --dst-start 72 --dst-count 16912 >/dev/null || fail "the exchanging move"
extract exchange.img exchanged.img 72 16912
check_clean exchanged.img && same_tree full.img exchanged.img

# Large files cannot be switched off while one exists.
mkdir -p large && truncate -s 5G large/sparse
make_volume large.img ext2 4096 16M large
truncate -s 16M large.dst
if "$fsproc" copy large.img large.dst --type 4 --fs-mask 8 --fs-options 0 >out.txt 2>err.txt; then
  fail "large files switched off"
fi
grep -qx "Resize impossible" err.txt || fail "large: $(cat err.txt)"

# Bad blocks stay behind: the copy's bad-block i-node is empty.
seq 3000 3004 >bad.lst
make_volume bad.img ext2 1024 16M tree -l bad.lst
truncate -s 16M bad.dst
"$fsproc" copy bad.img bad.dst --type 4 >/dev/null || fail "copy with bad blocks"
check_clean bad.dst && same_tree bad.img bad.dst
[[ -z $(dumpe2fs -b bad.dst 2>/dev/null) ]] || fail "the copy kept bad blocks"

# The boot block travels with the volume; a copy can take a new label.
python3 -c "import sys; sys.stdout.buffer.write(b'BOOT' * 256)" | dd of=self.orig conv=notrunc status=none
truncate -s 16M boot.dst
"$fsproc" copy self.orig boot.dst --type 4 --label relabelled >/dev/null || fail "copy with label"
[[ $(head -c 1024 boot.dst | md5sum) == $(head -c 1024 self.orig | md5sum) ]] || fail "boot block"
[[ $(dumpe2fs_field boot.dst "Filesystem volume name") == relabelled ]] || fail "label"

# Backup, then restore into a smaller and a larger image.
"$fsproc" backup other.src archive.img --type 4 >/dev/null || fail "backup"
for size in 12M 40M; do
  truncate -s "$size" "restored-$size.img"
  "$fsproc" restore archive.img 1 "restored-$size.img" --type 4 >/dev/null || fail "restore $size"
  check_clean "restored-$size.img" && same_tree other.src "restored-$size.img"
done
echo PASS
