#include "fsproc/fat/fat_entry_width.h"

#include <cstring>

namespace resizer::fat {

namespace {
constexpr uint32_t kTypeText16 = 0x36;
}

bool HasTwelveBitEntries(uint32_t clusters, uint32_t sectors_per_fat, uint32_t sector_size,
                         const uint8_t* boot_sector) {
  if (clusters != kLargestFat12Clusters) return clusters < kLargestFat12Clusters;
  const uint64_t sixteen_bit_sectors = (uint64_t{clusters + 2} * 2 + sector_size - 1) / sector_size;
  const bool wide = sectors_per_fat >= sixteen_bit_sectors &&
                    std::memcmp(boot_sector + kTypeText16, "FAT12   ", 8) != 0;
  return !wide;
}

}  // namespace resizer::fat
