// The copy into a target of another size or place. Used blocks whose place is target data stay
// where they are; the rest move into free target data places; i-nodes move as whole table blocks
// and are renumbered (and folded below the target's i-node count); block and i-node numbers are
// rewritten on the way. Only moved, rewritten and metadata blocks are written.

#include <algorithm>
#include <cstring>

#include "core/byte_order.h"
#include "fsproc/ext2/ext2_copy_state.h"
#include "fsproc/ext2/ext2_processor.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/write_behind.h"

namespace resizer {

using namespace ext2;

namespace {

const char kDIFindFailed[] = "\001Internal error: DI.Find() failed #1";
const char kDUFindFailed[] = "\001Internal error: DU.Find() failed";
const char kBitmap2FindFailed[] = "\001Internal error: BlockBitmap2.Find() failed";
const char kInvalidJournalBlock[] = "\001Internal error: invalid block journal";
const char kJournalSuperblockCorrupted[] = "\001Internal error: journal superblock got corrupted";
const char kDirectoryBecameCorrupted[] = "\001Internal error: EXT2 directory became corrupted";
const char kBlockCase1[] = "\001Internal error: invalid block (case 1)";
const char kBlockCase2[] = "\001Internal error: invalid block (case 2)";
const char kBlockCase4[] = "\001Internal error: invalid block (case 4)";
const char kBlockCase5[] = "\001Internal error: invalid block (case 5)";
const char kBlockCountMismatch[] = "\001Internal error: block count does not match";

constexpr uint32_t kMinimumCopyBuffer = 4194304;
constexpr uint32_t kIndexFlag = 0x1000;
constexpr uint32_t kJournalKeptFlags = ~uint32_t{0x10 | 0x40};

bool RegionsOverlap(const FSProcessor& a, const FSProcessor& b) {
  return a.disk && a.disk == b.disk &&
         uint64_t{a.startSector} < uint64_t{b.startSector} + b.regionSectors &&
         uint64_t{b.startSector} < uint64_t{a.startSector} + a.regionSectors;
}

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

void Ext2fsProcessor::Resize(FSProcessor& source) {
  auto* volume = dynamic_cast<Ext2fsProcessor*>(&source);
  if (!volume) throw Error(kResizeImpossible);
  volume->CopyTo(*this);
}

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

// ---- The copy ----

void Ext2fsProcessor::CopyTo(Ext2fsProcessor& t) {
  copy = std::make_unique<Ext2CopyState>();
  Ext2CopyState& c = *copy;
  c.target = &t;
  const uint32_t blockBytes = BlockBytes();
  const uint32_t R = reservedInodeTableBlocks;
  t.sectorsWritten = 0;

  // The boot block stays with the volume; it is read before anything is written.
  {
    const uint32_t sectors = (kSuperblockBytes + sectorSize - 1) / sectorSize;
    AlignedSectors boot(sectorSize, size_t{sectors} * sectorSize);
    ReadSectors(0, sectors, boot.data());
    std::memcpy(t.bootBlock.data(), boot.data(), kSuperblockBytes);
  }

  // 1-2. Bad blocks and the journal.
  VerifyInodeBlocks(kBadBlockIndex, badBlocks, VerifyMode::kBadBlocks);
  newJournalBlocks = 0;
  t.resetJournal = false;
  if (journalAllocated != 0 && t.journalAllocated == 0) {
    VerifyInodeBlocks(journalInode, journalAllocated, VerifyMode::kJournal);
    usedDataBlocks -= journalAllocated;
    freeBlocks += journalAllocated;
    journalAllocated = journalBlocks = 0;
  } else if (journalAllocated != 0) {
    t.resetJournal = (Super32(kFeatureIncompat) & kIncompatRecover) != 0;
  } else if (t.journalAllocated != 0) {
    newJournalBlocks = t.journalAllocated;
  }

  // 3. The position line.
  t.minimumBlocks = t.blockCount;
  c.overlap = RegionsOverlap(*this, t);
  if (c.overlap) {
    const bool targetLater = t.startSector > startSector;
    const uint32_t distance =
        (targetLater ? t.startSector - startSector : startSector - t.startSector) / blockSectors;
    c.targetOffset = targetLater ? distance : 0;
    c.sourceOffset = targetLater ? 0 : distance;
  } else {
    c.sourceOffset = 0;
    c.targetOffset = blockCount;
  }
  positionOffset = static_cast<uint32_t>(c.sourceOffset);
  t.positionOffset = static_cast<uint32_t>(std::min<uint64_t>(c.targetOffset, 0xFFFFFFFF));

  // 4-5. The target's superblock and descriptors.
  t.reservedInodeCache.assign(size_t{R} * blockBytes, 0);
  t.superblock = superblock;
  t.InitSuperblock();
  {
    const uint64_t u = uint64_t{usedDataBlocks} + freeBlocks;
    const uint64_t reserved = std::min<uint64_t>(Super32(kReservedBlocks), u);
    const uint64_t scaled =
        u == 0 ? 0 : (reserved * (uint64_t{usedDataBlocks} + t.freeBlocks) + u / 2) / u;
    t.SetSuper32(kReservedBlocks, static_cast<uint32_t>(scaled));
  }

  // 6. Only data, attribute, indirect and directory blocks stay in the source bitmaps.
  BlockBitmap.SetRange(0, firstDataBlock, false);
  for (uint32_t group = 0; group < groupCount; ++group) {
    const uint32_t start = GroupStart(group);
    BlockBitmap.SetRange(start, start + GroupHeadBlocks(group), false);
    BlockBitmap.Clear(BlockBitmapBlock(group));
    BlockBitmap.Clear(InodeBitmapBlock(group));
    BlockBitmap.SetRange(InodeTableBlock(group), InodeTableBlock(group) + inodeTableBlocks, false);
  }

  // 7. The bit sources and iterators.
  c.usedInodeTableBlocks.Allocate(blockCount);
  const uint32_t tableBlocks = groupCount * inodeTableBlocks;
  for (uint32_t k = R; k < tableBlocks; ++k) {
    const uint32_t first = k * inodesPerBlock;
    if (Bitmap::FindNthSetBit(usedInodes, first, 0, first + inodesPerBlock) != Bitmap::kNotFound)
      c.usedInodeTableBlocks.Set(InodeTableBlockAt(k));
  }
  const uint64_t so = c.sourceOffset;
  const uint64_t to = c.targetOffset;
  const auto inSource = [this, so](uint64_t p) { return p >= so && p - so < blockCount; };
  const auto inTarget = [&t, to](uint64_t p) { return p >= to && p - to < t.blockCount; };
  const auto sourceUsed = [this, so, inSource](uint64_t p) {
    return inSource(p) &&
           (BlockBitmap.Test(uint32_t(p - so)) || BlockBitmap2.Test(uint32_t(p - so)));
  };
  const auto sourceTableUsed = [&c, so, inSource](uint64_t p) {
    return inSource(p) && c.usedInodeTableBlocks.Test(uint32_t(p - so));
  };
  const auto targetData = [&t, to, inTarget](uint64_t p) {
    return inTarget(p) && t.IsDataAreaBlock(uint32_t(p - to));
  };
  const auto targetTable = [&t, to, inTarget](uint64_t p) {
    return inTarget(p) && t.IsUnreservedTableBlock(uint32_t(p - to));
  };
  const uint64_t sourceEnd = so + blockCount;
  const uint64_t targetEnd = to + t.blockCount;
  const uint64_t sharedFirst = std::max(so, to);
  const uint64_t sharedEnd = std::max(sharedFirst, std::min(sourceEnd, targetEnd));
  c.DI = std::make_unique<PositionIterator>(
      sharedFirst, sharedEnd, [=](uint64_t p) { return sourceUsed(p) && targetTable(p); });
  c.II = std::make_unique<PositionIterator>(
      sharedFirst, sharedEnd, [=](uint64_t p) { return sourceTableUsed(p) && targetTable(p); });
  c.ID = std::make_unique<PositionIterator>(
      sharedFirst, sharedEnd, [=](uint64_t p) { return sourceTableUsed(p) && targetData(p); });
  c.DU = std::make_unique<PositionIterator>(so, sourceEnd, [=](uint64_t p) {
    return sourceUsed(p) && !targetData(p) && !targetTable(p);
  });
  c.IU = std::make_unique<PositionIterator>(so, sourceEnd, [=](uint64_t p) {
    return sourceTableUsed(p) && !targetData(p) && !targetTable(p);
  });
  c.FD = std::make_unique<PositionIterator>(to, targetEnd, [=](uint64_t p) {
    return targetData(p) && !sourceUsed(p) && !sourceTableUsed(p);
  });
  c.FI = std::make_unique<PositionIterator>(to, targetEnd, [=](uint64_t p) {
    return targetTable(p) && !sourceUsed(p) && !sourceTableUsed(p);
  });
  c.count = std::min(c.FD->Count(), c.DI->Count());
  c.exchanges = c.DI->Count() - c.count;
  const uint64_t moved = uint64_t{c.DI->Count()} + c.DU->Count() + newJournalBlocks;
  // Every moved block needs a free data place or one freed by a moved i-node-table block.
  if (moved > uint64_t{c.FD->Count()} + c.ID->Count()) throw Error(kResizeImpossible);
  c.internalSpace = (R + c.II->Count() + c.ID->Count() + c.IU->Count()) * inodesPerBlock;
  c.inodeTargets = t.inodeCount;
  c.internalUsed = std::make_unique<RankIndex<LocalBitSource>>(
      LocalBitSource(0, c.internalSpace, std::function<bool(uint32_t)>([this](uint32_t n) {
                       return usedInodes.Test(InodeInt2Src(n));
                     })));

  // 8. Folding.
  const uint32_t total = c.internalUsed->CountSetBits(c.inodeTargets, c.internalSpace);
  c.foldLimit = total == 0 ? 0 : c.internalUsed->FindNthClearBit(0, total - 1, 0xFFFFFFFF) + 1;

  // 9. A new journal behind all moved blocks.
  if (newJournalBlocks != 0) {
    t.journalBlockList.resize(newJournalBlocks);
    const uint64_t firstPlace = uint64_t{c.DI->Count()} + c.DU->Count();
    for (uint32_t i = 0; i < newJournalBlocks; ++i) {
      const uint64_t e = firstPlace + i;
      const uint64_t place =
          e < c.FD->Count() ? c.FD->Select(uint32_t(e)) : c.ID->Select(uint32_t(e - c.FD->Count()));
      if (place == PositionIterator::kNone) throw Error(kInvalidJournalBlock);
      t.journalBlockList[i] = uint32_t(place - to);
    }
    std::sort(t.journalBlockList.begin(), t.journalBlockList.end());
    if (t.journalBlockList.back() >= t.blockCount) throw Error(kInvalidJournalBlock);
  }

  // 10-12. The blocks to rewrite in place and what will be written.
  uint32_t staying = 0;
  for (uint32_t b = 0; b < blockCount; ++b)
    if (BlockBitmap2.Test(b) && targetData(b + so)) ++staying;
  const size_t bufferBytes = std::max<size_t>(size_t{R} * 8196, kMinimumCopyBuffer);
  AlignedSectors buffer(sectorSize, bufferBytes);
  const uint32_t batch = static_cast<uint32_t>(bufferBytes / (blockBytes + 4));
  std::vector<uint32_t> list(batch);
  const uint32_t overlayBlocks = c.overlap ? journalOverlay.Count() : 0;
  t.sectorsToCopy =
      overlayBlocks * blockSectors +
      t.blockSectors * ((t.resetJournal ? 1 : 0) + t.MetadataBlocks() + 2 * c.DI->Count() +
                        c.DU->Count() + newJournalBlocks + staying - c.count);
  t.progress(0, t.sectorsToCopy);

  // 13. On one device, the journal's committed blocks go home first.
  if (c.overlap && !journalOverlay.Empty()) {
    for (uint32_t i = 0; i < overlayBlocks;) {
      const uint32_t n = std::min(batch, overlayBlocks - i);
      for (uint32_t j = 0; j < n; ++j) list[j] = journalOverlay.BlockAt(i + j);
      ReadBlockList(list.data(), n, buffer.data());
      const uint32_t before = sectorsWritten;
      WriteListedBlocks(list.data(), n, buffer.data());
      t.sectorsWritten += sectorsWritten - before;
      t.progress(t.sectorsWritten, t.sectorsToCopy);
      i += n;
    }
    journalOverlay.Clear();
  }

  // 14. Data on target i-node-table places moves out; with |DI| > |FD| the last of them
  // exchange places with source i-node-table blocks in the target data area.
  {
    const uint32_t pairBatch = std::max(1u, batch / 2);
    for (uint32_t rank = 0; rank < c.DI->Count();) {
      const bool exchanging = rank >= c.count;
      const uint32_t n =
          std::min(exchanging ? pairBatch : batch, (exchanging ? c.DI->Count() : c.count) - rank);
      for (uint32_t j = 0; j < n; ++j) {
        const uint64_t place = c.DI->Select(rank + j);
        if (place == PositionIterator::kNone) throw Error(kDIFindFailed);
        list[j] = uint32_t(place - so);
      }
      std::vector<uint32_t> tablePlaces;
      std::vector<uint32_t> tableSources;
      if (exchanging) {
        for (uint32_t j = 0; j < n; ++j) {
          tablePlaces.push_back(uint32_t(c.DI->Select(rank + j) - to));
          tableSources.push_back(uint32_t(c.ID->Select(rank + j - c.count) - so));
        }
      }
      RemapBlockList(list.data(), n, buffer.data());
      uint8_t* tables = buffer.data() + size_t{n} * blockBytes;
      if (exchanging) ReadBlockList(tableSources.data(), n, tables);
      t.WriteListedBlocks(list.data(), n, buffer.data());
      if (exchanging) t.WriteListedBlocks(tablePlaces.data(), n, tables);
      rank += n;
    }
  }

  // 15. The i-node tables.
  {
    const unsigned parts = BlockWriter::PartCount(t, disk);
    const uint32_t units = static_cast<uint32_t>((bufferBytes - blockBytes) /
                                                 (parts * (blockBytes + 4) + 4 * inodesPerBlock));
    const uint32_t slots = parts * units;
    std::vector<uint32_t> targets(slots);
    BlockWriter writer;
    writer.SetUp(targets.data(), slots, buffer.data(), t, disk);
    uint8_t* readBlock = buffer.data() + size_t{slots} * blockBytes;
    std::vector<uint32_t> inodes;
    inodes.reserve(size_t{units} * inodesPerBlock);
    const auto flushSome = [&] {
      uint32_t outputBlocks = 0;
      const uint32_t taken = CopyInodes(writer, inodes.data(), static_cast<uint32_t>(inodes.size()),
                                        readBlock, outputBlocks);
      writer.Submit(outputBlocks);
      inodes.erase(inodes.begin(), inodes.begin() + taken);
    };
    uint32_t nextFolded = c.inodeTargets;
    const uint32_t internalBlocks = std::min(c.inodeTargets, c.internalSpace) / inodesPerBlock;
    for (uint32_t e = 0; e < internalBlocks; ++e) {
      if (inodes.size() > size_t{inodesPerBlock} * (units - 1)) flushSome();
      const uint32_t first = e * inodesPerBlock;
      for (uint32_t n = first; n < first + inodesPerBlock; ++n)
        if (c.internalUsed->CountInChunks(n, n + 1) != 0) inodes.push_back(InodeInt2Src(n));
      for (uint32_t n = first; n < first + inodesPerBlock && n < c.foldLimit; ++n) {
        if (c.internalUsed->CountInChunks(n, n + 1) != 0) continue;
        nextFolded = c.internalUsed->FindNthSetBit(nextFolded, 0, c.internalSpace);
        inodes.push_back(InodeInt2Src(nextFolded++));
      }
    }
    while (!inodes.empty()) flushSome();
    writer.Flush();
  }

  // 16. Used blocks outside the target's data and tables move.
  {
    BlockWriter writer;
    writer.SetUp(list.data(), batch, buffer.data(), t, disk);
    for (uint32_t rank = 0; rank < c.DU->Count();) {
      const uint32_t n = std::min(writer.PartCapacity(), c.DU->Count() - rank);
      uint32_t* part = writer.PartList();
      for (uint32_t j = 0; j < n; ++j) {
        const uint64_t place = c.DU->Select(rank + j);
        if (place == PositionIterator::kNone) throw Error(kDUFindFailed);
        part[j] = uint32_t(place - so);
      }
      RemapBlockList(part, n, static_cast<uint8_t*>(writer.PartData()));
      writer.Submit(n);
      rank += n;
    }
    writer.Flush();
  }

  // 17. Directory and indirect blocks that stay are rewritten in place.
  {
    uint32_t done = 0;
    uint32_t from = 0;
    while (done < staying) {
      uint32_t n = 0;
      while (n < batch && done + n < staying) {
        const uint32_t b = Bitmap::FindNthSetBit(BlockBitmap2, from, 0, blockCount);
        if (b == Bitmap::kNotFound) throw Error(kBitmap2FindFailed);
        from = b + 1;
        if (targetData(b + so)) list[n++] = b;
      }
      RemapBlockList(list.data(), n, buffer.data());
      t.WriteListedBlocks(list.data(), n, buffer.data());
      done += n;
    }
  }

  // 18. The reserved i-nodes.
  if (R != 0) {
    AlignedSectors reserved(sectorSize, t.reservedInodeCache.size());
    std::memcpy(reserved.data(), t.reservedInodeCache.data(), reserved.size());
    for (uint32_t k = 0; k < R; ++k)
      t.WriteBlocks(t.InodeTableBlockAt(k), 1, reserved.data() + size_t{k} * blockBytes);
  }

  // 19-20. Bitmaps, free counts and empty i-node-table blocks of every target group.
  {
    t.freeBlocks = 0;
    t.freeInodes = 0;
    AlignedSectors bits(sectorSize, blockBytes);
    AlignedSectors zeros(sectorSize, blockBytes, AlignedSectors::Fill::kZeros);
    for (uint32_t group = 0; group < t.groupCount; ++group) {
      uint8_t* descriptor = t.Descriptor(group);
      uint32_t freeInGroup = 0;
      t.BuildGroupBlockBitmap(group, bits.data());
      const uint32_t start = t.GroupStart(group);
      for (uint32_t b = start; b < t.GroupEnd(group); ++b) {
        const uint32_t i = b - start;
        if (bits.data()[i / 8] >> (i % 8) & 1) continue;
        if (DestDataBlockIsUsed(b)) {
          bits.data()[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
        } else {
          ++freeInGroup;
        }
      }
      t.WriteBlocks(t.BlockBitmapBlock(group), 1, bits.data());
      Put16(descriptor, 12, static_cast<uint16_t>(freeInGroup));
      t.freeBlocks += freeInGroup;

      std::memset(bits.data(), 0xFF, blockBytes);
      uint32_t freeInodesInGroup = 0;
      const uint32_t firstInode = group * t.inodesPerGroup;
      for (uint32_t i = 0; i < t.inodesPerGroup; ++i) {
        if (DestInodeIsUsed(firstInode + i)) continue;
        bits.data()[i / 8] &= static_cast<uint8_t>(~(1u << (i % 8)));
        ++freeInodesInGroup;
      }
      t.WriteBlocks(t.InodeBitmapBlock(group), 1, bits.data());
      Put16(descriptor, 14, static_cast<uint16_t>(freeInodesInGroup));
      t.freeInodes += freeInodesInGroup;

      for (uint32_t j = 0; j < t.inodeTableBlocks; ++j) {
        const uint32_t k = group * t.inodeTableBlocks + j;
        if (k < R) continue;
        const uint32_t firstBit = j * inodesPerBlock;
        if (Bitmap::CountSetBits(bits.data(), firstBit, firstBit + inodesPerBlock) != 0) continue;
        const uint32_t place = t.InodeTableBlock(group) + j;
        const uint64_t position = place + to;
        const bool staleSourceTable = inSource(position) &&
                                      IsUnreservedTableBlock(uint32_t(position - so)) &&
                                      !c.usedInodeTableBlocks.Test(uint32_t(position - so));
        if (staleSourceTable) {
          t.sectorsWritten += t.blockSectors;
        } else {
          t.WriteBlocks(place, 1, zeros.data());
        }
      }
      t.progress(t.sectorsWritten, t.sectorsToCopy);
    }
  }

  // 21. A kept journal whose transactions are now applied starts empty.
  if (t.resetJournal) {
    AlignedSectors block(sectorSize, blockBytes);
    const uint32_t journalStart = t.Super32(kJnlBlocks);
    t.ReadBlocks(journalStart, 1, block.data());
    const uint32_t type = Processor::LoadBe<uint32_t>(block.data() + 4);
    if (Processor::LoadBe<uint32_t>(block.data()) != kJournalMagic ||
        (type != kJournalSuperblockV1 && type != kJournalSuperblockV2))
      throw Error(kJournalSuperblockCorrupted);
    Processor::StoreBe<uint32_t>(block.data() + 28, 0);
    std::memcpy(block.data() + 24, nextJournalSequence.data(), 4);
    t.WriteBlocks(journalStart, 1, block.data());
  }

  // 22.
  t.WriteMetadata();
}

}  // namespace resizer
