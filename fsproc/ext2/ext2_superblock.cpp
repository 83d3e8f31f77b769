// The superblock and the group descriptors: recognising and checking a volume, the metadata
// blocks of its groups, the copies that images leave out, and the label.

#include <algorithm>
#include <cstring>

#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

using namespace ext2;

namespace {

constexpr uint32_t kSupportedCompat = 0x2D;
constexpr uint32_t kSupportedIncompat = 0x16;
constexpr uint32_t kSupportedRoCompat = 0x3;

[[noreturn]] void Invalid() { throw InvalidFileSystem(); }

// The sectors that cover bytes 1024 to 2047 of the region.
struct SuperblockSectors {
  uint32_t first;
  uint32_t count;
  uint32_t offset;  // of the superblock in them
};

SuperblockSectors SectorsOfSuperblock(uint32_t sectorSize) {
  const uint32_t first = kSuperblockBytes / sectorSize;
  const uint32_t end = (2 * kSuperblockBytes + sectorSize - 1) / sectorSize;
  return {first, end - first, kSuperblockBytes - first * sectorSize};
}

uint32_t FeatureMask(uint32_t compat, uint32_t incompat, uint32_t roCompat) {
  uint32_t mask = 0;
  if (roCompat & 0x1) mask |= kSparseSuper;
  if (incompat & 0x2) mask |= kFileType;
  if (roCompat & 0x2) mask |= kLargeFile;
  if (compat & 0x8) mask |= kExtendedAttributes;
  if (compat & 0x1) mask |= kDirPrealloc;
  if (compat & 0x20) mask |= kIndexedDirs;
  if (incompat & 0x10) mask |= kMetaBg;
  return mask;
}

}  // namespace

void Ext2fsProcessor::ReadSuperblock() {
  // 1. Room for the superblock.
  if (uint64_t{regionSectors} * sectorSize < 2 * kSuperblockBytes) Invalid();
  const SuperblockSectors place = SectorsOfSuperblock(sectorSize);
  AlignedSectors sectors(sectorSize, size_t{place.count} * sectorSize);
  ReadSectors(place.first, place.count, sectors.data());
  std::memcpy(superblock.data(), sectors.data() + place.offset, kSuperblockBytes);

  // 2. The magic and the block size.
  const uint32_t logBlockSize = Super32(kLogBlockSize);
  if (Super16(kMagic) != kMagicValue || logBlockSize > 3) Invalid();
  const uint32_t blockBytes = 1024u << logBlockSize;
  if (blockBytes % sectorSize != 0 || Super32(kBlocksCount) == 0) Invalid();
  blockSectors = blockBytes / sectorSize;
  blockCount = Super32(kBlocksCount);
  const uint64_t wantedSectors = uint64_t{blockSectors} * blockCount;
  fsSectors = static_cast<uint32_t>(std::min<uint64_t>(wantedSectors, 0xFFFFFFFF));
  addressesPerBlock = blockBytes / 4;

  // 3. A volume that is an external journal.
  const uint32_t incompat = Super32(kFeatureIncompat);
  if (incompat & kIncompatJournalDev) {
    if (!IsExt3()) Invalid();
    if (regionSectors < wantedSectors) throw ErrorInSuperblock(kInvalidPartitionSize);
    throw ErrorInSuperblock(kUnsupportedFsVersion);
  }

  // 4. Reserved i-nodes.
  const uint32_t revision = Super32(kRevLevel);
  const uint32_t firstInode = revision == 1 ? Super32(kFirstIno) : 11;
  // Ten i-nodes are reserved in every revision (revision 0 has exactly these).
  if (firstInode < 11) Invalid();
  reservedInodes = firstInode - 1;

  // 5. Groups and i-node tables.
  blocksPerGroup = Super32(kBlocksPerGroup);
  inodesPerGroup = Super32(kInodesPerGroup);
  const uint32_t perGroupLimit = std::min(8 * blockBytes, kMaxPerGroup);
  if (blocksPerGroup == 0 || inodesPerGroup == 0 || blocksPerGroup > perGroupLimit ||
      inodesPerGroup > perGroupLimit)
    Invalid();
  const uint32_t inodeSize = revision == 1 ? Super16(kInodeSize) : kInodeBytes;
  if (inodeSize < kInodeBytes || blockBytes % inodeSize != 0) Invalid();
  inodesPerBlock = blockBytes / inodeSize;
  if (inodesPerGroup % inodesPerBlock != 0) Invalid();
  inodeTableBlocks = inodesPerGroup / inodesPerBlock;
  firstDataBlock = Super32(kFirstDataBlock);
  if (inodeTableBlocks == 0 || firstDataBlock >= blockCount) Invalid();
  groupCount = (blockCount - firstDataBlock - 1) / blocksPerGroup + 1;
  if (uint64_t{inodesPerGroup} * groupCount != Super32(kInodesCount)) Invalid();
  inodeCount = Super32(kInodesCount);
  if (reservedInodes >= inodeCount) Invalid();

  // 6. Descriptor blocks.
  descriptorBlocks = (groupCount - 1) / (blockBytes / kDescriptorBytes) + 1;
  if (incompat & kIncompatMetaBg) {
    if (Super32(kFirstMetaBg) > descriptorBlocks) Invalid();
    descriptorBlocks = Super32(kFirstMetaBg);
  }

  // 7. A group holds its head, bitmaps and table with room to spare.
  if (uint64_t{std::max(descriptorBlocks, 1u)} + inodeTableBlocks + 3 >=
      std::min(blocksPerGroup, blockCount - firstDataBlock))
    Invalid();

  // 8. The journal.
  const uint32_t compat = Super32(kFeatureCompat);
  if (compat & kCompatJournal) {
    if (!IsExt3()) Invalid();
    const uint32_t number = Super32(kJournalInum);
    const uint32_t device = Super32(kJournalDev);
    if (device == 0 && (number == 8 || (number > reservedInodes && number <= inodeCount))) {
      journalInode = number - 1;
    } else if (number == 0 && device != 0) {
      journalInode = 0xFFFFFFFF;
    } else {
      Invalid();
    }
  } else if (IsExt3() || (incompat & kIncompatRecover)) {
    Invalid();
  }

  // 9. The region holds the volume.
  if (regionSectors < wantedSectors) throw ErrorInSuperblock(kInvalidPartitionSize);

  // 10. What this processor supports.
  const bool firstDataBlockRight = firstDataBlock == (blockBytes == 1024 ? 1u : 0u);
  if (!firstDataBlockRight || Super32(kLogFragSize) != logBlockSize ||
      Super32(kFragsPerGroup) != blocksPerGroup || revision > 1 || inodeSize != kInodeBytes ||
      (compat & ~kSupportedCompat) || (incompat & ~kSupportedIncompat) ||
      (Super32(kFeatureRoCompat) & ~kSupportedRoCompat) || Super32(kCreatorOs) != 0)
    throw ErrorInSuperblock(kUnsupportedFsVersion);

  // 11. The statistics the superblock gives.
  features = FeatureMask(compat, incompat, Super32(kFeatureRoCompat));
  reservedInodeTableBlocks = (reservedInodes - 1) / inodesPerBlock + 1;
  TakeSuperblockCounts();
}

// The free counts, label and identifier as the superblock holds them.
void Ext2fsProcessor::TakeSuperblockCounts() {
  freeInodes = Super32(kFreeInodesCount);
  freeBlocks = Super32(kFreeBlocksCount);
  label.fill(0);
  std::copy_n(superblock.begin() + kVolumeName, 16, label.begin());
  std::copy_n(superblock.begin() + kUuid, 16, volumeId.begin());
  usedDataBlocks = blockCount - freeBlocks - MetadataBlocks();
}

void Ext2fsProcessor::ReadGroupDescriptors() {
  const uint32_t blockBytes = BlockBytes();
  const uint32_t perBlock = DescriptorsPerBlock();
  groupDescriptors.assign(size_t{groupCount} * kDescriptorBytes, 0);
  AlignedSectors buffer(sectorSize, size_t{std::max(descriptorBlocks, 1u)} * blockBytes);
  if (descriptorBlocks != 0) {
    ReadBlocksThroughJournal(firstDataBlock + 1, descriptorBlocks, buffer.data());
    const uint64_t classic = std::min<uint64_t>(groupCount, uint64_t{descriptorBlocks} * perBlock);
    std::memcpy(groupDescriptors.data(), buffer.data(), classic * kDescriptorBytes);
  }
  if (!(features & kMetaBg)) return;
  for (uint64_t first = uint64_t{descriptorBlocks} * perBlock; first < groupCount;
       first += perBlock) {
    const auto group = static_cast<uint32_t>(first);
    const uint32_t block = GroupStart(group) + (GroupHasSuperblock(group) ? 1 : 0);
    ReadBlocksThroughJournal(block, 1, buffer.data());
    const uint32_t take = std::min(groupCount - group, perBlock);
    std::memcpy(&groupDescriptors[size_t{group} * kDescriptorBytes], buffer.data(),
                size_t{take} * kDescriptorBytes);
  }
}

void Ext2fsProcessor::BuildMetadataBitmap() {
  BlockBitmap.Allocate(blockCount);
  BlockBitmap.SetRange(0, firstDataBlock, true);
  const auto corrupted = [] { throw Error(kGroupDescriptorCorrupted); };
  for (uint32_t group = 0; group < groupCount; ++group) {
    const uint32_t start = GroupStart(group);
    const uint32_t end = GroupEnd(group);
    const uint32_t head = GroupHeadBlocks(group);
    if (end - start < head) corrupted();
    BlockBitmap.SetRange(start, start + head, true);
    for (const uint32_t bitmapBlock : {BlockBitmapBlock(group), InodeBitmapBlock(group)}) {
      if (bitmapBlock < start || bitmapBlock >= end || BlockBitmap.Test(bitmapBlock)) corrupted();
      BlockBitmap.Set(bitmapBlock);
    }
    const uint32_t table = InodeTableBlock(group);
    if (table < start || uint64_t{table} + inodeTableBlocks >= end) corrupted();
    for (uint32_t block = table; block < table + inodeTableBlocks; ++block) {
      if (BlockBitmap.Test(block)) corrupted();
      BlockBitmap.Set(block);
    }
  }
}

void Ext2fsProcessor::UpdateBootData(const FormatParameters&) {
  ReadSuperblock();
  ReadGroupDescriptors();
  const uint32_t blockBytes = BlockBytes();
  const uint32_t perBlock = DescriptorsPerBlock();
  AlignedSectors buffer(sectorSize, size_t{descriptorBlocks + 1} * blockBytes,
                        AlignedSectors::Fill::kZeros);
  std::memcpy(buffer.data() + blockBytes, groupDescriptors.data(),
              std::min<size_t>(groupDescriptors.size(), size_t{descriptorBlocks} * blockBytes));
  const uint64_t classicGroups = uint64_t{descriptorBlocks} * perBlock;
  for (uint32_t group = 1; group < groupCount; ++group) {
    const uint32_t start = GroupStart(group);
    const bool copy = GroupHasSuperblock(group);
    if (copy) {
      std::memset(buffer.data(), 0, blockBytes);
      std::memcpy(buffer.data(), superblock.data(), kSuperblockBytes);
      Put16(buffer.data(), kBlockGroupNr, static_cast<uint16_t>(group));
    }
    if (group < classicGroups) {
      if (copy) WriteBlocks(start, descriptorBlocks + 1, buffer.data());
      continue;
    }
    if (copy) WriteBlocks(start, 1, buffer.data());
    const uint32_t place = group % perBlock;
    if (place != 1 && place != perBlock - 1) continue;
    const uint32_t metaFirst = group - place;
    AlignedSectors descriptors(sectorSize, blockBytes, AlignedSectors::Fill::kZeros);
    const uint32_t take = std::min(groupCount - metaFirst, perBlock);
    std::memcpy(descriptors.data(), &groupDescriptors[size_t{metaFirst} * kDescriptorBytes],
                size_t{take} * kDescriptorBytes);
    WriteBlocks(start + (copy ? 1 : 0), 1, descriptors.data());
  }
}

void Ext2fsProcessor::SetVolumeLabel(const FormatParameters& format) {
  if (!format.labelGiven) return;
  DisableCancel();
  label.fill(0);
  std::copy_n(format.label.begin(), 16, label.begin());
  std::copy_n(format.label.begin(), 16, superblock.begin() + kVolumeName);
  const SuperblockSectors place = SectorsOfSuperblock(sectorSize);
  AlignedSectors sectors(sectorSize, size_t{place.count} * sectorSize);
  if (place.count * sectorSize > kSuperblockBytes)
    ReadSectors(place.first, place.count, sectors.data());
  std::memcpy(sectors.data() + place.offset, superblock.data(), kSuperblockBytes);
  WriteSectors(place.first, place.count, sectors.data());
}

}  // namespace resizer
