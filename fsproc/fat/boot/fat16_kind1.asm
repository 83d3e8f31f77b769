; FAT12/16 template of kind 1: the DOS / Windows 9x program. Loads the first sectors of IO.SYS
; at 0070:0000 in the DOS way: the system file keeps them together and loads the rest itself.
bits 16
cpu 386
org 0x7C00
%define FAT32 0
%include "boot_layout.inc"
%include "fat_common.inc"
%include "fat16_loader.inc"

%define LOAD_NAME    system_files
LOAD_SEGMENT equ 0x0070
LOAD_LIMIT   equ 4

  jmp short start
  nop
  db "MSWIN4.1"
  pad_to 62
start:
  fat16_find_file PROBE
  fat16_load_start
file_missing:
  mov si, invalid_text
  jmp short print_two_parts
disk_error:
  mov si, disk_error_text
  two_part_failure_routine replace_text, texts_end
  read_sector_routine PROBE
invalid_text:
  db 13, 10, "Invalid system disk", 0
disk_error_text:
  db 13, 10, "Disk I/O error", 0
replace_text:
  db 13, 10, "Replace the disk, and then press any key", 13, 10, 0
texts_end:
system_files:
  db "IO      SYSMSDOS   SYS"
  boot_signature
