// Loading a FAT volume into its rank-indexed model: the active FAT (compared with the other
// copies), the chains by rank, the directory walk, and what the walk leaves over: lost clusters
// are dropped by a full load and counted as files by a quick one.
#include <algorithm>

#include "fsproc/fat/fat_processor.h"
#include "fsproc/fat/fat_raw_table.h"

namespace resizer {

namespace {

// ReadControlStructures' mode bits.
constexpr uint32_t kModeQuick = 0x1;
constexpr uint32_t kModeLeaveOutSwap = 0x2;
constexpr uint32_t kModeImage = 0x4;

// internalFAT values below the links (rank + 3).
constexpr uint32_t kLinkNone = 0;
constexpr uint32_t kLinkBad = 1;
constexpr uint32_t kLinkEnd = 2;
constexpr uint32_t kLinkBase = 3;

// Raw FAT values as FATRawTable keeps them.
constexpr uint32_t kRawEnd = 0xFFFFFFFF;
constexpr uint32_t kRawBad = 0xFFFFFFFE;

// A lost chain is counted as files of at most this many sectors each.
constexpr uint32_t kMaxCountedSectors = 0x7FFFFF;
using fat::kSectorBytes;

void ResetModel(FATProcessor& volume) {
  volume.rankIndex.reset();
  volume.rawFAT.reset();
  volume.internalFAT.Resize(0, 0);
  volume.directoryClusters.Allocate(0);
  volume.visited.Allocate(0);
  volume.clusterUsage.Resize(0, 0);
  volume.clusterUsageBits.Allocate(0);
  volume.chainHeads.Allocate(0);
  volume.directoryQueue.clear();
  volume.excludedFiles.clear();
  volume.bootSectDosSector = 0;
  volume.bootSectDatSector = 0;
  volume.cmdconsCluster = FATProcessor::kNoCluster;
  volume.rootEntries = 0;
}

void ReadActiveFAT(FATProcessor& volume) {
  volume.usedClusters.Allocate(volume.blockCount);
  volume.rawFAT = std::make_unique<FATRawTable>(volume.blockCount, volume.blockCount);
  volume.ReadFAT(volume.activeFAT);
  volume.RebuildRankIndex();
  const uint32_t used = volume.rankIndex->CountSetBits(0, volume.blockCount);
  volume.freeBlocks = volume.blockCount - used;
}

// Every other copy must hold the same used clusters with the same values. One that does not is
// tolerated: the active copy is used and the difference is reported.
void CompareFATCopies(FATProcessor& volume) {
  for (uint32_t copy = 0; copy < volume.fatCount; ++copy) {
    if (copy == volume.activeFAT) continue;
    try {
      volume.ReadFAT(copy);
    } catch (const FATProcessor::DifferentFATCopies&) {
      volume.flags |= kFATCopiesDiffer;
      return;
    }
  }
}

// The raw values by rank become links by rank. Chains mostly run on to the next cluster, whose
// rank is then the next rank, so the rank index is asked only where a chain jumps.
void BuildInternalFAT(FATProcessor& volume, uint32_t used) {
  volume.internalFAT.Resize(used, used + 2);
  uint32_t cluster = 0;
  for (uint32_t rank = 0; rank < used; ++rank, ++cluster) {
    cluster = Bitmap::FindNthSetBit(volume.usedClusters, cluster, 0, volume.blockCount);
    const uint32_t raw = volume.rawFAT->Get(rank);
    uint32_t link = kLinkNone;
    if (raw == kRawEnd) {
      link = kLinkEnd;
    } else if (raw == kRawBad) {
      link = kLinkBad;
    } else if (raw < volume.blockCount && volume.usedClusters.Test(raw)) {
      link = raw == cluster + 1 ? rank + 1 + kLinkBase : volume.RankOf(raw) + kLinkBase;
    }
    volume.internalFAT.Set(rank, link);
  }
  volume.rawFAT.reset();
}

// Bad clusters belong to no file; a snapshot still reads them once so that it keeps them.
void MarkBadClusters(FATProcessor& volume, uint32_t used) {
  volume.visited.Allocate(used);
  uint32_t bad = 0;
  uint32_t runStart = 0;
  uint32_t runLength = 0;
  const auto flushRun = [&] {
    if (runLength == 0) return;
    volume.ReadSectors(volume.dataStart + runStart * volume.blockSectors,
                       runLength * volume.blockSectors, nullptr);
    runLength = 0;
  };
  for (uint32_t rank = 0; rank < used; ++rank) {
    if (volume.internalFAT.Get(rank) != kLinkBad) continue;
    volume.visited.Set(rank);
    ++bad;
    if (volume.loadMode != FATProcessor::kSnapshotLoad) continue;
    const uint32_t cluster = volume.ClusterOfRank(rank);
    if (runLength != 0 && cluster == runStart + runLength) {
      ++runLength;
      continue;
    }
    flushRun();
    runStart = cluster;
    runLength = 1;
  }
  flushRun();
  volume.badBlocks = bad;
}

void PrepareWalk(FATProcessor& volume, uint32_t used) {
  volume.usedClustersBySize.fill(0);
  volume.directoryCount = 0;
  volume.fileCount = 0;
  volume.fileBytes = 0;
  MarkBadClusters(volume, used);
  if (volume.loadMode != FATProcessor::kFullLoad) return;
  if (volume.blockSectors > 1) {
    volume.clusterUsage.Resize(used, volume.blockSectors - 1);
  } else {
    volume.clusterUsageBits.Allocate(used);
  }
  volume.directoryClusters.Allocate(used);
}

// Used clusters that no file or directory owns hold nothing to copy.
void DropLostClusters(FATProcessor& volume, uint32_t used) {
  const auto nextLost = [&](uint32_t from) {
    return Bitmap::FindNthClearBit(volume.visited, from, 0, used);
  };
  for (uint32_t rank = nextLost(0); rank != Bitmap::kNotFound; rank = nextLost(rank + 1)) {
    volume.internalFAT.Set(rank, kLinkNone);
    volume.flags |= kFATIrregular;
  }
}

// Counts one unreached chain from its head as files of at most kMaxCountedSectors sectors.
void CountChain(FATProcessor& volume, uint32_t rank) {
  const uint32_t pieceLimit = kMaxCountedSectors / volume.blockSectors;
  const uint64_t clusterBytes = uint64_t{volume.blockSectors} * kSectorBytes;
  uint32_t pieceStart = rank;
  uint32_t pieceLength = 0;
  for (;;) {
    if (volume.visited.Test(rank)) break;
    volume.visited.Set(rank);
    if (++pieceLength == pieceLimit) {
      volume.StoreFileSize(volume.ClusterOfRank(pieceStart), pieceLength * clusterBytes, false);
      pieceLength = 0;
    }
    if (!volume.NextRank(rank)) break;
    if (pieceLength == 0) pieceStart = rank;
  }
  if (pieceLength != 0) {
    volume.StoreFileSize(volume.ClusterOfRank(pieceStart), pieceLength * clusterBytes, false);
  }
}

// The quick load walked only the top of the tree: every chain it did not reach is counted from
// its head, a cluster that no unreached cluster links to.
void CountUnreachedChains(FATProcessor& volume, uint32_t used) {
  Bitmap& heads = volume.chainHeads;
  heads.Allocate(used);
  heads.SetRange(0, used, true);
  for (uint32_t rank = 0; rank < used; ++rank) {
    if (volume.visited.Test(rank)) {
      heads.Clear(rank);
      continue;
    }
    const uint32_t link = volume.internalFAT.Get(rank);
    if (link >= kLinkBase) heads.Clear(link - kLinkBase);
  }
  for (uint32_t head = Bitmap::FindNthSetBit(heads, 0, 0, used); head != Bitmap::kNotFound;
       head = Bitmap::FindNthSetBit(heads, head + 1, 0, used)) {
    CountChain(volume, head);
  }
  heads.Allocate(0);
}

// Swap and hibernation files are left out of images: their chains link to nothing.
void UnlinkExcludedFiles(FATProcessor& volume, uint32_t used) {
  for (uint32_t rank : volume.excludedFiles) {
    for (uint32_t steps = 0; steps < used; ++steps) {
      const uint32_t link = volume.internalFAT.Get(rank);
      volume.internalFAT.Set(rank, kLinkNone);
      if (link < kLinkBase) break;
      rank = link - kLinkBase;
    }
  }
}

void LoadVolume(FATProcessor& volume, uint32_t loadMode, bool leaveOutSwap, bool compareCopies) {
  volume.loadMode = loadMode;
  volume.excludeSwapFiles = leaveOutSwap;
  ResetModel(volume);
  ReadActiveFAT(volume);
  const uint32_t used = volume.blockCount - volume.freeBlocks;
  if (compareCopies && volume.compareFATCopies) CompareFATCopies(volume);
  BuildInternalFAT(volume, used);
  PrepareWalk(volume, used);
  volume.WalkDirectoryTree();
  if (loadMode == FATProcessor::kQuickLoad) {
    CountUnreachedChains(volume, used);
  } else {
    DropLostClusters(volume, used);
  }
  volume.visited.Allocate(0);
  if (leaveOutSwap) UnlinkExcludedFiles(volume, used);
}

}  // namespace

void FATProcessor::ReadControlStructures(uint32_t mode, const PartitionParameters* stored) {
  const bool quick = (mode & kModeQuick) != 0;
  // A quick look, an image stream (which may hold only the active copy) or statistics known
  // from before need no comparison of the FAT copies.
  const bool compare = !quick && (mode & kModeImage) == 0 && stored == nullptr;
  LoadVolume(*this, quick ? kQuickLoad : kFullLoad, (mode & kModeLeaveOutSwap) != 0, compare);
}

// The snapshot keeps the data area; the system area before and around the active FAT copy is
// read once without a buffer so that the snapshot keeps it too. The active copy itself and the
// directories are read by the load.
void FATProcessor::CreateSnapshot() {
  StartSnapshot(startSector + dataStart, blockSectors, blockCount, nullptr);
  const uint32_t activeStart = reservedSectors + activeFAT * sectorsPerFAT;
  ReadSectors(0, activeStart, nullptr);
  const uint32_t neededEnd = activeStart + std::min(GetFATSectors(blockCount), sectorsPerFAT);
  const uint32_t fatsEnd = reservedSectors + fatCount * sectorsPerFAT;
  if (fatsEnd > neededEnd) ReadSectors(neededEnd, fatsEnd - neededEnd, nullptr);
  LoadVolume(*this, kSnapshotLoad, false, false);
}

}  // namespace resizer
