#include "fsproc/hpfs/hpfs_processor.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace {

const char kResizeIsDummy[] = "\001Internal error: HPFSProcessor::Resize is dummy";
const char kFormatIsDummy[] = "\001Internal error: HPFSProcessor::Format is dummy";
const char kGetBitmapIsDummy[] = "\001Internal error: HPFSProcessor::GetBitmap is dummy";

constexpr uint32_t kSectorBytes = 512;
// The boot sector, the superblock at 16 and the spare block at 17 must all lie inside.
constexpr uint32_t kMinimumSectors = 17;
constexpr uint32_t kSuperblockSector = 16;

// Boot sector fields.
constexpr uint32_t kShortTotal = 19;
constexpr uint32_t kLongTotal = 32;
constexpr uint32_t kSerial = 39;
constexpr uint32_t kLabel = 43;
constexpr uint32_t kLabelLength = 11;
constexpr uint32_t kSystemName = 54;
constexpr uint32_t kBootSignature = 510;
const char kHpfsName[] = "HPFS    ";

// Superblock (sector 16) and spare block (sector 17) fields.
constexpr uint32_t kSectorCount = 16;
constexpr uint32_t kBadSectors = 20;
constexpr uint32_t kBandSectors = 48;
constexpr uint32_t kBandFirst = 52;
constexpr uint32_t kBandLast = 56;
constexpr uint32_t kSuperMagic1 = 0xF995E849;
constexpr uint32_t kSuperMagic2 = 0xFA53E9C5;
constexpr uint32_t kSpareMagic1 = 0xF9911849;
constexpr uint32_t kSpareMagic2 = 0xFA5229C5;

std::unique_ptr<FSProcessor> CreateHPFSProcessor() { return std::make_unique<HPFSProcessor>(); }

uint32_t Get32(const uint8_t* sector, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(sector + offset);
}

}  // namespace

void RegisterHPFSProcessor() { SetFSProcessorCreator(kFsHpfs, CreateHPFSProcessor); }

void HPFSProcessor::ReadSuperblock() {
  if (sectorSize != kSectorBytes || fsSectors <= kMinimumSectors) throw InvalidFileSystem();
  const uint32_t region = fsSectors;
  ReadBootSector();
  ReadSuperblockSectors();
  if (region < fsSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
}

void HPFSProcessor::ReadBootSector() {
  AlignedSectors boot(sectorSize, kSectorBytes);
  ReadSectors(0, 1, boot.data());
  const uint8_t* sector = boot.data();
  if (Processor::LoadLe<uint16_t>(sector + kBootSignature) != 0xAA55 ||
      std::memcmp(sector + kSystemName, kHpfsName, 8) != 0) {
    throw InvalidFileSystem();
  }
  const uint16_t shortTotal = Processor::LoadLe<uint16_t>(sector + kShortTotal);
  const uint32_t total = shortTotal != 0 ? shortTotal : Get32(sector, kLongTotal);
  if (total <= kMinimumSectors) throw InvalidFileSystem();
  fsSectors = total;
  volumeId.fill(0);
  std::copy_n(sector + kSerial, 4, volumeId.begin());
  label.fill(0);
  std::copy_n(sector + kLabel, kLabelLength, label.begin());
}

void HPFSProcessor::ReadSuperblockSectors() {
  AlignedSectors blocks(sectorSize, 2 * kSectorBytes);
  // Region and total are both above 17 sectors, so both blocks lie inside either.
  ReadSectors(kSuperblockSector, 2, blocks.data());
  const uint8_t* super = blocks.data();
  const uint8_t* spare = super + kSectorBytes;
  if (Get32(super, 0) != kSuperMagic1 || Get32(super, 4) != kSuperMagic2 ||
      Get32(spare, 0) != kSpareMagic1 || Get32(spare, 4) != kSpareMagic2) {
    throw InvalidFileSystem();
  }
  const uint32_t sectors = Get32(super, kSectorCount);
  if (sectors <= kMinimumSectors || sectors > fsSectors) throw InvalidFileSystem();
  const uint64_t bandSpan = uint64_t{Get32(super, kBandLast)} - Get32(super, kBandFirst) + 1;
  if (Get32(super, kBandSectors) != bandSpan) throw InvalidFileSystem();
  blockSectors = 1;
  blockCount = sectors;
  badBlocks = Get32(super, kBadSectors);
}

void HPFSProcessor::ReadControlStructures(uint32_t, const PartitionParameters*) {
  throw ErrorInSuperblock(kUnsupportedFileSystem);
}

void HPFSProcessor::CalculateParameters(const FormatParameters&, FSProcessor*) {
  throw Error(kFormatImpossible);
}

void HPFSProcessor::Resize(FSProcessor&) { throw Error(kResizeIsDummy); }

void HPFSProcessor::Format() { throw Error(kFormatIsDummy); }

void HPFSProcessor::GetBitmap(Bitmap&) { throw Error(kGetBitmapIsDummy); }

}  // namespace resizer
