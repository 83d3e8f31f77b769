#pragma once
// The requests the image reader makes of the file-system processors: load the parameters of a
// partition read from an archive, recreate a file system from an archive's partition stream, and
// fix the boot data after a raw restore. They go through this table so that tests can put doubles
// in place of the partition interface. Each request may throw resizer::Error; the reader guards
// them.

#include "fsproc/generic/error.h"
#include "fsproc/generic/partition_parameters.h"

namespace resizer {

struct ProcessorRequests {
  // block's disk is an image partition stream; fills the block.
  ErrorText (*loadImagePartitionParameters)(PartitionParameters& block);
  // source's disk is an image partition stream; creates format.fsType in target and copies.
  ErrorText (*restorePartitionFromImage)(PartitionParameters& target, PartitionParameters& source,
                                         FormatParameters& format);
  ErrorText (*updatePartitionBootData)(PartitionParameters& block, FormatParameters& format);
};

// The table in force. The defaults are the partition interface's entry points, which throw
// their failures and so return null.
const ProcessorRequests& CurrentProcessorRequests();

// Puts a table in force and returns the one it replaces. Not for use while a reader runs.
ProcessorRequests ReplaceProcessorRequests(const ProcessorRequests& requests);

}  // namespace resizer
