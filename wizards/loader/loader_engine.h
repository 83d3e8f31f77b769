#pragma once
// What the loader's installer and tests ask of the disk engine, through its numbered interface:
// the walk over a computer's partitions, the FAT test of the current partition and the opening of
// a partition's FAT volume. Every call moves the engine's selection.

#include <cstdint>
#include <functional>
#include <memory>

#include "files/dir_object.h"

namespace wizards {

int engineCommand(int code, intptr_t value);
intptr_t engineQuery(int id);

// Walks the partitions of the current computer with the partition cursor; the first handle for
// which test (with that partition selected) holds, or 0.
int32_t findPartition(const std::function<bool(int32_t handle)>& test);
// The current partition holds a FAT16 or FAT32 file system.
bool isFatPartition();
// The root of the partition's volume through the FAT driver; null when it does not open.
std::unique_ptr<rio_dir> openFatRoot(int32_t handle);

}  // namespace wizards
