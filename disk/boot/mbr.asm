; The engine's MBR boot program: the first 426 bytes of sector 0, before the hidden-partition
; record, the disk signature and the partition table. It moves itself out of the way. When the
; record names a recovery loader, it waits about two seconds for F11 and on F11 starts the boot
; sector of the loader's partition from the record's BIOS drive; otherwise it starts the active
; partition's boot sector. Sectors are read through the BIOS disk extensions when there are any,
; else through CHS. A failure is reported with the offer to boot from the floppy.
bits 16
cpu 386
org 0x600

%define LOAD_ADDRESS 0x7C00
%define CODE_BYTES 426
%define RECORD (0x600 + CODE_BYTES)
%define RECORD_BYTES 14
%define TABLE (0x600 + 446)
%define BIOS_TICKS 0x46C
%define F11_SCAN_CODE 0x85
%define F11_WAIT_TICKS 36               ; the BIOS clock ticks 18.2 times a second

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

; The record (the engine's hidden-partition record) names a loader when its 14 bytes sum to 0,
; its length word is 14 and it holds a start sector, a BIOS drive (bit 7 set), 0x41 and 0.
; Bytes from its end: -14 start sector, -6 drive, -5 0x41, -4 0, -2 length.
relocated:
  mov [drive], dl
  mov si, RECORD
  mov cx, RECORD_BYTES
  xor ah, ah
sum_record:
  lodsb
  add ah, al
  loop sum_record
  jnz boot_active
  cmp word [si - 2], RECORD_BYTES
  jne boot_active
  cmp word [si - 5], 0x0041
  jne boot_active
  mov dl, [si - 6]
  test dl, dl
  jns boot_active
  cmp dword [si - 14], 0
  je boot_active

; A key other than F11 ends the wait and stays in the buffer for the system that boots.
  mov cx, F11_WAIT_TICKS
  mov bl, [BIOS_TICKS]
wait_for_f11:
  mov ah, 0x11                  ; a key waiting? (the enhanced keyboard call knows F11)
  int 0x16
  jnz key_pressed
  hlt
  mov al, [BIOS_TICKS]
  cmp al, bl
  je wait_for_f11
  mov bl, al
  loop wait_for_f11
  jmp short boot_active
key_pressed:
  cmp ah, F11_SCAN_CODE
  jne boot_active
  mov ah, 0x10                  ; take the F11 out of the buffer
  int 0x16

; F11 was pressed: the boot sector of the loader's partition, on drive DL. Its CHS address
; comes from that drive's geometry; a sector beyond cylinder 1023 needs the extensions.
boot_loader:
  mov [drive], dl
  mov ah, 0x08
  int 0x13
  push ds
  pop es                        ; function 8 may point ES:DI at a floppy's parameter table
  jc read_failed
  and ecx, 0x3F                 ; sectors per track
  jz read_failed
  movzx ebx, dh
  inc bx                        ; heads
  mov eax, [RECORD]
  xor edx, edx
  div ecx
  inc dx
  mov cl, dl                    ; sector, from 1
  xor dx, dx
  div ebx                       ; EAX cylinder, DX head
  cmp eax, 1023
  jbe chs_fits
  xor cx, cx                    ; sector 0: a CHS read fails
chs_fits:
  mov ch, al
  shl ah, 6
  or cl, ah
  mov dh, dl
  mov dl, [drive]
  mov eax, [RECORD]
  jmp short read_boot_sector

boot_active:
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
  mov eax, [si + 8]
  mov dh, [si + 1]
  mov cx, [si + 2]
  mov dl, [drive]

; Reads sector EAX (CHS address in CX and DH where the drive has no extensions) of drive DL to
; 0:7C00 and starts it with DL = the drive and SI as it came.
read_boot_sector:
  push si
  mov [packet_sector], eax
  push dx
  push cx
  mov ah, 0x41                  ; are the disk extensions there?
  mov bx, 0x55AA
  int 0x13
  jc .chs
  cmp bx, 0xAA55
  jne .chs
  test cl, 1
  jz .chs
  pop cx
  pop dx
  mov si, packet
  mov ah, 0x42
  jmp short .read
.chs:
  pop cx
  pop dx
  mov bx, LOAD_ADDRESS
  mov ax, 0x0201
.read:
  int 0x13
  jc read_failed
  pop si
  mov al, '3'                   ; the boot sector is not bootable
  cmp word [LOAD_ADDRESS + 510], 0xAA55
  jne fail
  mov dl, [drive]
  jmp 0:LOAD_ADDRESS

read_failed:
  mov al, '2'
fail:
  mov [error_code], al
  mov si, error_text
print:
  lodsb
  or al, al
  jz printed
  mov ah, 0x0E
  mov bx, 7
  int 0x10
  jmp short print
printed:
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

packet:
  db 16, 0
  dw 1
  dw LOAD_ADDRESS, 0
packet_sector:
  dd 0, 0
drive:
  db 0

error_text:
  db "MBR Error "
error_code:
  db "?", 13, 10, "Press any key to boot from floppy...", 0

%if ($ - $$) > CODE_BYTES
%error "the MBR boot program does not fit in 426 bytes"
%endif
  times CODE_BYTES - ($ - $$) db 0
