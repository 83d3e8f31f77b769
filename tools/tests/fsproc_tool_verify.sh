#!/usr/bin/env bash
# fsproc verify: sound archives of every coding pass; a flipped byte inside a chunk, a cut-off
# archive and a missing file fail with their message on stderr and status 1.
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
cd / && rm -rf "$scratch"
echo "fsproc_tool_verify: passed"
