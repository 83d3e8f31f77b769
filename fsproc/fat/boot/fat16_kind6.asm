; FAT12/16 template of kind 6: the system's own loader program, second form. Bytes 62 to 476
; are what recognition compares; the loader name at 477 is per volume.
bits 16
cpu 386
org 0x7C00
%define FAT32 0
%include "boot_layout.inc"
%include "fat_common.inc"
%include "fat16_loader.inc"

%define LOAD_NAME    loader_name
LOAD_SEGMENT equ 0x2000
LOAD_LIMIT   equ 1008

  jmp short start
  nop
  db "LOADMGR0"
  pad_to 62
  db 0x10, 0, 1, 0, 0, 0x7E       ; disk-address packet head kept for the loader installer
start:
  fat16_loader PROBE
file_missing:
disk_error:
  mov si, message
  jmp print_and_restart
  read_sector_routine PROBE
  fat16_next_cluster_routine

  pad_to 441
message:
  non_system_message
  pad_to 477
loader_name:
  db "LOADMGR SYS"
  pad_to 488
  print_and_restart_routine
  boot_signature
