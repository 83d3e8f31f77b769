#pragma once
// The disk tests both safehold wizards make before they queue anything: whether the computer has
// a disk that can take a safehold, whether the BIOS numbers a partition's disk, and where the
// safehold is. Each moves the engine's selection. GUI thread.

#include <cstdint>

namespace wizards {

// The engine's computer has at least one disk.
bool hasAnyDisk();
// A disk with an ordinary partition table: neither a volume container nor of a probed kind.
bool hasUsableDisk();
// The BIOS gives the disk of the partition a drive number, so it can start from it.
bool partitionDiskHasBiosNumber(uint32_t partition);
// The partition of the first backup place (the safehold), 0 when there is none.
uint32_t findSafeholdPartition();

}  // namespace wizards
