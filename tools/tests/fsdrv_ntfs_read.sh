#!/usr/bin/env bash
# Real writes, our reads: a tree written through ntfs-3g (a compressed directory, a sparse file,
# hard links, DOS names given through system.ntfs_dos_name) reads back equal through fsdrv
# get -r; listings hide the system files, the system directories' contents and the DOS twins;
# the short names fsdrv shows are the ones ntfsls -x shows, and either name opens the file.
# Usage: fsdrv_ntfs_read.sh FSDRV SCRATCH_DIR
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsdrv=$1 scratch=$2
needs mkntfs ntfs-3g ntfsls setfattr
source "$(dirname "$0")/ntfs_fixture.sh"
source "$(dirname "$0")/fat_driver_fixture.sh"
source "$(dirname "$0")/fsdrv_ntfs_fixture.sh"
can_mount_ntfs || skip "ntfs-3g cannot mount here (no /dev/fuse or not root)"
enter_scratch "$scratch"
trap 'umount mnt ro 2>/dev/null || true' EXIT
generated_tree tree 300

mkntfs_volume v.img 64 4096
mount_ntfs v.img mnt
cp -r tree/. mnt/
mkdir mnt/packed
setfattr -n system.ntfs_attrib_be -v 0x00000810 mnt/packed
python3 -c "print('compressible text ' * 20000, end='')" >mnt/packed/text.txt
random_bytes 50000 >mnt/packed/noise.bin
random_bytes 8192 | dd of=mnt/sparse bs=4096 seek=300 conv=notrunc status=none
echo "linked" >mnt/linked && ln mnt/linked "mnt/big dir/second name"
echo "dos" >"mnt/A long name.text"
setfattr -n system.ntfs_dos_name -v "ALONGN~1.TEX" "mnt/A long name.text"
setfattr -n system.ntfs_dos_name -v "README~1.BAK" mnt/Readme.Txt.bak
unmount_ntfs mnt

mkdir -p model ro
ntfs-3g -o ro v.img ro || fail "ntfs-3g -o ro"
cp -r ro/. model/
umount ro
fsdrv_reads_tree model v.img "ntfs-3g tree"

"$fsdrv" v.img ls >root.txt || fail "fsdrv ls: $(cat root.txt)"
names=$(awk '{ print $6 }' root.txt)
grep -q '^\$' <<<"$names" && fail "system files listed: $(cat root.txt)"
grep -q ' ALONGN~1.TEX *A long name.text$' root.txt || fail "short name: $(cat root.txt)"
grep -qx 'ALONGN~1.TEX' <(awk '{ print $6 }' root.txt) && fail "DOS twin listed: $(cat root.txt)"
ntfsls -x v.img >dos.txt
for short in $(awk '$5 != "-" { print $5 }' root.txt); do
  grep -qx "$short" dos.txt || fail "$short is not what ntfsls -x shows: $(cat dos.txt)"
done
[[ $(awk '$5 != "-"' root.txt | wc -l) -eq 2 ]] || fail "short names: $(cat root.txt)"
[[ $("$fsdrv" v.img cat alongn~1.tex) == "dos" ]] || fail "cat by the short name"
[[ $("$fsdrv" v.img cat "big dir/second name") == "linked" ]] || fail "cat by the second link"
if "$fsdrv" v.img ls '$Extend' >ext.txt 2>&1; then fail "a system directory opened"; fi
grep -q '^error 7:' ext.txt || fail "system directory: $(cat ext.txt)"
cd / && rm -rf "$scratch"
echo "fsdrv_ntfs_read: passed"
