// Writing a volume of the calculated layout: a new, empty one (Format), and the superblock,
// descriptors and journal that a copy ends with (WriteMetadata).

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "core/random_bytes.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

using namespace ext2;

namespace {

const char kNoJournalSpace[] = "\001Internal error: not enough space for journal";
const char kNoJournalList[] = "\001Internal error: journal block list is not initialized";
const char kJournalIndirect[] = "\001Internal error: too many indirect blocks for journal";
const char kJournalSize[] = "\001Internal error: total journal size is miscalculated";

constexpr uint32_t kMaxMountCountValue = 20;
constexpr uint32_t kCheckIntervalValue = 15552000;  // 180 days
constexpr uint16_t kRootMode = 0x41ED;
constexpr uint16_t kLostFoundMode = 0x41C0;
constexpr uint16_t kJournalMode = 0x8180;
constexpr uint8_t kDirectoryFileType = 2;

uint32_t OnDiskCompat(uint32_t features, bool journal) {
  return ((features & kDirPrealloc) ? 0x1 : 0) | ((features & kExtendedAttributes) ? 0x8 : 0) |
         ((features & kIndexedDirs) ? 0x20 : 0) | (journal ? kCompatJournal : 0);
}
uint32_t OnDiskIncompat(uint32_t features) {
  return ((features & kFileType) ? 0x2 : 0) | ((features & kMetaBg) ? kIncompatMetaBg : 0);
}
uint32_t OnDiskRoCompat(uint32_t features) {
  return ((features & kSparseSuper) ? 0x1 : 0) | ((features & kLargeFile) ? 0x2 : 0);
}

void PutDirectoryEntry(uint8_t* at, uint32_t inode, uint16_t length, const char* name,
                       bool fileType) {
  const auto nameLength = static_cast<uint8_t>(std::strlen(name));
  Put32(at, 0, inode);
  Put16(at, 4, length);
  at[6] = nameLength;
  at[7] = fileType && inode != 0 ? kDirectoryFileType : 0;
  std::memcpy(at + 8, name, nameLength);
}

void AdjustDescriptor16(uint8_t* descriptor, uint32_t offset, int delta) {
  Put16(descriptor, offset, static_cast<uint16_t>(Get16(descriptor, offset) + delta));
}

}  // namespace

void Ext2fsProcessor::InitSuperblock() {
  SetSuper16(kMagic, kMagicValue);
  SetSuper32(kRevLevel, 1);
  SetSuper32(kFeatureCompat, OnDiskCompat(features, IsExt3()));
  SetSuper32(kFeatureIncompat, OnDiskIncompat(features));
  SetSuper32(kFeatureRoCompat, OnDiskRoCompat(features));
  SetSuper32(kInodesCount, inodeCount);
  SetSuper32(kBlocksCount, blockCount);
  SetSuper32(kFirstDataBlock, firstDataBlock);
  const uint32_t logSize = static_cast<uint32_t>(std::countr_zero(BlockBytes() / 1024));
  SetSuper32(kLogBlockSize, logSize);
  SetSuper32(kLogFragSize, logSize);
  SetSuper32(kBlocksPerGroup, blocksPerGroup);
  SetSuper32(kFragsPerGroup, blocksPerGroup);
  SetSuper32(kInodesPerGroup, inodesPerGroup);
  SetSuper32(kFirstIno, reservedInodes + 1);
  SetSuper16(kInodeSize, kInodeBytes);
  std::copy_n(volumeId.begin(), 16, superblock.begin() + kUuid);
  std::copy_n(label.begin(), 16, superblock.begin() + kVolumeName);
  const uint32_t now = CurrentTime();
  for (const uint32_t field : {kMountTime, kWriteTime, kLastCheck}) SetSuper32(field, now);
  SetSuper16(kState, 1);
  SetSuper16(kMountCount, 0);
  SetSuper32(kLastOrphan, 0);

  groupDescriptors.assign(size_t{groupCount} * kDescriptorBytes, 0);
  for (uint32_t group = 0; group < groupCount; ++group) {
    uint8_t* descriptor = Descriptor(group);
    const uint32_t bitmap = GroupStart(group) + GroupHeadBlocks(group);
    Put32(descriptor, 0, bitmap);
    Put32(descriptor, 4, bitmap + 1);
    Put32(descriptor, 8, bitmap + 2);
    Put16(descriptor, 12, static_cast<uint16_t>(GroupEnd(group) - (bitmap + 2 + inodeTableBlocks)));
    Put16(descriptor, 14, static_cast<uint16_t>(inodesPerGroup));
  }

  if (!IsExt3()) {
    SetSuper32(kJournalInum, 0);
    SetSuper32(kJournalDev, 0);
    superblock[kJnlBackupType] = 0;
    std::fill_n(superblock.begin() + kJnlBlocks, 68, 0);
    std::fill_n(superblock.begin() + kJournalUuid, 16, 0);
  } else if (journalInode != 0xFFFFFFFF) {
    SetSuper32(kJournalInum, journalInode + 1);
    SetSuper32(kJournalDev, 0);
  }
}

void Ext2fsProcessor::BuildGroupBlockBitmap(uint32_t group, uint8_t* buffer) const {
  std::memset(buffer, 0xFF, BlockBytes());
  const uint32_t start = GroupStart(group);
  const uint32_t bitmap = BlockBitmapBlock(group);
  const uint32_t inodes = InodeBitmapBlock(group);
  const uint32_t table = InodeTableBlock(group);
  for (uint32_t i = GroupHeadBlocks(group); i < blocksPerGroup; ++i) {
    const uint32_t block = start + i;
    if (block >= blockCount) break;
    if (block == bitmap || block == inodes || (block >= table && block < table + inodeTableBlocks))
      continue;
    buffer[i / 8] &= static_cast<uint8_t>(~(1u << (i % 8)));
  }
}

void Ext2fsProcessor::MakeJournalInode(uint8_t* inode) {
  if (journalBlockList.empty()) throw Error(kNoJournalList);
  std::memset(inode, 0, kInodeBytes);
  const uint32_t blockBytes = BlockBytes();
  const uint32_t time = Super32(kLastCheck);
  Put16(inode, kMode, kJournalMode);
  Put32(inode, kSize, journalBlocks * blockBytes);
  for (const uint32_t field : {kAtime, kCtime, kMtime}) Put32(inode, field, time);
  Put16(inode, kLinks, 1);
  Put32(inode, kBlocks, journalAllocated * (blockBytes / 512));
  const size_t dataStart = journalBlockList.size() - journalBlocks;
  for (uint32_t i = 0; i < kDirectBlocks && i < journalBlocks; ++i)
    Put32(inode, kBlockArray + 4 * i, journalBlockList[dataStart + i]);
  if (journalBlocks > addressesPerBlock + kDirectBlocks) {
    Put32(inode, kBlockArray + 4 * 12, journalBlockList[1]);
    Put32(inode, kBlockArray + 4 * 13, journalBlockList[0]);
  } else if (journalBlocks > kDirectBlocks) {
    Put32(inode, kBlockArray + 4 * 12, journalBlockList[0]);
  }
  superblock[kJnlBackupType] = 1;
  std::memcpy(superblock.data() + kJnlBlocks, inode + kBlockArray, 4 * kBlockPointers);
  SetSuper32(kJnlBlocks + 4 * 15, 0);
  SetSuper32(kJnlBlocks + 4 * 16, journalBlocks * blockBytes);
  std::fill_n(superblock.begin() + kJournalUuid, 16, 0);
}

void Ext2fsProcessor::Format() {
  const uint32_t blockBytes = BlockBytes();
  // 1. The superblock.
  superblock.fill(0);
  InitSuperblock();
  SetSuper32(kCreatorOs, 0);
  SetSuper16(kMaxMountCount, kMaxMountCountValue);
  SetSuper16(kErrors, 1);
  SetSuper32(kCheckInterval, kCheckIntervalValue);
  SetSuper32(kReservedBlocks, (usedDataBlocks + freeBlocks) / 20);
  superblock[kDefHashVersion] = 2;
  SetSuper32(kMkfsTime, Super32(kWriteTime));
  Processor::ReadRandomBytes(superblock.data() + kHashSeed, 16);

  // 2-3. The two directories' blocks and the journal behind group 0's table.
  AdjustDescriptor16(Descriptor(0), 12, -2);
  const uint32_t root = descriptorBlocks + firstDataBlock + inodeTableBlocks + 3;
  uint32_t firstFree = root + 2;
  journalBlockList.clear();
  if (journalBlocks != 0) {
    uint32_t group = 0;
    for (uint32_t i = 0; i < journalAllocated; ++i) {
      if (firstFree >= GroupEnd(group)) {
        if (++group >= groupCount) throw Error(kNoJournalSpace);
        firstFree = InodeTableBlock(group) + inodeTableBlocks;
      }
      journalBlockList.push_back(firstFree++);
      AdjustDescriptor16(Descriptor(group), 12, -1);
    }
  }
  // 4. The reserved i-nodes and lost+found.
  for (uint32_t index = 0; index <= reservedInodes; ++index)
    AdjustDescriptor16(Descriptor(index / inodesPerGroup), 14, -1);
  AdjustDescriptor16(Descriptor(kRootIndex / inodesPerGroup), 16, 1);
  AdjustDescriptor16(Descriptor(reservedInodes / inodesPerGroup), 16, 1);

  // 5-6. Every group's bitmaps and i-node table.
  sectorsToCopy = (blockCount - freeBlocks) * blockSectors;
  sectorsWritten = 0;
  progress(0, sectorsToCopy);
  const uint32_t pieceBlocks = std::max(1u, kBatchBytes / blockBytes);
  AlignedSectors piece(sectorSize, size_t{pieceBlocks} * blockBytes);
  const uint32_t usedInodeCount = inodeCount - freeInodes;
  const uint32_t time = Super32(kLastCheck);
  for (uint32_t group = 0; group < groupCount; ++group) {
    const uint32_t start = GroupStart(group);
    const uint32_t firstInode = group * inodesPerGroup;
    // The special i-nodes of this group.
    std::memset(piece.data(), 0, piece.size());
    const auto slot = [&](uint32_t index) -> uint8_t* {
      if (index < firstInode || index >= firstInode + inodesPerGroup) return nullptr;
      const uint32_t within = index - firstInode;
      return within < pieceBlocks * inodesPerBlock ? piece.data() + size_t{within} * kInodeBytes
                                                   : nullptr;
    };
    const auto directory = [&](uint8_t* inode, uint16_t mode, uint16_t links, uint32_t block) {
      Put16(inode, kMode, mode);
      Put32(inode, kSize, blockBytes);
      for (const uint32_t field : {kAtime, kCtime, kMtime}) Put32(inode, field, time);
      Put16(inode, kLinks, links);
      Put32(inode, kBlocks, blockBytes / 512);
      Put32(inode, kBlockArray, block);
    };
    if (uint8_t* inode = slot(kRootIndex)) directory(inode, kRootMode, 3, root);
    if (journalBlocks != 0) {
      if (uint8_t* inode = slot(7)) MakeJournalInode(inode);
    }
    if (uint8_t* inode = slot(reservedInodes)) {
      directory(inode, kLostFoundMode, 2, root + 1);
      firstFree = std::max(firstFree, InodeTableBlock(group) + inodeTableBlocks);
    }
    // Block bitmap, i-node bitmap, then the table.
    AlignedSectors bits(sectorSize, blockBytes);
    BuildGroupBlockBitmap(group, bits.data());
    for (uint32_t b = start; b < std::min(firstFree, GroupEnd(group)); ++b)
      bits.data()[(b - start) / 8] |= static_cast<uint8_t>(1u << ((b - start) % 8));
    WriteBlocks(BlockBitmapBlock(group), 1, bits.data());
    std::memset(bits.data(), 0xFF, blockBytes);
    for (uint32_t i = 0; i < inodesPerGroup; ++i)
      if (firstInode + i >= usedInodeCount)
        bits.data()[i / 8] &= static_cast<uint8_t>(~(1u << (i % 8)));
    WriteBlocks(InodeBitmapBlock(group), 1, bits.data());
    for (uint32_t done = 0; done < inodeTableBlocks;) {
      const uint32_t count = std::min(pieceBlocks, inodeTableBlocks - done);
      WriteBlocks(InodeTableBlock(group) + done, count, piece.data());
      if (done == 0) std::memset(piece.data(), 0, piece.size());
      done += count;
    }
    if (group == 0) {
      const bool fileType = (features & kFileType) != 0;
      AlignedSectors blocks(sectorSize, 2 * size_t{blockBytes}, AlignedSectors::Fill::kZeros);
      uint8_t* rootBlock = blocks.data();
      PutDirectoryEntry(rootBlock, 2, 12, ".", fileType);
      PutDirectoryEntry(rootBlock + 12, 2, 12, "..", fileType);
      PutDirectoryEntry(rootBlock + 24, reservedInodes + 1, 20, "lost+found", fileType);
      PutDirectoryEntry(rootBlock + 44, 0, static_cast<uint16_t>(blockBytes - 44), "", fileType);
      uint8_t* lostBlock = blocks.data() + blockBytes;
      PutDirectoryEntry(lostBlock, reservedInodes + 1, 12, ".", fileType);
      PutDirectoryEntry(lostBlock + 12, 2, 12, "..", fileType);
      PutDirectoryEntry(lostBlock + 24, 0, static_cast<uint16_t>(blockBytes - 24), "", fileType);
      WriteBlocks(root, 2, blocks.data());
    }
    progress(sectorsWritten, sectorsToCopy);
  }
  // 7.
  bootBlock.fill(0);
  WriteMetadata();
}

void Ext2fsProcessor::WriteMetadata() {
  const uint32_t blockBytes = BlockBytes();
  // 1. A journal being created.
  if (!journalBlockList.empty()) {
    const uint32_t k = (journalBlocks - 13) / addressesPerBlock;
    const uint32_t c = (k + addressesPerBlock - 1) / addressesPerBlock;
    if (c > 1) throw Error(kJournalIndirect);
    if (journalBlocks + k + c + 1 != journalAllocated) throw Error(kJournalSize);
    const uint32_t* list = journalBlockList.data();
    const uint32_t* indirect = list + c;      // k + 1 single-indirect blocks
    const uint32_t* data = indirect + k + 1;  // journalBlocks data blocks
    AlignedSectors block(sectorSize, blockBytes);
    if (c == 1) {
      std::memset(block.data(), 0, blockBytes);
      for (uint32_t i = 0; i < k; ++i) Put32(block.data(), 4 * i, indirect[1 + i]);
      WriteBlocks(list[0], 1, block.data());
    }
    for (uint32_t i = 0; i <= k; ++i) {
      std::memset(block.data(), 0, blockBytes);
      for (uint32_t j = 0; j < addressesPerBlock; ++j) {
        const uint64_t n = kDirectBlocks + uint64_t{i} * addressesPerBlock + j;
        if (n < journalBlocks) Put32(block.data(), 4 * j, data[n]);
      }
      WriteBlocks(indirect[i], 1, block.data());
    }
    std::memset(block.data(), 0, blockBytes);
    uint8_t* j = block.data();
    Processor::StoreBe<uint32_t>(j + 0, kJournalMagic);
    Processor::StoreBe<uint32_t>(j + 4, kJournalSuperblockV2);
    Processor::StoreBe<uint32_t>(j + 12, blockBytes);
    Processor::StoreBe<uint32_t>(j + 16, journalBlocks);
    Processor::StoreBe<uint32_t>(j + 20, 1);
    Processor::StoreBe<uint32_t>(j + 24, 1);
    Processor::StoreBe<uint32_t>(j + 64, 1);
    std::copy_n(volumeId.begin(), 16, j + 48);
    WriteBlocks(data[0], 1, block.data());
    const uint32_t runLimit = std::max(1u, kBatchBytes / blockBytes);
    AlignedSectors zeros(sectorSize, size_t{runLimit} * blockBytes, AlignedSectors::Fill::kZeros);
    for (uint32_t i = 1; i < journalBlocks;) {
      uint32_t run = 1;
      while (i + run < journalBlocks && run < runLimit && data[i + run] == data[i] + run) ++run;
      WriteBlocks(data[i], run, zeros.data());
      progress(sectorsWritten, sectorsToCopy);
      i += run;
    }
    journalBlockList.clear();
    journalBlockList.shrink_to_fit();
  }

  // 2-4. Superblock and descriptors, in every group that holds a copy.
  SetSuper32(kFreeBlocksCount, freeBlocks);
  SetSuper32(kFreeInodesCount, freeInodes);
  AlignedSectors buffer(sectorSize, size_t{descriptorBlocks + 1} * blockBytes,
                        AlignedSectors::Fill::kZeros);
  std::memcpy(buffer.data() + blockBytes, groupDescriptors.data(),
              std::min<size_t>(groupDescriptors.size(), size_t{descriptorBlocks} * blockBytes));
  if (blockBytes == 1024) {
    std::memcpy(buffer.data(), bootBlock.data(), kSuperblockBytes);
    WriteBlocks(0, 1, buffer.data());
    std::memset(buffer.data(), 0, blockBytes);
    std::memcpy(buffer.data(), superblock.data(), kSuperblockBytes);
  } else {
    std::memcpy(buffer.data(), bootBlock.data(), kSuperblockBytes);
    std::memcpy(buffer.data() + kSuperblockBytes, superblock.data(), kSuperblockBytes);
  }
  for (uint32_t group = 0; group < groupCount; ++group) {
    if (!GroupHasSuperblock(group)) continue;
    uint8_t* copy = buffer.data() + (group == 0 && blockBytes != 1024 ? kSuperblockBytes : 0);
    if (group == 1 && blockBytes != 1024) {
      std::memset(buffer.data(), 0, blockBytes);
      copy = buffer.data();
      std::memcpy(copy, superblock.data(), kSuperblockBytes);
    }
    Put16(copy, kBlockGroupNr, static_cast<uint16_t>(group));
    WriteBlocks(GroupStart(group), descriptorBlocks + 1, buffer.data());
    progress(sectorsWritten, sectorsToCopy);
  }
  CheckCopiedCount();
}

}  // namespace resizer
