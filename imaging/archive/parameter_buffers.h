#pragma once
// Parameter blocks handed to callers as opaque byte strings: a PartitionParameters or a
// FormatParameters block as a record block in the caller's buffer, and back again. Each call
// runs under the memory guard and returns 0; failures are thrown as resizer::Error for the
// caller to catch. Any thread may call them.

#include <cstddef>
#include <memory>

#include "fsproc/generic/partition_parameters.h"

namespace resizer {

// Writes the block's records into `buffer` of `length` bytes and sets `length` to the bytes
// written. A buffer too small throws an internal error and leaves `length` as it was.
int EncodePartitionParameters(void* buffer, size_t& length, const PartitionParameters& block);

// Fills the block from a record block. "Image corrupted" for a damaged block, "Unsupported
// image version" for one with records this build does not know.
int DecodePartitionParametersFromBuffer(const void* buffer, size_t length,
                                        PartitionParameters& block);

// As EncodePartitionParameters, for a FormatParameters block; the progress callback is not
// stored.
int EncodeFormatParameters(void* buffer, size_t& length, const FormatParameters& block);

// The storage of a decoded merge-folder name.
using MergeFolderName = std::unique_ptr<char16_t[]>;

// Fills the block from a record block. When it names a merge folder, the name is allocated into
// `mergeFolder`, which the block's pointer then refers to: keep it as long as the block is used.
// On failure `mergeFolder` is left as it was and the block names no folder.
int DecodeFormatParameters(const void* buffer, size_t length, FormatParameters& block,
                           MergeFolderName& mergeFolder);

}  // namespace resizer
