// The target layout of a ReiserFS format or copy, the overlap zone of a copy on one disk, and
// the block remapping that packs the source's used blocks behind the target's metadata.

#include <algorithm>

#include "fsproc/reiserfs/reiserfs_processor.h"

namespace resizer {

namespace {

const char kInvalidSafeShrink[] = "\001Internal error: invalid value of SafeShrinkBlocks";
const char kInvalidRemapBlock[] =
    "\001Internal error: invalid block in ReiserFSProcessor::RemapBlock";
const char kFreeRemapBlock[] = "\001Internal error: free block in ReiserFSProcessor::RemapBlock";
const char kInvalidCopiedBlock[] = "\001Internal error: invalid block in BlockIsCopied";
const char kFreeCopiedBlock[] = "\001Internal error: free block in BlockIsCopied";
const char kFittingImpossible[] = "\001Internal error: fitting is impossible";

class FittingImpossible : public Error {
 public:
  FittingImpossible() noexcept : Error(kFittingImpossible) {}
};

}  // namespace

void ReiserFSProcessor::TakeSourceLayout(const ReiserFSProcessor& source) {
  metadataEnd = source.metadataEnd;
  journalSize = source.journalSize;
  fileCount = source.fileCount;
  directoryCount = source.directoryCount;
  fileBytes = source.fileBytes;
  unixCounts = source.unixCounts;
  oldFormat = source.oldFormat;
  if (oldFormat) {
    volumeId.fill(0);
    label.fill(0);
  } else {
    label = source.label;
  }
}

void ReiserFSProcessor::CalculateParameters(const FormatParameters& format,
                                            FSProcessor* sourceBase) {
  ReiserFSProcessor* source = nullptr;
  if (sourceBase) {
    source = dynamic_cast<ReiserFSProcessor*>(sourceBase);
    if (!source || source->BlockBytes() % sectorSize != 0) throw Error(kResizeImpossible);
    blockSectors = source->BlockBytes() / sectorSize;
    if (format.blockSectorsWanted && format.blockSectorsWanted != blockSectors) {
      throw Error(kResizeImpossible);
    }
    if (!source->oldFormat && !format.newVolumeId) volumeId = source->volumeId;
  } else if (format.blockSectorsWanted) {
    blockSectors = format.blockSectorsWanted;
  } else {
    blockSectors = std::max<uint32_t>(sectorSize, format.minimalSize ? 512 : 4096) / sectorSize;
  }
  if (!source && !reiserfs::IsBlockSize(BlockBytes())) throw Error(kFormatImpossible);
  uint32_t needed = 0;
  for (;;) {
    superblockBlock = reiserfs::kSuperblockOffset / BlockBytes();
    blockCount = (regionSectors / blockSectors) & ~7u;
    const uint32_t usable = blockCount == 0 ? 0 : blockCount - BitmapCount();
    if (source) {
      needed = source->NeededBlocks();
      if (usable < needed) throw Error(kResizeImpossible);
      TakeSourceLayout(*source);
      break;
    }
    if (usable >= superblockBlock + 515) {
      journalSize = format.minimalSize
                        ? 512
                        : std::min(8192u, std::min(usable, BitsPerBitmap()) - superblockBlock - 3);
      metadataEnd = superblockBlock + journalSize + 3;
      needed = metadataEnd;
      usedEnd = metadataEnd + 1;
      break;
    }
    if (BlockBytes() <= 1023 || blockSectors <= 1) throw Error(kFormatImpossible);
    blockSectors /= 2;
  }
  if (format.labelGiven && !oldFormat) {
    label.fill(0);
    std::copy_n(format.label.begin(), reiserfs::kLabelBytes, label.begin());
  }
  if (format.minimalSize) {
    while (blockCount - BitmapCount() > needed) blockCount -= blockCount - BitmapCount() - needed;
  }
  freeBlocks = blockCount - BitmapCount() - needed;
  if (source && disk && source->disk == disk) PlanOverlap(*source, format, needed);
  fsSectors = blockSectors * blockCount;
}

// Moves the target start onto the source's block grid, then either resizes in place or keeps
// the blocks of the overlapping zone where they are.
void ReiserFSProcessor::PlanOverlap(ReiserFSProcessor& source, const FormatParameters& format,
                                    uint32_t needed) {
  const uint32_t h = blockSectors;
  const uint32_t sourceRest = source.startSector % h;
  const uint32_t targetRest = startSector % h;
  if (sourceRest != targetRest && format.fsByte) return;
  const uint32_t m = (sourceRest + h - targetRest) % h;
  const uint64_t shifted = uint64_t{startSector} + m;
  if (shifted == source.startSector && PlanInPlace(source, m, needed)) return;
  const uint32_t plainCount = blockCount;
  const uint32_t plainFree = freeBlocks;
  try {
    const uint32_t count = (regionSectors - m) / h;
    const uint32_t usable = count == 0 ? 0 : count - BitmapCount(count);
    if (usable < needed) throw FittingImpossible();
    blockCount = count;
    freeBlocks = usable - needed;
    const uint64_t zoneFirst =
        std::max<uint64_t>(source.startSector, shifted) + uint64_t{metadataEnd} * h;
    const uint64_t zoneEnd = std::min(uint64_t{source.startSector} + source.fsSectors,
                                      shifted + uint64_t{h} * blockCount);
    if (zoneFirst >= zoneEnd) throw FittingImpossible();
    MeasureZone(source, static_cast<uint32_t>(shifted), static_cast<uint32_t>(zoneFirst),
                static_cast<uint32_t>(zoneEnd));
    startSector = static_cast<uint32_t>(shifted);
    regionSectors -= m;
  } catch (const FittingImpossible&) {
    source.zone = Zone{};
    blockCount = plainCount;
    freeBlocks = plainFree;
  }
}

bool ReiserFSProcessor::PlanInPlace(const ReiserFSProcessor& source, uint32_t m, uint32_t needed) {
  const uint32_t count = (regionSectors - m) / blockSectors;
  if (count < source.usedEnd) return false;
  startSector = source.startSector;
  regionSectors -= m;
  blockCount = count;
  usedEnd = source.usedEnd;
  const uint32_t usable = count - BitmapCount();
  if (usable < needed) throw Error(kInvalidSafeShrink);
  freeBlocks = usable - needed;
  inPlace = true;
  return true;
}

void ReiserFSProcessor::MeasureZone(ReiserFSProcessor& source, uint32_t targetZero,
                                    uint32_t zoneFirst, uint32_t zoneEnd) {
  const uint32_t h = blockSectors;
  const uint32_t b = BitsPerBitmap();
  source.EnsureTreeWalked();
  Zone z;
  z.sourceStart = (zoneFirst - source.startSector) / h;
  z.sourceEnd = (zoneEnd - source.startSector) / h;
  z.targetStart = (zoneFirst - targetZero) / h;
  z.targetEnd = (zoneEnd - targetZero) / h;
  z.firstUsed = source.CompactIndex(z.sourceStart);
  const uint32_t endUsed = source.CompactIndex(z.sourceEnd);
  const uint32_t pointers = Bitmap::CountSetBits(source.pointerNodes.Words(), z.firstUsed, endUsed);
  uint32_t kept = endUsed - z.firstUsed - pointers;
  z.holes = (z.sourceEnd - z.sourceStart) - (endUsed - z.firstUsed);
  z.firstBitmap = (z.targetStart + b - 1) / b * b;
  for (uint32_t t = z.firstBitmap; t < z.targetEnd; t += b) {
    const uint32_t s = t - z.targetStart + z.sourceStart;
    if (source.usedMap.Test(s)) {
      ++z.movers;
      if (!source.pointerNodes.Test(source.CompactIndex(s))) --kept;
    } else {
      --z.holes;
    }
  }
  if (kept == 0) throw FittingImpossible();
  z.kept = kept;
  // Data positions before the zone's ends: a bitmap position at an end is not one of them.
  z.compactStart = z.targetStart - (z.targetStart - 1) / b - metadataEnd;
  z.compactEnd = z.targetEnd - (z.targetEnd - 1) / b - metadataEnd;
  z.active = true;
  source.zone = z;
}

// ---- Remapping (on the source) ----

uint32_t ReiserFSProcessor::SourceBlockAtTarget(uint32_t targetBlock) const {
  return targetBlock - zone.targetStart + zone.sourceStart;
}

bool ReiserFSProcessor::TargetIsBitmapPosition(uint32_t sourceBlock) const {
  return (sourceBlock - zone.sourceStart + zone.targetStart) % BitsPerBitmap() == 0;
}

// Used source blocks at target bitmap positions of the zone below block.
uint32_t ReiserFSProcessor::ZoneCompactIndex(uint32_t block) const {
  uint32_t movers = 0;
  for (uint32_t t = zone.firstBitmap; t < zone.targetEnd; t += BitsPerBitmap()) {
    const uint32_t s = SourceBlockAtTarget(t);
    if (s >= block) break;
    if (usedMap.Test(s)) ++movers;
  }
  return zone.firstUsed + movers;
}

// The n-th free source block of the zone that the target can take (not at a target bitmap
// position).
uint32_t ReiserFSProcessor::NthZoneHole(uint32_t n) const {
  uint32_t skipped = 0;
  for (;;) {
    const uint32_t found =
        rankIndex->FindNthClearBit(zone.sourceStart, n + skipped, zone.sourceEnd);
    if (found == Bitmap::kNotFound) throw Error(kFittingImpossible);
    uint32_t passed = 0;
    for (uint32_t t = zone.firstBitmap; t < zone.targetEnd; t += BitsPerBitmap()) {
      const uint32_t s = SourceBlockAtTarget(t);
      if (s > found) break;
      if (!usedMap.Test(s)) ++passed;
    }
    if (passed == skipped) return found;
    skipped = passed;
  }
}

uint32_t ReiserFSProcessor::RemapBlock(uint32_t block) const {
  if (block >= blockCount) throw Error(kInvalidRemapBlock);
  if (!usedMap.Test(block)) throw Error(kFreeRemapBlock);
  uint32_t n = 0;
  if (!zone.active || block < zone.sourceStart) {
    n = CompactIndex(block);
  } else if (block < zone.sourceEnd) {
    if (!TargetIsBitmapPosition(block)) return block - zone.sourceStart + zone.targetStart;
    n = ZoneCompactIndex(block);
  } else {
    n = zone.firstUsed + zone.movers + CompactIndex(block) - CompactIndex(zone.sourceEnd);
  }
  return TargetOfCompact(n);
}

uint32_t ReiserFSProcessor::TargetOfCompact(uint32_t n) const {
  if (zone.active && n >= zone.compactStart) {
    if (n - zone.compactStart < zone.holes) {
      return NthZoneHole(n - zone.compactStart) - zone.sourceStart + zone.targetStart;
    }
    n += zone.compactEnd - zone.compactStart - zone.holes;
  }
  return CompactToBlock(n);
}

bool ReiserFSProcessor::BlockIsCopied(uint32_t block) const {
  if (block >= blockCount) throw Error(kInvalidCopiedBlock);
  if (!usedMap.Test(block)) throw Error(kFreeCopiedBlock);
  if (!zone.active || block < zone.sourceStart || block >= zone.sourceEnd) return true;
  return TargetIsBitmapPosition(block);
}

}  // namespace resizer
