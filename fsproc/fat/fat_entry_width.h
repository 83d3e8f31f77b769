#pragma once
// The FAT12/FAT16 decision, shared by the FAT processors and the FAT driver. Two rules disagree
// only at exactly 4,085 clusters: FAT12 in this program's own formatter, FAT16 in the published
// format that other formatters follow. Such a volume is taken as FAT16 when its FAT is large
// enough for 16-bit entries and its boot sector does not name it "FAT12   ".

#include <cstdint>

namespace resizer::fat {

inline constexpr uint32_t kLargestFat12Clusters = 4085;

// boot_sector: the volume's first 512 bytes.
bool HasTwelveBitEntries(uint32_t clusters, uint32_t sectors_per_fat, uint32_t sector_size,
                         const uint8_t* boot_sector);

}  // namespace resizer::fat
