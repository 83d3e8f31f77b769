#!/usr/bin/env bash
# ext3 volumes whose journal holds committed, unapplied transactions (written with debugfs jw):
# fsproc sees them as e2fsck's replay leaves them (counts and bitmap), restores escaped blocks,
# refuses a transaction that changes the block count, and copies such a volume with its journal
# emptied. Nothing is written to the source.
# Usage: fsproc_tool_ext3_journal.sh FSPROC SCRATCH_DIR FIXTURE_LIB
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2
source "$3"
needs mke2fs debugfs dumpe2fs e2fsck python3 md5sum
enter_scratch "$scratch"

mkdir -p tree/d
random_bytes 5000 >tree/small
random_bytes 40000 >tree/d/big
make_volume before.img ext3 1024 8M tree

# after.img is before.img with one more file; the blocks that differ go into before.img's
# journal as one committed transaction, so a replay turns one into the other.
cp before.img after.img
random_bytes 30000 >newfile
debug_write after.img <<<"write newfile /newfile"
python3 - before.img after.img 1024 <<'EOF'
import sys
a = open(sys.argv[1], 'rb').read(); b = open(sys.argv[2], 'rb').read(); bs = int(sys.argv[3])
blocks = [i for i in range(len(a) // bs) if a[i * bs:(i + 1) * bs] != b[i * bs:(i + 1) * bs]]
open('changed.lst', 'w').write(','.join(map(str, blocks)))
open('changed.dat', 'wb').write(b''.join(b[i * bs:(i + 1) * bs] for i in blocks))
EOF
cp before.img logged.img
debug_write logged.img <<EOF
jo
jw -b $(cat changed.lst) changed.dat
jc
EOF
dumpe2fs_field logged.img "Filesystem features" | grep -q needs_recovery || fail "no transaction"
before=$(md5sum <logged.img)
"$fsproc" info logged.img --type 3 >logged.txt || fail "the logged volume"
"$fsproc" bitmap logged.img --type 3 --dump >logged.bits || fail "bitmap of the logged volume"
[[ $(md5sum <logged.img) == "$before" ]] || fail "the logged volume was written"
cp logged.img replayed.img
e2fsck -fy replayed.img >/dev/null 2>&1 || true
"$fsproc" info replayed.img --type 3 >replayed.txt || fail "the replayed volume"
"$fsproc" bitmap replayed.img --type 3 --dump >replayed.bits || fail "bitmap of the replayed volume"
for key in freeBlocks freeInodes fileCount fileBytes directoryCount; do
  [[ $(field $key logged.txt) == "$(field $key replayed.txt)" ]] ||
    fail "$key: $(field $key logged.txt) through the journal, $(field $key replayed.txt) replayed"
done
[[ $(field bitmap logged.bits) == "$(field bitmap replayed.bits)" ]] || fail "bitmaps differ"

# A committed block that starts with the journal's magic is escaped in the log and restored.
small=$(debugfs -R "bmap /small 0" before.img 2>/dev/null)
cp before.img escaped.img
python3 -c "import sys; sys.stdout.buffer.write(bytes.fromhex('c03b3998') + b'E' * 1020)" >magic.dat
debug_write escaped.img <<EOF
jo
jw -b $small magic.dat
jc
EOF
truncate -s 8M escaped-copy.img
"$fsproc" copy escaped.img escaped-copy.img --type 3 >/dev/null || fail "copy of the escaped volume"
check_clean escaped-copy.img
debugfs -R "dump /small small.out" escaped-copy.img >/dev/null 2>&1
[[ $(head -c 4 small.out | od -An -tx1 | tr -d ' ') == c03b3998 ]] || fail "escaped block"
[[ $(dumpe2fs_field escaped-copy.img "Journal start") == 0 ]] || fail "the copy's journal is not empty"

# In place: the committed blocks go home, the journal starts empty at the next sequence.
cp logged.img inplace.img
"$fsproc" copy inplace.img inplace.img --type 3 >/dev/null || fail "copy in place"
check_clean inplace.img
[[ $(dumpe2fs_field inplace.img "Journal start") == 0 ]] || fail "journal not reset in place"
[[ $(dumpe2fs_field inplace.img "Journal sequence") == 0x00000003 ]] ||
  fail "journal sequence $(dumpe2fs_field inplace.img "Journal sequence")"
dump_tree replayed.img want && dump_tree inplace.img got
diff -r --no-dereference want got >/dev/null || fail "the tree copied in place differs from the replayed one"

# A transaction that changes the block count is refused.
python3 - before.img <<'EOF'
import struct, sys
b = bytearray(open(sys.argv[1], 'rb').read()[1024:2048])
struct.pack_into('<I', b, 4, struct.unpack_from('<I', b, 4)[0] - 1)
open('resized.dat', 'wb').write(bytes(b))
EOF
cp before.img resized.img
debug_write resized.img <<EOF
jo
jw -b 1 resized.dat
jc
EOF
if "$fsproc" info resized.img --type 3 >out.txt 2>err.txt; then fail "a changed block count passed"; fi
grep -qx "Journal contains unfinished transactions" err.txt || fail "resized: $(cat err.txt)"

# An external journal is accepted while it needs no recovery, and refused when it does.
cp before.img external.img
debug_write external.img <<'EOF'
ssv journal_inum 0
ssv journal_dev 2049
clri <8>
EOF
"$fsproc" info external.img --type 3 >/dev/null 2>err.txt || fail "external journal: $(cat err.txt)"
debug_write external.img <<<"feature needs_recovery"
if "$fsproc" info external.img --type 3 >out.txt 2>err.txt; then fail "external recovery passed"; fi
grep -qx "Internal error: invalid journal inode" err.txt || fail "external: $(cat err.txt)"
echo PASS
