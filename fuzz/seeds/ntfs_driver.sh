#!/usr/bin/env bash
# Seeds of ntfs_driver, made at test time: a small mkntfs volume of 512-byte clusters behind the
# selector byte of 512-byte sectors, and the same volume with a resident and a non-resident file
# copied in by ntfscp; where ntfs-3g can mount, also one with a small tree (a subdirectory, a DOS
# name, a hard link) for the directory walk. The target pads its disk with zeros, so each seed leaves out the volume's
# last sector (the backup boot sector) and the zeros before it, which keeps it under libFuzzer's
# 1 MiB inputs.
# Usage: ntfs_driver.sh OUTPUT_DIR
set -euo pipefail
out=$1
rm -rf "$out" && mkdir -p "$out" && cd "$out"
PATH=$PATH:/usr/sbin:/sbin

# seed NAME IMAGE: the selector byte, then the image without its last sector and trailing zeros.
seed() {
  python3 - "$2" "seed-$1" <<'PY'
import sys
image = open(sys.argv[1], 'rb').read()[:-512]
open(sys.argv[2], 'wb').write(b'\0' + image.rstrip(b'\0'))
PY
}

if command -v mkntfs >/dev/null; then
  truncate -s 1100K ntfs.img
  if mkntfs -F -Q -q -s 512 -c 512 ntfs.img >/dev/null 2>&1; then
    seed ntfs ntfs.img
    if command -v ntfscp >/dev/null; then
      printf 'a resident note\n' >note.txt
      head -c 6000 /dev/zero | tr '\0' 'n' >spread.bin
      ntfscp -q ntfs.img note.txt note.txt >/dev/null 2>&1 &&
        ntfscp -q ntfs.img spread.bin spread.bin >/dev/null 2>&1 && seed ntfs-files ntfs.img
    fi
    if [[ -c /dev/fuse && $(id -u) -eq 0 ]] && command -v ntfs-3g setfattr >/dev/null &&
      mkdir mnt && ntfs-3g ntfs.img mnt 2>/dev/null; then
      made=yes
      (mkdir "mnt/A directory" && printf 'inner\n' >"mnt/A directory/Inner file.txt" &&
        setfattr -n system.ntfs_dos_name -v "INNERF~1.TXT" "mnt/A directory/Inner file.txt" &&
        ln mnt/note.txt "mnt/A directory/link.txt") || made=no
      umount mnt || made=no
      [[ $made == yes ]] && seed ntfs-tree ntfs.img
      rmdir mnt
    fi
  fi
fi
rm -f ./*.img ./*.txt ./*.bin
