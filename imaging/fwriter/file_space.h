#pragma once
// File spaces over an ordinary writable directory, and the volume file that stops at its size
// limit.

#include <cstdint>
#include <memory>

#include "files/dir_object.h"
#include "imaging/fwriter/extended_file_space.h"

namespace backupmedia {

// The no-limit value of a volume limit.
inline constexpr uint64_t kNoVolumeLimit = 0x7fffffffffffffff;

// A space creating volumes of at most limit bytes in directory, which it takes over. Null for a
// null directory, or when the space cannot be allocated (the directory is then destroyed).
std::unique_ptr<ExtendedFileSpace> CreateFileSpace(std::unique_ptr<o_dir> directory,
                                                   uint64_t limit);

}  // namespace backupmedia
