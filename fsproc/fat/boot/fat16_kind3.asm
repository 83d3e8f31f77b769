; FAT12/16 template of kind 3: the NT-style program. Loads the whole loader file at 2000:0000.
; The file name and the texts name "NTLDR" in full, so that kind 2 can be made from this
; sector by turning every "NTLDR" into "CMLDR". The disk extensions are tried on every read
; (no probe) to leave room for the two-part texts.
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
  db "MSWIN4.1"
  pad_to 62
start:
  fat16_loader FALLBACK
file_missing:
  mov si, missing_text
  jmp short print_two_parts
disk_error:
  mov si, disk_error_text
  two_part_failure_routine restart_text, texts_end
  read_sector_routine FALLBACK
  fat16_next_cluster_routine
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
