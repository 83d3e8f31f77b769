// What a range of sectors of the device holds for a FAT copy (RangeFlags): the target asks the
// source about each of its clusters to keep exact clusters in place, to step around bad ones and
// to write nowhere that source data still waits to be read.
#include <algorithm>

#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

// The clusters that a sector range touches, clipped to the data area.
struct ClusterSpan {
  uint64_t from;  // absolute sectors, inside the data area
  uint64_t to;
  uint32_t first;  // cluster indexes
  uint32_t last;
};

// A block counts as data when it holds some of its file's used sectors; a file's last cluster
// may end in blocks that hold none, which no copy reads.
bool IsDataBlock(const FATProcessor& volume, uint32_t rank, uint32_t part) {
  return part < volume.DataBlocksOfCluster(rank);
}

// The flags of one used cluster's sectors inside the span.
uint32_t UsedClusterFlags(const FATProcessor& volume, uint32_t cluster, uint32_t rank,
                          const ClusterSpan& span) {
  const uint32_t link = volume.internalFAT.Get(rank);
  if (link == 1) return kRangeBad;
  if (link == 0) return kRangeFree;  // unreachable: nothing of it is copied
  const uint32_t blockSectors = volume.CopyBlockSectors();
  const uint64_t clusterStart = volume.ClusterSector(cluster);
  const uint64_t from = std::max(span.from, clusterStart);
  const uint64_t to = std::min(span.to, clusterStart + volume.blockSectors);
  const auto firstPart = static_cast<uint32_t>((from - clusterStart) / blockSectors);
  const auto lastPart = static_cast<uint32_t>((to - 1 - clusterStart) / blockSectors);
  const bool started = volume.copyState != 0;
  uint32_t flags = 0;
  for (uint32_t part = firstPart; part <= lastPart; ++part) {
    if (!IsDataBlock(volume, rank, part)) {
      flags |= kRangeFree;
      continue;
    }
    flags |= kRangeUsed;
    if (started && !volume.copiedBlocks.Test(rank * volume.blocksPerCluster + part)) {
      flags |= kRangePending;
    }
  }
  return flags;
}

// Whether a target cluster over count sectors from first could keep its data where it is: the
// range starts on a block boundary in a file's data and that file runs on contiguously over the
// range (with grouped clusters, over its whole run).
bool IsExactRange(const FATProcessor& volume, uint64_t first, uint64_t count) {
  const uint64_t dataBegin = uint64_t{volume.startSector} + volume.dataStart;
  const uint32_t spc = volume.blockSectors;
  const uint64_t offset = first - dataBegin;
  if (offset % volume.CopyBlockSectors() != 0) return false;
  uint32_t cluster = static_cast<uint32_t>(offset / spc);
  if (!volume.usedClusters.Test(cluster)) return false;
  uint32_t rank = volume.RankOf(cluster);
  if (!volume.IsChainRank(rank) || volume.IsDirectoryRank(rank)) return false;
  const auto part = static_cast<uint32_t>(offset % spc / volume.CopyBlockSectors());
  if (!IsDataBlock(volume, rank, part)) return false;
  uint64_t covered = spc - offset % spc;
  if (volume.clustersPerBlock > 1) {
    if (!volume.runStarts.Test(rank) || count > uint64_t{volume.clustersPerBlock} * spc) {
      return false;
    }
    // The run's clusters must lie side by side; a short last run leaves only slack after it.
    for (uint32_t step = 1; step < volume.clustersPerBlock; ++step) {
      if (!volume.NextRank(rank)) return true;
      if (volume.ClusterOfRank(rank) != ++cluster) return false;
    }
    return true;
  }
  while (covered < count) {
    if (!volume.NextRank(rank) || volume.ClusterOfRank(rank) != ++cluster) return false;
    covered += spc;
  }
  return true;
}

// A processor whose used clusters are not counted yet (a target in the middle of Resize) knows
// only which of its clusters are taken.
uint32_t UncountedFlags(const FATProcessor& volume, const ClusterSpan& span) {
  const uint32_t free = Bitmap::FindNthClearBit(volume.usedClusters, span.first, 0, span.last + 1);
  return free != Bitmap::kNotFound ? kRangeFree : kRangeUsed;
}

}  // namespace

uint32_t FATProcessor::GetRangeFlags(uint32_t first, uint32_t count) {
  const uint64_t dataBegin = uint64_t{startSector} + dataStart;
  const uint64_t dataEnd = dataBegin + uint64_t{blockCount} * blockSectors;
  const uint64_t end = uint64_t{first} + count;
  if (count == 0 || end <= dataBegin || first >= dataEnd) return 0;
  ClusterSpan span;
  span.from = std::max<uint64_t>(first, dataBegin);
  span.to = std::min(end, dataEnd);
  span.first = static_cast<uint32_t>((span.from - dataBegin) / blockSectors);
  span.last = static_cast<uint32_t>((span.to - 1 - dataBegin) / blockSectors);
  if (!rankIndex) return UncountedFlags(*this, span);

  uint32_t flags = 0;
  const uint32_t clusters = span.last - span.first + 1;
  const uint32_t usedHere = rankIndex->CountSetBits(span.first, span.last + 1);
  if (usedHere < clusters) flags |= kRangeFree;
  uint32_t rank = rankIndex->CountSetBits(0, span.first);
  for (uint32_t cluster = Bitmap::FindNthSetBit(usedClusters, span.first, 0, span.last + 1);
       cluster != Bitmap::kNotFound;
       cluster = Bitmap::FindNthSetBit(usedClusters, cluster + 1, 0, span.last + 1), ++rank) {
    flags |= UsedClusterFlags(*this, cluster, rank, span);
  }
  const bool exact =
      first >= dataBegin && (flags & kRangeBad) == 0 && IsExactRange(*this, first, count);
  return exact ? flags | kRangeExact : flags;
}

}  // namespace resizer
