#pragma once
// What the source processor keeps while it copies its volume into a target of another size,
// place or cluster size: the placement of every used unit (a piece of one target cluster), the
// window of units that stay where they are, the records still to rewrite and the whole records
// written after the data. Lives with the source processor, used on the copying thread only.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "fsproc/generic/bitmap.h"
#include "fsproc/generic/bitmap_rank_index.h"

namespace resizer {

class NTFSProcessor;

// One attribute of a file being reassembled and the record (index into its records) it goes to.
struct PlacedAttribute {
  std::vector<uint8_t> image;
  size_t slot = 0;
};

// Clusters of a bitmap of bits bits at sectorsPerCluster.
inline uint32_t BitmapClusters(uint32_t bits, uint32_t sectorsPerCluster) {
  const uint64_t clusterBits = uint64_t{sectorsPerCluster} * 4096;
  return static_cast<uint32_t>((bits + clusterBits - 1) / clusterBits);
}

struct NTFSCopyState {
  NTFSProcessor* target = nullptr;
  std::unique_ptr<BitmapRankIndex> rank;  // over the source's cluster bitmap
  uint32_t splitFactor = 1;               // source clusters / target clusters
  uint32_t groupFactor = 1;               // target clusters / source clusters

  // Source units kept in place, [windowStart, windowEnd); both 0 without a window.
  uint32_t windowStart = 0;
  uint32_t windowEnd = 0;
  uint32_t usedBeforeWindow = 0;
  uint32_t windowHolesToFill = 0;
  uint32_t freshStart = 0;  // packing index of the rebuilt system data
  // The window in target clusters.
  uint32_t targetWindowStart = 0;
  uint32_t targetWindowEnd = 0;

  // For the volume bitmap: target clusters [dataWindowFirst, dataWindowEnd) follow the source's
  // free units; from afterFresh on, the target is free.
  uint32_t dataWindowFirst = 0;
  uint32_t dataWindowEnd = 0;
  uint32_t afterFresh = 0;
  uint32_t nextAllocation = 0;  // where AllocateCluster looks first

  uint32_t mftBitmapClusters = 0;
  uint32_t volumeBitmapClusters = 0;

  Bitmap recordsToFix;
  // Whole record images (number, bytes) and new clusters (numbers, contents) written after the
  // data copy.
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> deferredRecords;
  std::vector<std::pair<std::vector<uint32_t>, std::vector<uint8_t>>> deferredClusters;
  // Larger clusters: the sequence of source-cluster slots (0 filler, 1 hole, k >= 2 the used
  // cluster of rank k - 2), g of them per target cluster; the target cluster of each group; the
  // target cluster of each used rank that leads its group (kNoTarget otherwise); the first
  // cluster of the rebuilt system data.
  std::vector<uint32_t> slots;
  std::vector<uint32_t> groupTarget;
  std::vector<uint32_t> groupOrder;  // the groups copied, in placement (and copy) order
  // On one disk: groups that stay where their data lies, and their target clusters.
  std::vector<uint32_t> exactGroups;
  Bitmap exactClusters;
  std::vector<uint32_t> targetOfRank;
  uint32_t freshWindowStart = 0;
  uint32_t placedEnd = 0;  // past the last target cluster a copied group takes
  // Per group: the bytes of the compressed unit stored compressed that starts there, expanded by
  // the copy; 0 elsewhere.
  std::vector<uint32_t> unitBytes;
  std::vector<uint8_t> compressedGroups;  // per group: it belongs to a compressed attribute
  static constexpr uint32_t kNoTarget = 0xFFFFFFFF;
  // In targetOfRank: a data cluster of a group that stays, other than its first.
  static constexpr uint32_t kNotFirst = 0xFFFFFFFE;
  // Over used ranks: the first data cluster of a group that stays, whose target cluster must be
  // marked in exactClusters.
  Bitmap exactRanks;
  // Larger clusters: the allocated target clusters of each compressed or sparse attribute, by
  // the record and attribute id of its first extent, sorted; UpdateRecord takes its compressed
  // size from here.
  struct AttributeSize {
    uint32_t record = 0;
    uint16_t id = 0;
    uint32_t clusters = 0;
  };
  std::vector<AttributeSize> attributeSizes;
  static bool Before(const AttributeSize& x, const AttributeSize& y) {
    return std::pair(x.record, x.id) < std::pair(y.record, y.id);
  }
  const AttributeSize* FindAttributeSize(uint32_t record, uint16_t id) const {
    const AttributeSize key{record, id, 0};
    const auto at = std::lower_bound(attributeSizes.begin(), attributeSizes.end(), key, Before);
    return at != attributeSizes.end() && !Before(key, *at) ? &*at : nullptr;
  }
  // Larger clusters, such attributes in several extents: the group of each target VCN (kNoTarget
  // for a hole), shared by all extents (by record and attribute id), so that a target cluster
  // whose source VCNs lie in two extents is allocated when either holds data.
  std::vector<std::vector<uint32_t>> vcnGroups;
  std::map<std::pair<uint32_t, uint16_t>, uint32_t> vcnGroupsOfExtent;
  // Target clusters taken by AllocateCluster.
  std::vector<uint32_t> allocatedClusters;
  // Target clusters of attribute lists given up by a rebuild, not yet reused; descending.
  std::vector<uint32_t> freedClusters;

  uint32_t FreshClusters(uint32_t logClusters) const {
    return mftBitmapClusters + logClusters + volumeBitmapClusters;
  }
};

}  // namespace resizer
