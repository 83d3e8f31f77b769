#!/usr/bin/env bash
# A sector-copy archive of a FAT12 volume whose map header says 3 clusters per chunk instead of
# 2 (one flipped bit): the independent checker refuses it, and a restore answers "Image
# corrupted" without writing anything, where the good archive restores clean.
# Usage: fsproc_tool_damaged_map.sh FSPROC SCRATCH_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/shell_test_lib.sh"
fsproc=$1 scratch=$2
checker=$here/../../imaging/tests/archive_check.py
export MTOOLS_SKIP_CHECK=1
needs mkfs.fat fsck.fat mcopy python3 truncate cmp
enter_scratch "$scratch"

truncate -s 2M v.img
mkfs.fat -F 12 v.img >/dev/null
mkdir files
files=()
for i in $(seq 1 35); do files+=($((i * 997)) "files/F$i.BIN"); done
random_files "${files[@]}"
mcopy -i v.img files/* ::/
"$fsproc" backup v.img good.arc --sector-copy --method 1 --chunk-size 4096 >backup.txt 2>&1 ||
  fail "backup: $(cat backup.txt)"
python3 "$checker" good.arc --source v.img >check.txt || fail "good archive: $(cat check.txt)"

# The damaged copy: the partition item's map header record 4 (clusters per chunk) plus one.
PYTHONPATH=$(dirname "$checker") python3 - good.arc bad.arc <<'PY' || fail "no map header to damage"
import struct, sys
import archive_check as ac
data = bytearray(open(sys.argv[1], "rb").read())
archive = ac.Archive(bytes(data))
item = [r for r in archive.item_blocks() if 96 not in r and 72 not in r][0]
offset = ac.integer(item, 0, 8, "item")
header_end = offset + 1 + data[offset]
pos = offset + 1
while pos < header_end:
    (rid,) = struct.unpack_from("<H", data, pos)
    length = data[pos + 2]
    if rid == 4:
        assert length == 1 and data[pos + 3] == 2, "clusters per chunk is not 2"
        data[pos + 3] = 3
        open(sys.argv[2], "wb").write(data)
        sys.exit(0)
    pos += 3 + length
sys.exit(1)
PY
if python3 "$checker" bad.arc >check.txt; then fail "the checker accepts the damaged map"; fi

truncate -s 2M good.img bad.img
"$fsproc" restore good.arc 1 good.img >restore.txt 2>&1 || fail "restore: $(cat restore.txt)"
fsck.fat -n good.img >fsck.txt || fail "fsck.fat on the good restore: $(cat fsck.txt)"
if "$fsproc" restore bad.arc 1 bad.img >restore.txt 2>&1; then
  fail "the damaged archive restored with success"
fi
grep -qx "Image corrupted" restore.txt || fail "damaged archive: $(cat restore.txt)"
cmp -s bad.img <(head -c 2M /dev/zero) || fail "the damaged archive's restore wrote to its target"
cd / && rm -rf "$scratch"
echo "fsproc_tool_damaged_map: passed"
