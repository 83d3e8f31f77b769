// The block numbering of a FAT copy source and the walk that hands its blocks out.
//
// A block is the smaller of the two cluster sizes. With larger target clusters a target cluster
// gathers a run of consecutive clusters of one chain, so the runs are numbered instead (a second
// rank index over the bitmap of run starts). The walk goes through the used clusters in disk
// order and hands out whatever the cluster at the position belongs to: a directory whole, a run
// whole, or, with smaller target clusters, a file cluster's blocks one by one. Both passes of a
// copy call it in the same order and so see the same sequence.
#include <algorithm>

#include "fsproc/fat/fat_processor.h"

namespace resizer {

namespace {

const char kUnableToInvertFAT[] = "\001Internal error: unable to invert FAT";
const char kCopingNotStarted[] = "\001Internal error: coping not started during resize";
const char kCopingNotRestarted[] = "\001Internal error: coping not restarted during resize";

constexpr uint32_t kCopyStarted = 1;
constexpr uint32_t kCopyRunning = 2;
// No directory is longer than this, so the higher digits of its recorded size are 0.
using fat::kMaxDirectorySectors;

// Every usable cluster that no link reaches starts a chain. Each cluster may lose its mark once:
// a second link to it, or a link to a cluster that is itself unusable, is a model no copy can
// follow.
Bitmap FindChainHeads(const NumberArray& internalFAT) {
  const uint32_t used = internalFAT.Count();
  Bitmap heads;
  heads.Allocate(used);
  heads.SetRange(0, used, true);
  const auto unmark = [&heads](uint32_t rank) {
    if (!heads.Test(rank)) throw Error(kUnableToInvertFAT);
    heads.Clear(rank);
  };
  for (uint32_t rank = 0; rank < used; ++rank) {
    const uint32_t link = internalFAT.Get(rank);
    if (link < 2) {
      unmark(rank);
    } else if (link >= 3) {
      if (link - 3 >= used) throw Error(kUnableToInvertFAT);
      unmark(link - 3);
    }
  }
  return heads;
}

// Sectors that a directory's used entries need, from the sizes the load recorded along its
// chain: base-spc digits, least significant first, or with one sector per cluster one set bit
// per sector beyond the first. The root's come from its entry count.
uint64_t RecordedDirectorySectors(const FATProcessor& volume, uint32_t head) {
  if (volume.IsRootRank(head)) return (uint64_t{volume.rootEntries} + 15) / 16;
  const uint32_t spc = volume.blockSectors;
  uint64_t sectors = 1;
  uint64_t weight = 1;
  uint32_t rank = head;
  do {
    if (spc == 1) {
      sectors += volume.clusterUsageBits.Test(rank);
    } else {
      if (rank < volume.clusterUsage.Count()) sectors += volume.clusterUsage.Get(rank) * weight;
      weight *= spc;
    }
  } while ((spc == 1 || weight <= kMaxDirectorySectors) && volume.NextRank(rank));
  return sectors;
}

// Walks one chain from its head: records the places of a directory's clusters and cuts the
// chain into runs for larger target clusters (each cluster keeps its run's first rank until the
// runs are numbered). Returns the chain's length.
uint32_t NumberChain(FATProcessor& volume, uint32_t head) {
  const bool directory = volume.IsDirectoryRank(head);
  const uint32_t used = volume.UsedClusterCount();
  const uint32_t perRun = volume.clustersPerBlock;
  uint32_t place = 0;
  uint32_t runHead = head;
  uint32_t rank = head;
  do {
    if (place >= used || volume.IsDirectoryRank(rank) != directory) {
      throw Error(kUnableToInvertFAT);
    }
    if (directory) {
      const uint32_t ordinal = volume.DirectoryOrdinal(rank);
      volume.directoryHead.Set(ordinal, head);
      volume.directoryPlace.Set(ordinal, place);
    }
    if (perRun > 1) {
      if (place % perRun == 0) {
        volume.runStarts.Set(rank);
        if (!directory) runHead = rank;
      }
      volume.runOfCluster.Set(rank, runHead);
    }
    ++place;
  } while (volume.NextRank(rank));
  if (directory) {
    // The root's count keeps room for a label entry, which a full root chain lacks: it may
    // need more than its chain (padded with zeroed blocks), as GetRootBlockCount says.
    const uint64_t recorded = RecordedDirectorySectors(volume, head);
    const uint64_t chainSectors = uint64_t{place} * volume.blockSectors;
    const uint64_t sectors = std::clamp<uint64_t>(
        recorded, 1, volume.IsRootRank(head) ? std::max(recorded, chainSectors) : chainSectors);
    const uint32_t blockSectors = volume.CopyBlockSectors();
    volume.directoryBlocks.Set(volume.DirectoryOrdinal(head),
                               static_cast<uint32_t>((sectors + blockSectors - 1) / blockSectors));
  }
  return place;
}

// The caller's list as GetBlocks fills it.
struct BlockList {
  uint32_t* entries;
  uint32_t capacity;
  uint32_t count = 0;

  bool Fits(uint32_t more) const { return uint64_t{count} + more <= capacity; }
  void Add(uint32_t entry) { entries[count++] = entry; }
  void PadTo(uint32_t end) {
    while (count < end) entries[count++] = kZeroBlock;
  }
};

// A directory whole: the blocks its used entries need in chain order, padded to whole target
// clusters. All its blocks count as handed out, since it is read and converted whole.
bool HandOutDirectory(FATProcessor& volume, uint32_t head, BlockList& out, uint32_t& rootIndex) {
  const uint32_t needed = volume.directoryBlocks.Get(volume.DirectoryOrdinal(head));
  const uint32_t entries = volume.WholeTargetClusterEntries(needed);
  if (!out.Fits(entries)) return false;
  const uint32_t start = out.count;
  const uint32_t perCluster = volume.blocksPerCluster;
  uint32_t rank = head;
  do {
    for (uint32_t part = 0; part < perCluster; ++part) {
      const uint32_t block = rank * perCluster + part;
      if (out.count - start < needed) out.Add(block);
      volume.copiedBlocks.Set(block);
    }
  } while (volume.NextRank(rank));
  out.PadTo(start + entries);
  if (volume.IsRootRank(head)) rootIndex = start;
  return true;
}

// A run of up to clustersPerBlock clusters of one file chain, for one target cluster.
bool HandOutRun(FATProcessor& volume, uint32_t first, BlockList& out) {
  const uint32_t entries = volume.clustersPerBlock;
  if (!out.Fits(entries)) return false;
  const uint32_t end = out.count + entries;
  uint32_t rank = first;
  do {
    out.Add(rank);
    volume.copiedBlocks.Set(rank);
  } while (out.count < end && volume.NextRank(rank));
  out.PadTo(end);
  return true;
}

// Hands out from the running position until the list is full (false) or the walk is done.
bool HandOutBlocks(FATProcessor& volume, bool earlyPhase, BlockList& out, uint32_t& rootIndex) {
  const uint32_t total = volume.GetBlockCount();
  const uint32_t perCluster = volume.blocksPerCluster;
  for (;;) {
    const uint32_t block =
        Bitmap::FindNthClearBit(volume.copiedBlocks, volume.copyPosition, 0, total);
    if (block == Bitmap::kNotFound) {
      volume.copyPosition = total;
      return true;
    }
    volume.copyPosition = block;
    const uint32_t rank = block / perCluster;
    const uint32_t nextCluster = (rank + 1) * perCluster;
    if (!volume.IsChainRank(rank)) {  // bad or unreachable: never copied
      volume.copyPosition = nextCluster;
      continue;
    }
    if (volume.IsDirectoryRank(rank)) {
      if (!HandOutDirectory(volume, volume.DirectoryHeadOf(rank), out, rootIndex)) return false;
      continue;
    }
    if (volume.clustersPerBlock > 1) {
      const uint32_t run = volume.runOfCluster.Get(rank);
      if (!HandOutRun(volume, volume.GetBlockCluster(run), out)) return false;
      continue;
    }
    if (perCluster > 1) {
      if (block % perCluster >= volume.DataBlocksOfCluster(rank)) {  // past the file's end
        volume.copyPosition = nextCluster;
        continue;
      }
      const bool held =
          earlyPhase && volume.pendingSafe.Size() == total && !volume.pendingSafe.Test(block);
      if (held) {
        volume.copyPosition = block + 1;
        continue;
      }
    }
    if (!out.Fits(1)) return false;
    out.Add(block);
    volume.copiedBlocks.Set(block);
    volume.copyPosition = block + 1;
  }
}

}  // namespace

void FATProcessor::InvertFAT() {
  if (inverted) return;
  const uint32_t used = UsedClusterCount();
  // Directories are handed out whole, so they must be known: a full load records them.
  if (used > 0 && directoryClusters.Size() != used) throw Error(kUnableToInvertFAT);
  const Bitmap heads = FindChainHeads(internalFAT);

  directoryIndex = std::make_unique<BitmapRankIndex>(directoryClusters);
  const uint32_t directoryClusterCount = directoryIndex->CountSetBits(0, used);
  directoryHead.Resize(directoryClusterCount, used);
  directoryPlace.Resize(directoryClusterCount, used);
  directoryBlocks.Resize(directoryClusterCount, std::max(GetBlockCount(), 1u));
  const bool runs = clustersPerBlock > 1;
  runIndex.reset();
  runStarts.Allocate(runs ? used : 0);
  runOfCluster.Resize(runs ? used : 0, used);

  uint64_t chained = 0;
  for (uint32_t head = Bitmap::FindNthSetBit(heads, 0, 0, used); head != Bitmap::kNotFound;
       head = Bitmap::FindNthSetBit(heads, head + 1, 0, used)) {
    chained += NumberChain(*this, head);
  }
  // A usable cluster that no chain reaches lies on a cycle.
  uint64_t usable = 0;
  for (uint32_t rank = 0; rank < used; ++rank) usable += IsChainRank(rank);
  if (chained != usable) throw Error(kUnableToInvertFAT);

  if (runs) {
    runIndex = std::make_unique<BitmapRankIndex>(runStarts);
    for (uint32_t rank = 0; rank < used; ++rank) {
      if (!IsChainRank(rank)) continue;
      runOfCluster.Set(rank, runIndex->CountSetBits(0, runOfCluster.Get(rank)));
    }
    sourceBlockCount = std::max(runIndex->CountSetBits(0, used), 1u);
  } else {
    sourceBlockCount = std::max(GetBlockCount(), 1u);
  }
  inverted = true;
}

uint32_t FATProcessor::GetBlocks(bool earlyPhase, uint32_t* list, uint32_t capacity,
                                 uint32_t& rootIndex) {
  if (copyState != kCopyStarted && copyState != kCopyRunning) throw Error(kCopingNotStarted);
  if (earlyPhase && copyState == kCopyRunning) throw Error(kCopingNotRestarted);
  rootIndex = kNoBlock;
  BlockList out{list, capacity};
  if (!earlyPhase && copyState == kCopyStarted) {
    // The main phase opens with the fixed root of a FAT12/16 source.
    if (!HasRootChain()) {
      const uint32_t rootBlocks = GetRootBlockCount();
      if (!out.Fits(rootBlocks)) throw GetBlocksError();
      if (rootBlocks > 0) {
        rootIndex = 0;
        out.Add(kFixedRoot);
        out.PadTo(rootBlocks);
      }
    }
    copyState = kCopyRunning;
    copyPosition = 0;
  }
  if (!HandOutBlocks(*this, earlyPhase, out, rootIndex) && out.count == 0) throw GetBlocksError();
  return out.count;
}

}  // namespace resizer
