#!/usr/bin/env bash
# fsproc verify: sound archives of every coding pass; a flipped byte inside a chunk, a cut-off
# archive and a missing file fail with their message on stderr and status 1. A split archive
# (backup --volume-size) verifies by its name or any volume's and restores the same bytes as the
# plain one; a flipped byte in a volume fails the check, and a set missing a volume is refused.
# Usage: fsproc_tool_verify.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
export MTOOLS_SKIP_CHECK=1
needs mkfs.fat mcopy truncate
enter_scratch "$scratch"

truncate -s 8M v.img
mkfs.fat -F 12 v.img >/dev/null
random_bytes 1000000 >random.bin
seq 1 200000 >counting.txt
mcopy -i v.img random.bin counting.txt ::/

# verify_fails CASE MESSAGE ARCHIVE: the check ends with status 1 and MESSAGE as its last line.
verify_fails() {
  local case=$1 message=$2 archive=$3
  if "$fsproc" verify "$archive" >out.txt 2>err.txt; then fail "$case: verified: $(cat out.txt)"; fi
  [ "$(tail -n 1 err.txt)" = "$message" ] || fail "$case: $(cat err.txt)"
}

for method in 0 1 5 9; do
  "$fsproc" backup v.img m$method.arc --method $method >backup.txt 2>&1 ||
    fail "backup at method $method: $(cat backup.txt)"
  "$fsproc" verify m$method.arc >out.txt 2>&1 || fail "method $method: $(cat out.txt)"
  grep -qx "verified: yes" out.txt || fail "method $method: $(cat out.txt)"
  grep -qx "items: 2" out.txt || fail "method $method: not one set and one partition: $(cat out.txt)"
  grep -qx "archiveBytes: $(stat -c %s m$method.arc)" out.txt || fail "method $method: $(cat out.txt)"
  # The first chunk begins the archive: a byte flipped inside it breaks its check value.
  cp m$method.arc flipped.arc
  byte=$(od -An -tx1 -j 200 -N1 flipped.arc | tr -d ' ')
  poke flipped.arc 200 "$(printf %02x $((0x$byte ^ 0x5a)))"
  verify_fails "flipped byte at method $method" "Image corrupted" flipped.arc
done

head -c $(($(stat -c %s m5.arc) - 9)) m5.arc >cut.arc
if "$fsproc" verify cut.arc >out.txt 2>err.txt; then fail "a cut-off archive verified"; fi
if "$fsproc" verify missing.arc >out.txt 2>err.txt; then fail "a missing archive verified"; fi
grep -q "cannot open missing.arc" err.txt || fail "missing archive: $(cat err.txt)"
if "$fsproc" verify m5.arc extra >out.txt 2>err.txt; then fail "an extra argument was taken"; fi
grep -q "verify ARCHIVE" err.txt || fail "extra argument: $(cat err.txt)"
# A split archive: the same partition in volumes of at most 300,000 bytes.
"$fsproc" backup v.img split.arc --method 5 --volume-size 300000 >backup.txt 2>&1 ||
  fail "split backup: $(cat backup.txt)"
volumes=$(sed -n 's/^volumes: //p' backup.txt)
[ "${volumes:-0}" -ge 3 ] || fail "split backup: not several volumes: $(cat backup.txt)"
[ -e split.arc ] && fail "a split archive left a file under its base name"
for n in $(seq 1 "$volumes"); do
  [ "$(stat -c %s split$n.arc)" -le 300000 ] || fail "volume $n is larger than asked"
done
for name in split.arc split1.arc "split$volumes.arc"; do
  "$fsproc" verify "$name" >out.txt 2>&1 || fail "split archive as $name: $(cat out.txt)"
  grep -qx "verified: yes" out.txt || fail "split archive as $name: $(cat out.txt)"
  grep -qx "volumes: $volumes" out.txt || fail "split archive as $name: $(cat out.txt)"
done
truncate -s 8M plain.img split.img
"$fsproc" restore m5.arc 1 plain.img >restore.txt 2>&1 || fail "plain restore: $(cat restore.txt)"
"$fsproc" restore split.arc 1 split.img >restore.txt 2>&1 || fail "split restore: $(cat restore.txt)"
cmp -s plain.img split.img || fail "the split archive restores other bytes than the plain one"
# The second volume's data begins with a chunk (the first ended in it or before); a byte
# flipped in its middle breaks a chunk's check value.
cp split2.arc keep.arc
byte=$(od -An -tx1 -j 4000 -N1 split2.arc | tr -d ' ')
poke split2.arc 4000 "$(printf %02x $((0x$byte ^ 0x5a)))"
verify_fails "flipped byte in a volume" "Image corrupted" split.arc
mv keep.arc split2.arc
# A set missing a volume is no set: refused when it is opened, by any name.
rm split2.arc
for name in split.arc "split$volumes.arc"; do
  if "$fsproc" verify "$name" >out.txt 2>err.txt; then fail "a set without a volume verified"; fi
  grep -q "cannot open $name" err.txt || fail "missing volume, as $name: $(cat err.txt)"
done
if "$fsproc" backup v.img tiny.arc --volume-size 1000 >out.txt 2>err.txt; then
  fail "a volume size below the smallest was taken"
fi
grep -q "volume-size takes at least 1024" err.txt || fail "small volume size: $(cat err.txt)"

cd / && rm -rf "$scratch"
echo "fsproc_tool_verify: passed"
