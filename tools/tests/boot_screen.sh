# Shared by the boot tests: boots disk images in qemu-system-i386, reads the text the boot
# programs leave on the screen through the qemu monitor (text memory at 0xB8000) and presses keys
# there; builds the test MBR that starts the active partition and the marker programs. Sourced by
# the boot test scripts after shell_test_lib.sh, in their scratch directory.

boot_screen_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Text memory is character, attribute pairs: screen.txt keeps the printable characters.
screen_text() {
  od -An -v -tu1 -w2 screen.bin 2>/dev/null |
    awk '{ printf "%c", ($1 >= 32 && $1 < 127) ? $1 : 32 }' >screen.txt
}

# screen_shows IMAGE IF TEXT [KEY TEXT]...: boots the image as the first disk of interface IF
# (ide or floppy), with the image named by second_disk, when set, as the second IDE disk, and
# waits until the screen shows TEXT; then presses KEY (a qemu key name) and waits for the next
# TEXT, and so on, at most 60 s in all. The screen text is left in screen.txt, what the guest
# wrote to COM1 in serial.txt, and the text that never came in missing_text.
second_disk=
screen_shows() {
  local image=$1 interface=$2 pid found=0 second=()
  shift 2
  [ -z "$second_disk" ] || second=(-drive "file=$second_disk,format=raw,if=ide,index=1")
  rm -f monitor.in screen.bin screen.txt serial.txt && mkfifo monitor.in
  qemu-system-i386 -display none -monitor stdio -m 32 -nic none -no-reboot -serial file:serial.txt \
    -drive "file=$image,format=raw,if=$interface" "${second[@]}" <monitor.in >/dev/null 2>qemu.log &
  pid=$!
  exec 3>monitor.in
  for _ in $(seq 300); do
    sleep 0.2
    echo "pmemsave 0xb8000 4000 \"screen.bin\"" >&3 || break
    [ -s screen.bin ] || continue
    screen_text
    grep -qF "$1" screen.txt || continue
    [ $# -gt 1 ] || { found=1; break; }
    echo "sendkey $2" >&3 || break
    shift 2
  done
  missing_text=$1
  if [ "$found" = 0 ]; then  # a settled copy of the screen for the report
    echo "pmemsave 0xb8000 4000 \"screen.bin\"" >&3 && sleep 1 && screen_text
  fi
  echo quit >&3 || true
  exec 3>&-
  wait "$pid" || true
  [ "$found" = 1 ]
}

# mbr.bin: a master boot record that starts the active partition, so a volume with hidden
# sectors boots.
test_mbr() {
  [ -s mbr.bin ] && return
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
}

le32() {
  printf '\\x%02x\\x%02x\\x%02x\\x%02x' \
    $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# partitioned_image IMAGE START COUNT TYPE: an MBR with one active partition.
partitioned_image() {
  local image=$1 start=$2 count=$3 type=$4
  test_mbr
  rm -f "$image" && truncate -s $(((start + count) * 512)) "$image"
  dd if=mbr.bin of="$image" conv=notrunc status=none
  printf "\\x80\\xfe\\xff\\xff\\x$type\\xfe\\xff\\xff$(le32 "$start")$(le32 "$count")" |
    dd of="$image" bs=1 seek=446 conv=notrunc status=none
  printf '\x55\xaa' | dd of="$image" bs=1 seek=510 conv=notrunc status=none
}

# expect NAME IMAGE INTERFACE TEXT [KEY TEXT]...: boots a copy of the image as it is now in the
# background (screen_shows), at most four at a time; report_results collects the outcomes.
cases=0
expect() {
  cases=$((cases + 1))
  local name=$1 dir=case$cases
  mkdir "$dir" && cp --sparse=always "$2" "$dir/disk.img"
  shift 2
  while [ "$(jobs -rp | wc -l)" -ge 4 ]; do wait -n || true; done
  (
    cd "$dir"
    if screen_shows disk.img "$@"; then
      echo "ok: $name" >result
    else
      echo "FAIL: $name: expected \"$missing_text\", the screen shows:" \
        "$(tr -s ' ' <screen.txt 2>/dev/null)" >result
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

# marker_loader FILE MARKER OFFSET: a 16-bit loader, started at offset 0 of its segment, that
# prints MARKER from OFFSET bytes in, so the marker shows only when the whole file was loaded.
marker_loader() {
  nasm -f bin -Werror "-DMARKER=\"$2\"" "-DMARKER_OFFSET=$3" -o "$1" \
    "$boot_screen_dir/marker_program.asm"
}

# marker_boot_sector FILE MARKER: a boot sector that prints MARKER.
marker_boot_sector() {
  nasm -f bin -Werror "-DMARKER=\"$2\"" -DBOOT_SECTOR -o "$1" "$boot_screen_dir/marker_program.asm"
}
