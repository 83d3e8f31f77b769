// Where a copy puts each used source unit in the target: packed in source order from cluster 0,
// except the units of the kept window, which stay where they lie on the disk.

#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_copy_checks.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_processor.h"

namespace resizer {

namespace {

const char kFreeBlock[] = "\001Internal error: free block in NTFSProcessor::RemapBlock";
const char kInvalidBlock[] = "\001Internal error: invalid block in NTFSProcessor::RemapBlock";
const char kInvalidAfterRemap[] = "\001Internal error: invalid block after remap #2";
const char kPastFreshWindow[] = "\001Internal error: invalid block after remap #1";

}  // namespace

uint32_t NTFSProcessor::UsedUnitsBefore(uint32_t unit) const {
  const uint32_t f = copy->splitFactor;
  const uint32_t cluster = unit / f;
  const uint32_t within = clusterBitmap.Test(cluster) ? unit % f : 0;
  return copy->rank->CountSetBits(0, cluster) * f + within;
}

bool NTFSProcessor::UnitUsed(uint32_t unit) const {
  return clusterBitmap.Test(unit / copy->splitFactor);
}

uint32_t NTFSProcessor::UsedUnits() const {
  return copy->rank->CountSetBits(0, blockCount) * copy->splitFactor;
}

uint32_t NTFSProcessor::PackedCluster(uint32_t index) const {
  const NTFSCopyState& c = *copy;
  if (index < c.targetWindowStart) return index;
  const uint32_t intoWindow = index - c.targetWindowStart;
  if (intoWindow >= c.windowHolesToFill) {
    return c.targetWindowEnd + intoWindow - c.windowHolesToFill;
  }
  // Free units inside the window are whole free source clusters: the window begins and ends
  // on used units.
  const uint32_t f = c.splitFactor;
  const uint32_t firstCluster = (c.windowStart + f - 1) / f;
  const uint32_t cluster =
      Bitmap::FindNthClearBit(clusterBitmap, firstCluster, intoWindow / f, c.windowEnd / f);
  if (cluster == Bitmap::kNotFound) throw Error(kInvalidAfterRemap);
  return UnitInPlace(cluster * f + intoWindow % f);
}

// A unit that stays: the target cluster that covers the same sectors on the disk.
uint32_t NTFSProcessor::UnitInPlace(uint32_t unit) const {
  const uint32_t targetSpc = copy->target->blockSectors;
  const int64_t sector = int64_t{startSector} + int64_t{unit} * targetSpc;
  return static_cast<uint32_t>((sector - copy->target->startSector) / targetSpc);
}

uint32_t NTFSProcessor::RemapBlock(uint32_t unit) const {
  const NTFSCopyState& c = *copy;
  if (c.groupFactor > 1) {
    if (unit >= blockCount) throw Error(kInvalidBlock);
    if (!clusterBitmap.Test(unit)) throw Error(kFreeBlock);
    return RemapLargerBlock(unit);
  }
  if (unit >= uint64_t{blockCount} * c.splitFactor) throw Error(kInvalidBlock);
  if (!UnitUsed(unit)) throw Error(kFreeBlock);
  uint32_t cluster;
  if (unit < c.windowStart) {
    cluster = PackedCluster(UsedUnitsBefore(unit));
  } else if (unit < c.windowEnd) {
    cluster = UnitInPlace(unit);
  } else {
    const uint32_t rank = UsedUnitsBefore(unit) - UsedUnitsBefore(c.windowEnd);
    cluster = PackedCluster(rank + c.usedBeforeWindow);
  }
  cluster = uint32_t(Checked(CopyPlanValue::kUnitTarget, cluster));
  if (cluster >= c.target->blockCount) throw Error(kInvalidAfterRemap);
  return cluster;
}

uint32_t NTFSProcessor::FreshCluster(uint32_t index) const {
  if (copy->groupFactor > 1) {
    if (Checked(CopyPlanValue::kFreshIndex, index) >=
        copy->FreshClusters(copy->target->logClusters))
      throw Error(kPastFreshWindow);
    return copy->freshWindowStart + index;
  }
  return PackedCluster(copy->freshStart + index);
}

uint32_t NTFSProcessor::AllocateCluster() {
  NTFSCopyState& c = *copy;
  const NTFSProcessor& target = *c.target;
  while (c.nextAllocation < target.blockCount) {
    const uint32_t cluster = c.nextAllocation++;
    if (cluster >= c.dataWindowFirst && cluster < c.dataWindowEnd) continue;
    if (c.groupFactor > 1 && c.exactClusters.Test(cluster)) continue;
    c.allocatedClusters.push_back(cluster);
    return cluster;
  }
  // The free units inside the data window, from its start.
  while (c.dataWindowFirst < c.dataWindowEnd) {
    const uint32_t cluster = c.dataWindowFirst++;
    const int64_t sector = int64_t{target.startSector} + int64_t{cluster} * target.blockSectors;
    const int64_t unit = (sector - startSector) / target.blockSectors;
    if (unit >= 0 && unit < int64_t{blockCount} * c.splitFactor &&
        !UnitUsed(static_cast<uint32_t>(unit))) {
      c.allocatedClusters.push_back(cluster);
      return cluster;
    }
  }
  throw FullCopyingRequired();
}

}  // namespace resizer
