// The copy's work on single i-nodes: the bad-block and journal i-nodes' blocks checked and taken
// out of the source bitmaps, block lists rewritten on the way with the directory entries they hold,
// and i-nodes copied into the target's tables with their block numbers remapped.

#include <cstring>
#include <vector>

#include "fsproc/ext2/ext2_copy_state.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/write_behind.h"

namespace resizer {

using namespace ext2;

namespace {

const char kDirectoryBecameCorrupted[] = "\001Internal error: EXT2 directory became corrupted";
const char kBlockCase1[] = "\001Internal error: invalid block (case 1)";
const char kBlockCase2[] = "\001Internal error: invalid block (case 2)";
const char kBlockCase4[] = "\001Internal error: invalid block (case 4)";
const char kBlockCase5[] = "\001Internal error: invalid block (case 5)";
const char kBlockCountMismatch[] = "\001Internal error: block count does not match";

constexpr uint32_t kIndexFlag = 0x1000;
constexpr uint32_t kJournalKeptFlags = ~uint32_t{0x10 | 0x40};

// Types whose pointers hold block numbers.
bool HoldsBlockNumbers(const uint8_t* inode, uint32_t blockUnits) {
  const uint32_t type = InodeType(inode);
  if (type == kTypeRegular || type == kTypeDirectory) return true;
  if (type != kTypeSymlink) return false;
  // A fast link keeps its target text in the pointers.
  const uint32_t attribute = Get32(inode, kFileAcl) != 0 ? blockUnits : 0;
  return Get32(inode, kBlocks) > attribute;
}

}  // namespace

// ---- Per-i-node walks ----

void Ext2fsProcessor::VerifyInodeBlocks(uint32_t index, uint32_t expected, VerifyMode mode) {
  uint8_t inode[kInodeBytes];
  ReadInode(index, inode);
  const uint32_t unit = BlockBytes() / 512;
  uint32_t counted = 0;
  if (mode == VerifyMode::kJournal && Get32(inode, kFileAcl) != 0) {
    ++counted;
    ++expected;
  }
  AlignedSectors buffer(sectorSize, BlockBytes());
  const auto walk = [&](auto& self, uint32_t block, uint32_t level) -> void {
    if (block == 0) return;
    if (block >= blockCount) throw Error(kBlockCase1);
    if (level == 0) {
      if (!BlockBitmap.Test(block) || BlockBitmap2.Test(block)) throw Error(kBlockCase2);
      BlockBitmap.Clear(block);
      ++counted;
      return;
    }
    if (BlockBitmap.Test(block)) throw Error(kBlockCase4);
    if (!BlockBitmap2.Test(block)) throw Error(kBlockCase5);
    BlockBitmap2.Clear(block);
    if (mode == VerifyMode::kJournal) ++counted;
    ReadBlocksThroughJournal(block, 1, buffer.data());
    std::vector<uint32_t> entries(addressesPerBlock);
    for (uint32_t i = 0; i < addressesPerBlock; ++i) entries[i] = Get32(buffer.data(), 4 * i);
    for (const uint32_t entry : entries) self(self, entry, level - 1);
  };
  if (Get32(inode, kBlocks) != 0) {
    for (uint32_t i = 0; i < kDirectBlocks; ++i) walk(walk, InodeBlock(inode, i), 0);
    for (uint32_t level = 1; level <= 3; ++level)
      walk(walk, InodeBlock(inode, kDirectBlocks + level - 1), level);
  }
  if (counted != expected || Get32(inode, kBlocks) != uint64_t{counted} * unit)
    throw Error(kBlockCountMismatch);
}

void Ext2fsProcessor::RemapBlockList(uint32_t* blocks, uint32_t count, uint8_t* buffer) {
  ReadBlockList(blocks, count, buffer);
  const uint32_t blockBytes = BlockBytes();
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t block = blocks[i];
    uint8_t* data = buffer + size_t{i} * blockBytes;
    blocks[i] = RemapBlock(block);
    if (!BlockBitmap2.Test(block)) continue;
    if (BlockBitmap.Test(block)) {
      for (uint32_t offset = 0; offset < blockBytes;) {
        const uint32_t left = blockBytes - offset;
        if (left < 8) throw Error(kDirectoryBecameCorrupted);
        const uint32_t length = Get16(data, offset + 4);
        if (length < data[offset + 6] + 8u || length > left || length % 4 != 0)
          throw Error(kDirectoryBecameCorrupted);
        const uint32_t number = Get32(data, offset);
        if (number != 0) Put32(data, offset, RemapInode(number - 1) + 1);
        if (clearFileTypes) data[offset + 7] = 0;
        offset += length;
      }
      continue;
    }
    for (uint32_t j = 0; j < addressesPerBlock; ++j) {
      const uint32_t entry = Get32(data, 4 * j);
      if (entry != 0) Put32(data, 4 * j, RemapBlock(entry));
    }
  }
}

// ---- I-node tables ----

uint32_t Ext2fsProcessor::CopyInodes(BlockWriter& writer, const uint32_t* list, uint32_t count,
                                     uint8_t* readBuffer, uint32_t& outputBlocks) {
  Ext2CopyState& c = *copy;
  Ext2fsProcessor& t = *c.target;
  const uint32_t blockBytes = BlockBytes();
  const uint32_t unit = blockBytes / 512;
  auto* outputs = static_cast<uint8_t*>(writer.PartData());
  uint32_t* targets = writer.PartList();
  uint32_t previousTarget = kNoTableIndex;
  uint32_t previousSource = kNoTableIndex;
  outputBlocks = 0;
  uint32_t taken = 0;
  for (; taken < count; ++taken) {
    const uint32_t v = list[taken];
    // 1. The target slot.
    const uint32_t to = RemapInode(v);
    const uint32_t targetTable = to / inodesPerBlock;
    uint8_t* slot = nullptr;
    if (targetTable < reservedInodeTableBlocks) {
      slot = &t.reservedInodeCache[size_t{to} * kInodeBytes];
    } else {
      if (targetTable != previousTarget) {
        if (outputBlocks == writer.PartCapacity()) break;
        targets[outputBlocks] = t.InodeTableBlockAt(targetTable);
        std::memset(outputs + size_t{outputBlocks} * blockBytes, 0, blockBytes);
        ++outputBlocks;
        previousTarget = targetTable;
      }
      slot = outputs + size_t{outputBlocks - 1} * blockBytes + (to % inodesPerBlock) * kInodeBytes;
    }
    // 2-3. The source i-node.
    const uint32_t sourceTable = v / inodesPerBlock;
    const uint8_t* source = nullptr;
    if (sourceTable < reservedInodeTableBlocks) {
      source = &reservedInodeCache[size_t{v} * kInodeBytes];
    } else {
      if (sourceTable != previousSource) {
        uint32_t block = InodeTableBlockAt(sourceTable);
        // An exchanged table block waits at the i-node-table place it swapped with.
        const uint64_t position = block + c.sourceOffset;
        if (c.exchanges != 0 && c.ID->Contains(position)) {
          const uint32_t rank = c.ID->Rank(position);
          if (rank < c.exchanges)
            block = static_cast<uint32_t>(c.DI->Select(c.count + rank) - c.sourceOffset);
        }
        ReadBlocksThroughJournal(block, 1, readBuffer);
        previousSource = sourceTable;
      }
      source = readBuffer + (v % inodesPerBlock) * kInodeBytes;
    }
    std::memcpy(slot, source, kInodeBytes);
    // 4-7. What the target makes of it.
    if (clearIndexFlags) Put32(slot, kInodeFlags, Get32(slot, kInodeFlags) & ~kIndexFlag);
    if (v == kBadBlockIndex) {
      std::memset(slot, 0, kInodeBytes);
      continue;
    }
    const bool sourceJournal = v == journalInode;
    if (sourceJournal && !t.IsExt3()) {
      if (v == 7) {
        std::memset(slot, 0, kInodeBytes);
        continue;
      }
      // An ordinary i-node that held the journal stays as an empty file.
      const uint32_t attribute = Get32(slot, kFileAcl);
      Put32(slot, kSize, 0);
      Put32(slot, kDirAcl, 0);
      Put32(slot, kBlocks, attribute != 0 ? unit : 0);
      std::memset(slot + kBlockArray, 0, 4 * kBlockPointers);
      Put32(slot, kInodeFlags, Get32(slot, kInodeFlags) & kJournalKeptFlags);
      Put32(slot, kAtime, t.Super32(kLastCheck));
      Put32(slot, kMtime, t.Super32(kLastCheck));
      if (attribute != 0) Put32(slot, kFileAcl, RemapBlock(attribute));
      continue;
    }
    if (to == 7 && newJournalBlocks != 0) {
      t.MakeJournalInode(slot);
      continue;
    }
    if (Get32(slot, kBlocks) != 0) {
      if (HoldsBlockNumbers(slot, unit) || v < reservedInodes) {
        for (uint32_t i = 0; i < kBlockPointers; ++i) {
          const uint32_t block = InodeBlock(slot, i);
          if (block != 0) Put32(slot, kBlockArray + 4 * i, RemapBlock(block));
        }
      }
      if (Get32(slot, kFileAcl) != 0) Put32(slot, kFileAcl, RemapBlock(Get32(slot, kFileAcl)));
    }
    if (InodeType(slot) == kTypeDirectory && Get16(slot, kLinks) != 0) {
      uint8_t* descriptor = t.Descriptor(to / t.inodesPerGroup);
      Put16(descriptor, 16, static_cast<uint16_t>(Get16(descriptor, 16) + 1));
    }
    if (sourceJournal) {
      t.superblock[kJnlBackupType] = 1;
      std::memcpy(t.superblock.data() + kJnlBlocks, slot + kBlockArray, 4 * kBlockPointers);
      t.SetSuper32(kJnlBlocks + 4 * 15, 0);
      t.SetSuper32(kJnlBlocks + 4 * 16, Get32(slot, kSize));
    }
  }
  return taken;
}

}  // namespace resizer
