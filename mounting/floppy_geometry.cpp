#include "mounting/floppy_geometry.h"

#include "core/byte_order.h"

namespace {

constexpr size_t kTotalSectors16 = 19;
constexpr size_t kSectorsPerTrack = 24;
constexpr size_t kHeads = 26;
constexpr size_t kTotalSectors32 = 32;

}  // namespace

bool FloppyParametersFromBoot(const uint8_t* boot, floppy_struct& parameters) {
  const uint32_t sectors = Processor::LoadLe<uint16_t>(boot + kSectorsPerTrack);
  const uint32_t heads = Processor::LoadLe<uint16_t>(boot + kHeads);
  if (sectors < 1 || sectors > 63 || heads < 1 || heads > 2) return false;
  uint32_t total = Processor::LoadLe<uint16_t>(boot + kTotalSectors16);
  if (total == 0) total = Processor::LoadLe<uint32_t>(boot + kTotalSectors32);
  const uint32_t tracks = ((total - 1) / sectors) / heads + 1;
  parameters.sect = sectors;
  parameters.head = heads;
  parameters.track = tracks;
  parameters.size = sectors * heads * tracks;
  return true;
}
