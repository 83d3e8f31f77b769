#include "wizards/loader/loader_boot_sector.h"

#include <cstring>
#include <string_view>

#include "core/byte_order.h"
#include "fsproc/fat/fat_boot_templates.h"

namespace wizards {

namespace {

constexpr uint32_t kOemEnd = 11;
constexpr uint32_t kFat16TakenStart = 62;
constexpr uint32_t kFat32TakenStart = 90;
constexpr uint32_t kNameSearchEnd = 498;
constexpr std::string_view kTemplateName = "LOADMGR SYS";

bool isFatBootSector(const uint8_t* sector, uint32_t diskSectorSize, int fsKind) {
  if (fsKind != kFsKindFat16 && fsKind != kFsKindFat32) return false;
  if (sector[510] != 0x55 || sector[511] != 0xAA) return false;
  return Processor::LoadLe<uint16_t>(sector + 11) == diskSectorSize;
}

}  // namespace

bool patchLoaderBootSector(uint8_t* sector, uint32_t diskSectorSize, int fsKind) {
  if (!isFatBootSector(sector, diskSectorSize, fsKind)) return false;
  bool fat16 = Processor::LoadLe<uint16_t>(sector + 22) != 0;
  using resizer::fat::BootSet;
  const uint8_t* code = resizer::fat::BootTemplate(fat16 ? BootSet::kFat16 : BootSet::kFat32, 6);
  if (!code) return false;
  uint32_t taken = fat16 ? kFat16TakenStart : kFat32TakenStart;
  std::memcpy(sector, code, kOemEnd);
  std::memcpy(sector + taken, code + taken, resizer::fat::kBootSectorBytes - taken);
  for (uint32_t at = taken; at + kTemplateName.size() <= kNameSearchEnd; ++at) {
    if (std::memcmp(sector + at, kTemplateName.data(), kTemplateName.size()) == 0) {
      std::memcpy(sector + at, kLoaderStartName, sizeof kLoaderStartName - 1);
      break;
    }
  }
  return true;
}

}  // namespace wizards
