#pragma once
// The records of a PartitionParameters block, as stored in an archive's partition items and in
// the caller-buffer form (parameter_buffers.h). What the processors learn of a file system is
// stored; the placement that the disk engine owns (device, cancel flag) is not, and only the
// first tracked sector is kept, relative to the partition. Failures are thrown as resizer::Error.

#include "fsproc/generic/partition_parameters.h"
#include "imaging/archive/record.h"

namespace resizer {

// Adds the block's records. An unknown file-system type throws an internal error.
void EncodePartitionRecords(const PartitionParameters& block, RecordWriter& writer);

// Clears the block and fills it from the records. A block with set option values or without a
// type marker is "Unsupported image version"; a damaged NTFS table of the old form is "Image
// corrupted". Leaves the completeness check to the caller.
void DecodePartitionParameters(PartitionParameters& block, RecordReader& reader);

}  // namespace resizer
