#!/usr/bin/env bash
# A backup that is refused or fails leaves what it was told to write as it was: an existing
# archive survives a bad method, a write that fails half way and a source that is the archive
# itself, and no temporary file stays behind. A backup that succeeds replaces the archive.
# Usage: fsproc_tool_backup_keeps_archive.sh FSPROC SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
export MTOOLS_SKIP_CHECK=1
needs mkfs.fat mcopy truncate cmp
enter_scratch "$scratch"

truncate -s 8M v.img
mkfs.fat -F 12 v.img >/dev/null
random_bytes 1000000 >random.bin
mcopy -i v.img random.bin ::/
"$fsproc" backup v.img a.arc --method 0 >/dev/null || fail "the first backup failed"
cp a.arc a.copy
cp v.img v.copy

expect_refused() {
  local case=$1
  shift
  if "$@" >out.txt 2>&1; then fail "$case: succeeded: $(cat out.txt)"; fi
  cmp -s a.arc a.copy || fail "$case: the existing archive changed"
  cmp -s v.img v.copy || fail "$case: the image changed"
  [ -z "$(ls -A | grep '^\.')" ] || fail "$case: left behind: $(ls -A | grep '^\.')"
}
expect_refused "unknown method" "$fsproc" backup v.img a.arc --method 12
# Writes beyond 64 KiB fail (EFBIG, with the signal ignored) long before the archive is complete.
expect_refused "write failure" bash -c 'ulimit -f 64; trap "" XFSZ; exec "$@"' - \
  "$fsproc" backup v.img a.arc --method 0
expect_refused "archive is the image" "$fsproc" backup v.img v.img
grep -q "is the image it backs up" out.txt || fail "archive is the image: $(cat out.txt)"

"$fsproc" backup v.img a.arc --method 5 >/dev/null || fail "the replacing backup failed"
! cmp -s a.arc a.copy || fail "the archive was not replaced"
[ -z "$(ls -A | grep '^\.')" ] || fail "the replacing backup left behind: $(ls -A | grep '^\.')"
cd / && rm -rf "$scratch"
echo "fsproc_tool_backup_keeps_archive: passed"
