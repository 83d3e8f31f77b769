#pragma once

#include <cstdint>
#include <span>

namespace resizer {

// Fills the UTF-16 upper-case mapping shared by the NTFS and FAT processors: every unit maps
// to itself except the lower-case letters of the fixed ranges, which map to their capitals.
// NTFS stores this table on the volume, so it must not follow any newer Unicode release.
void BuildUpcaseTable(std::span<std::uint16_t, 65536> table);

}  // namespace resizer
