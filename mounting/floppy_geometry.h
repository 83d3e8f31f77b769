#pragma once
// The floppy drive's geometry as a FAT boot sector's parameter block gives it, so that a disk of
// another format than the drive's default can be read.

#include <linux/fd.h>

#include <cstdint>

// Changes the sectors, heads, tracks and size of parameters to those of the boot sector; false,
// leaving them, when its sectors per track are not 1 to 63 or its heads not 1 or 2.
bool FloppyParametersFromBoot(const uint8_t* boot, floppy_struct& parameters);
