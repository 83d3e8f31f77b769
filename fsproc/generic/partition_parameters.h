#pragma once
// The description of one partition exchanged between the processors, the disk engine, the image
// archives and the screens, and what a caller wants of a new, copied or merged file system.
// In-memory records only: archives store them as id-length-value records, never as images.

#include "disk/fs_parameters.h"
#include "fsproc/generic/error.h"

namespace resizer {

// Throws "Operation canceled by user" once the flag is set; a null flag never is.
inline void ThrowIfCancelled(const CancelFlag* flag) {
  if (flag && flag->load(std::memory_order_relaxed) != 0) throw Error(kOperationCanceled);
}

void ClearPartitionParameters(PartitionParameters& parameters);
int InitPartitionParameters(PartitionParameters& parameters);
void ClearFormatParameters(FormatParameters& parameters);
int InitFormatParameters(FormatParameters& parameters);

// The first data sector of a FAT volume; 0 for every other type.
uint32_t GetFATDataOffset(const PartitionParameters& parameters);

}  // namespace resizer
