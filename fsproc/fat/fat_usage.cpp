// What the files and directories of a loaded volume occupy: the statistics, the clusters they
// would need at every cluster size (for a target layout), and per cluster how many of its
// sectors hold data (so a copy reads no unused tail blocks).
#include <algorithm>

#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

const char kZeroSize[] = "\001Internal error: zero size in StoreFileSize";

using fat::kSectorBytes;

}  // namespace

void FATProcessor::StoreFileSize(uint32_t cluster, uint64_t bytes, bool directory) {
  if (bytes == 0) throw Error(kZeroSize);
  const bool root = cluster == rootCluster;
  if (root) rootEntries = static_cast<uint32_t>(bytes / 32);
  if (directory) {
    ++directoryCount;
  } else {
    ++fileCount;
    fileBytes += bytes;
  }
  const uint64_t sectors = (bytes + kSectorBytes - 1) / kSectorBytes;
  uint64_t clusters = sectors;
  for (uint32_t& counter : usedClustersBySize) {
    counter += static_cast<uint32_t>(clusters);
    clusters = (clusters + 1) / 2;
  }
  if (loadMode == kFullLoad && !root) {
    RecordClusterUsage(cluster, static_cast<uint32_t>(sectors), directory);
  }
}

// Files: each cluster but the last full one keeps its used sectors - 1 (0, the default, for a
// full single sector). Directories: sectors - 1 written as base-spc digits along the chain, least
// significant first, so a directory that grew and lost entries keeps only what it still needs;
// with one sector per cluster the digits are unary, one set bit per cluster but the last.
void FATProcessor::RecordClusterUsage(uint32_t cluster, uint32_t sectors, bool directory) {
  uint32_t rank = RankOf(cluster);
  if (blockSectors == 1) {
    if (!directory) return;
    for (uint32_t left = sectors - 1; left > 0; --left) {
      clusterUsageBits.Set(rank);
      if (!NextRank(rank)) return;
    }
    return;
  }
  if (!directory) {
    for (uint32_t left = sectors; left > 1;) {
      const uint32_t here = std::min(left, blockSectors);
      clusterUsage.Set(rank, here - 1);
      left -= here;
      if (!NextRank(rank)) return;
    }
    return;
  }
  const uint32_t shift = GetClusterShift();
  for (uint32_t digits = sectors - 1; digits > 0; digits >>= shift) {
    clusterUsage.Set(rank, digits & (blockSectors - 1));
    if (!NextRank(rank)) return;
  }
}

bool FATProcessor::NextRank(uint32_t& rank) const {
  const uint32_t link = internalFAT.Get(rank);
  if (link < 3) return false;
  rank = link - 3;
  return true;
}

uint32_t FATProcessor::GetRequiredClusters() const { return usedClustersBySize[GetClusterShift()]; }

// The fixed root needs no clusters, but its entries were counted like a directory's.
uint32_t FAT16Processor::GetRequiredClusters() const {
  const uint64_t perCluster = uint64_t{16} * blockSectors;
  const auto rootClusters = static_cast<uint32_t>((rootEntries + perCluster - 1) / perCluster);
  const uint32_t all = FATProcessor::GetRequiredClusters();
  return all > rootClusters ? all - rootClusters : 0;
}

}  // namespace resizer
