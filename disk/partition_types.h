#pragma once
// The MBR partition-type byte: its names for the screens, its classes, the rewriting of FAT and
// extended types between their CHS and LBA forms, and the one-time probe of a disk's MBR for a
// disk overlay or a dynamic disk. Engine thread only (the probe uses the shared sector buffer).

#include <cstdint>

class da_computer;
class stddisk;

// The name of the first row with that type byte; null when none.
const char* part_type_name(uint8_t type);

bool is_extended_type(uint8_t type);
bool is_fat16_chs_type(uint8_t type);
bool is_fat16_type(uint8_t type);
bool is_fat32_type(uint8_t type);
bool is_fat_type(uint8_t type);
bool is_fat_or_ntfs_type(uint8_t type);
bool is_fat16_chs_or_ntfs_type(uint8_t type);
bool part_type_is_lba(uint8_t type);
bool is_special_mbr_type(uint8_t type);
// The types a hidden entry may carry with bit 0x10: FAT and 0x07.
bool is_hideable_type(uint8_t type);
bool same_type_family(uint8_t a, uint8_t b);

// The first special type among the MBR's four entries, or 0 (also when sector 0 cannot be read,
// has no signature or the sector is not 512 bytes).
uint8_t scan_mbr_special_type(stddisk& disk);
// Probes once and keeps the answer as the disk's probe type; an EZ-BIOS overlay relocates sector 0.
uint8_t probe_mbr_type(stddisk& disk);

// Rewrites the visible FAT and extended types of the partitions to their CHS forms, then, when
// asked, to their LBA forms where an operating system of letter set 3 would not reach them through
// the BIOS.
void normalize_partition_types(da_computer* computer, bool convert_to_lba, stddisk* disk,
                               bool mark_changed);

// The program's own MBR boot program: starts the active partition.
constexpr uint32_t kMbrCodeBytes = 426;
extern const uint8_t kStandardMbrCode[kMbrCodeBytes];
