// The ReiserFS copy: in place (only the superblock and the bitmaps change), or relocating, the
// used blocks packed behind the target's metadata in an order that never reads a block after
// the copy wrote over it.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/write_behind.h"
#include "fsproc/reiserfs/reiserfs_processor.h"

namespace resizer {

namespace {

using namespace reiserfs;

const char kRemapIncorrect[] = "\001Internal error: ReiserFS block remap function is incorrect";

uint32_t BatchBlocks(uint32_t blockBytes, uint32_t superblockBlock) {
  const uint32_t k = std::max<uint32_t>(64, kRoundBytes / (blockBytes + 4));
  return std::max(k, superblockBlock);
}

}  // namespace

void ReiserFSProcessor::Resize(FSProcessor& sourceBase) {
  auto* source = dynamic_cast<ReiserFSProcessor*>(&sourceBase);
  if (!source) throw Error(kResizeImpossible);
  if (inPlace) {
    ResizeInPlace(*source);
  } else {
    CopyRelocating(*source);
  }
}

void ReiserFSProcessor::FillSuperblock(uint8_t* sb) const {
  Put32(sb, reiserfs::kBlockCount, blockCount);
  Put32(sb, kFreeBlocks, freeBlocks);
  Put32(sb, kRootBlock, rootBlock);
  Put16(sb, kBitmapCount, static_cast<uint16_t>(BitmapCount()));
  if (!oldFormat) {
    std::memcpy(sb + kUuid, volumeId.data(), kVolumeIdBytes);
    std::memcpy(sb + kLabel, label.data(), reiserfs::kLabelBytes);
  }
}

void ReiserFSProcessor::WriteUpdatedSuperblock(ReiserFSProcessor& source) {
  AlignedSectors block(sectorSize, BlockBytes());
  source.ReadBlocks(superblockBlock, 1, block.data());
  FillSuperblock(block.data());
  WriteBlocks(superblockBlock, 1, block.data());
}

void ReiserFSProcessor::ResizeInPlace(ReiserFSProcessor& source) {
  const uint32_t b = BitsPerBitmap();
  const uint32_t oldLast = source.BitmapCount() - 1;
  const uint32_t newLast = BitmapCount() - 1;
  const uint32_t first = std::min(oldLast, newLast);
  rootBlock = source.rootBlock;
  sectorsToCopy = (2 + newLast - first) * blockSectors;
  WriteUpdatedSuperblock(source);
  AlignedSectors block(sectorSize, BlockBytes());
  for (uint32_t k = first; k <= newLast; ++k) {
    if (k <= oldLast) {
      source.ReadBlocks(BitmapBlock(k), 1, block.data());
    } else {
      std::memset(block.data(), 0, BlockBytes());
    }
    SetBits(block.data(), 0, 1, true);
    if (k == oldLast) SetBits(block.data(), source.blockCount - k * b, b, false);
    if (k == newLast) SetBits(block.data(), blockCount - k * b, b, true);
    WriteBlocks(BitmapBlock(k), 1, block.data());
  }
  CheckCopiedCount();
}

// Reads the listed source blocks into data, rewrites the block numbers of the tree nodes among
// them and lists their target blocks.
class ReiserFSProcessor::BatchCopier {
 public:
  BatchCopier(ReiserFSProcessor& source, ReiserFSProcessor& target)
      : source_(source), target_(target) {}

  void Read(const uint32_t* blocks, uint32_t count, uint8_t* data, uint32_t* targets) {
    source_.ReadListedBlocks(blocks, count, data);
    const uint32_t bytes = source_.BlockBytes();
    for (uint32_t i = 0; i < count; ++i) {
      if (source_.pointerNodes.Test(source_.CompactIndex(blocks[i]))) {
        source_.ProcessNode(data + size_t{i} * bytes, NodeMode::kRemap);
      }
      targets[i] = source_.RemapBlock(blocks[i]);
    }
  }

  // Where block lands, in sectors from the disk's start, against where it lies now.
  int64_t Movement(uint32_t block) const {
    const uint64_t to =
        target_.startSector + uint64_t{source_.RemapBlock(block)} * target_.blockSectors;
    const uint64_t from = source_.startSector + uint64_t{block} * source_.blockSectors;
    return static_cast<int64_t>(to) - static_cast<int64_t>(from);
  }

 private:
  ReiserFSProcessor& source_;
  ReiserFSProcessor& target_;
};

void ReiserFSProcessor::CopyAscending(ReiserFSProcessor& source, uint32_t firstCompact,
                                      const BlockFilter& filter, bool checkDownwards) {
  const uint32_t capacity =
      BlockWriter::BufferUnits(*this, source.disk, BatchBlocks(BlockBytes(), superblockBlock));
  std::vector<uint32_t> targets(capacity);
  std::vector<uint32_t> blocks(capacity);
  AlignedSectors data(sectorSize, size_t{capacity} * BlockBytes());
  BlockWriter writer;
  writer.SetUp(targets.data(), capacity, data.data(), *this, source.disk);
  BatchCopier copier(source, *this);
  uint32_t block = firstCompact < source.pointerNodes.Size() ? source.BlockOfCompact(firstCompact)
                                                             : Bitmap::kNotFound;
  while (block != Bitmap::kNotFound) {
    uint32_t count = 0;
    while (count < writer.PartCapacity() && block != Bitmap::kNotFound) {
      if (filter(block)) {
        if (checkDownwards && copier.Movement(block) > 0) throw Error(kRemapIncorrect);
        blocks[count++] = block;
      }
      block = Bitmap::FindNthSetBit(source.usedMap, block + 1, 0, source.blockCount);
    }
    if (count == 0) break;
    copier.Read(blocks.data(), count, static_cast<uint8_t*>(writer.PartData()), writer.PartList());
    writer.Submit(count);
  }
  writer.Flush();
}

// The leading blocks that move up, highest batch first, so that no write lands on a block not
// yet read. Each batch's lowest block is held back and written with the next batch. Returns how
// many blocks moved up.
uint32_t ReiserFSProcessor::CopyUpwardMovers(ReiserFSProcessor& source) {
  BatchCopier copier(source, *this);
  const uint32_t used = source.pointerNodes.Size();
  uint32_t leading = 0;
  while (leading < used && copier.Movement(source.BlockOfCompact(leading)) > 0) ++leading;
  const uint32_t bytes = BlockBytes();
  const uint32_t capacity = BatchBlocks(bytes, superblockBlock);
  std::vector<uint32_t> targets(capacity + 1);
  std::vector<uint32_t> blocks(capacity);
  AlignedSectors data(sectorSize, size_t{capacity + 1} * bytes);
  AlignedSectors held(sectorSize, bytes);
  uint32_t heldTarget = 0;
  bool holding = false;
  for (uint32_t end = leading; end > 0;) {
    const uint32_t begin = end > capacity ? end - capacity : 0;
    const uint32_t count = end - begin;
    blocks[0] = source.BlockOfCompact(begin);
    for (uint32_t i = 1; i < count; ++i) {
      blocks[i] = Bitmap::FindNthSetBit(source.usedMap, blocks[i - 1] + 1, 0, source.blockCount);
    }
    copier.Read(blocks.data(), count, data.data(), targets.data());
    uint32_t writeEnd = count;
    if (holding) {
      std::memcpy(data.data() + size_t{count} * bytes, held.data(), bytes);
      targets[count] = heldTarget;
      ++writeEnd;
    }
    holding = begin > 0;
    const uint32_t writeFrom = holding ? 1 : 0;
    if (holding) {
      std::memcpy(held.data(), data.data(), bytes);
      heldTarget = targets[0];
    }
    WriteListedBlocks(targets.data() + writeFrom, writeEnd - writeFrom,
                      data.data() + size_t{writeFrom} * bytes);
    end = begin;
  }
  return leading;
}

void ReiserFSProcessor::CopyRelocating(ReiserFSProcessor& source) {
  source.EnsureTreeWalked();
  const Zone& z = source.zone;
  const uint32_t used = source.pointerNodes.Size();
  rootBlock = source.RemapBlock(source.rootBlock);
  sectorsToCopy = (blockCount - freeBlocks) * blockSectors;
  if (z.active) sectorsToCopy -= z.kept * blockSectors;
  const uint32_t moving =
      z.active ? z.firstUsed + z.movers + used - source.CompactIndex(z.sourceEnd) : used;
  usedEnd = moving == 0 ? metadataEnd : source.TargetOfCompact(moving - 1) + 1;
  // The boot area and the superblock are taken before any block moves: a copy on one disk may
  // write over them.
  const uint32_t headBytes = (superblockBlock + 1) * BlockBytes();
  AlignedSectors head(sectorSize, headBytes);
  source.ReadBlocks(0, superblockBlock + 1, head.data());

  const BlockFilter all = [](uint32_t) { return true; };
  if (source.disk != disk) {
    CopyAscending(source, 0, all, false);
  } else if (z.active) {
    CopyAscending(
        source, 0, [&](uint32_t block) { return source.BlockIsCopied(block); }, false);
    const BlockFilter stayingNodes = [&](uint32_t block) {
      return !source.BlockIsCopied(block) && source.pointerNodes.Test(source.CompactIndex(block));
    };
    CopyAscending(source, z.firstUsed, stayingNodes, false);
  } else {
    const uint32_t leading = CopyUpwardMovers(source);
    CopyAscending(source, leading, all, true);
  }

  uint8_t* sb = head.data() + size_t{superblockBlock} * BlockBytes();
  FillSuperblock(sb);
  WriteBlocks(superblockBlock, 1, sb);
  WriteBlocks(0, superblockBlock, head.data());
  WriteBitmaps(source);
  WriteZeroBlocks(JournalFirst(), metadataEnd - JournalFirst());
  CheckCopiedCount();
}

void ReiserFSProcessor::WriteBitmaps(const ReiserFSProcessor& source) {
  const uint32_t b = BitsPerBitmap();
  const Zone& z = source.zone;
  AlignedSectors block(sectorSize, BlockBytes());
  for (uint32_t k = 0; k < BitmapCount(); ++k) {
    std::memset(block.data(), 0xFF, BlockBytes());
    const uint32_t groupStart = k * b;
    const uint32_t groupEnd = std::min<uint64_t>(uint64_t{groupStart} + b, blockCount);
    for (uint32_t t = std::max(groupStart + 1, usedEnd); t < groupEnd; ++t) {
      const bool kept = z.active && t >= z.targetStart && t < z.targetEnd &&
                        source.usedMap.Test(t - z.targetStart + z.sourceStart);
      if (!kept) SetBits(block.data(), t - groupStart, t - groupStart + 1, false);
    }
    WriteBlocks(BitmapBlock(k), 1, block.data());
  }
}

void ReiserFSProcessor::WriteZeroBlocks(uint32_t first, uint32_t count) {
  const uint32_t chunk = std::min(count, BatchBlocks(BlockBytes(), superblockBlock));
  AlignedSectors zeros(sectorSize, size_t{std::max(chunk, 1u)} * BlockBytes(),
                       AlignedSectors::Fill::kZeros);
  for (uint32_t done = 0; done < count;) {
    const uint32_t step = std::min(chunk, count - done);
    WriteBlocks(first + done, step, zeros.data());
    done += step;
  }
}

}  // namespace resizer
