; A tiny real-mode program for the boot tests: prints MARKER on the screen and on COM1, waits for
; a key and restarts the boot through the BIOS bootstrap service. It finds its text from where it
; runs, so the same source serves as a loader file started at offset 0 of its segment and,
; assembled with -DBOOT_SECTOR, as a boot sector at 0:7C00. With -DMARKER_OFFSET=N the marker
; sits N bytes in, so it shows only when the whole file was loaded.
; Usage: nasm -f bin -DMARKER='"TEXT"' [-DMARKER_OFFSET=N] [-DBOOT_SECTOR] -o FILE marker_program.asm
bits 16
cpu 386
org 0

%define COM1 0x3F8

  push cs
  pop ds
  call here
here:
  pop si
  add si, marker - here
print:
  lodsb
  or al, al
  jz printed
  mov cl, al
  mov ah, 0x0E
  mov bx, 7
  int 0x10
  mov dx, COM1 + 5              ; line status: wait until the transmitter takes a byte
.wait_serial:
  in al, dx
  test al, 0x20
  jz .wait_serial
  mov al, cl
  mov dx, COM1
  out dx, al
  jmp short print
printed:
  xor ah, ah
  int 0x16
  int 0x19

%ifdef MARKER_OFFSET
  times MARKER_OFFSET - ($ - $$) db 0
%endif
marker:
  db MARKER, 13, 10, 0

%ifdef BOOT_SECTOR
  times 510 - ($ - $$) db 0
  dw 0xAA55
%endif
