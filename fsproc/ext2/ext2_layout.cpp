// The layout of a new volume, or of a copy into another region: block size, groups, i-node
// tables, free blocks and, for ext3, the journal.

#include <algorithm>
#include <bit>

#include "fsproc/ext2/ext2_processor.h"

namespace resizer {

using namespace ext2;

namespace {

const char kNewGroupCountFailed[] =
    "\001Internal error: DoCalculateParameters failed for new group count";
const char kRestoreFailed[] = "\001Internal error: DoCalculateParameters failed after restore";
const char kParametersIncorrect[] =
    "\001Internal error: ext2fs parameters are incorrectly calculated";
const char kTooManyIndirectBlocks[] = "\001Internal error: too many indirect blocks";

constexpr uint32_t kNewVolumeFeatures = kSparseSuper | kFileType | kIndexedDirs;
constexpr uint32_t kSwitchableFeatures =
    kSparseSuper | kFileType | kLargeFile | kDirPrealloc | kIndexedDirs;
constexpr uint32_t kDefaultBytesPerInode = 8192;
constexpr uint32_t kNewJournalBlocks = 1024;
constexpr uint32_t kLargeVolumeBytes = 0x20000000;

bool Overlap(const FSProcessor& a, const FSProcessor& b) {
  return a.disk && a.disk == b.disk &&
         uint64_t{a.startSector} < uint64_t{b.startSector} + b.regionSectors &&
         uint64_t{b.startSector} < uint64_t{a.startSector} + a.regionSectors;
}

}  // namespace

uint32_t Ext2fsProcessor::JournalFileBlocks(uint32_t n) const {
  if (n < 13) return n;
  const uint32_t k = (n - 13) / addressesPerBlock;
  if (k == 0) return n + 1;
  const uint32_t d = (k - 1) / addressesPerBlock;
  if (d == 0) return n + k + 2;
  if ((d - 1) / addressesPerBlock == 0) return n + k + d + 3;
  throw Error(kTooManyIndirectBlocks);
}

void Ext2fsProcessor::CalculateParameters(const FormatParameters& format, FSProcessor* source) {
  Ext2fsProcessor* s = Ext2Source(source);
  const uint32_t toggles = ChooseFeatures(format, s);
  const uint32_t blockBytes = ChooseBlockBytes(format, s, toggles);
  blockSectors = blockBytes / sectorSize;
  inodesPerBlock = blockBytes / kInodeBytes;
  uint32_t bytesPerInode = format.fsWordBWanted;
  const bool makeJournal = IsExt3() && (!s || !s->IsExt3());
  const uint32_t usedInodeCount = TakeOverContents(format, s, bytesPerInode);
  LayOutGroups(blockBytes, makeJournal, usedInodeCount);
  if (!DoCalculateParameters(format, bytesPerInode)) throw Error(kResizeImpossible);
  if (minimalSize) {
    ShrinkToMinimum(format, bytesPerInode);
  } else if (makeJournal && blockCount > 32767) {
    GrowNewJournal();
  }
  FinishParameters(format, s, usedInodeCount, blockBytes);
}

// 1. The source, which must be an ext2 or ext3 volume; null for a new volume.
Ext2fsProcessor* Ext2fsProcessor::Ext2Source(FSProcessor* source) {
  if (!source) return nullptr;
  auto* s = dynamic_cast<Ext2fsProcessor*>(source);
  if (!s || (s->GetType() != kFsExt2 && s->GetType() != kFsExt3)) throw Error(kResizeImpossible);
  return s;
}

// 2-3. The features: the source's (or a new volume's) with the switchable ones the format asks to
// change; the changed bits.
uint32_t Ext2fsProcessor::ChooseFeatures(const FormatParameters& format, Ext2fsProcessor* s) {
  minimalSize = format.minimalSize != 0;
  features = s ? s->features & ~uint32_t{kMetaBg} : kNewVolumeFeatures;
  largeFileSeen = s ? s->largeFileSeen : 0;
  const uint32_t toggles = (features ^ format.fsOptions) & format.fsOptionMask;
  if (s && (s->features & kLargeFile) && s->largeFileSeen && (toggles & kLargeFile))
    throw Error(kResizeImpossible);
  features ^= toggles & kSwitchableFeatures;
  return toggles;
}

// 4. The block size: the source's, the one asked for, or one that suits the volume's size.
uint32_t Ext2fsProcessor::ChooseBlockBytes(const FormatParameters& format, Ext2fsProcessor* s,
                                           uint32_t toggles) {
  uint32_t blockBytes = 0;
  if (s) {
    if (toggles & kFileType) s->clearFileTypes = 1;
    if (toggles & kIndexedDirs) s->clearIndexFlags = 1;
    blockBytes = s->BlockBytes();
    if (blockBytes % sectorSize != 0 ||
        (format.blockSectorsWanted != 0 && format.blockSectorsWanted != blockBytes / sectorSize))
      throw Error(kResizeImpossible);
    flags = s->flags & kBadSymlink;
  } else if (format.blockSectorsWanted != 0) {
    blockBytes = format.blockSectorsWanted * sectorSize;
    if (blockBytes < 1024 || blockBytes > 8192 || !std::has_single_bit(blockBytes))
      throw Error(kFormatImpossible);
  } else {
    if (!minimalSize && fsSectors >= kLargeVolumeBytes / sectorSize) {
      blockBytes = 4096;
    } else {
      blockBytes = 1024;
      while (blockBytes < sectorSize && blockBytes <= 4095) blockBytes *= 2;
    }
    if (blockBytes % sectorSize != 0) throw Error(kFormatImpossible);
  }
  return blockBytes;
}

// 5-6. What the source brings (its contents' counts, label, journal), or a new volume's; the
// i-nodes in use.
uint32_t Ext2fsProcessor::TakeOverContents(const FormatParameters& format, Ext2fsProcessor* s,
                                           uint32_t& bytesPerInode) {
  journalInode = 0xFFFFFFFF;
  journalBlocks = journalAllocated = 0;
  if (!s) {
    usedDataBlocks = 2;
    reservedInodes = 10;
    reservedInodeTableBlocks = 9 / inodesPerBlock + 1;
    directoryCount = 2;
    return 11;
  }
  if (!disk) {
    if (fsSectors < blockSectors) throw Error(kFormatImpossible);
    fsSectors = fsSectors - blockSectors + 1;
  } else if (Overlap(*this, *s)) {
    AlignWithOverlappingSource(format, *s);
  }
  usedDataBlocks = s->usedDataBlocks;
  reservedInodes = s->reservedInodes;
  reservedInodeTableBlocks = s->reservedInodeTableBlocks;
  unixCounts = s->unixCounts;
  fileCount = s->fileCount;
  fileBytes = s->fileBytes;
  directoryCount = s->directoryCount;
  label = s->label;
  if (!format.newVolumeId) volumeId = s->volumeId;
  if (bytesPerInode == 0) bytesPerInode = s->blocksPerGroup * kInodeBytes / s->inodeTableBlocks;
  if (s->IsExt3()) {
    if (IsExt3()) {
      journalInode = s->journalInode;
      journalBlocks = s->journalBlocks;
      journalAllocated = s->journalAllocated;
    } else {
      usedDataBlocks -= s->journalAllocated;
    }
  }
  return s->inodeCount - s->freeInodes;
}

// A target over its own source keeps the blocks where they are: its start moves to the source's
// block grid.
void Ext2fsProcessor::AlignWithOverlappingSource(const FormatParameters& format,
                                                 const Ext2fsProcessor& s) {
  if (s.badBlocks != 0) throw Error(kBadBlocksResize);
  int64_t shift = int64_t{s.startSector % blockSectors} - int64_t{startSector % blockSectors};
  if (shift < 0) shift += blockSectors;
  if (shift == 0) return;
  if (format.fsByte || shift >= regionSectors) throw Error(kResizeImpossible);
  startSector += static_cast<uint32_t>(shift);
  regionSectors -= static_cast<uint32_t>(shift);
  fsSectors -= static_cast<uint32_t>(shift);
}

// 7-10. Addresses per block, a new journal's first size, the blocks and the groups.
void Ext2fsProcessor::LayOutGroups(uint32_t blockBytes, bool makeJournal, uint32_t usedInodeCount) {
  addressesPerBlock = blockBytes / 4;
  if (makeJournal) {
    journalInode = 7;
    journalBlocks = kNewJournalBlocks;
    journalAllocated = JournalFileBlocks(kNewJournalBlocks);
    usedDataBlocks += journalAllocated;
  }
  neededInodeTableBlocks = (usedInodeCount - 1) / inodesPerBlock + 1;
  blockCount = fsSectors / blockSectors;
  firstDataBlock = blockBytes == 1024 ? 1 : 0;
  if (firstDataBlock >= blockCount) throw Error(kFormatImpossible);
  blocksPerGroup = std::min(8 * blockBytes, kMaxPerGroup);
  groupCount = (blockCount - firstDataBlock - 1) / blocksPerGroup + 1;
}

// 11-12 for a volume of the smallest size: whole free groups dropped at once, then one group at a
// time while the contents still fit; no free blocks left.
void Ext2fsProcessor::ShrinkToMinimum(const FormatParameters& format, uint32_t bytesPerInode) {
  const uint32_t dropped = freeBlocks / blocksPerGroup;
  if (dropped > 0) {
    groupCount -= dropped;
    blockCount = groupCount * blocksPerGroup + firstDataBlock;
    if (!DoCalculateParameters(format, bytesPerInode)) throw Error(kNewGroupCountFailed);
  }
  while (groupCount > 1) {
    const uint32_t goodGroups = groupCount;
    const uint32_t goodBlocks = blockCount;
    --groupCount;
    blockCount = groupCount * blocksPerGroup + firstDataBlock;
    if (DoCalculateParameters(format, bytesPerInode)) continue;
    groupCount = goodGroups;
    blockCount = goodBlocks;
    if (!DoCalculateParameters(format, bytesPerInode)) throw Error(kRestoreFailed);
    break;
  }
  blockCount -= freeBlocks;
  freeBlocks = 0;
}

// 12 for a new journal on a larger volume: the largest size up to 4096 or 8192 blocks that the
// free blocks allow.
void Ext2fsProcessor::GrowNewJournal() {
  for (uint32_t size = blockCount < 262144 ? 4096 : 8192; size > journalBlocks; size /= 2) {
    const uint32_t allocated = JournalFileBlocks(size);
    const uint32_t more = allocated - journalAllocated;
    if (more > freeBlocks) continue;
    freeBlocks -= more;
    usedDataBlocks += more;
    journalBlocks = size;
    journalAllocated = allocated;
    break;
  }
}

// 13-16. The i-node counts, the volume's sectors, a single group's size and the label.
void Ext2fsProcessor::FinishParameters(const FormatParameters& format, Ext2fsProcessor* s,
                                       uint32_t usedInodeCount, uint32_t blockBytes) {
  inodesPerGroup = inodeTableBlocks * inodesPerBlock;
  inodeCount = inodesPerGroup * groupCount;
  fsSectors = blockCount * blockSectors + (s && !disk ? blockSectors - 1 : 0);
  if (fsSectors > regionSectors || inodeCount < usedInodeCount) throw Error(kParametersIncorrect);
  freeInodes = inodeCount - usedInodeCount;
  // e2fsck reads a group's bitmap in whole bytes and wants the bits of a partial last byte set,
  // so a single group's size is rounded up to whole bytes of bitmap.
  if (groupCount == 1) {
    const uint32_t groupBlocks = std::max(blockCount - firstDataBlock, inodesPerGroup);
    blocksPerGroup = std::min((groupBlocks + 7) / 8 * 8, 8 * blockBytes);
  }
  if (format.labelGiven) {
    label.fill(0);
    std::copy_n(format.label.begin(), 16, label.begin());
  }
}

bool Ext2fsProcessor::DoCalculateParameters(const FormatParameters&, uint32_t bytesPerInode) {
  const uint32_t entryGroups = groupCount;
  const uint32_t entryBlocks = blockCount;
  const uint32_t blockBytes = BlockBytes();
  const uint32_t limit = kMaxPerGroup / inodesPerBlock;
  const uint32_t perInode =
      std::max(bytesPerInode == 0 ? kDefaultBytesPerInode : bytesPerInode, blockBytes);
  uint32_t extra = 0;
  for (;;) {
    // 1-2. I-node tables, smaller by extra.
    uint64_t size = 0;
    if (!minimalSize) {
      const uint64_t groupBlocks = groupCount == 1 ? blockCount - firstDataBlock : blocksPerGroup;
      size = groupBlocks * kInodeBytes / perInode;
    }
    const uint32_t need = (neededInodeTableBlocks - 1) / groupCount + 1;
    size = std::min<uint64_t>(std::max<uint64_t>(size, need), limit);
    if (size < need || size - need < extra) {
      groupCount = entryGroups;
      blockCount = entryBlocks;
      return false;
    }
    inodeTableBlocks = static_cast<uint32_t>(size - extra);
    // 3.
    descriptorBlocks = (groupCount - 1) / (blockBytes / kDescriptorBytes) + 1;
    // 4. The last group must hold its head, bitmaps, table and one more block.
    const uint64_t lastStart = GroupStart(groupCount - 1);
    if (lastStart + GroupHeadBlocks(groupCount - 1) + inodeTableBlocks + 2 >= blockCount) {
      if (groupCount > 1 && blockCount % blocksPerGroup != 0) {
        --groupCount;
        blockCount = groupCount * blocksPerGroup + firstDataBlock;
      } else {
        ++extra;
      }
      continue;
    }
    // 5-6. The used data must fit beside the metadata.
    const uint64_t needed = uint64_t{MetadataBlocks()} + usedDataBlocks;
    if (needed <= blockCount) {
      freeBlocks = static_cast<uint32_t>(blockCount - needed);
      return true;
    }
    groupCount = entryGroups;
    blockCount = entryBlocks;
    if (entryBlocks < needed)
      extra += static_cast<uint32_t>((needed - entryBlocks - 1) / entryGroups);
    ++extra;
  }
}

}  // namespace resizer
