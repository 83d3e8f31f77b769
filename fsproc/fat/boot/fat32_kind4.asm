; FAT32 template of kind 4: the PTS-DOS program. Loads its system file at 0070:0000.
bits 16
cpu 386
org 0x7C00
%define FAT32 1
%include "boot_layout.inc"
%include "fat_common.inc"
%include "fat32_loader.inc"

%define LOAD_NAME    system_file
LOAD_SEGMENT equ 0x0070
LOAD_LIMIT   equ 56                   ; 0x700 + 28 KiB stays below this sector's stack

  jmp short start
  nop
  db "PTSDOS70"
  pad_to 96
start:
  loader_setup PROBE
  fat32_loader
file_missing:
disk_error:
  mov si, message
  jmp print_and_restart
  read_sector_routine PROBE
  fat32_next_cluster_routine
  cluster_to_sector_routine
message:
  non_system_message
system_file:
  db "PTSDOS  SYS"
  print_and_restart_routine
  boot_signature
