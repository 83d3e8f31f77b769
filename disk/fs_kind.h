#pragma once
// File-system kinds (the processors' type codes: 0 none, 1 ReiserFS, 2 JFS, 3 ext3, 4 ext2, 5 XFS,
// 6 NTFS, 7 HPFS, 8 FAT12/16, 9 FAT32, 10 Linux swap) and how they meet the MBR partition-type
// byte. Pure functions apart from resize_enabled; engine thread only.

#include <cstdint>

// Set once the resizing processors are registered; while 0 the type-byte rules that depend on
// them answer 0 or false.
extern uint8_t resize_enabled;

bool fs_kind_is_supported(int kind);
bool fs_kind_resizable(int kind);
bool fs_kind_is_linux(int kind);
bool fs_kind_is_windows(int kind);
bool fs_kind_is_ext(int kind);
bool fs_kind_is_fat(int kind);
bool fs_kind_is_ntfs(int kind);
bool fs_kind_has_journal(int kind);
bool fs_kind_in_2_to_6(int kind);
bool fs_kind_in_1_to_6(int kind);

// Whether a partition of kind a may take a file system of kind b (copy into, restore over).
bool fs_kind_compatible(int a, int b);
// Longest volume label in characters; 0 when the kind has none.
int fs_kind_label_length(int kind);
// Bytes of the volume identifier the identifier texts print.
int fs_kind_volume_id_length(int kind);

int fs_kind_from_part_type(uint8_t type);
bool part_type_matches_fs_kind(int kind, uint8_t type);
// Bit 0 of options asks for FAT12.
uint8_t part_type_for_fs_kind(int kind, bool lba, uint32_t sectors, int options);
