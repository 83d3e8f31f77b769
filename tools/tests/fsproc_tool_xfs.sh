#!/usr/bin/env bash
# The XFS processor against mkfs.xfs (V4, which the processor reads), xfs_repair and xfs_db:
# copies into another image and 100 sectors later in the same one, the label, the refusal of V5
# and external logs, a free-list entry of a later group on a list that wraps, a looping
# free-space tree, format.
# Usage: fsproc_tool_xfs.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkfs.xfs xfs_repair xfs_db truncate dd cmp python3
enter_scratch "$scratch"

value() { sed -n "s/^$1: //p" "$2"; }
be32() { printf '%08x' "$1"; }
# The big-endian 32-bit field at BYTE of IMAGE.
field() { python3 -c 'import sys; f=open(sys.argv[1],"rb"); f.seek(int(sys.argv[2])); print(int.from_bytes(f.read(4),"big"))' "$1" "$2"; }
# Whether block N is in use in a bitmap dump.
used_bit() { python3 -c 'import sys; b=bytes.fromhex(sys.argv[1]); n=int(sys.argv[2]); print(b[n//8]>>(n%8)&1)' "$(value bitmap "$1")" "$2"; }
make_v4() { truncate -s 300M "$1" && mkfs.xfs -q -f -m crc=0 -n ftype=0 -s size=512 "${@:2}" "$1" 2>/dev/null; }
expect_failure() {
  local what=$1 message=$2; shift 2
  if "$@" >out.txt 2>&1; then fail "$what passed"; fi
  grep -q "$message" out.txt || fail "$what: $(cat out.txt)"
}

# The log goes to group 1, so that group 2 holds only free space and metadata.
make_v4 xfs.img -L rescue -l agnum=1
"$fsproc" info xfs.img --probe 0 >info.txt || fail "info failed: $(cat info.txt)"
[ "$(value fsType info.txt)" = 5 ] || fail "not recognised as XFS"
[ "$(value label info.txt)" = rescue ] || fail "label not read"

# Into another image, and onto the same image 100 sectors later (batches from the end down).
truncate -s 310M other.img
"$fsproc" copy xfs.img other.img --type 5 >/dev/null || fail "copy failed"
xfs_repair -n -f other.img >repair.txt 2>&1 || fail "xfs_repair: $(cat repair.txt)"
cmp -n $((300 * 1048576)) xfs.img other.img >/dev/null || fail "the copy differs from the source"
cp xfs.img shifted.img && truncate -s 310M shifted.img
"$fsproc" copy shifted.img shifted.img --type 5 --src-count 614400 --dst-start 100 \
  --dst-count 614400 >/dev/null || fail "shifted copy failed"
dd if=shifted.img of=moved.img bs=512 skip=100 status=none
xfs_repair -n -f moved.img >repair.txt 2>&1 || fail "xfs_repair after the shift: $(cat repair.txt)"

"$fsproc" label other.img renamed --type 5 >/dev/null || fail "label failed"
# Only the primary superblock takes the label; xfs_admin -l prints the last group's label when
# they differ, so the primary is read with xfs_db.
xfs_db -r -c "sb 0" -c "p fname" other.img | grep -q '"renamed\\000' ||
  fail "label: $(xfs_db -r -c "sb 0" -c "p fname" other.img)"
xfs_repair -n -f other.img >repair.txt 2>&1 || fail "xfs_repair after the label: $(cat repair.txt)"

truncate -s 300M v5.img && mkfs.xfs -q -f v5.img
expect_failure "a V5 volume" "Unsupported FS version" "$fsproc" info v5.img --type 5
truncate -s 64M log.img
make_v4 external.img -l logdev=log.img
expect_failure "an external log" "Unsupported FS version" "$fsproc" info external.img --type 5
expect_failure "format" "Format impossible" "$fsproc" format other.img --type 5

# Geometry the processor cannot trust, a log past the data, a group header of another kind, a
# leaf that frees a group's own header blocks.
# damaged OFFSET HEX MESSAGE: the volume with the bytes at OFFSET replaced.
damaged() {
  cp xfs.img damaged.img && poke damaged.img "$1" "$2"
  expect_failure "damage at $1" "$3" "$fsproc" info damaged.img --type 5
}
damaged 88 "$(be32 0)" "Unsupported filesystem"
damaged 104 0080 "Unsupported filesystem"
damaged 96 "$(be32 "$(field xfs.img 12)")" "Internal error: Invalid journal position"
damaged $((512 + $(field xfs.img 84) * 4096)) 00000000 "Unsupported filesystem"
damaged $(($(field xfs.img $((512 + 16))) * 4096 + 16)) "$(be32 0)" "Block bitmap corrupted"

# Free-list entry 5 of group 2 frees block 5 of that group, not of group 0 (whose list is
# emptied, so that its block 5 counts as used). The list runs from index 127 round to 1 (entries
# 5, 6, 7): mkfs's list blocks 4 to 7 are then used but for those three.
ag_blocks=$(field xfs.img 84)
cp xfs.img list.img
poke list.img $((512 + 48)) "$(be32 0)"
agf=$((2 * ag_blocks * 4096 + 512))
poke list.img $((agf + 40)) "$(be32 127)$(be32 1)$(be32 3)"
agfl=$((2 * ag_blocks * 4096 + 1536))
poke list.img $agfl "$(be32 6)$(be32 7)"
poke list.img $((agfl + 4 * 127)) "$(be32 5)"
"$fsproc" bitmap list.img --type 5 --dump >bitmap.txt || fail "bitmap failed"
for block in 5 6 7; do
  [ "$(used_bit bitmap.txt $((2 * ag_blocks + block)))" = 0 ] || fail "block $block of group 2 kept"
done
[ "$(used_bit bitmap.txt $((2 * ag_blocks + 4)))" = 1 ] || fail "block 4 of group 2 freed"
[ "$(used_bit bitmap.txt 5)" = 1 ] || fail "block 5 of group 0 freed"

# A free-space tree whose root names itself as its child; a header that counts one level more
# than its leaf root holds; a leaf whose record count runs past its block.
root=$(field xfs.img $((512 + 16)))
cp xfs.img loop.img
poke loop.img $((512 + 28)) "$(be32 2)"
poke loop.img $((root * 4096 + 4)) 00010001
poke loop.img $((root * 4096 + 16 + 8 * ((4096 - 16) / 12))) "$(be32 "$root")"
expect_failure "a looping tree" "Block bitmap corrupted" "$fsproc" info loop.img --type 5
cp xfs.img deeper.img
poke deeper.img $((512 + 28)) "$(be32 2)"
expect_failure "a leaf root under two levels" "Block bitmap corrupted" \
  "$fsproc" info deeper.img --type 5
cp xfs.img records.img
poke records.img $((root * 4096 + 6)) ffff
expect_failure "a leaf past its block" "Block bitmap corrupted" "$fsproc" info records.img --type 5
cd / && rm -rf "$scratch"
echo "fsproc_tool_xfs: passed"
