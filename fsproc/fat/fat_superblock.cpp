// The boot sector checks of both FAT processors. Any field out of range means the region does
// not hold this FAT type (the probe then tries the next type); only a volume larger than its
// region and an unknown FAT32 version are reported as a damaged superblock.
#include "fsproc/fat/fat_boot_templates.h"
#include "fsproc/fat/fat_entry_width.h"
#include "fsproc/fat/fat_processor.h"

#include <bit>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

namespace {

using fat::kSectorBytes;
constexpr uint32_t kMaxFAT16Clusters = 65525;
constexpr uint32_t kMaxFAT32Clusters = 0x0FFFFFEE;
constexpr uint32_t kFAT12Limit = fat::kLargestFat12Clusters;
constexpr uint32_t kMaxFATCount = 127;
constexpr uint32_t kFAT32ActiveMask = 0x0F;
constexpr uint32_t kFAT32NoMirroring = 0x80;

// Boot sector fields.
constexpr uint32_t kBytesPerSector = 0x0B;
constexpr uint32_t kSectorsPerCluster = 0x0D;
constexpr uint32_t kReserved = 0x0E;
constexpr uint32_t kFATCount = 0x10;
constexpr uint32_t kRootEntries = 0x11;
constexpr uint32_t kTotal16 = 0x13;
constexpr uint32_t kFATSize16 = 0x16;
constexpr uint32_t kTotal32 = 0x20;
constexpr uint32_t kSerial16 = 0x27;
constexpr uint32_t kFATSize32 = 0x24;
constexpr uint32_t kExtendedFlags = 0x28;
constexpr uint32_t kVersion = 0x2A;
constexpr uint32_t kRootCluster = 0x2C;
constexpr uint32_t kSerial32 = 0x43;

uint16_t Le16(const uint8_t* sector, uint32_t offset) {
  return Processor::LoadLe<uint16_t>(sector + offset);
}
uint32_t Le32(const uint8_t* sector, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(sector + offset);
}

// What every FAT boot sector has in common, read and checked.
struct BootFields {
  uint32_t totalSectors;
  uint32_t sectorsPerCluster;
  uint32_t reservedSectors;
  uint32_t fatCount;
};

[[noreturn]] void ThrowInvalid() { throw InvalidFileSystem(); }

bool IsBootSector(const uint8_t* sector) {
  return (sector[0] == 0xE9 || sector[0] == 0xEB) && Le16(sector, 510) == 0xAA55;
}

BootFields ReadCommonFields(const uint8_t* sector, uint32_t total) {
  BootFields fields{total, sector[kSectorsPerCluster], Le16(sector, kReserved), sector[kFATCount]};
  // Every sector count of the volume is in its own sectors: read with another size, the volume's
  // layout would be taken for a different, smaller one.
  const bool valid = IsBootSector(sector) && Le16(sector, kBytesPerSector) == kSectorBytes &&
                     fields.totalSectors != 0 && fields.sectorsPerCluster <= 128 &&
                     std::has_single_bit(fields.sectorsPerCluster) && fields.reservedSectors != 0 &&
                     fields.fatCount >= 1 && fields.fatCount <= kMaxFATCount;
  if (!valid) ThrowInvalid();
  return fields;
}

// Sector 0 of the region, read through a buffer the device accepts.
void ReadBootSector(FATProcessor& processor, uint8_t* sector) {
  if (processor.sectorSize != kSectorBytes) ThrowInvalid();
  AlignedSectors buffer(processor.sectorSize, kSectorBytes);
  processor.ReadSectors(0, 1, buffer.data());
  std::memcpy(sector, buffer.data(), kSectorBytes);
}

// The serial and the boot code; kinds 5 and 6 load a file whose name sits in the sector.
void ReadBootIdentity(FATProcessor& processor, const uint8_t* sector, uint32_t serialOffset) {
  processor.volumeId.fill(0);
  std::memcpy(processor.volumeId.data(), sector + serialOffset, 4);
  processor.bootCodeKind = processor.DetectBootCode(sector);
  if (processor.bootCodeKind == 6 || processor.bootCodeKind == 5) {
    const uint32_t offset = fat::LoaderNameOffset(processor.bootCodeKind);
    std::memcpy(processor.loaderName.data(), sector + offset, processor.loaderName.size());
  }
}

// Only a 4,085-cluster volume can be read with 16-bit entries (fat_entry_width.h).
bool HasWideEntriesAtBoundary(const uint8_t* sector, uint32_t clusters, uint32_t sectorsPerFAT) {
  return clusters == kFAT12Limit &&
         !fat::HasTwelveBitEntries(clusters, sectorsPerFAT, kSectorBytes, sector);
}

}  // namespace

void FAT16Processor::ReadSuperblock() {
  uint8_t sector[kSectorBytes];
  ReadBootSector(*this, sector);
  const uint16_t total16 = Le16(sector, kTotal16);
  const BootFields fields =
      ReadCommonFields(sector, total16 != 0 ? total16 : Le32(sector, kTotal32));
  const uint32_t fatSectors = Le16(sector, kFATSize16);
  const uint32_t entries = Le16(sector, kRootEntries);
  if (fatSectors == 0 || entries == 0 || entries % 16 != 0) ThrowInvalid();

  const uint32_t systemSectors =
      fields.reservedSectors + fields.fatCount * fatSectors + entries / 16;
  if (systemSectors >= fields.totalSectors) ThrowInvalid();
  uint32_t clusters = (fields.totalSectors - systemSectors) / fields.sectorsPerCluster;
  if (clusters < 1 || clusters > kMaxFAT16Clusters) ThrowInvalid();

  flags = 0;
  blockSectors = fields.sectorsPerCluster;
  blockCount = clusters;
  wideEntriesAtBoundary = HasWideEntriesAtBoundary(sector, clusters, fatSectors);
  if (fatSectors < GetFATSectors(clusters)) {
    const bool sixteenBit = !IsFAT12();
    clusters = sixteenBit ? fatSectors * 256 - 2 : fatSectors * 1024 / 3 - 2;
    if (sixteenBit && clusters <= kFAT12Limit) ThrowInvalid();
    blockCount = clusters;
    flags |= kFATShortTable;
  }

  reservedSectors = fields.reservedSectors;
  fatCount = static_cast<uint8_t>(fields.fatCount);
  sectorsPerFAT = fatSectors;
  rootSectors = entries / 16;
  rootCluster = kNoRootCluster;
  activeFAT = 0;
  compareFATCopies = true;
  dataStart = systemSectors;
  fsSectors = dataStart + clusters * blockSectors;
  if (regionSectors < fsSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
  ReadBootIdentity(*this, sector, kSerial16);
}

void FAT32Processor::ReadSuperblock() {
  uint8_t sector[kSectorBytes];
  ReadBootSector(*this, sector);
  const uint32_t total32 = Le32(sector, kTotal32);
  const BootFields fields =
      ReadCommonFields(sector, total32 != 0 ? total32 : Le16(sector, kTotal16));
  const uint32_t fatSectors = Le32(sector, kFATSize32);
  if (Le16(sector, kFATSize16) != 0 || fatSectors == 0) ThrowInvalid();

  const uint64_t systemSectors =
      uint64_t{fields.reservedSectors} + uint64_t{fields.fatCount} * fatSectors;
  if (systemSectors >= fields.totalSectors) ThrowInvalid();
  uint32_t clusters =
      (fields.totalSectors - static_cast<uint32_t>(systemSectors)) / fields.sectorsPerCluster;
  if (clusters < 1 || clusters > kMaxFAT32Clusters) ThrowInvalid();

  flags = 0;
  blockSectors = fields.sectorsPerCluster;
  if (fatSectors < GetFATSectors(clusters)) {
    clusters = fatSectors * 128 - 2;
    flags |= kFATShortTable;
  }
  blockCount = clusters;

  const uint32_t root = Le32(sector, kRootCluster) - 2;
  const uint32_t extendedFlags = Le16(sector, kExtendedFlags);
  const uint32_t active = extendedFlags & kFAT32ActiveMask;
  if (root >= clusters || active >= fields.fatCount) ThrowInvalid();

  reservedSectors = fields.reservedSectors;
  fatCount = static_cast<uint8_t>(fields.fatCount);
  sectorsPerFAT = fatSectors;
  rootSectors = 0;
  rootCluster = root;
  activeFAT = static_cast<uint8_t>(active);
  compareFATCopies = (extendedFlags & kFAT32NoMirroring) == 0;
  dataStart = static_cast<uint32_t>(systemSectors);
  fsSectors = dataStart + clusters * blockSectors;
  if (regionSectors < fsSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
  if (Le16(sector, kVersion) != 0) throw ErrorInSuperblock(kUnsupportedFsVersion);
  ReadBootIdentity(*this, sector, kSerial32);
}

uint32_t FAT16Processor::GetFATSectors(uint32_t clusters) const {
  const bool sixteenBit =
      clusters > kFAT12Limit || (clusters == kFAT12Limit && wideEntriesAtBoundary);
  if (sixteenBit) return static_cast<uint32_t>((uint64_t{clusters} * 4 + 1031) / 1024);
  return static_cast<uint32_t>((uint64_t{clusters} * 3 + 1029) / 1024);
}

uint32_t FAT32Processor::GetFATSectors(uint32_t clusters) const {
  return static_cast<uint32_t>((uint64_t{clusters} + 129) / 128);
}

}  // namespace resizer
