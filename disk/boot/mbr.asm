; The engine's MBR boot program: the first 426 bytes of sector 0, before the hidden-partition
; record, the disk signature and the partition table. It moves itself out of the way, starts the
; active partition's boot sector (through the BIOS disk extensions when there are any, else
; through CHS), and otherwise reports the failure and offers to boot from the floppy.
bits 16
org 0x600

%define LOAD_ADDRESS 0x7C00
%define TABLE (0x600 + 446)
%define CODE_BYTES 426

start:
  cli
  xor ax, ax
  mov ss, ax
  mov sp, LOAD_ADDRESS
  mov ds, ax
  mov es, ax
  sti
  cld
  mov si, LOAD_ADDRESS
  mov di, 0x600
  mov cx, 256
  rep movsw
  jmp 0:relocated

relocated:
  mov [drive], dl
  mov si, TABLE
  mov cx, 4
find_active:
  cmp byte [si], 0x80
  je found_active
  add si, 16
  loop find_active
  mov al, '1'                   ; no active partition
  jmp short fail

found_active:
  mov [entry], si
  mov ah, 0x41                  ; are the disk extensions there?
  mov bx, 0x55AA
  mov dl, [drive]
  int 0x13
  jc read_chs
  cmp bx, 0xAA55
  jne read_chs
  test cl, 1
  jz read_chs
  mov si, [entry]
  mov eax, [si + 8]
  mov [packet_sector], eax
  mov si, packet
  mov ah, 0x42
  mov dl, [drive]
  int 0x13
  jc read_failed
  jmp short check_boot_sector

read_chs:
  mov si, [entry]
  mov dh, [si + 1]
  mov cx, [si + 2]
  mov bx, LOAD_ADDRESS
  mov ax, 0x0201
  mov dl, [drive]
  int 0x13
  jc read_failed

check_boot_sector:
  mov al, '3'                   ; the partition's boot sector is not bootable
  cmp word [LOAD_ADDRESS + 510], 0xAA55
  jne fail
  mov si, [entry]
  mov dl, [drive]
  jmp 0:LOAD_ADDRESS

read_failed:
  mov al, '2'
fail:
  push ax
  mov si, error_text
  call print
  pop ax
  call print_char
  mov si, floppy_text
  call print
  xor ah, ah
  int 0x16
  xor ax, ax                    ; the first floppy's boot sector
  xor dx, dx
  int 0x13
  mov ax, 0x0201
  mov cx, 1
  xor dx, dx
  mov bx, LOAD_ADDRESS
  int 0x13
  jc no_floppy
  cmp word [LOAD_ADDRESS + 510], 0xAA55
  jne no_floppy
  xor dx, dx
  jmp 0:LOAD_ADDRESS
no_floppy:
  int 0x18
halt:
  hlt
  jmp short halt

print:
  lodsb
  or al, al
  jz print_done
  call print_char
  jmp short print
print_done:
  ret

print_char:
  mov ah, 0x0E
  mov bx, 7
  int 0x10
  ret

packet:
  db 16, 0
  dw 1
  dw LOAD_ADDRESS, 0
packet_sector:
  dd 0, 0
drive:
  db 0
entry:
  dw 0

error_text:
  db "MBR Error ", 0
floppy_text:
  db 13, 10, "Press any key to boot from floppy...", 0

%if ($ - $$) > CODE_BYTES
%error "the MBR boot program does not fit in 426 bytes"
%endif
  times CODE_BYTES - ($ - $$) db 0
