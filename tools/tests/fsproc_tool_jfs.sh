#!/usr/bin/env bash
# The JFS processor against mkfs.jfs and jfs_fsck: free blocks, a block copy into a larger region
# (and the refusal of a smaller one), a log with an unfinished page, a log out of place, damaged
# log, map inode and dmap, format.
# Usage: fsproc_tool_jfs.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
needs mkfs.jfs jfs_fsck truncate dd
enter_scratch "$scratch"

value() { sed -n "s/^$1: //p" "$2"; }
# The superblock's 32-bit field at OFFSET.
field() { od -An -tu4 -j$((32768 + $2)) -N4 "$1" | tr -d ' '; }
le32() { printf '%02x%02x%02x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24)); }

truncate -s 64M jfs.img
mkfs.jfs -q -L rescue jfs.img >/dev/null
"$fsproc" info jfs.img --probe 0 >info.txt || fail "info failed: $(cat info.txt)"
[ "$(value fsType info.txt)" = 2 ] || fail "not recognised as JFS"
[ "$(value label info.txt)" = rescue ] || fail "label not read"
checker_free=$(jfs_fsck -n -v jfs.img 2>&1 | sed -n 's/^Free block count: *//p')
[ "$(value freeBlocks info.txt)" = "$checker_free" ] ||
  fail "free blocks $(value freeBlocks info.txt), jfs_fsck says $checker_free"

# One sector short of the source: refused; a larger region: copied, keeping the source's size.
truncate -s $((64 * 1048576 - 512)) short.img
if "$fsproc" copy jfs.img short.img --type 2 >/dev/null 2>err.txt; then fail "copy into a smaller region"; fi
grep -q "Resize impossible" err.txt || fail "smaller region: $(cat err.txt)"
truncate -s 80M large.img
"$fsproc" copy jfs.img large.img --type 2 >copy.txt || fail "copy failed"
[ "$(value fsSectors copy.txt)" = 131072 ] || fail "the copy did not keep the size: $(cat copy.txt)"
jfs_fsck -n large.img >fsck.txt 2>&1 || fail "jfs_fsck finds the copy damaged: $(cat fsck.txt)"
cmp -n $((64 * 1048576)) jfs.img large.img >/dev/null || fail "the copy differs from the source"

# Log page 5 with header end offset 20 and trailer end offset 16: unfinished on a full load only.
log_byte=$(($(field jfs.img 76) * 4096))
cp jfs.img torn.img
poke torn.img $((log_byte + 5 * 4096 + 6)) 1400
poke torn.img $((log_byte + 5 * 4096 + 4094)) 1000
if "$fsproc" info torn.img --type 2 >torn.txt 2>&1; then fail "a torn log page passed"; fi
grep -q "Journal contains unfinished transactions" torn.txt || fail "torn log: $(cat torn.txt)"
"$fsproc" info torn.img --type 2 --quick >/dev/null || fail "a quick query refuses the torn log"

# The log must follow the fsck area.
cp jfs.img moved.img
poke moved.img $((32768 + 76)) "$(le32 $(($(field jfs.img 76) - 1)))"
if "$fsproc" info moved.img --type 2 --quick >moved.txt 2>&1; then fail "a misplaced log passed"; fi
grep -q "Internal error: Invalid journal or fsck position" moved.txt || fail "log: $(cat moved.txt)"

# A damaged log superblock, block-map inode or dmap stops a full load with its own message.
# damaged OFFSET LE_HEX MESSAGE: the source with the bytes at OFFSET replaced.
damaged() {
  cp jfs.img damaged.img && poke damaged.img "$1" "$2"
  if "$fsproc" info damaged.img --type 2 >damaged.txt 2>&1; then fail "damage at $1 passed"; fi
  grep -q "$3" damaged.txt || fail "damage at $1: $(cat damaged.txt)"
}
damaged $((log_byte + 4096)) 00000000 "Invalid format"
damaged $((log_byte + 4096 + 4)) "$(le32 2)" "Unsupported FS version"
damaged $((46080 + 40)) "$(le32 2)" "Internal error: invalid JFS bitmap inode"
dmap=$((65536 + 4 * 4096))
damaged $((dmap + 4)) "$(le32 $(($(od -An -tu4 -j$((dmap + 4)) -N4 jfs.img) + 1)))" \
  "Internal error: Corrupt JFS block bitmap"
damaged $((dmap + 8)) "$(le32 1)" "Internal error: Invalid start block in dmap"

if "$fsproc" format large.img --type 2 >/dev/null 2>err.txt; then fail "format succeeded"; fi
grep -q "Format impossible" err.txt || fail "format: $(cat err.txt)"
cd / && rm -rf "$scratch"
echo "fsproc_tool_jfs: passed"
