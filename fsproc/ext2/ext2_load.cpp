// The full load: i-node bitmaps, every i-node table, the extended-attribute blocks, the link
// counts and the block bitmaps, checked against each other; and the used-block bitmap.

#include <algorithm>
#include <cstring>

#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/aligned_sectors.h"

namespace resizer {

using namespace ext2;

namespace {

constexpr uint32_t kAttributeMagic = 0xEA020000;
constexpr uint32_t kAttributeHeaderBytes = 32;
constexpr uint32_t kAttributeEntryBytes = 16;

[[noreturn]] void AttributesCorrupted() { throw Error(kAttributeListCorrupted); }

// Marks byte ranges of one attribute block; a byte laid out twice or outside is corruption.
class ByteLayout {
 public:
  explicit ByteLayout(uint32_t size) : taken_(size, false) {}
  void Take(uint64_t offset, uint64_t length) {
    if (offset + length > taken_.size()) AttributesCorrupted();
    for (uint64_t i = offset; i < offset + length; ++i) {
      if (taken_[i]) AttributesCorrupted();
      taken_[i] = true;
    }
  }

 private:
  std::vector<bool> taken_;
};

void CheckAttributeBlock(const uint8_t* block, uint32_t blockBytes) {
  if (Get32(block, 0) != kAttributeMagic || Get32(block, 8) != 1) AttributesCorrupted();
  ByteLayout layout(blockBytes);
  layout.Take(0, kAttributeHeaderBytes);
  for (uint32_t offset = kAttributeHeaderBytes;;) {
    layout.Take(offset, 4);
    if (Get32(block, offset) == 0) return;
    if (uint64_t{offset} + kAttributeEntryBytes > blockBytes) AttributesCorrupted();
    const uint32_t nameLength = block[offset];
    const uint32_t nameIndex = block[offset + 1];
    const uint32_t valueOffset = Get16(block, offset + 2);
    const uint32_t valueBlock = Get32(block, offset + 4);
    const uint32_t valueSize = Get32(block, offset + 8);
    if (nameIndex == 0 || valueBlock != 0) AttributesCorrupted();
    const uint32_t length = (nameLength + kAttributeEntryBytes + 3) & ~3u;
    layout.Take(offset + 4, length - 4);
    if (valueSize != 0) layout.Take(valueOffset, valueSize);
    offset += length;
  }
}

}  // namespace

void Ext2fsProcessor::ReadQuickJournalInode() {
  if (journalInode >= inodeCount) return;
  uint8_t inode[kInodeBytes];
  ReadInode(journalInode, inode);
  if (InodeType(inode) != kTypeRegular || Get16(inode, kLinks) == 0) throw Error(kInodeCorrupted);
  journalBlocks = (Get32(inode, kSize) + BlockBytes() - 1) / BlockBytes();
  journalAllocated = Get32(inode, kBlocks) / (BlockBytes() / 512);
}

void Ext2fsProcessor::ReadOrphanChain() {
  if (!IsExt3() || Super32(kLastOrphan) == 0) return;
  uint32_t number = Super32(kLastOrphan);
  uint8_t inode[kInodeBytes];
  for (uint64_t walked = 0; number != 0; ++walked) {
    if (number <= reservedInodes || number > inodeCount || walked >= inodeCount)
      throw Error(kInodeCorrupted);
    ReadInode(number - 1, inode);
    if (Get16(inode, kLinks) == 0) orphansToDelete.Add(number - 1);
    number = Get32(inode, kDtime);
  }
  orphansToDelete.Sort();
}

void Ext2fsProcessor::ReadControlStructures(uint32_t mode, const PartitionParameters* stored) {
  // 1-2.
  ReadGroupDescriptors();
  BuildMetadataBitmap();
  if (mode & 1) {
    ReadQuickJournalInode();
    return;
  }
  // 3-4.
  ScanJournal();
  ReadOrphanChain();
  orphanBlocks.Allocate(blockCount);

  // 5-6. The i-node bitmaps.
  const uint32_t blockBytes = BlockBytes();
  usedInodes.Allocate(inodeCount);
  AlignedSectors block(sectorSize, blockBytes);
  auto* usedBytes = reinterpret_cast<uint8_t*>(usedInodes.Words());
  for (uint32_t group = 0; group < groupCount; ++group) {
    ReadBlocksThroughJournal(InodeBitmapBlock(group), 1, block.data());
    // i-nodes per group is a multiple of i-nodes per block, so of 8.
    std::memcpy(usedBytes + size_t{group} * (inodesPerGroup / 8), block.data(), inodesPerGroup / 8);
  }
  for (uint32_t i = 0; i < orphansToDelete.Count(); ++i) {
    const uint32_t orphan = orphansToDelete.At(i);
    if (!usedInodes.Test(orphan)) throw Error(kInodeBitmapCorrupted);
    usedInodes.Clear(orphan);
  }

  // 7-9.
  BlockBitmap2.Allocate(blockCount);
  reservedInodeCache.assign(size_t{reservedInodeTableBlocks} * blockBytes, 0);
  const bool fast = stored != nullptr;
  if (fast) {
    freeInodes = stored->fsWordC;
    freeBlocks = stored->freeBlocks;
    minimumBlocks = stored->usedEndSectors / blockSectors;
  } else {
    usedInodeIndex = std::make_unique<BitmapRankIndex>(usedInodes);
    const uint32_t used = usedInodeIndex->CountSetBits(0, inodeCount);
    freeInodes = inodeCount - used;
    linkCounts.Resize(used, kLinkOffset);
  }
  if (features & kExtendedAttributes) eaBlocks.Allocate(blockCount);
  directoryCount = 0;
  fileCount = 0;
  fileBytes = 0;
  unixCounts.fill(0);
  usedDataBlocks = 0;
  highestUsedBlock = 0;
  badBlocks = 0;

  // 10-11.
  ScanInodeTables(fast);
  for (uint32_t b = 0; b < blockCount; ++b) {
    if (!orphanBlocks.Test(b)) continue;
    BlockBitmap.Clear(b);
    BlockBitmap2.Clear(b);
    --usedDataBlocks;
  }
  orphanBlocks.Allocate(0);

  // 12-16.
  if (fast) return;
  if (features & kExtendedAttributes) CheckExtendedAttributeBlocks();
  CheckLinkCounts();
  ComputeMinimumBlocks();
  CheckBlockBitmaps();
}

void Ext2fsProcessor::ScanInodeTables(bool fast) {
  const uint32_t blockBytes = BlockBytes();
  const uint32_t batchCapacity = std::max(1u, kBatchBytes / blockBytes);
  const uint32_t tableBlocks = groupCount * inodeTableBlocks;
  const bool skipEmpty = fast && orphansToDelete.Count() == 0;
  AlignedSectors batch(sectorSize, size_t{batchCapacity} * blockBytes);
  std::vector<uint32_t> indexes;
  std::vector<uint32_t> blocks;
  const auto runBatch = [&] {
    ReadBlockList(blocks.data(), static_cast<uint32_t>(blocks.size()), batch.data());
    for (size_t i = 0; i < indexes.size(); ++i) {
      const uint8_t* data = batch.data() + i * blockBytes;
      const uint32_t firstInode = indexes[i] * inodesPerBlock;
      if (firstInode < reservedInodes)
        std::memcpy(&reservedInodeCache[size_t{firstInode} * kInodeBytes], data, blockBytes);
      for (uint32_t j = 0; j < inodesPerBlock; ++j)
        CheckInode(firstInode + j, data + j * kInodeBytes, fast);
    }
    indexes.clear();
    blocks.clear();
  };
  for (uint32_t k = 0; k < tableBlocks; ++k) {
    if (skipEmpty && k >= reservedInodeTableBlocks) {
      const uint32_t next = Bitmap::FindNthSetBit(usedInodes, k * inodesPerBlock, 0, inodeCount);
      if (next == Bitmap::kNotFound) break;
      k = next / inodesPerBlock;
    }
    indexes.push_back(k);
    blocks.push_back(InodeTableBlockAt(k));
    if (indexes.size() == batchCapacity) runBatch();
  }
  if (!indexes.empty()) runBatch();
}

void Ext2fsProcessor::CheckExtendedAttributeBlocks() {
  const uint32_t blockBytes = BlockBytes();
  AlignedSectors block(sectorSize, blockBytes);
  for (uint32_t b = 0; b < blockCount; ++b) {
    if (!eaBlocks.Test(b)) continue;
    ReadBlocksThroughJournal(b, 1, block.data());
    CheckAttributeBlock(block.data(), blockBytes);
  }
}

void Ext2fsProcessor::CheckLinkCounts() {
  uint32_t rank = 0;
  for (uint32_t index = 0; index < inodeCount; ++index) {
    if (!usedInodes.Test(index)) continue;
    const bool checked = index == kRootIndex || index >= reservedInodes;
    if (checked && linkCounts.Get(rank) != kLinkOffset) throw Error(kInconsistentLinkCount);
    ++rank;
  }
  linkCounts.Resize(0, 0);
}

void Ext2fsProcessor::ComputeMinimumBlocks() {
  uint32_t last = reservedInodes - 1;
  for (uint32_t index = inodeCount; index-- > reservedInodes;) {
    if (usedInodes.Test(index)) {
      last = index;
      break;
    }
  }
  const uint32_t tableIndex = last / inodesPerBlock;
  const uint32_t group = std::max(GroupOfBlock(std::max(highestUsedBlock, firstDataBlock)),
                                  tableIndex / inodeTableBlocks);
  uint64_t minimum =
      uint64_t{std::max({highestUsedBlock, BlockBitmapBlock(group), InodeBitmapBlock(group)})} + 1;
  if (group != 0) {
    minimum = std::max<uint64_t>(minimum, uint64_t{InodeTableBlock(group)} + inodeTableBlocks);
  } else {
    minimum = std::max<uint64_t>(minimum, uint64_t{InodeTableBlock(0)} + tableIndex + 1);
    minimum =
        std::max<uint64_t>(minimum, firstDataBlock + uint64_t{tableIndex + 1} * inodesPerBlock);
  }
  minimumBlocks = static_cast<uint32_t>(std::min<uint64_t>(minimum, blockCount));
  usedInodeIndex.reset();
}

void Ext2fsProcessor::CheckBlockBitmaps() {
  freeBlocks = 0;
  AlignedSectors block(sectorSize, BlockBytes());
  const uint8_t* bits = block.data();
  for (uint32_t group = 0; group < groupCount; ++group) {
    ReadBlocksThroughJournal(BlockBitmapBlock(group), 1, block.data());
    const uint32_t start = GroupStart(group);
    const uint32_t length = GroupEnd(group) - start;
    for (uint32_t i = 0; i < length; ++i) {
      const bool marked = bits[i / 8] >> (i % 8) & 1;
      const uint32_t b = start + i;
      if (BlockBitmap.Test(b) || BlockBitmap2.Test(b)) {
        if (!marked) throw Error(kBlockBitmapCorrupted);
        continue;
      }
      ++freeBlocks;
      if (marked) flags |= kUnreferencedBlocksMarked;
    }
    for (uint32_t i = length; group + 1 == groupCount && i < blocksPerGroup; ++i)
      if (!(bits[i / 8] >> (i % 8) & 1)) throw Error(kBlockBitmapCorrupted);
  }
}

void Ext2fsProcessor::GetBitmap(Bitmap& used) {
  ScanJournal();
  AlignedSectors block(sectorSize, BlockBytes());
  const uint8_t* bits = block.data();
  for (uint32_t group = 0; group < groupCount; ++group) {
    ReadBlocksThroughJournal(BlockBitmapBlock(group), 1, block.data());
    const uint32_t start = GroupStart(group);
    const uint32_t length = GroupEnd(group) - start;
    for (uint32_t i = 0; i < blocksPerGroup; ++i) {
      const bool marked = bits[i / 8] >> (i % 8) & 1;
      if (i >= length) {
        if (!marked) throw Error(kBlockBitmapCorrupted);
        continue;
      }
      if (marked) {
        BlockBitmap.Set(start + i);
      } else if (BlockBitmap.Test(start + i)) {
        throw Error(kBlockBitmapCorrupted);
      }
    }
  }
  // The superblock and descriptor copies are rebuilt after a restore, so images leave them out.
  const uint32_t perBlock = DescriptorsPerBlock();
  const uint64_t classicGroups = uint64_t{descriptorBlocks} * perBlock;
  for (uint32_t group = 1; group < groupCount; ++group) {
    const uint32_t start = GroupStart(group);
    if (group < classicGroups) {
      BlockBitmap.SetRange(start, start + GroupHeadBlocks(group), false);
      continue;
    }
    const bool superblockCopy = GroupHasSuperblock(group);
    if (superblockCopy) BlockBitmap.Clear(start);
    const uint32_t place = group % perBlock;
    if (place == 1 || place == perBlock - 1) BlockBitmap.Clear(start + (superblockCopy ? 1 : 0));
  }
  used.Assign(BlockBitmap);
}

}  // namespace resizer
