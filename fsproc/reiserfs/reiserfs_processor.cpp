#include "fsproc/reiserfs/reiserfs_processor.h"

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace reiserfs {

uint16_t Get16(const uint8_t* record, uint32_t offset) {
  return Processor::LoadLe<uint16_t>(record + offset);
}
uint32_t Get32(const uint8_t* record, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(record + offset);
}
uint64_t Get64(const uint8_t* record, uint32_t offset) {
  return Processor::LoadLe<uint64_t>(record + offset);
}
void Put16(uint8_t* record, uint32_t offset, uint16_t value) {
  Processor::StoreLe<uint16_t>(record + offset, value);
}
void Put32(uint8_t* record, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(record + offset, value);
}
void Put64(uint8_t* record, uint32_t offset, uint64_t value) {
  Processor::StoreLe<uint64_t>(record + offset, value);
}

void SetBits(uint8_t* bits, uint32_t from, uint32_t to, bool value) {
  for (uint32_t i = from; i < to; ++i) {
    const auto mask = static_cast<uint8_t>(1u << (i % 8));
    bits[i / 8] = static_cast<uint8_t>(value ? bits[i / 8] | mask : bits[i / 8] & ~mask);
  }
}

}  // namespace reiserfs

namespace {

using namespace reiserfs;

const char kOldMagic[] = "ReIsErFs";
const char kNewMagic[] = "ReIsEr2Fs";
const char kJournalRelocatedMagic[] = "ReIsEr3Fs";

std::unique_ptr<FSProcessor> CreateReiserFSProcessor() {
  return std::make_unique<ReiserFSProcessor>();
}

// The magic field holds the text and zero bytes up to its 10 bytes.
bool MagicIs(const uint8_t* field, const char* magic) {
  const size_t length = std::strlen(magic);
  if (std::memcmp(field, magic, length) != 0) return false;
  return std::all_of(field + length, field + kMagicBytes, [](uint8_t c) { return c == 0; });
}

uint32_t SectorsFor(uint32_t bytes, uint32_t sectorSize) {
  return (bytes + sectorSize - 1) / sectorSize;
}

}  // namespace

void RegisterReiserFSProcessor() { SetFSProcessorCreator(kFsReiserFs, CreateReiserFSProcessor); }

ReiserFSProcessor::ReiserFSProcessor() = default;
ReiserFSProcessor::~ReiserFSProcessor() = default;

void ReiserFSProcessor::ReadBlocks(uint32_t first, uint32_t count, uint8_t* buffer) {
  ReadSectors(first * blockSectors, count * blockSectors, buffer);
}

void ReiserFSProcessor::WriteBlocks(uint32_t first, uint32_t count, const uint8_t* buffer) {
  WriteSectors(first * blockSectors, count * blockSectors, buffer);
}

// ---- Superblock ----

void ReiserFSProcessor::ReadOldLayoutMagic() {
  const uint32_t sectors = SectorsFor(kSuperblockBytes, sectorSize);
  if (kOldLayoutOffset % sectorSize != 0 ||
      uint64_t{regionSectors} < kOldLayoutOffset / sectorSize + sectors) {
    throw InvalidFileSystem();
  }
  AlignedSectors buffer(sectorSize, size_t{sectors} * sectorSize);
  ReadSectors(kOldLayoutOffset / sectorSize, sectors, buffer.data());
  if (std::memcmp(buffer.data() + 52, kOldMagic, 8) == 0 ||
      std::memcmp(buffer.data() + 20, kOldMagic, 8) == 0) {
    throw ErrorInSuperblock(kUnsupportedFsVersion, kFsReiserFs);
  }
  throw InvalidFileSystem();
}

void ReiserFSProcessor::ReadSuperblock() {
  fsSectors = regionSectors;
  const uint32_t sectors = SectorsFor(kSuperblockBytes, sectorSize);
  const bool fits = kSuperblockOffset % sectorSize == 0 &&
                    uint64_t{regionSectors} >= kSuperblockOffset / sectorSize + sectors;
  if (!fits) ReadOldLayoutMagic();
  AlignedSectors buffer(sectorSize, size_t{sectors} * sectorSize);
  ReadSectors(kSuperblockOffset / sectorSize, sectors, buffer.data());
  const uint8_t* sb = buffer.data();
  const uint16_t version = Get16(sb, kVersion);
  if (MagicIs(sb + kMagic, kOldMagic)) {
    if (version != 0) throw InvalidFileSystem();
    oldFormat = 1;
  } else if (MagicIs(sb + kMagic, kJournalRelocatedMagic)) {
    throw ErrorInSuperblock(kUnsupportedFsVersion, kFsReiserFs);
  } else if (MagicIs(sb + kMagic, kNewMagic)) {
    if (version != 0 && version != 2) throw ErrorInSuperblock(kUnsupportedFsVersion, kFsReiserFs);
    oldFormat = 0;
  } else {
    ReadOldLayoutMagic();
  }
  CheckSuperblockFields(sb);
  if (uint64_t{blockCount} * blockSectors > regionSectors) {
    throw ErrorInSuperblock(kInvalidPartitionSize, kFsReiserFs);
  }
  fsSectors = blockCount * blockSectors;
  label.fill(0);
  volumeId.fill(0);
  if (!oldFormat) {
    std::memcpy(label.data(), sb + kLabel, reiserfs::kLabelBytes);
    std::memcpy(volumeId.data(), sb + kUuid, kVolumeIdBytes);
  }
}

void ReiserFSProcessor::CheckSuperblockFields(const uint8_t* sb) {
  const uint32_t bytes = Get16(sb, kBlockSize);
  if (!IsBlockSize(bytes) || bytes % sectorSize != 0) throw InvalidFileSystem();
  blockSectors = bytes / sectorSize;
  superblockBlock = kSuperblockOffset / bytes;
  blockCount = Get32(sb, reiserfs::kBlockCount);
  freeBlocks = Get32(sb, kFreeBlocks);
  rootBlock = Get32(sb, kRootBlock);
  journalSize = Get32(sb, kJournalSize);
  const uint32_t journalFirst = Get32(sb, kJournalFirst);
  const uint32_t oidReserved = oldFormat ? 76 : 204;
  const uint32_t oidMax = Get16(sb, kOidMaxSize);
  const uint32_t b = bytes * 8;
  bool valid = journalFirst == JournalFirst() && oidMax <= (bytes - oidReserved) / 4 &&
               Get16(sb, kOidCurrentSize) <= oidMax && journalFirst < blockCount &&
               journalSize < blockCount - journalFirst;
  if (valid) {
    valid = Get16(sb, kBitmapCount) == BitmapCount();
    metadataEnd = journalFirst + journalSize + 1;
  }
  valid = valid && metadataEnd <= b && rootBlock >= metadataEnd && rootBlock < blockCount &&
          rootBlock % b != 0 && freeBlocks < blockCount - BitmapCount();
  if (!valid) throw InvalidFileSystem();
}

// ---- Parameters ----

void ReiserFSProcessor::GetParameters(PartitionParameters& parameters) {
  FSProcessor::GetParameters(parameters);
  parameters.unixCounts = unixCounts;
  parameters.fsWordD = journalSize;
  parameters.usedEndSectors = usedEnd * blockSectors;
  if (oldFormat) parameters.options |= kOldFormatOption;
}

void ReiserFSProcessor::SetParameters(const PartitionParameters& parameters) {
  FSProcessor::SetParameters(parameters);
  unixCounts = parameters.unixCounts;
  journalSize = parameters.fsWordD;
  usedEnd = parameters.usedEndSectors / blockSectors;
  superblockBlock = kSuperblockOffset / BlockBytes();
  metadataEnd = JournalFirst() + journalSize + 1;
  oldFormat = (parameters.options & kOldFormatOption) ? 1 : 0;
}

void ReiserFSProcessor::ReadControlStructures(uint32_t mode, const PartitionParameters* stored) {
  if (mode & 1) return;
  if (stored) {
    freeBlocks = stored->freeBlocks;
    fileCount = stored->fileCount;
    directoryCount = stored->directoryCount;
    fileBytes = stored->fileBytes;
    unixCounts = stored->unixCounts;
    usedEnd = stored->usedEndSectors / blockSectors;
    return;
  }
  CheckJournal();
  WalkTree();
}

// ---- Label ----

void ReiserFSProcessor::SetVolumeLabel(const FormatParameters& format) {
  if (!format.labelGiven) return;
  // The 3.5 superblock has no label field: a request there must not pass for done.
  if (oldFormat) throw Error(kUnableToSetVolumeLabel);
  DisableCancel();
  std::copy_n(format.label.begin(), reiserfs::kLabelBytes, label.begin());
  std::fill(label.begin() + reiserfs::kLabelBytes, label.end(), 0);
  AlignedSectors block(sectorSize, BlockBytes());
  ReadBlocks(superblockBlock, 1, block.data());
  std::memcpy(block.data() + kLabel, label.data(), reiserfs::kLabelBytes);
  WriteBlocks(superblockBlock, 1, block.data());
}

// ---- Bitmap ----

void ReiserFSProcessor::GetBitmap(Bitmap& used) {
  if (!mapLoaded) ReadBitmaps();
  usedMap.SetRange(0, metadataEnd, true);
  for (uint32_t k = 1; k < BitmapCount(); ++k) usedMap.Set(k * BitsPerBitmap());
  rankIndex.reset();
  mapLoaded = 0;
  std::swap(used, usedMap);
}

}  // namespace resizer
