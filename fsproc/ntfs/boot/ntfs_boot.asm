; The boot region of a new NTFS volume: the boot sector (its parameter block is filled in by the
; processor) and six sectors of loader. The boot sector loads the loader sectors behind it; the
; loader reads the root directory's "$I30" index (the root node, then every allocation block),
; finds NTLDR, loads its unnamed $DATA at 2000:0000 and jumps to it with the BIOS drive in DL.
; Disk reads use the BIOS extended read (int 13h, AH=42h); every sector number is relative to
; the volume and offset by the hidden sectors.
bits 16
cpu 386
org 0x7C00

LOADER_SECTORS  equ 6
LOAD_SEGMENT    equ 0x2000
RECORD_BUFFER   equ 0x9000          ; one MFT record, at most 4 KiB
INDEX_BUFFER    equ 0xA000          ; one index block, at most 4 KiB
MFT_PAIRS       equ 0xB000          ; the MFT's mapping pairs, copied out of record 0
ROOT_RECORD     equ 5
ATTR_INDEX_ROOT equ 0x90
ATTR_INDEX_ALLOCATION equ 0xA0
ATTR_DATA       equ 0x80

; Variables in free low memory.
drive           equ 0x0600          ; byte
spc             equ 0x0604          ; dword: sectors per cluster
record_sectors  equ 0x0608          ; dword
block_sectors   equ 0x060C          ; dword
want_vcn        equ 0x0610
cur_vcn         equ 0x0614
cur_lcn         equ 0x0618
run_length      equ 0x061C
offset_size     equ 0x0620          ; byte
block_count     equ 0x0624
block_index     equ 0x0628
sectors_left    equ 0x062C
attr_sector     equ 0x0630
pairs           equ 0x0634          ; word
dap             equ 0x0640          ; 16-byte disk address packet

  jmp short start
  nop
  db "NTFS    "
  dw 512                    ; 0x0B bytes per sector
  db 0                      ; 0x0D sectors per cluster
  dw 0                      ; 0x0E
  db 0, 0, 0                ; 0x10
  dw 0                      ; 0x13
  db 0xF8                   ; 0x15 media descriptor
  dw 0                      ; 0x16
  dw 0, 0                   ; 0x18 sectors per track, heads
  dd 0                      ; 0x1C hidden sectors
  dd 0                      ; 0x20
  db 0x80, 0, 0x80, 0       ; 0x24
  dq 0                      ; 0x28 total sectors
  dq 0                      ; 0x30 MFT cluster
  dq 0                      ; 0x38 mirror cluster
  dd 0                      ; 0x40 clusters per record
  dd 0                      ; 0x44 clusters per index block
  dq 0                      ; 0x48 serial number
  dd 0                      ; 0x50 checksum

start:
  cli
  xor ax, ax
  mov ds, ax
  mov es, ax
  mov ss, ax
  mov sp, 0x7C00
  sti
  cld
  mov [drive], dl
  mov eax, 1
  mov cx, LOADER_SECTORS
  mov bx, 0x7E00
.load:
  call read_sector
  inc eax
  add bx, 512
  loop .load
  jmp loader

; Reads volume sector EAX into ES:BX; a failure ends with the read error message.
read_sector:
  pushad
  mov si, dap
  mov word [si], 16
  mov word [si + 2], 1
  mov [si + 4], bx
  mov [si + 6], es
  add eax, [0x7C00 + 0x1C]
  mov [si + 8], eax
  mov dword [si + 12], 0
  mov ah, 0x42
  mov dl, [drive]
  int 0x13
  jc disk_error
  popad
  ret

disk_error:
  mov si, read_error_text
fail:
  call print
  mov si, restart_text
  call print
.halt:
  hlt
  jmp short .halt

print:
  lodsb
  or al, al
  jz .done
  mov ah, 0x0E
  mov bx, 7
  int 0x10
  jmp short print
.done:
  ret

read_error_text:
  db 13, 10, "A disk read error occurred", 0
missing_text:
  db 13, 10, "NTLDR is missing", 0
compressed_text:
  db 13, 10, "NTLDR is compressed", 0
restart_text:
  db 13, 10, "Press Ctrl+Alt+Del to restart", 13, 10, 0

  times 510 - ($ - $$) db 0
  dw 0xAA55

; ---- sector 1 and on: the loader ----
loader:
  movzx eax, byte [0x7C00 + 0x0D]
  mov [spc], eax
  mov al, [0x7C00 + 0x40]
  call decode_size
  mov [record_sectors], eax
  mov al, [0x7C00 + 0x44]
  call decode_size
  mov [block_sectors], eax

  ; Record 0 lies at the MFT start; its $DATA maps every other record.
  mov eax, [0x7C00 + 0x30]
  mul dword [spc]
  mov bx, RECORD_BUFFER
  mov ecx, [record_sectors]
.record0:
  call read_sector
  inc eax
  add bx, 512
  loop .record0
  call fix_record
  mov eax, ATTR_DATA
  call find_attribute
  jc missing
  mov si, bx
  add si, [bx + 0x20]
  mov di, MFT_PAIRS
  mov cx, 1024
  rep movsb

  ; The root's index: the root node first, then every allocation block.
  mov eax, ROOT_RECORD
  call read_record
  mov eax, ATTR_INDEX_ROOT
  call find_attribute
  jc missing
  mov si, bx
  add si, [bx + 0x14]
  add si, 16
  call search_node
  jnc found
  mov eax, ATTR_INDEX_ALLOCATION
  call find_attribute
  jc missing
  mov si, bx
  add si, [bx + 0x20]
  mov [pairs], si
  mov eax, [bx + 0x30]
  xor edx, edx
  mov ecx, [block_sectors]
  shl ecx, 9
  div ecx
  mov [block_count], eax
  mov dword [block_index], 0
.block:
  mov eax, [block_index]
  cmp eax, [block_count]
  jae missing
  mul dword [block_sectors]
  mov ecx, [block_sectors]
  mov si, [pairs]
  mov bx, INDEX_BUFFER
  call read_attribute
  cmp dword [INDEX_BUFFER], "INDX"
  jne .next_block
  mov bx, INDEX_BUFFER
  call fix_usa
  mov si, INDEX_BUFFER + 0x18
  call search_node
  jnc found
.next_block:
  inc dword [block_index]
  jmp .block

found:
  call read_record
  mov eax, ATTR_DATA
  call find_attribute
  jc missing
  test byte [bx + 0x0C], 0xFF
  jnz compressed
  push LOAD_SEGMENT
  pop es
  cmp byte [bx + 8], 0
  jne .non_resident
  mov si, bx
  add si, [bx + 0x14]
  mov cx, [bx + 0x10]
  xor di, di
  rep movsb
  jmp short start_ntldr
.non_resident:
  mov eax, [bx + 0x30]
  add eax, 511
  shr eax, 9
  mov ecx, eax
  mov si, bx
  add si, [bx + 0x20]
  xor eax, eax
  xor bx, bx
  call read_attribute_segments
start_ntldr:
  mov dl, [drive]
  jmp LOAD_SEGMENT:0

missing:
  mov si, missing_text
  jmp fail
compressed:
  mov si, compressed_text
  jmp fail

; AL: a clusters-per-record byte; EAX: sectors.
decode_size:
  test al, al
  js .bytes
  movzx eax, al
  mul dword [spc]
  ret
.bytes:
  neg al
  mov cl, al
  sub cl, 9
  mov eax, 1
  shl eax, cl
  ret

; Reads MFT record EAX into the record buffer.
read_record:
  mul dword [record_sectors]
  mov ecx, [record_sectors]
  mov si, MFT_PAIRS
  mov bx, RECORD_BUFFER
  push ds
  pop es
  call read_attribute
  mov bx, RECORD_BUFFER
  ; fall through
fix_record:
  mov bx, RECORD_BUFFER
fix_usa:
  ; The last word of every sector goes back from the update sequence array.
  mov di, bx
  add di, [bx + 4]
  mov cx, [bx + 6]
  dec cx
  mov si, bx
.sector:
  add si, 512
  add di, 2
  mov ax, [di]
  mov [si - 2], ax
  loop .sector
  ret

; Reads ECX sectors of an attribute from its sector EAX (mapping pairs at SI) into ES:BX.
read_attribute:
  mov [attr_sector], eax
  mov [sectors_left], ecx
.sector:
  cmp dword [sectors_left], 0
  je .done
  call map_sector
  call read_sector
  add bx, 512
  inc dword [attr_sector]
  dec dword [sectors_left]
  mov eax, [attr_sector]
  jmp .sector
.done:
  ret

; As read_attribute from sector 0 of the attribute, moving ES on by a sector each time.
read_attribute_segments:
  mov [attr_sector], eax
  mov [sectors_left], ecx
.sector:
  cmp dword [sectors_left], 0
  je .done
  mov eax, [attr_sector]
  call map_sector
  xor bx, bx
  call read_sector
  mov ax, es
  add ax, 0x20
  mov es, ax
  inc dword [attr_sector]
  dec dword [sectors_left]
  jmp .sector
.done:
  ret

; EAX: a sector of the attribute whose mapping pairs are at SI; EAX: the volume sector.
map_sector:
  push si
  push bx
  xor edx, edx
  div dword [spc]
  push edx
  call map_vcn
  jc missing
  mul dword [spc]
  pop edx
  add eax, edx
  pop bx
  pop si
  ret

; EAX: a VCN of the mapping pairs at SI; EAX: its LCN, CF for a sparse or missing cluster.
map_vcn:
  mov [want_vcn], eax
  xor eax, eax
  mov [cur_vcn], eax
  mov [cur_lcn], eax
.run:
  lodsb
  test al, al
  jz .none
  mov dl, al
  mov cl, al
  and cl, 0x0F
  call read_signed
  mov [run_length], eax
  mov cl, dl
  shr cl, 4
  mov [offset_size], cl
  call read_signed
  add [cur_lcn], eax
  mov eax, [want_vcn]
  sub eax, [cur_vcn]
  cmp eax, [run_length]
  jb .inside
  mov eax, [run_length]
  add [cur_vcn], eax
  jmp .run
.inside:
  cmp byte [offset_size], 0
  je .none
  add eax, [cur_lcn]
  clc
  ret
.none:
  stc
  ret

; CL bytes at SI as a signed little-endian number in EAX; SI moves past them.
read_signed:
  movzx bx, cl
  xor eax, eax
  test bx, bx
  jz .done
  movsx eax, byte [si + bx - 1]
.byte:
  dec bx
  jz .done
  shl eax, 8
  mov al, [si + bx - 1]
  jmp .byte
.done:
  movzx bx, cl
  add si, bx
  ret

; EAX: an attribute type; BX: the first such attribute of the record buffer, CF when none.
find_attribute:
  mov bx, RECORD_BUFFER
  add bx, [RECORD_BUFFER + 0x14]
.next:
  cmp dword [bx], 0xFFFFFFFF
  je .none
  cmp [bx], eax
  je .found
  add bx, [bx + 4]
  jmp .next
.found:
  clc
  ret
.none:
  stc
  ret

; SI: an index node header; EAX: the record of the entry named NTLDR, CF when none.
search_node:
  mov di, si
  add di, [si]
.entry:
  test byte [di + 12], 2
  jnz .none
  cmp byte [di + 16 + 0x40], 5
  jne .skip
  push si
  push di
  lea si, [di + 16 + 0x42]
  mov di, loader_name
  mov cx, 5
.char:
  lodsw
  cmp al, 'a'
  jb .upper
  cmp al, 'z'
  ja .upper
  sub al, 0x20
.upper:
  cmp ax, [di]
  jne .differs
  add di, 2
  loop .char
  pop di
  pop si
  mov eax, [di]
  clc
  ret
.differs:
  pop di
  pop si
.skip:
  add di, [di + 8]
  jmp .entry
.none:
  stc
  ret

loader_name:
  dw __utf16__("NTLDR")
index_name:
  dw __utf16__("$I30")

  times 3362 - ($ - $$) db 0
