#!/usr/bin/env bash
# Boots FAT volumes in qemu-system-i386 with the boot templates in sector 0 and reads the text
# the boot program leaves on the screen through the qemu monitor (text memory at 0xB8000).
# The generic template comes from fsproc format; the other kinds are written over sector 0 with
# the volume's own parameter block kept, as the processors do. A tiny loader prints a marker
# that sits past its first sectors, so the marker shows only when the whole chain was loaded.
# Usage: fsproc_tool_fat_boot.sh FSPROC SCRATCH_DIR TEMPLATE_DIR (the assembled *.bin files)
set -euo pipefail
source "$(dirname "$0")/shell_test_lib.sh"
fsproc=$1 scratch=$2 templates=$3
needs qemu-system-i386 nasm mkfs.fat mcopy mdel od awk truncate
export MTOOLS_SKIP_CHECK=1
trap '' PIPE  # a qemu that died early must fail the check, not end the script
enter_scratch "$scratch"

marker="VELMORA LOADER STARTED"
non_system="Non-system disk, press any key..."

cat >loader.asm <<ASM
bits 16
org 0
  push cs
  pop ds
  mov si, marker
print:
  lodsb
  or al, al
  jz halt
  mov ah, 0x0E
  mov bx, 7
  int 0x10
  jmp short print
halt:
  cli
  hlt
  jmp short halt
  times 1400 - (\$ - \$\$) db 0
marker:
  db "$marker", 0
ASM
nasm -f bin -o loader.bin loader.asm

# Text memory is character, attribute pairs: screen.txt keeps the printable characters.
screen_text() {
  od -An -v -tu1 -w2 screen.bin 2>/dev/null |
    awk '{ printf "%c", ($1 >= 32 && $1 < 127) ? $1 : 32 }' >screen.txt
}

# screen_shows IMAGE IF TEXT: boots the image as the first disk of interface IF (ide or floppy)
# and waits until the screen shows TEXT, at most 60 s; the screen text is left in screen.txt.
screen_shows() {
  local image=$1 interface=$2 expected=$3 pid found=0
  rm -f monitor.in screen.bin screen.txt && mkfifo monitor.in
  qemu-system-i386 -display none -monitor stdio -m 32 -no-reboot \
    -drive "file=$image,format=raw,if=$interface" <monitor.in >/dev/null 2>qemu.log &
  pid=$!
  exec 3>monitor.in
  for _ in $(seq 300); do
    sleep 0.2
    echo "pmemsave 0xb8000 4000 \"screen.bin\"" >&3 || break
    [ -s screen.bin ] || continue
    screen_text
    if grep -qF "$expected" screen.txt; then found=1; break; fi
  done
  if [ "$found" = 0 ]; then  # a settled copy of the screen for the report
    echo "pmemsave 0xb8000 4000 \"screen.bin\"" >&3 && sleep 1 && screen_text
  fi
  echo quit >&3 || true
  exec 3>&-
  wait "$pid" || true
  [ "$found" = 1 ]
}

# patch_boot IMAGE OFFSET FAT32 TEMPLATE: writes the template over the volume's sector 0 at
# sector OFFSET, keeping its parameter block (bytes 11-61, or 11-89 for FAT32), and for the
# FAT32 kind-1 and kind-3 programs their second sector at reserved sector 2 or 12.
patch_boot() {
  local image=$1 offset=$2 fat32=$3 template=$4 bpb_end=62
  [ "$fat32" = 1 ] && bpb_end=90
  dd if="$image" of=sector.bin bs=512 skip="$offset" count=1 status=none
  dd if="$templates/$template.bin" of=new.bin bs=512 count=1 status=none
  dd if=sector.bin of=new.bin bs=1 skip=11 seek=11 count=$((bpb_end - 11)) conv=notrunc status=none
  dd if=new.bin of="$image" bs=512 seek="$offset" conv=notrunc status=none
  local second=
  case $template in
    fat32_kind1) second=2 ;;
    fat32_kind3) second=12 ;;
  esac
  [ -z "$second" ] || dd if="$templates/$template.bin" of="$image" bs=512 skip=1 \
    seek=$((offset + second)) count=1 conv=notrunc status=none
}

# A master boot record that starts the active partition, so a volume with hidden sectors boots.
cat >mbr.asm <<'ASM'
bits 16
org 0x600
  xor ax, ax
  mov ss, ax
  mov sp, 0x7C00
  mov ds, ax
  mov es, ax
  mov si, 0x7C00
  mov di, 0x600
  mov cx, 256
  rep movsw
  jmp 0:moved
moved:
  mov si, 0x7BE
find_active:
  cmp byte [si], 0x80
  je found
  add si, 16
  cmp si, 0x7FE
  jb find_active
  int 0x18
found:
  push dword 0
  push dword [si + 8]
  push word 0
  push word 0x7C00
  push word 1
  push word 16
  mov bp, si
  mov si, sp
  mov ah, 0x42
  int 0x13
  jc failed
  mov si, bp
  jmp 0:0x7C00
failed:
  int 0x18
  times 446 - ($ - $$) db 0
ASM
nasm -f bin -o mbr.bin mbr.asm

le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' \
    $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# partitioned_image IMAGE START COUNT TYPE: an MBR with one active partition.
partitioned_image() {
  local image=$1 start=$2 count=$3 type=$4
  rm -f "$image" && truncate -s $(((start + count) * 512)) "$image"
  dd if=mbr.bin of="$image" conv=notrunc status=none
  printf "\\x80\\xfe\\xff\\xff\\x$type\\xfe\\xff\\xff$(le32 "$start")$(le32 "$count")" |
    dd of="$image" bs=1 seek=446 conv=notrunc status=none
  printf '\x55\xaa' | dd of="$image" bs=1 seek=510 conv=notrunc status=none
}

# patch_kind2 IMAGE OFFSET FAT32: kind 3 with every NTLDR of the boot sector made CMLDR,
# as the processors make it.
patch_kind2() {
  local image=$1 offset=$2 fat32=$3
  patch_boot "$image" "$offset" "$fat32" "fat$([ "$fat32" = 1 ] && echo 32 || echo 16)_kind3"
  dd if="$image" of=sector.bin bs=512 skip="$offset" count=1 status=none
  sed 's/NTLDR/CMLDR/g' sector.bin >cm.bin
  [ "$(stat -c %s cm.bin)" = 512 ] || fail "the kind-2 sector changed its size"
  dd if=cm.bin of="$image" bs=512 seek="$offset" conv=notrunc status=none
}

# expect NAME IMAGE INTERFACE TEXT: boots a copy of the image as it is now in the background, at
# most four at a time; report_results collects the outcomes.
cases=0
expect() {
  cases=$((cases + 1))
  local dir=case$cases
  mkdir "$dir" && cp --sparse=always "$2" "$dir/disk.img"
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
  (
    cd "$dir"
    if screen_shows disk.img "$3" "$4"; then
      echo "ok: $1" >result
    else
      echo "FAIL: $1: expected \"$4\", the screen shows: $(tr -s ' ' <screen.txt 2>/dev/null)" >result
    fi
  ) &
}

report_results() {
  wait
  local failures=0 i
  for i in $(seq "$cases"); do
    [ -s "case$i/result" ] || echo "FAIL: case $i gave no result" >"case$i/result"
    cat "case$i/result"
    grep -q '^ok: ' "case$i/result" 2>/dev/null || failures=$((failures + 1))
  done
  [ "$failures" = 0 ] || fail "$failures of $cases boot checks failed"
}

# A FAT16 volume formatted by fsproc, alone on its disk: the generic template, then kinds 6, 5
# and 2 with and without their loader files.
truncate -s 16M fat16.img
"$fsproc" format fat16.img --type 8 >/dev/null || fail "fsproc format --type 8"
expect "FAT16 generic template" fat16.img ide "$non_system"
patch_boot fat16.img 0 0 fat16_kind6
expect "FAT16 kind 6 without its loader" fat16.img ide "$non_system"
mcopy -i fat16.img loader.bin ::LOADMGR.SYS
expect "FAT16 kind 6" fat16.img ide "$marker"
patch_boot fat16.img 0 0 fat16_kind5
expect "FAT16 kind 5" fat16.img ide "$marker"
mcopy -i fat16.img loader.bin ::CMLDR
patch_kind2 fat16.img 0 0
expect "FAT16 kind 2" fat16.img ide "$marker"

# A FAT12 volume formatted by fsproc: its type name tells the program the FAT entry width.
truncate -s 2M fat12.img
"$fsproc" format fat12.img --type 8 >/dev/null || fail "fsproc format --type 8 (FAT12)"
mcopy -i fat12.img loader.bin ::LOADMGR.SYS
patch_boot fat12.img 0 0 fat16_kind6
expect "FAT12 kind 6" fat12.img ide "$marker"

# A FAT32 volume formatted by fsproc in a partition at sector 2048, started by the MBR above:
# the hidden sectors count; kinds 1 and 3 load their second sectors from the reserved area.
partitioned_image fat32.img 2048 131072 0c
"$fsproc" format fat32.img --type 9 --start 2048 --count 131072 >/dev/null ||
  fail "fsproc format --type 9"
expect "FAT32 generic template" fat32.img ide "$non_system"
patch_boot fat32.img 2048 1 fat32_kind6
expect "FAT32 kind 6 without its loader" fat32.img ide "$non_system"
mcopy -i fat32.img@@1M loader.bin ::LOADMGR.SYS
expect "FAT32 kind 6" fat32.img ide "$marker"
patch_boot fat32.img 2048 1 fat32_kind5
expect "FAT32 kind 5" fat32.img ide "$marker"
patch_boot fat32.img 2048 1 fat32_kind3
expect "FAT32 kind 3 without NTLDR" fat32.img ide "NTLDR is missing"
mcopy -i fat32.img@@1M loader.bin ::NTLDR
expect "FAT32 kind 3" fat32.img ide "$marker"
mcopy -i fat32.img@@1M loader.bin ::WINBOOT.SYS
patch_boot fat32.img 2048 1 fat32_kind1
expect "FAT32 kind 1 (WINBOOT.SYS)" fat32.img ide "$marker"

# A FAT12 floppy booted through CHS reads, its loader split across the disk.
mkfs.fat -F 12 -C floppy.img 1440 >/dev/null
head -c 512 /dev/zero >gap.bin
mcopy -i floppy.img gap.bin ::GAP1.BIN
mcopy -i floppy.img gap.bin ::GAP2.BIN
mdel -i floppy.img ::GAP1.BIN
mcopy -i floppy.img loader.bin ::LOADMGR.SYS
patch_boot floppy.img 0 0 fat16_kind6
expect "FAT12 floppy kind 6, fragmented loader" floppy.img floppy "$marker"
patch_boot floppy.img 0 0 fat16_kind3
expect "FAT12 floppy kind 3 without NTLDR" floppy.img floppy "NTLDR is missing"
mcopy -i floppy.img loader.bin ::PTSDOS.SYS
patch_boot floppy.img 0 0 fat16_kind4
expect "FAT12 floppy kind 4" floppy.img floppy "$marker"
patch_boot floppy.img 0 0 fat16_kind1
expect "FAT12 floppy kind 1 without IO.SYS" floppy.img floppy "Invalid system disk"
mcopy -i floppy.img loader.bin ::IO.SYS
expect "FAT12 floppy kind 1" floppy.img floppy "$marker"

report_results
cd / && rm -rf "$scratch"
echo "fsproc_tool_fat_boot: passed"
