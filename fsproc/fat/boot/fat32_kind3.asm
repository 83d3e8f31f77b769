; FAT32 template of kind 3 and its second sector: the NT-style program. Sector 0 holds the
; reader, the texts and the file name; it loads the second sector from reserved sector 12 to
; 0:7E00, which finds the loader file and loads it whole at 2000:0000. The name is used from
; sector 0 only, so kind 2 (every "NTLDR" of sector 0 turned into "CMLDR") loads "CMLDR".
bits 16
cpu 386
org 0x7C00
%define FAT32 1
%include "boot_layout.inc"
%include "fat_common.inc"
%include "fat32_loader.inc"

%define LOAD_NAME    loader_name
LOAD_SEGMENT equ 0x2000
LOAD_LIMIT   equ 1008
SECOND_SECTOR equ 12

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
  mov si, missing_text
  jmp short print_two_parts
disk_error:
  mov si, disk_error_text
  two_part_failure_routine restart_text, texts_end
  read_sector_routine PROBE
missing_text:
  db 13, 10, "NTLDR is missing", 0
disk_error_text:
  db 13, 10, "Disk error", 0
restart_text:
  db 13, 10, "Press any key to restart", 13, 10, 0
texts_end:
loader_name:
  db "NTLDR      "
  boot_signature

second_sector:
  fat32_loader
  fat32_next_cluster_routine
  cluster_to_sector_routine
  pad_to 1022
  dw 0xAA55
