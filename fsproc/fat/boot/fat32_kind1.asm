; FAT32 template of kind 1 and its second sector: the DOS / Windows 9x program. Sector 0 holds
; the reader, the texts and the file names; it loads the second sector from reserved sector 2
; to 0:7E00, which looks for IO.SYS, else WINBOOT.SYS, and loads it at 0070:0000.
bits 16
cpu 386
org 0x7C00
%define FAT32 1
%include "boot_layout.inc"
%include "fat_common.inc"
%include "fat32_loader.inc"

%define LOAD_NAME    [current_name]
LOAD_SEGMENT equ 0x0070
LOAD_LIMIT   equ 56                   ; 0x700 + 28 KiB stays below this sector's stack
SECOND_SECTOR equ 2

  jmp short start
  nop
  db "MSWIN4.1"
  pad_to 90
start:
  loader_setup PROBE
  mov eax, [bp + BPB_HIDDEN]
  add eax, SECOND_SECTOR
  mov bx, second_sector
  call read_sector
  cmp word [second_sector + 510], 0xAA55
  jne disk_error                          ; too few reserved sectors: no second sector there
  jmp second_sector
file_missing:
  mov si, setup_file_name
  cmp [current_name], si
  je .none_left
  mov [current_name], si
  jmp find_file
.none_left:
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
setup_file_name:
  db "WINBOOT SYS"
  boot_signature

second_sector:
  fat32_loader
  fat32_next_cluster_routine
  cluster_to_sector_routine
current_name:
  dw system_files
  pad_to 1022
  dw 0xAA55
