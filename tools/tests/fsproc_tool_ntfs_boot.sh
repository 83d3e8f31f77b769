#!/usr/bin/env bash
# Boots NTFS volumes in qemu-system-i386 from a partition at sector 2048: one formatted by
# fsproc, one made by mkntfs with the boot template written over its boot code (its parameter
# block kept), and one copied by fsproc into larger clusters. A test NTLDR put in by ntfscp
# prints a marker that sits past its first sectors, so the marker shows only when the whole
# file was loaded.
# Usage: fsproc_tool_ntfs_boot.sh FSPROC SCRATCH_DIR TEMPLATE (the assembled ntfs_boot.bin)
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fsproc=$1 scratch=$2 template=$3
needs qemu-system-i386 nasm mkntfs ntfscp ntfsfix od awk truncate
trap '' PIPE
enter_scratch "$scratch"

marker="VELMORA NTLDR STARTED"
. "$here/boot_screen.sh"
marker_loader ntldr.bin "$marker" 5000

start=2048 count=65536
# with_partition DISK COMMAND...: runs COMMAND on the partition's image, then puts it back.
with_partition() {
  local disk=$1; shift
  dd if="$disk" of=part.img bs=512 skip=$start count=$count status=none
  "$@" part.img
  dd if=part.img of="$disk" bs=512 seek=$start conv=notrunc status=none
}
put_ntldr() { ntfscp -f "$2" "$1" NTLDR >/dev/null; }  # FILE PARTITION

# A volume formatted by fsproc.
partitioned_image ours.img $start $count 07
"$fsproc" format ours.img --type 6 --start $start --count $count >/dev/null || fail "fsproc format"
with_partition ours.img ntfsfix -n >/dev/null || fail "ntfsfix on the formatted volume"
expect "formatted here, no NTLDR" ours.img ide "NTLDR is missing"
with_partition ours.img put_ntldr ntldr.bin
expect "formatted here" ours.img ide "$marker"

# A volume made by mkntfs, its boot code replaced by the template's (parameter block kept).
partitioned_image theirs.img $start $count 07
truncate -s $((count * 512)) mk.img
mkntfs -F -Q -q -c 4096 -p $start -H 16 -S 63 mk.img >/dev/null 2>&1 || fail "mkntfs"
dd if=mk.img of=theirs.img bs=512 seek=$start conv=notrunc status=none
dd if="$template" of=theirs.img bs=1 seek=$((start * 512)) count=11 conv=notrunc status=none
dd if="$template" of=theirs.img bs=1 skip=84 seek=$((start * 512 + 84)) count=$((3362 - 84)) \
  conv=notrunc status=none
with_partition theirs.img put_ntldr ntldr.bin
expect "mkntfs with the template" theirs.img ide "$marker"

# The same NTLDR marked compressed: the loader refuses it.
rm -f packed.img && cp theirs.img packed.img
dd if=packed.img of=part.img bs=512 skip=$start count=$count status=none
record=$(ntfsinfo -F /NTLDR part.img | awk '/Dumping Inode/ { print $3; exit }')
[ -n "$record" ] || fail "no record for NTLDR"
mft=$(ntfsinfo -m part.img | awk '/LCN of Data Attribute for FILE_MFT/ { print $NF }')
offset=$(((start + mft * 8 + record * 2) * 512))
# The $DATA attribute of the record: walk the attributes from the first attribute offset.
python3 - "$offset" packed.img <<'PY'
import struct, sys
offset, path = int(sys.argv[1]), sys.argv[2]
with open(path, 'r+b') as f:
    f.seek(offset)
    record = bytearray(f.read(1024))
    at = struct.unpack_from('<H', record, 0x14)[0]
    while struct.unpack_from('<I', record, at)[0] not in (0x80, 0xFFFFFFFF):
        at += struct.unpack_from('<I', record, at + 4)[0]
    assert struct.unpack_from('<I', record, at)[0] == 0x80
    record[at + 0x0C] |= 1
    f.seek(offset)
    f.write(record)
PY
expect "compressed NTLDR" packed.img ide "NTLDR is compressed"

# A volume of 512-byte clusters copied by fsproc into 4 KiB clusters and a larger partition:
# the boot code, its parameters and NTLDR still start.
partitioned_image small.img $start $count 07
"$fsproc" format small.img --type 6 --block-sectors 1 --start $start --count $count >/dev/null ||
  fail "fsproc format at 512-byte clusters"
with_partition small.img put_ntldr ntldr.bin
partitioned_image copied.img $start $((count + 8192)) 07
"$fsproc" copy small.img copied.img --type 6 --block-sectors 8 --src-start $start \
  --src-count $count --dst-start $start --dst-count $((count + 8192)) >/dev/null ||
  fail "copy into 4 KiB clusters"
expect "copied into 4 KiB clusters" copied.img ide "$marker"
# mkntfs's own boot code at 512-byte clusters copied into 64 KiB clusters, where the root's
# index blocks are smaller than a cluster: the boot region takes the template's code.
partitioned_image mk512.img $start $count 07
truncate -s $((count * 512)) part.img
mkntfs -F -Q -q -c 512 -p $start -H 16 -S 63 part.img >/dev/null 2>&1 || fail "mkntfs -c 512"
put_ntldr ntldr.bin part.img
dd if=part.img of=mk512.img bs=512 seek=$start conv=notrunc status=none
partitioned_image copied64.img $start $((count + 8192)) 07
"$fsproc" copy mk512.img copied64.img --type 6 --block-sectors 128 --src-start $start \
  --src-count $count --dst-start $start --dst-count $((count + 8192)) >/dev/null ||
  fail "copy into 64 KiB clusters"
expect "copied into 64 KiB clusters" copied64.img ide "$marker"

report_results
cd / && rm -rf "$scratch"
echo "fsproc_tool_ntfs_boot: passed"
