// Where a copy puts each block and i-node: the position iterators and the mappings between
// source blocks, internal i-node numbers and target places.

#include <algorithm>

#include "fsproc/ext2/ext2_copy_state.h"
#include "fsproc/ext2/ext2_processor.h"

namespace resizer {

namespace {

const char kInvalidBlock[] = "\001Internal error: invalid block in Ext2fsProcessor::RemapBlock";
const char kFreeBlock[] = "\001Internal error: free block in Ext2fsProcessor::RemapBlock";
const char kInvalidBlockAfterRemap[] = "\001Internal error: invalid block after remap";
const char kNotDestDataBlock[] = "\001Internal error: specified block is not dest data block";
const char kInvalidSrc2Int[] = "\001Internal error: invalid inode in InodeSrc2Int";
const char kFreeSrc2Int[] = "\001Internal error: free inode in InodeSrc2Int";
const char kInvalidInt2Src[] = "\001Internal error: invalid inode in InodeInt2Src";
const char kInvalidCalculatedInode[] = "\001Internal error: invalid calculated inode in RemapInode";
const char kInvalidDestInode[] = "\001Internal error: invalid inode in DestInodeIsUsed";

}  // namespace

PositionIterator::PositionIterator(uint64_t first, uint64_t end, std::function<bool(uint64_t)> test)
    : first_(first), end_(std::max(first, end)), test_(std::move(test)) {
  const auto length = static_cast<uint32_t>(end_ - first_);
  const uint64_t base = first_;
  const std::function<bool(uint64_t)>* predicate = &test_;
  index_ = std::make_unique<RankIndex<LocalBitSource>>(
      LocalBitSource(0, length, std::function<bool(uint32_t)>([base, predicate](uint32_t local) {
                       return (*predicate)(base + local);
                     })));
  count_ = index_->CountSetBits(0, length);
}

bool PositionIterator::Contains(uint64_t position) const {
  return position >= first_ && position < end_ && test_(position);
}

uint32_t PositionIterator::Rank(uint64_t position) const {
  if (position <= first_) return 0;
  if (position >= end_) return count_;
  return index_->CountSetBits(0, static_cast<uint32_t>(position - first_));
}

uint64_t PositionIterator::Select(uint32_t n) const {
  if (n >= count_) return kNone;
  const uint32_t local = index_->FindNthSetBit(0, n, static_cast<uint32_t>(end_ - first_));
  return local == Bitmap::kNotFound ? kNone : first_ + local;
}

// ---- Layout questions ----

uint32_t Ext2fsProcessor::TableIndexOfBlock(uint32_t block) const {
  if (block < firstDataBlock || block >= blockCount) return kNoTableIndex;
  const uint32_t group = GroupOfBlock(block);
  const uint32_t table = InodeTableBlock(group);
  if (block < table || block - table >= inodeTableBlocks) return kNoTableIndex;
  return group * inodeTableBlocks + (block - table);
}

bool Ext2fsProcessor::IsDataAreaBlock(uint32_t block) const {
  if (block < firstDataBlock || block >= blockCount) return false;
  return block >= InodeTableBlock(GroupOfBlock(block)) + inodeTableBlocks;
}

// ---- Mappings ----

uint32_t Ext2fsProcessor::RemapBlock(uint32_t block) const {
  if (block == 0 || block >= blockCount) throw Error(kInvalidBlock);
  if (!BlockBitmap.Test(block) && !BlockBitmap2.Test(block)) throw Error(kFreeBlock);
  const Ext2CopyState& c = *copy;
  const uint64_t position = block + c.sourceOffset;
  const uint64_t targetBlock = position - c.targetOffset;
  if (position >= c.targetOffset && targetBlock < c.target->blockCount &&
      c.target->IsDataAreaBlock(static_cast<uint32_t>(targetBlock)))
    return static_cast<uint32_t>(targetBlock);
  const uint32_t move =
      c.DI->Contains(position) ? c.DI->Rank(position) : c.DI->Count() + c.DU->Rank(position);
  const uint64_t place =
      move < c.FD->Count() ? c.FD->Select(move) : c.ID->Select(move - c.FD->Count());
  if (place == PositionIterator::kNone) throw Error(kInvalidBlockAfterRemap);
  return static_cast<uint32_t>(place - c.targetOffset);
}

bool Ext2fsProcessor::DestDataBlockIsUsed(uint32_t block) const {
  const Ext2CopyState& c = *copy;
  const Ext2fsProcessor& t = *c.target;
  if (!t.IsDataAreaBlock(block)) throw Error(kNotDestDataBlock);
  const uint64_t position = block + c.targetOffset;
  const uint64_t moved = uint64_t{c.DI->Count()} + c.DU->Count() + newJournalBlocks;
  if (c.FD->Contains(position)) return c.FD->Rank(position) < moved;
  if (c.ID->Contains(position)) return c.FD->Count() + uint64_t{c.ID->Rank(position)} < moved;
  return true;
}

uint32_t Ext2fsProcessor::InodeSrc2Int(uint32_t index) const {
  if (index >= inodeCount) throw Error(kInvalidSrc2Int);
  if (!usedInodes.Test(index)) throw Error(kFreeSrc2Int);
  const uint32_t table = index / inodesPerBlock;
  if (table < reservedInodeTableBlocks) return index;
  const Ext2CopyState& c = *copy;
  const uint64_t position = InodeTableBlockAt(table) + c.sourceOffset;
  uint32_t g = 0;
  if (c.II->Contains(position)) {
    g = c.II->Rank(position);
  } else if (c.ID->Contains(position)) {
    g = c.II->Count() + c.ID->Rank(position);
  } else {
    g = c.II->Count() + c.ID->Count() + c.IU->Rank(position);
  }
  return index % inodesPerBlock + (g + reservedInodeTableBlocks) * inodesPerBlock;
}

uint32_t Ext2fsProcessor::InodeInt2Src(uint32_t internal) const {
  const uint32_t block = internal / inodesPerBlock;
  if (block < reservedInodeTableBlocks) return internal;
  const Ext2CopyState& c = *copy;
  uint32_t rank = block - reservedInodeTableBlocks;
  uint64_t position = PositionIterator::kNone;
  if (rank < c.II->Count()) {
    position = c.II->Select(rank);
  } else if ((rank -= c.II->Count()) < c.ID->Count()) {
    position = c.ID->Select(rank);
  } else {
    position = c.IU->Select(rank - c.ID->Count());
  }
  if (position == PositionIterator::kNone || position < c.sourceOffset ||
      position - c.sourceOffset >= blockCount)
    throw Error(kInvalidInt2Src);
  const uint32_t table = TableIndexOfBlock(static_cast<uint32_t>(position - c.sourceOffset));
  if (table == kNoTableIndex) throw Error(kInvalidInt2Src);
  return internal % inodesPerBlock + table * inodesPerBlock;
}

uint32_t Ext2fsProcessor::RemapInode(uint32_t index) const {
  const Ext2CopyState& c = *copy;
  uint32_t internal = InodeSrc2Int(index);
  if (internal >= c.inodeTargets) {
    const uint32_t folded = c.internalUsed->CountSetBits(c.inodeTargets, internal);
    internal = c.internalUsed->FindNthClearBit(0, folded, 0xFFFFFFFF);
  }
  const uint32_t block = internal / inodesPerBlock;
  if (block < reservedInodeTableBlocks) return internal;
  const uint32_t rank = block - reservedInodeTableBlocks;
  uint64_t place = PositionIterator::kNone;
  if (rank < c.II->Count()) {
    place = c.II->Select(rank);
  } else if (const uint32_t e = rank - c.II->Count(); e < c.DI->Count()) {
    place = c.DI->Select(static_cast<uint32_t>((uint64_t{e} + c.count) % c.DI->Count()));
  } else {
    place = c.FI->Select(e - c.DI->Count());
  }
  const Ext2fsProcessor& t = *c.target;
  if (place == PositionIterator::kNone || place < c.targetOffset ||
      place - c.targetOffset >= t.blockCount)
    throw Error(kInvalidCalculatedInode);
  const uint32_t table = t.TableIndexOfBlock(static_cast<uint32_t>(place - c.targetOffset));
  if (table == kNoTableIndex) throw Error(kInvalidCalculatedInode);
  return internal % inodesPerBlock + table * inodesPerBlock;
}

bool Ext2fsProcessor::DestInodeIsUsed(uint32_t index) const {
  const Ext2CopyState& c = *copy;
  const Ext2fsProcessor& t = *c.target;
  if (index >= t.inodeCount) throw Error(kInvalidDestInode);
  const uint32_t table = index / inodesPerBlock;
  uint32_t internal = index;
  if (table >= reservedInodeTableBlocks) {
    const uint64_t position = t.InodeTableBlockAt(table) + c.targetOffset;
    // The internal blocks run: the II blocks, then those rotated onto DI places, then FI.
    uint64_t g = c.II->Count();
    if (c.II->Contains(position)) {
      g = c.II->Rank(position);
    } else if (c.DI->Contains(position)) {
      const uint32_t rank = c.DI->Rank(position);
      g += rank < c.count ? rank + c.DI->Count() - c.count : rank - c.count;
    } else {
      g += uint64_t{c.DI->Count()} + c.FI->Rank(position);
    }
    const uint64_t number =
        index % inodesPerBlock + (g + reservedInodeTableBlocks) * inodesPerBlock;
    if (number < c.foldLimit) return true;
    if (number >= c.internalSpace) return false;
    internal = static_cast<uint32_t>(number);
  }
  if (internal < c.foldLimit) return true;
  if (internal >= c.internalSpace) return false;
  return usedInodes.Test(InodeInt2Src(internal));
}

}  // namespace resizer
