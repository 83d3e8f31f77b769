; The generic template (kind 0), shared by FAT12/16 and FAT32 volumes: it loads nothing, only
; tells the user the disk cannot start. Its code sits at the end of the sector, outside every
; parameter block, which is why one sector serves both sets.
bits 16
cpu 8086
org 0x7C00
%include "boot_layout.inc"

  jmp near generic_start
  db "LOADMGR0"

  pad_to 0x1AC
generic_start:
  xor ax, ax
  mov ds, ax
  mov si, message
  jmp short print_and_restart

  pad_to 0x1B9
message:
  non_system_message
  pad_to 0x1DD
  db "LOADMGR SYS"
  pad_to 488
  print_and_restart_routine
  boot_signature
