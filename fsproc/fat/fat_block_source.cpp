// The source side of a FAT copy, apart from the numbering walk (fat_block_numbering.cpp), the
// range flags (fat_range_flags.cpp) and the reads (fat_block_reader.cpp): how blocks relate to
// clusters and runs, and the queries the target asks while it places them.
#include <algorithm>
#include <bit>

#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

const char kInvalidDestDrive[] = "\001Internal error: invalid dest drive in StartCoping";
const char kNonFirstBlock[] = "\001Internal error: non-first block in GetFirstBlockIndex";
const char kCantGetNextBlock1[] = "\001Internal error: can't get next block #1";
const char kNextOfNonFirstBlock[] = "\001Internal error: attempt to get next of non-first block";
const char kCantGetNextBlock2[] = "\001Internal error: can't get next block #2";
const char kExactBlockNotFirst[] = "\001Internal error: exact block should be first";
const char kExactBlockFree[] = "\001Internal error: exact block can't be free";

// Block numbers must stay clear of the special list entries kNoBlock..kZeroBlock.
constexpr uint32_t kMaxBlockNumbers = 0xFFFFFFFC;

}  // namespace

uint32_t FATProcessor::DirectoryOrdinal(uint32_t rank) const {
  return directoryIndex->CountSetBits(0, rank);
}

uint32_t FATProcessor::DirectoryHeadOf(uint32_t rank) const {
  return directoryHead.Get(DirectoryOrdinal(rank));
}

bool FATProcessor::IsRootRank(uint32_t rank) const {
  return HasRootChain() && usedClusters.Test(rootCluster) && RankOf(rootCluster) == rank;
}

uint32_t FATProcessor::DataBlocksOfCluster(uint32_t rank) const {
  if (blocksPerCluster == 1) return 1;
  if (IsDirectoryRank(rank) || rank >= clusterUsage.Count()) return blocksPerCluster;
  const uint32_t sectors = clusterUsage.Get(rank) + 1;
  const uint32_t blockSectorsHere = CopyBlockSectors();
  return std::min(blocksPerCluster, (sectors + blockSectorsHere - 1) / blockSectorsHere);
}

uint32_t FATProcessor::WholeTargetClusterEntries(uint32_t blocks) const {
  const uint32_t perTarget = clustersPerBlock;
  return (blocks + perTarget - 1) / perTarget * perTarget;
}

void FATProcessor::AttachTarget(FATProcessor& target) {
  const uint32_t sourceSectors = blockSectors;
  const uint32_t targetSectors = target.blockSectors;
  // Cluster sizes are powers of two, so the smaller one divides the larger.
  if (!std::has_single_bit(sourceSectors) || !std::has_single_bit(targetSectors)) {
    throw Error(kResizeImpossible);
  }
  const uint32_t newBlocksPerCluster =
      targetSectors < sourceSectors ? sourceSectors / targetSectors : 1;
  const uint32_t newClustersPerBlock =
      targetSectors > sourceSectors ? targetSectors / sourceSectors : 1;
  if (blockCount > kMaxBlockNumbers / newBlocksPerCluster) throw Error(kResizeImpossible);
  if (newBlocksPerCluster != blocksPerCluster || newClustersPerBlock != clustersPerBlock) {
    inverted = false;  // the numbering depends on the two cluster sizes
  }
  blocksPerCluster = newBlocksPerCluster;
  clustersPerBlock = newClustersPerBlock;
  peerType = target.GetType();
  copyState = 0;
  exactBlocks.Allocate(0);
  pendingSafe.Allocate(0);
  pendingSafeReady = false;
}

// Every pass starts from the same state: nothing handed out but what GetExactBlock left in
// place. With smaller target clusters on the same device, pendingSafe marks the data blocks
// that lie over a target cluster not yet taken; the early phase hands out only those.
void FATProcessor::StartCoping(FATProcessor* target) {
  InvertFAT();
  const uint32_t blocks = GetBlockCount();
  if (exactBlocks.Size() == blocks) {
    copiedBlocks.Assign(exactBlocks);
  } else {
    copiedBlocks.Allocate(blocks);
  }
  copyState = 1;
  copyPosition = 0;
  if (!target || target->blockSectors >= blockSectors || pendingSafeReady) return;
  if (target->disk != disk) throw Error(kInvalidDestDrive);
  pendingSafe.Allocate(blocks);
  const uint32_t blockSectorsHere = CopyBlockSectors();
  uint32_t rank = 0;
  for (uint32_t cluster = Bitmap::FindNthSetBit(usedClusters, 0, 0, blockCount);
       cluster != Bitmap::kNotFound;
       cluster = Bitmap::FindNthSetBit(usedClusters, cluster + 1, 0, blockCount), ++rank) {
    if (!IsChainRank(rank) || IsDirectoryRank(rank)) continue;
    const uint32_t dataBlocks = DataBlocksOfCluster(rank);
    for (uint32_t part = 0; part < dataBlocks; ++part) {
      const uint32_t sector = ClusterSector(cluster) + part * blockSectorsHere;
      if (target->GetRangeFlags(sector, blockSectorsHere) & kRangeFree) {
        pendingSafe.Set(rank * blocksPerCluster + part);
      }
    }
  }
  pendingSafeReady = true;
}

uint32_t FATProcessor::GetCopyPosition() {
  if (copyPosition >= GetBlockCount()) return startSector + regionSectors;
  return ClusterSector(ClusterOfRank(copyPosition / blocksPerCluster));
}

uint32_t FATProcessor::GetFirstBlockIndex(uint32_t block) {
  if (clustersPerBlock == 1) return block;
  if (!runStarts.Test(block)) throw Error(kNonFirstBlock);
  return runIndex->CountSetBits(0, block);
}

uint32_t FATProcessor::GetBlockCluster(uint32_t index) {
  if (clustersPerBlock == 1) return index;
  const uint32_t rank = runIndex->FindNthSetBit(0, index, runStarts.Size());
  return rank == Bitmap::kNotFound ? kNoBlock : rank;
}

// The successor within what GetBlocks hands out: a file's blocks beyond its last used sector
// and a directory's blocks beyond its used entries are never handed out, so the chain ends
// before them.
uint32_t FATProcessor::GetNextBlock(uint32_t block) {
  if (block >= GetBlockCount()) throw Error(kCantGetNextBlock1);
  const uint32_t rank = block / blocksPerCluster;
  const uint32_t part = block % blocksPerCluster;
  if (!IsChainRank(rank)) throw Error(kCantGetNextBlock1);
  if (clustersPerBlock > 1 && !runStarts.Test(rank)) throw Error(kNextOfNonFirstBlock);
  if (IsDirectoryRank(rank)) {
    const uint32_t ordinal = DirectoryOrdinal(rank);
    const uint64_t place = uint64_t{directoryPlace.Get(ordinal)} * blocksPerCluster + part;
    const uint32_t needed = directoryBlocks.Get(DirectoryOrdinal(directoryHead.Get(ordinal)));
    if (place + clustersPerBlock >= needed) return kZeroBlock;
    if (part + 1 < blocksPerCluster) return block + 1;
  } else if (part + 1 < DataBlocksOfCluster(rank)) {
    return block + 1;
  }
  // The first block of the next run: clustersPerBlock links further down the chain.
  uint32_t next = rank;
  for (uint32_t step = 0; step < clustersPerBlock; ++step) {
    const uint32_t link = internalFAT.Get(next);
    if (link == 2) return kZeroBlock;
    if (link < 3) throw Error(kCantGetNextBlock2);
    next = link - 3;
  }
  return next * blocksPerCluster;
}

uint32_t FATProcessor::GetExactBlock(uint32_t sector) {
  const uint64_t dataBegin = uint64_t{startSector} + dataStart;
  const uint64_t dataEnd = dataBegin + uint64_t{blockCount} * blockSectors;
  if (sector < dataBegin || sector >= dataEnd) return kNoBlock;
  const auto offset = static_cast<uint32_t>(sector - dataBegin);
  const uint32_t blockSectorsHere = CopyBlockSectors();
  if (offset % blockSectorsHere != 0) return kNoBlock;
  const uint32_t cluster = offset / blockSectors;
  if (!usedClusters.Test(cluster)) throw Error(kExactBlockFree);
  const uint32_t rank = RankOf(cluster);
  if (!IsChainRank(rank) || IsDirectoryRank(rank)) return kNoBlock;
  if (clustersPerBlock > 1 && !runStarts.Test(rank)) throw Error(kExactBlockNotFirst);
  const uint32_t part = offset % blockSectors / blockSectorsHere;
  if (part >= DataBlocksOfCluster(rank)) return kNoBlock;
  const uint32_t block = rank * blocksPerCluster + part;
  if (copiedBlocks.Test(block)) return kNoBlock;
  if (copiedBlocks.Size() != GetBlockCount()) copiedBlocks.Allocate(GetBlockCount());
  if (exactBlocks.Size() != GetBlockCount()) exactBlocks.Allocate(GetBlockCount());
  // A whole run stays where it is.
  uint32_t member = rank;
  for (uint32_t step = 0; step < clustersPerBlock; ++step) {
    const uint32_t memberBlock = clustersPerBlock > 1 ? member : block;
    copiedBlocks.Set(memberBlock);
    exactBlocks.Set(memberBlock);
    if (!NextRank(member)) break;
  }
  return block;
}

void FATProcessor::GetDataAreaStarts(std::vector<uint32_t>& starts) {
  starts.push_back(startSector + dataStart);
}

uint32_t FATProcessor::GetRootBlockCount() {
  const uint64_t targetSectors = uint64_t{blockSectors} * clustersPerBlock / blocksPerCluster;
  const uint64_t perTargetCluster = 16 * targetSectors;  // entries
  const uint64_t targetClusters = (rootEntries + perTargetCluster - 1) / perTargetCluster;
  return static_cast<uint32_t>(clustersPerBlock * targetClusters);
}

uint32_t FATProcessor::GetRootBlock() {
  if (!HasRootChain()) return kFixedRoot;
  return blocksPerCluster * RankOf(rootCluster);
}

uint32_t FATProcessor::GetBlockCount() { return blocksPerCluster * UsedClusterCount(); }

}  // namespace resizer
