#pragma once
// Services on a disk's sector 0 and its BIOS view: the BIOS geometry check, the boot code and the
// disk signature in the MBR, the checksum of sector 0, and the kernel's re-read of changed
// partition tables. Engine thread only (the shared sector buffer).

#include <cstdint>

class stddisk;
class plain_disk;

// Bounds the last sector by the BIOS geometry and the BIOS drive parameters; false when the disk
// has no sectors per track.
bool apply_bios_info(plain_disk& disk);
void swap_geometry_valid(plain_disk& disk, uint8_t& value);
// Puts code (a 512-byte MBR image) into sector 0, keeping the hidden-partition record when asked
// and making a new disk signature when asked. False when sector 0 cannot be read or written, or
// the disk may not be written.
bool write_boot_code(const uint8_t* code, stddisk& disk, bool keep_record, bool new_signature);
// Reads the signature into the disk; true when another disk of its computer has the same one.
bool read_disk_signature(stddisk& disk);
// Adler-32 of sector 0, after the MBR probe; 0 when it cannot be read.
uint32_t mbr_checksum(stddisk& disk);
void flush_table_change(stddisk& disk);
void flush_all_table_changes();
