#pragma once
// The recovery loader's hook in a disk's master boot record, as the loader's installer sets it:
// the disk's partition table is locked, the 8-byte hook record is stored through the disk's
// loader record, and unlocking writes the changed table back, so sector 0 then carries the
// engine's MBR program and the record at bytes 426-439. Engine thread only.

#include <cstdint>

class stddisk;

// {start sector of the loader's partition, BIOS drive of its disk, 0x41, 0, enabled}.
struct mbr_hook_record {
  uint32_t start_sector = 0;
  uint8_t bios_drive = 0;
  uint8_t link = 0x41;
  uint8_t reserved = 0;
  uint8_t enabled = 0;
};

// False when the disk may not be written or its table's lock is refused.
bool lock_mbr_hook_table(stddisk& disk);
// Stores the record as the disk's hook with enabled set to 1. Flag 0 marks the table changed
// and recomputes the disk's computer; any other flag only stores the record.
void set_mbr_hook(stddisk& disk, const mbr_hook_record& record, uint32_t flag);
// Writes a changed table back and gives the lock up; false when the write-back failed.
bool unlock_mbr_hook_table(stddisk& disk);
// Whether the partition is the target of its BIOS boot disk's hook: the record names the
// partition's disk by BIOS number and its start sector lies inside the partition.
bool is_mbr_hook_target(int32_t partition_handle);
