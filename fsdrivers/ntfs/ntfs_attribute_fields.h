#pragma once
// Small helpers over attribute headers shared by the attribute kinds.

#include <cstdint>

#include "fsproc/ntfs/ntfs_fields.h"

namespace ntfs {

namespace fields = resizer::ntfs_fields;

inline uint64_t RoundUp(uint64_t v, uint64_t unit) { return (v + unit - 1) / unit * unit; }
inline uint32_t Round8(uint64_t v) { return static_cast<uint32_t>(RoundUp(v, 8)); }

// The bit of attr_flags that marks a sparse value; with the compression method bits, the values
// served by CompressedAttribute.
inline constexpr uint16_t kCompressedOrSparse = 0x80FF;
// The compression method bits alone: a value with none of them set is sparse only, its data stored
// plainly between the holes.
inline constexpr uint16_t kCompressionMethod = 0x00FF;

}  // namespace ntfs
