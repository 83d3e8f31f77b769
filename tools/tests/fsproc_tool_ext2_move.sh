#!/usr/bin/env bash
# fsproc copy of ext2 volumes onto themselves and inside one image: the same layout, moved
# forward and back, shifted by half a block (or refused), a nearly full volume whose data and
# i-node tables exchange places; large files that cannot be switched off, bad blocks left
# behind, the boot block kept; then a backup restored into a smaller and a larger image. Each
# result is clean for e2fsck and holds the source's tree with the same modes, links and sizes.
# Usage: fsproc_tool_ext2_move.sh FSPROC SCRATCH_DIR FIXTURE_LIB
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
source "$3"
needs mke2fs debugfs dumpe2fs e2fsck python3 dd truncate diff
enter_scratch "$scratch"

make_tree tree
rm -f tree/sparse  # the large file has its own case below
for i in $(seq 1 60); do echo "file $i" >"tree/a directory with a rather long name that goes on and on for a while/f$i"; done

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
random_bytes 6000000 >full/big
random_bytes 260000 >full/big2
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
"$fsproc" backup self.orig archive.img --type 4 >/dev/null || fail "backup"
for size in 12M 40M; do
  truncate -s "$size" "restored-$size.img"
  "$fsproc" restore archive.img 1 "restored-$size.img" --type 4 >/dev/null || fail "restore $size"
  check_clean "restored-$size.img" && same_tree self.orig "restored-$size.img"
done
echo PASS
