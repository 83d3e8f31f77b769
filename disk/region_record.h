#pragma once
// The file-system record of a disk region that belongs to no partition node, as the recovery of
// a lost partition asks for it: found in the engine's list, or made, placed and bound with the
// mode (with no node the region is scanned without a volume handler). Engine thread only.

#include <atomic>
#include <cstdint>

class fs_record;
class stddisk;

// Null when no record can be had.
fs_record* get_or_create_region_record(stddisk* disk, uint32_t start, uint32_t size,
                                       const std::atomic<uint8_t>* cancel, int bind_mode);
