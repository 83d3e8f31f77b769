#pragma once
// The disk engine's 316-byte copy of a partition record (disk/partition_parameter_block.h),
// turned into the processors' record and back. The engine keeps the disk
// handle where the record has its device pointer and the message's code byte where it has the
// message, so the caller supplies the device and the code becomes the numbered message again.

#include <cstdint>

#include "fsproc/generic/partition_parameters.h"

class simpledisk;

namespace resizer {

// Fills partition from the block; device and cancel are the run-time pointers it cannot carry.
void LoadParameterBlock(const uint8_t* block, simpledisk* device, const CancelFlag* cancel,
                        PartitionParameters& partition);
// Stores partition into the block, keeping the block's disk handle.
void StoreParameterBlock(const PartitionParameters& partition, uint8_t* block);

}  // namespace resizer
