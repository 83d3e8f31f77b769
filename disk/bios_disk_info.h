#pragma once
// The boot loader's word on the BIOS disks: a record in low memory (read through "/dev/mem")
// with each BIOS disk's geometry and parameter blocks, and the "MBRCRCS" entry of the kernel
// command line with the Adler-32 of each BIOS disk's sector 0. A Linux disk whose sector 0 has
// the checksum of a BIOS disk takes that disk's BIOS number and geometry. Loaded once per
// process. Engine thread only.

#include <cstdint>
#include <vector>

class plain_disk;
struct device_record;

// Bytes of the record's head and of one entry.
constexpr uint32_t kBiosRecordHead = 9;
constexpr uint32_t kBiosEntryBytes = 53;
constexpr uint32_t kBiosRecordAddress = 0x700;

// Reads the command line's checksums and the BIOS record under the system root; nothing when
// they were loaded already, or without the key or a sound record.
void load_bios_disk_info();
// The loaded record, or null.
const std::vector<uint8_t>* bios_disk_record();
// One checksum per entry, 0 where the command line gave none.
const std::vector<uint32_t>& bios_mbr_checksums();
// Forgets what was loaded (between tests).
void reset_bios_disk_info();

// Gives the disk the geometry, blocks and (when the BIOS view fits the disk) the BIOS number of
// entry i; the disk's last sector stays and its cylinders follow from it.
void apply_bios_entry(plain_disk& disk, uint32_t i);
// The match run when a Linux disk takes over its device record: a disk of 512-byte sectors takes
// the first free entry with its sector 0's checksum. An entry goes to one disk at most (cloned
// disks share sector 0), and neither an entry without a checksum nor a disk whose sector 0
// cannot be read matches.
void match_bios_disk(plain_disk& disk, uint32_t disk_number, device_record& record);
// Frees the entry a disk took (the disk goes; a disk made again is matched again).
void release_bios_entry(uint32_t disk_number);
