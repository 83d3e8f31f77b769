#pragma once
// A disk's CHS geometry as the partition tables see it: the geometry fields of a device, the
// limits of CHS addressing and BIOS reach, and the CHS bytes of a partition-table entry.

#include <cstdint>
#include <span>

#include "disk/chs.h"

class simpledisk;
class stddisk;

chs_geometry geometry_of(const simpledisk& disk);
// Stores the geometry and recomputes the cylinders from the last sector.
void set_geometry(simpledisk& disk, uint8_t sectors_per_track, uint8_t highest_head);

// The highest cylinder a partition-table entry can name: 1023 when the head byte is needed
// whole (highest head 64 or more), else 4095; never beyond the disk's cylinders.
uint32_t max_chs_cylinder(const simpledisk& disk);
// The last sector the BIOS reaches through CHS (cylinder 1023 at most), bounded by the disk.
uint32_t bios_limit_sector(const simpledisk& disk);
// The disk's own BIOS limit when it knows one, else bios_limit_sector.
uint32_t bios_reachable(stddisk& disk);

// The entry bytes for a sector; an address beyond CHS reach is written with cylinder 1023.
chs_bytes encode_entry_chs(uint32_t sector, const simpledisk& disk);
// group is an entry's boot-flag or type byte followed by its three CHS bytes: the CHS bytes are
// set for sector, and the result tells whether they changed.
bool set_entry_chs(std::span<uint8_t, 4> group, uint32_t sector, const simpledisk& disk);
