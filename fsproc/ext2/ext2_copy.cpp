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

constexpr uint32_t kMinimumCopyBuffer = 4194304;

bool RegionsOverlap(const FSProcessor& a, const FSProcessor& b) {
  return a.disk && a.disk == b.disk &&
         uint64_t{a.startSector} < uint64_t{b.startSector} + b.regionSectors &&
         uint64_t{b.startSector} < uint64_t{a.startSector} + a.regionSectors;
}

// The bit sources of the copy: what the source and the target hold at a position of the line.
// Holds references into the source, the target and the copy state, which outlive the iterators.
class PositionLine {
 public:
  PositionLine(const Ext2fsProcessor& source, const Ext2CopyState& c)
      : source_(source),
        target_(*c.target),
        usedTables_(c.usedInodeTableBlocks),
        so_(c.sourceOffset),
        to_(c.targetOffset) {}

  bool InSource(uint64_t p) const { return p >= so_ && p - so_ < source_.blockCount; }
  bool InTarget(uint64_t p) const { return p >= to_ && p - to_ < target_.blockCount; }
  // A data, attribute, indirect or directory block of the source.
  bool SourceUsed(uint64_t p) const {
    return InSource(p) && (source_.BlockBitmap.Test(uint32_t(p - so_)) ||
                           source_.BlockBitmap2.Test(uint32_t(p - so_)));
  }
  // A source i-node-table block beyond the reserved ones that holds a used i-node.
  bool SourceInodeTableUsed(uint64_t p) const {
    return InSource(p) && usedTables_.Test(uint32_t(p - so_));
  }
  bool TargetData(uint64_t p) const {
    return InTarget(p) && target_.IsDataAreaBlock(uint32_t(p - to_));
  }
  // A target i-node-table block beyond the reserved ones.
  bool TargetInodeTable(uint64_t p) const {
    return InTarget(p) && target_.IsUnreservedTableBlock(uint32_t(p - to_));
  }

 private:
  const Ext2fsProcessor& source_;
  const Ext2fsProcessor& target_;
  const Bitmap& usedTables_;
  uint64_t so_;
  uint64_t to_;
};

}  // namespace

Ext2CopyBuffer::Ext2CopyBuffer(uint32_t sectorSize, uint32_t reservedTableBlocks,
                               uint32_t blockBytes, uint32_t minimumBytes)
    : bytes(std::max<size_t>(size_t{reservedTableBlocks} * 8196, minimumBytes)),
      data(sectorSize, bytes),
      batch(static_cast<uint32_t>(bytes / (blockBytes + 4))),
      list(batch) {}

void Ext2fsProcessor::Resize(FSProcessor& source) {
  auto* volume = dynamic_cast<Ext2fsProcessor*>(&source);
  if (!volume) throw Error(kResizeImpossible);
  volume->CopyTo(*this);
}

// ---- The copy ----

void Ext2fsProcessor::CopyTo(Ext2fsProcessor& t) {
  copy = std::make_unique<Ext2CopyState>();
  copy->target = &t;
  t.sectorsWritten = 0;
  KeepBootBlock(t);
  VerifyInodeBlocks(kBadBlockIndex, badBlocks, VerifyMode::kBadBlocks);
  ChooseJournalCopy(t);
  SetPositionOffsets(t);
  StartTargetSuperblock(t);
  KeepOnlyContentBlocks();
  MarkUsedInodeTableBlocks();
  BuildMoveIterators(t);
  NumberInternalInodes();
  FindFoldLimit();
  if (newJournalBlocks != 0) PlaceNewJournal(t);
  const uint32_t staying = CountBlocksRewrittenInPlace();
  Ext2CopyBuffer buffer(sectorSize, reservedInodeTableBlocks, BlockBytes(),
                        BlockWriter::BufferUnits(t, disk, kMinimumCopyBuffer));
  CountSectorsToCopy(t, staying);
  WriteJournalBlocksHome(t, buffer);
  MoveDataOffTargetTables(t, buffer);
  CopyInodeTables(t, buffer);
  MoveBlocksOutsideTarget(t, buffer);
  RewriteStayingBlocks(t, buffer, staying);
  WriteReservedInodes(t);
  WriteTargetGroups(t);
  ResetKeptJournal(t);
  t.WriteMetadata();
}

// The boot block stays with the volume; it is read before anything is written.
void Ext2fsProcessor::KeepBootBlock(Ext2fsProcessor& t) {
  const uint32_t sectors = (kSuperblockBytes + sectorSize - 1) / sectorSize;
  AlignedSectors boot(sectorSize, size_t{sectors} * sectorSize);
  ReadSectors(0, sectors, boot.data());
  std::memcpy(t.bootBlock.data(), boot.data(), kSuperblockBytes);
}

// 2. The journal is dropped (its blocks become free), kept (and reset when it holds
// transactions), or made new in the target.
void Ext2fsProcessor::ChooseJournalCopy(Ext2fsProcessor& t) {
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
}

// 3. The position line: on one device, equal positions are the same disk blocks; otherwise the
// target's positions follow the source's.
void Ext2fsProcessor::SetPositionOffsets(Ext2fsProcessor& t) {
  Ext2CopyState& c = *copy;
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
}

// 4-5. The target's reserved i-nodes, superblock and descriptors; its reserved blocks keep the
// source's share of the blocks that files can use.
void Ext2fsProcessor::StartTargetSuperblock(Ext2fsProcessor& t) {
  t.reservedInodeCache.assign(size_t{reservedInodeTableBlocks} * BlockBytes(), 0);
  t.superblock = superblock;
  t.InitSuperblock();
  const uint64_t u = uint64_t{usedDataBlocks} + freeBlocks;
  const uint64_t reserved = std::min<uint64_t>(Super32(kReservedBlocks), u);
  const uint64_t scaled =
      u == 0 ? 0 : (reserved * (uint64_t{usedDataBlocks} + t.freeBlocks) + u / 2) / u;
  t.SetSuper32(kReservedBlocks, static_cast<uint32_t>(scaled));
}

// 6. Only data, attribute, indirect and directory blocks stay in the source bitmaps.
void Ext2fsProcessor::KeepOnlyContentBlocks() {
  BlockBitmap.SetRange(0, firstDataBlock, false);
  for (uint32_t group = 0; group < groupCount; ++group) {
    const uint32_t start = GroupStart(group);
    BlockBitmap.SetRange(start, start + GroupHeadBlocks(group), false);
    BlockBitmap.Clear(BlockBitmapBlock(group));
    BlockBitmap.Clear(InodeBitmapBlock(group));
    BlockBitmap.SetRange(InodeTableBlock(group), InodeTableBlock(group) + inodeTableBlocks, false);
  }
}

// 7. The source i-node-table blocks beyond the reserved ones that hold a used i-node.
void Ext2fsProcessor::MarkUsedInodeTableBlocks() {
  Ext2CopyState& c = *copy;
  c.usedInodeTableBlocks.Allocate(blockCount);
  const uint32_t tableBlocks = groupCount * inodeTableBlocks;
  for (uint32_t k = reservedInodeTableBlocks; k < tableBlocks; ++k) {
    const uint32_t first = k * inodesPerBlock;
    if (Bitmap::FindNthSetBit(usedInodes, first, 0, first + inodesPerBlock) != Bitmap::kNotFound)
      c.usedInodeTableBlocks.Set(InodeTableBlockAt(k));
  }
}

// 7. The iterators over the position line and their counts; a target too small for what moves
// fails here, before anything is written.
void Ext2fsProcessor::BuildMoveIterators(Ext2fsProcessor& t) {
  Ext2CopyState& c = *copy;
  const PositionLine line(*this, c);
  const uint64_t so = c.sourceOffset;
  const uint64_t to = c.targetOffset;
  const uint64_t sourceEnd = so + blockCount;
  const uint64_t targetEnd = to + t.blockCount;
  const uint64_t sharedFirst = std::max(so, to);
  const uint64_t sharedEnd = std::max(sharedFirst, std::min(sourceEnd, targetEnd));
  c.DI = std::make_unique<PositionIterator>(sharedFirst, sharedEnd, [line](uint64_t p) {
    return line.SourceUsed(p) && line.TargetInodeTable(p);
  });
  c.II = std::make_unique<PositionIterator>(sharedFirst, sharedEnd, [line](uint64_t p) {
    return line.SourceInodeTableUsed(p) && line.TargetInodeTable(p);
  });
  c.ID = std::make_unique<PositionIterator>(sharedFirst, sharedEnd, [line](uint64_t p) {
    return line.SourceInodeTableUsed(p) && line.TargetData(p);
  });
  c.DU = std::make_unique<PositionIterator>(so, sourceEnd, [line](uint64_t p) {
    return line.SourceUsed(p) && !line.TargetData(p) && !line.TargetInodeTable(p);
  });
  c.IU = std::make_unique<PositionIterator>(so, sourceEnd, [line](uint64_t p) {
    return line.SourceInodeTableUsed(p) && !line.TargetData(p) && !line.TargetInodeTable(p);
  });
  c.FD = std::make_unique<PositionIterator>(to, targetEnd, [line](uint64_t p) {
    return line.TargetData(p) && !line.SourceUsed(p) && !line.SourceInodeTableUsed(p);
  });
  c.FI = std::make_unique<PositionIterator>(to, targetEnd, [line](uint64_t p) {
    return line.TargetInodeTable(p) && !line.SourceUsed(p) && !line.SourceInodeTableUsed(p);
  });
  c.count = std::min(c.FD->Count(), c.DI->Count());
  c.exchanges = c.DI->Count() - c.count;
  const uint64_t moved = uint64_t{c.DI->Count()} + c.DU->Count() + newJournalBlocks;
  // Every moved block needs a free data place or one freed by a moved i-node-table block.
  if (moved > uint64_t{c.FD->Count()} + c.ID->Count()) throw Error(kResizeImpossible);
}

// 7. The internal i-node numbers: the reserved table blocks, then the II, ID and IU blocks.
void Ext2fsProcessor::NumberInternalInodes() {
  Ext2CopyState& c = *copy;
  c.internalSpace = (reservedInodeTableBlocks + c.II->Count() + c.ID->Count() + c.IU->Count()) *
                    inodesPerBlock;
  c.inodeTargets = c.target->inodeCount;
  c.internalUsed = std::make_unique<RankIndex<LocalBitSource>>(
      LocalBitSource(0, c.internalSpace, std::function<bool(uint32_t)>([this](uint32_t n) {
                       return usedInodes.Test(InodeInt2Src(n));
                     })));
}

// 8. Folding: the used i-nodes at or beyond the target's i-node count fill the free internal
// numbers below foldLimit.
void Ext2fsProcessor::FindFoldLimit() {
  Ext2CopyState& c = *copy;
  const uint32_t total = c.internalUsed->CountSetBits(c.inodeTargets, c.internalSpace);
  c.foldLimit = total == 0 ? 0 : c.internalUsed->FindNthClearBit(0, total - 1, 0xFFFFFFFF) + 1;
}

// 9. A new journal behind all moved blocks, in the same order of free places.
void Ext2fsProcessor::PlaceNewJournal(Ext2fsProcessor& t) {
  const Ext2CopyState& c = *copy;
  t.journalBlockList.resize(newJournalBlocks);
  const uint64_t firstPlace = uint64_t{c.DI->Count()} + c.DU->Count();
  for (uint32_t i = 0; i < newJournalBlocks; ++i) {
    const uint64_t e = firstPlace + i;
    const uint64_t place =
        e < c.FD->Count() ? c.FD->Select(uint32_t(e)) : c.ID->Select(uint32_t(e - c.FD->Count()));
    if (place == PositionIterator::kNone) throw Error(kInvalidJournalBlock);
    t.journalBlockList[i] = uint32_t(place - c.targetOffset);
  }
  std::sort(t.journalBlockList.begin(), t.journalBlockList.end());
  if (t.journalBlockList.back() >= t.blockCount) throw Error(kInvalidJournalBlock);
}

// 10. Directory and indirect blocks that stay where they are but are rewritten there.
uint32_t Ext2fsProcessor::CountBlocksRewrittenInPlace() const {
  const PositionLine line(*this, *copy);
  uint32_t staying = 0;
  for (uint32_t b = 0; b < blockCount; ++b)
    if (BlockBitmap2.Test(b) && line.TargetData(b + copy->sourceOffset)) ++staying;
  return staying;
}

// 12. What will be written, for the progress.
void Ext2fsProcessor::CountSectorsToCopy(Ext2fsProcessor& t, uint32_t staying) {
  const Ext2CopyState& c = *copy;
  const uint32_t overlayBlocks = c.overlap ? journalOverlay.Count() : 0;
  t.sectorsToCopy =
      overlayBlocks * blockSectors +
      t.blockSectors * ((t.resetJournal ? 1 : 0) + t.MetadataBlocks() + 2 * c.DI->Count() +
                        c.DU->Count() + newJournalBlocks + staying - c.count);
  t.progress(0, t.sectorsToCopy);
}

// 13. On one device, the journal's committed blocks go home first; from here on source reads are
// plain reads.
void Ext2fsProcessor::WriteJournalBlocksHome(Ext2fsProcessor& t, Ext2CopyBuffer& buffer) {
  if (!copy->overlap || journalOverlay.Empty()) return;
  const uint32_t overlayBlocks = journalOverlay.Count();
  for (uint32_t i = 0; i < overlayBlocks;) {
    const uint32_t n = std::min(buffer.batch, overlayBlocks - i);
    for (uint32_t j = 0; j < n; ++j) buffer.list[j] = journalOverlay.BlockAt(i + j);
    ReadBlockList(buffer.list.data(), n, buffer.data.data());
    const uint32_t before = sectorsWritten;
    WriteListedBlocks(buffer.list.data(), n, buffer.data.data());
    t.sectorsWritten += sectorsWritten - before;
    t.progress(t.sectorsWritten, t.sectorsToCopy);
    i += n;
  }
  journalOverlay.Clear();
}

// 14. Data on target i-node-table places moves out; with |DI| > |FD| the last of them
// exchange places with source i-node-table blocks in the target data area.
void Ext2fsProcessor::MoveDataOffTargetTables(Ext2fsProcessor& t, Ext2CopyBuffer& buffer) {
  const Ext2CopyState& c = *copy;
  const uint32_t blockBytes = BlockBytes();
  const uint32_t pairBatch = std::max(1u, buffer.batch / 2);
  for (uint32_t rank = 0; rank < c.DI->Count();) {
    const bool exchanging = rank >= c.count;
    const uint32_t n = std::min(exchanging ? pairBatch : buffer.batch,
                                (exchanging ? c.DI->Count() : c.count) - rank);
    for (uint32_t j = 0; j < n; ++j) {
      const uint64_t place = c.DI->Select(rank + j);
      if (place == PositionIterator::kNone) throw Error(kDIFindFailed);
      buffer.list[j] = uint32_t(place - c.sourceOffset);
    }
    std::vector<uint32_t> tablePlaces;
    std::vector<uint32_t> tableSources;
    if (exchanging) {
      for (uint32_t j = 0; j < n; ++j) {
        tablePlaces.push_back(uint32_t(c.DI->Select(rank + j) - c.targetOffset));
        tableSources.push_back(uint32_t(c.ID->Select(rank + j - c.count) - c.sourceOffset));
      }
    }
    RemapBlockList(buffer.list.data(), n, buffer.data.data());
    uint8_t* tables = buffer.data.data() + size_t{n} * blockBytes;
    if (exchanging) ReadBlockList(tableSources.data(), n, tables);
    t.WriteListedBlocks(buffer.list.data(), n, buffer.data.data());
    if (exchanging) t.WriteListedBlocks(tablePlaces.data(), n, tables);
    rank += n;
  }
}

// 15. The i-node tables, internal block by internal block, each followed by the folded i-nodes
// that fill its free slots below foldLimit; written behind by a block writer.
void Ext2fsProcessor::CopyInodeTables(Ext2fsProcessor& t, Ext2CopyBuffer& buffer) {
  const Ext2CopyState& c = *copy;
  const uint32_t blockBytes = BlockBytes();
  const unsigned parts = BlockWriter::PartCount(t, disk);
  const uint32_t units = static_cast<uint32_t>((buffer.bytes - blockBytes) /
                                               (parts * (blockBytes + 4) + 4 * inodesPerBlock));
  const uint32_t slots = parts * units;
  std::vector<uint32_t> targets(slots);
  BlockWriter writer;
  writer.SetUp(targets.data(), slots, buffer.data.data(), t, disk);
  uint8_t* readBlock = buffer.data.data() + size_t{slots} * blockBytes;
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

// 16. Used blocks outside the target's data and tables move, written behind by a block writer.
void Ext2fsProcessor::MoveBlocksOutsideTarget(Ext2fsProcessor& t, Ext2CopyBuffer& buffer) {
  const Ext2CopyState& c = *copy;
  BlockWriter writer;
  writer.SetUp(buffer.list.data(), buffer.batch, buffer.data.data(), t, disk);
  for (uint32_t rank = 0; rank < c.DU->Count();) {
    const uint32_t n = std::min(writer.PartCapacity(), c.DU->Count() - rank);
    uint32_t* part = writer.PartList();
    for (uint32_t j = 0; j < n; ++j) {
      const uint64_t place = c.DU->Select(rank + j);
      if (place == PositionIterator::kNone) throw Error(kDUFindFailed);
      part[j] = uint32_t(place - c.sourceOffset);
    }
    RemapBlockList(part, n, static_cast<uint8_t*>(writer.PartData()));
    writer.Submit(n);
    rank += n;
  }
  writer.Flush();
}

// 17. Directory and indirect blocks that stay are rewritten in place.
void Ext2fsProcessor::RewriteStayingBlocks(Ext2fsProcessor& t, Ext2CopyBuffer& buffer,
                                           uint32_t staying) {
  const PositionLine line(*this, *copy);
  const uint64_t so = copy->sourceOffset;
  uint32_t done = 0;
  uint32_t from = 0;
  while (done < staying) {
    uint32_t n = 0;
    while (n < buffer.batch && done + n < staying) {
      const uint32_t b = Bitmap::FindNthSetBit(BlockBitmap2, from, 0, blockCount);
      if (b == Bitmap::kNotFound) throw Error(kBitmap2FindFailed);
      from = b + 1;
      if (line.TargetData(b + so)) buffer.list[n++] = b;
    }
    RemapBlockList(buffer.list.data(), n, buffer.data.data());
    t.WriteListedBlocks(buffer.list.data(), n, buffer.data.data());
    done += n;
  }
}

// 18. The reserved i-nodes, collected in the target's cache by the i-node copy.
void Ext2fsProcessor::WriteReservedInodes(Ext2fsProcessor& t) {
  const uint32_t R = reservedInodeTableBlocks;
  if (R == 0) return;
  AlignedSectors reserved(sectorSize, t.reservedInodeCache.size());
  std::memcpy(reserved.data(), t.reservedInodeCache.data(), reserved.size());
  for (uint32_t k = 0; k < R; ++k)
    t.WriteBlocks(t.InodeTableBlockAt(k), 1, reserved.data() + size_t{k} * BlockBytes());
}

// 19-20. Bitmaps, free counts and empty i-node-table blocks of every target group.
void Ext2fsProcessor::WriteTargetGroups(Ext2fsProcessor& t) {
  t.freeBlocks = 0;
  t.freeInodes = 0;
  AlignedSectors bits(sectorSize, BlockBytes());
  AlignedSectors zeros(sectorSize, BlockBytes(), AlignedSectors::Fill::kZeros);
  for (uint32_t group = 0; group < t.groupCount; ++group) {
    WriteTargetBlockBitmap(t, group, bits.data());
    WriteTargetInodeBitmap(t, group, bits.data());
    ZeroEmptyTargetTableBlocks(t, group, bits.data(), zeros.data());
    t.progress(t.sectorsWritten, t.sectorsToCopy);
  }
}

// 19. A group's block bitmap: its metadata, and the data places that hold a block after the copy.
void Ext2fsProcessor::WriteTargetBlockBitmap(Ext2fsProcessor& t, uint32_t group, uint8_t* bits) {
  uint32_t freeInGroup = 0;
  t.BuildGroupBlockBitmap(group, bits);
  const uint32_t start = t.GroupStart(group);
  for (uint32_t b = start; b < t.GroupEnd(group); ++b) {
    const uint32_t i = b - start;
    if (bits[i / 8] >> (i % 8) & 1) continue;
    if (DestDataBlockIsUsed(b)) {
      bits[i / 8] |= static_cast<uint8_t>(1u << (i % 8));
    } else {
      ++freeInGroup;
    }
  }
  t.WriteBlocks(t.BlockBitmapBlock(group), 1, bits);
  Put16(t.Descriptor(group), 12, static_cast<uint16_t>(freeInGroup));
  t.freeBlocks += freeInGroup;
}

// 19. A group's i-node bitmap; the bits beyond the group's i-nodes stay set.
void Ext2fsProcessor::WriteTargetInodeBitmap(Ext2fsProcessor& t, uint32_t group, uint8_t* bits) {
  std::memset(bits, 0xFF, BlockBytes());
  uint32_t freeInodesInGroup = 0;
  const uint32_t firstInode = group * t.inodesPerGroup;
  for (uint32_t i = 0; i < t.inodesPerGroup; ++i) {
    if (DestInodeIsUsed(firstInode + i)) continue;
    bits[i / 8] &= static_cast<uint8_t>(~(1u << (i % 8)));
    ++freeInodesInGroup;
  }
  t.WriteBlocks(t.InodeBitmapBlock(group), 1, bits);
  Put16(t.Descriptor(group), 14, static_cast<uint16_t>(freeInodesInGroup));
  t.freeInodes += freeInodesInGroup;
}

// 20. The group's i-node-table blocks without a used i-node (inodeBits) are zeroed, except where
// the disk holds a source table block without a used i-node: that stays and counts as written.
void Ext2fsProcessor::ZeroEmptyTargetTableBlocks(Ext2fsProcessor& t, uint32_t group,
                                                 const uint8_t* inodeBits, const uint8_t* zeros) {
  const Ext2CopyState& c = *copy;
  const PositionLine line(*this, c);
  for (uint32_t j = 0; j < t.inodeTableBlocks; ++j) {
    const uint32_t k = group * t.inodeTableBlocks + j;
    if (k < reservedInodeTableBlocks) continue;
    const uint32_t firstBit = j * inodesPerBlock;
    if (Bitmap::CountSetBits(inodeBits, firstBit, firstBit + inodesPerBlock) != 0) continue;
    const uint32_t place = t.InodeTableBlock(group) + j;
    const uint64_t position = place + c.targetOffset;
    const uint64_t sourceBlock = position - c.sourceOffset;
    const bool staleSourceTable = line.InSource(position) &&
                                  IsUnreservedTableBlock(uint32_t(sourceBlock)) &&
                                  !c.usedInodeTableBlocks.Test(uint32_t(sourceBlock));
    if (staleSourceTable) {
      t.sectorsWritten += t.blockSectors;
    } else {
      t.WriteBlocks(place, 1, zeros);
    }
  }
}

// 21. A kept journal whose transactions are now applied starts empty, at the next sequence.
void Ext2fsProcessor::ResetKeptJournal(Ext2fsProcessor& t) {
  if (!t.resetJournal) return;
  AlignedSectors block(sectorSize, BlockBytes());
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

}  // namespace resizer
