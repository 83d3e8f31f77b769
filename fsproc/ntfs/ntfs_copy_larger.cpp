// The copy into larger clusters: the used source clusters are laid out attribute by attribute in
// groups of g (one group per target cluster, each source VCN in the group of its target VCN),
// the groups placed from target cluster 0 with the rebuilt system data after the boot region,
// and each group written as one target cluster.

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"
#include "fsproc/generic/write_behind.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_copy_checks.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"
#include "fsproc/ntfs/ntfs_scan.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kUnusedRecord[] = "\001Internal error: unused file record";
const char kInvalidVcn[] = "\001Internal error: invalid vcn when filling table";
const char kNotNonResident[] = "\001Internal error: non-resident attribute expected #1";
const char kBitmapMismatch[] = "\001Internal error: runlist and bitmap not match";
const char kTwice[] = "\001Internal error: block referenced twice";
const char kRunlistGotCorrupted[] = "\001Internal error: runlist got corrupted";
const char kUnreferenced[] = "\001Internal error: found unrefernced blocks";
const char kNonFirst1[] = "\001Internal error: non-first block in NTFSProcessor::RemapBlock #1";
const char kNonFirst2[] = "\001Internal error: non-first block in NTFSProcessor::RemapBlock #2";
const char kInvalidAfterRemap3[] = "\001Internal error: invalid block after remap #3";
const char kRootDisappeared[] = "\001Internal error: index root disappeared";
const char kBootRelocated[] = "\001Internal error: boot code incorrectly relocated";
const char kCompressionMethod[] = "\001Internal error: invalid compression method";
const char kNotNonResident2[] = "\001Internal error: non-resident attribute expected #2";
const char kEncodeUnit[] = "\001Internal error: failed to encode compression unit";
const char kEmptyGroup[] = "\001Internal error: empty destination block";
const char kOrderNotPermutation[] = "\001Internal error: failed to init index table";
const char kExactCount[] = "\001Internal error: exact block count miscalculated";
const char kExactRange[] = "\001Internal error: min/max block miscalculated";
const char kMinShift[] = "\001Internal error: min shift miscalculated";
const char kInBitmapArea[] = "\001Internal error: block is in bitmap area";
const char kNonFirst3[] = "\001Internal error: non-first block in NTFSProcessor::RemapBlock #3";
const char kLessThanLag[] = "\001Internal error: less data then gap size";
const char kLongZeroRun[] = "\001Internal error: too many continuous sparse blocks";
const char kDecompressMap1[] = "\001Internal error: error in decompress map #1";
const char kDecompressMap2[] = "\001Internal error: error in decompress map #2";

constexpr char16_t kI30[] = u"$I30";
constexpr uint32_t kBpbStart = 13;
constexpr uint32_t kBpbEnd = 84;

constexpr char16_t kBadName[] = u"$Bad";
constexpr uint32_t kBatchBytes = 4u << 20;
constexpr uint32_t kNoCluster = 0xFFFFFFFF;

// Units that share a target cluster are expanded when they are of a size the copy lays out: from
// 16 sectors (or two source clusters) doubling while below the target cluster.
bool ExpandableUnit(uint64_t sectors, uint32_t sourceSpc, uint32_t targetSpc) {
  for (uint64_t size = std::max(16u, 2 * sourceSpc); size < targetSpc; size *= 2)
    if (size == sectors) return true;
  return false;
}

// The order the groups are placed in takes each group once.
void CheckPermutation(const std::vector<uint32_t>& order) {
  std::vector<bool> seen(order.size(), false);
  for (const uint32_t group : order) {
    if (group >= order.size() || seen[group]) throw Error(kOrderNotPermutation);
    seen[group] = true;
  }
}

// The clusters of a group that stays: its first data cluster maps to the group's target cluster;
// a later one cannot be named alone.
void MapExactGroup(NTFSCopyState& c, uint32_t group, uint32_t cluster) {
  bool first = true;
  for (uint32_t i = 0; i < c.groupFactor; ++i) {
    const uint32_t slot = c.slots[size_t{group} * c.groupFactor + i];
    if (slot < 2) continue;
    c.targetOfRank[slot - 2] = first ? cluster : NTFSCopyState::kNotFirst;
    if (first) c.exactRanks.Set(slot - 2);
    first = false;
  }
}

// The groups that stay where their data lies: one marked target cluster each, none in the boot
// region, in the rebuilt system data [freshStart, freshEnd) or past the end.
void CheckExactClusters(const NTFSCopyState& c, uint32_t freshEnd) {
  const NTFSProcessor& target = *c.target;
  const uint64_t marked = Bitmap::CountSetBits(c.exactClusters.Words(), 0, target.blockCount);
  if (Checked(CopyPlanValue::kExactCount, c.exactGroups.size()) != marked) throw Error(kExactCount);
  if (c.exactGroups.empty()) return;
  uint32_t lowest = kNoCluster;
  uint32_t highest = 0;
  for (const uint32_t group : c.exactGroups) {
    lowest = std::min(lowest, c.groupTarget[group]);
    highest = std::max(highest, c.groupTarget[group]);
  }
  bool inFresh = false;
  for (uint32_t cluster = c.freshWindowStart; cluster < freshEnd && !inFresh; ++cluster)
    inFresh = cluster < target.blockCount && c.exactClusters.Test(cluster);
  const uint64_t low = Checked(CopyPlanValue::kExactLowest, lowest);
  if (low < target.bootClusters || highest >= target.blockCount || inFresh)
    throw Error(kExactRange);
}

// The attributes a copy rebuilds from nothing take no slots.
bool Rebuilt(uint32_t record, const uint8_t* a) {
  const uint32_t type = U32(a, kAttrType);
  if (AttributeNameLength(a) == 0) {
    return (record == kMftRecord && type == kBitmapAttribute) ||
           ((record == kLogFileRecord || record == kBitmapRecord) && type == kData);
  }
  return record == kBadClusRecord && type == kData && NameEquals(a, kBadName, 4);
}

}  // namespace

// The runs of an attribute's extents, in VCN order, with each cluster checked and taken once.
std::vector<NTFSProcessor::VcnRun> NTFSProcessor::AttributeRuns(
    const std::vector<const uint8_t*>& extents, Bitmap& taken) {
  std::vector<VcnRun> runs;
  uint64_t vcn = 0;
  for (const uint8_t* extent : extents) {
    if (!AttributeIsNonResident(extent)) throw Error(kNotNonResident);
    if (U64(extent, kAttrLowestVcn) != vcn) throw Error(kInvalidVcn);
    RunlistReader reader(extent, blockCount);
    Run run;
    while (reader.Next(run)) {
      runs.push_back({reader.Vcn() - run.length, run.lcn, run.length});
      for (uint64_t i = 0; run.lcn != kSparseRun && i < run.length; ++i) {
        const auto cluster = static_cast<uint32_t>(run.lcn + int64_t(i));
        if (!clusterBitmap.Test(cluster)) throw Error(kBitmapMismatch);
        if (taken.Test(cluster)) throw Error(kTwice);
        taken.Set(cluster);
      }
    }
    vcn = reader.Vcn();
    if (vcn != U64(extent, kAttrHighestVcn) + 1) throw Error(kRunlistGotCorrupted);
  }
  return runs;
}

// Appends the clusters of one attribute (all its extents, in VCN order) to the slots: source
// VCN v in the group of target VCN v / g, each attribute from a group boundary.
void NTFSProcessor::AppendAttributeSlots(const std::vector<const uint8_t*>& extents, Bitmap& taken,
                                         std::vector<uint32_t>* vcnGroups) {
  NTFSCopyState& c = *copy;
  const uint32_t g = c.groupFactor;
  const auto pad = [&](uint32_t value, uint64_t phase) {
    while (c.slots.size() % g != phase % g) c.slots.push_back(value);
  };
  const auto slotOf = [&](int64_t lcn) {
    return c.rank->CountSetBits(0, static_cast<uint32_t>(lcn)) + 2;
  };
  const uint8_t* first = extents.front();
  const uint32_t method = U16(first, kAttrFlags) & kAttrCompressionMask;
  const bool compressed = method != 0 && first[kAttrUnitShift] != 0;
  if (compressed) {
    // Only LZNT1 units can be expanded, and only a non-resident attribute has units.
    if (Checked(CopyPlanValue::kCompressionMethod, method) != 1) throw Error(kCompressionMethod);
    if (Checked(CopyPlanValue::kCompressedResident, !AttributeIsNonResident(first)) != 0)
      throw Error(kNotNonResident2);
  }
  const std::vector<VcnRun> runs = AttributeRuns(extents, taken);
  if (compressed) {
    AppendCompressedSlots(runs, 1u << first[kAttrUnitShift], vcnGroups);
    return;
  }
  for (const VcnRun& run : runs) {
    if (run.lcn == kSparseRun) {
      // A hole that reaches into the next group leaves the current one.
      if (run.vcn / g != (run.vcn + run.length - 1) / g && c.slots.size() % g != 0) pad(1, 0);
      continue;
    }
    pad(1, run.vcn);
    for (uint64_t i = 0; i < run.length; ++i) {
      if (vcnGroups) (*vcnGroups)[(run.vcn + i) / g] = static_cast<uint32_t>(c.slots.size() / g);
      c.slots.push_back(slotOf(run.lcn + int64_t(i)));
    }
  }
  pad(0, 0);
}

// A compressed attribute unit by unit: a unit with data takes all its slots, its stored clusters
// first and holes after them, and is expanded by the copy when it is stored compressed; units
// without data take none.
void NTFSProcessor::AppendCompressedSlots(const std::vector<VcnRun>& runs, uint32_t unit,
                                          std::vector<uint32_t>* vcnGroups) {
  NTFSCopyState& c = *copy;
  const uint32_t g = c.groupFactor;
  if ((unit % g != 0 && g % unit != 0) || unit * ClusterBytes() > 65536) {
    throw FullCopyingRequired();
  }
  if (unit < g) {
    const uint64_t sectors = Checked(CopyPlanValue::kUnitSectors, uint64_t{unit} * blockSectors);
    if (!ExpandableUnit(sectors, blockSectors, copy->target->blockSectors))
      throw Error(kEncodeUnit);
  }
  // The stored clusters of every unit, as slots.
  std::vector<std::vector<uint32_t>> units;
  const uint64_t end = runs.empty() ? 0 : runs.back().vcn + runs.back().length;
  size_t at = 0;
  for (uint64_t start = 0; start < end; start += unit) {
    std::vector<uint32_t>& stored = units.emplace_back();
    bool hole = false;
    for (; at < runs.size() && runs[at].vcn < start + unit; ++at) {
      const VcnRun& run = runs[at];
      const uint64_t from = std::max(run.vcn, start);
      const uint64_t to = std::min(run.vcn + run.length, start + unit);
      if (run.lcn == kSparseRun) {
        hole = true;
      } else {
        // Data after a hole inside a unit cannot be laid out as one expanded unit.
        if (hole) throw FullCopyingRequired();
        for (uint64_t v = from; v < to; ++v) {
          stored.push_back(c.rank->CountSetBits(0, uint32_t(run.lcn + int64_t(v - run.vcn))) + 2);
        }
      }
      if (run.vcn + run.length > start + unit) break;  // the run goes on into the next unit
    }
  }
  // Units of a group or more each; or groups of several units, kept whole when one has data.
  const uint32_t perGroup = unit < g ? g / unit : 1;
  for (size_t first = 0; first < units.size(); first += perGroup) {
    const size_t last = std::min(units.size(), first + perGroup);
    bool data = false;
    bool compressed = false;
    for (size_t u = first; u < last; ++u) {
      data |= !units[u].empty();
      compressed |= !units[u].empty() && units[u].size() < unit;
    }
    if (!data) continue;
    const size_t group = c.slots.size() / g;
    c.unitBytes.resize(group + std::max<size_t>(1, unit / g), 0);
    c.compressedGroups.resize(c.unitBytes.size(), 0);
    std::fill(c.compressedGroups.begin() + long(group), c.compressedGroups.end(), 1);
    if (compressed) c.unitBytes[group] = unit * ClusterBytes();
    for (size_t k = 0; vcnGroups && k < std::max<size_t>(1, unit / g); ++k) {
      // The last unit may reach past the attribute's end.
      const size_t vcn = first * unit / g + k;
      if (vcn < vcnGroups->size()) (*vcnGroups)[vcn] = static_cast<uint32_t>(group + k);
    }
    for (size_t u = first; u < first + perGroup; ++u) {
      const size_t stored = u < last ? units[u].size() : 0;
      if (stored) c.slots.insert(c.slots.end(), units[u].begin(), units[u].end());
      c.slots.resize(c.slots.size() + (unit - stored), 1);
    }
  }
}

void NTFSProcessor::BuildOwnerTable() {
  Bitmap taken;
  taken.Allocate(blockCount);
  FileRecord record(*this);
  for (uint32_t number = 0; number < recordCount; ++number) {
    if (!recordsToUpdate.Test(number)) continue;
    record.Read(number);
    if (!record.InUse()) throw Error(kUnusedRecord);
    if (!NTFSScan::NeedsRewrite(record)) {
      recordsToUpdate.Clear(number);
      continue;
    }
    if (U64(record.Data(), kRecBaseReference) != 0) continue;  // taken with its base
    AttributeEnumerator file(*this);
    file.Open(number);
    if (const uint8_t* list = file.Base().FindAttr(kAttributeList);
        list && AttributeIsNonResident(list)) {
      const std::vector<uint8_t> image(list, list + U32(list, kAttrLength));
      AppendAttributeSlots({image.data()}, taken, nullptr);
    }
    // Every attribute that starts at VCN 0, with its later extents.
    std::vector<Extent> firsts;
    for (uint32_t type = kStandardInformation; type <= kBitmapAttribute + 0x60; type += 0x10) {
      file.EnumAttrs(type, [&](uint8_t* a) {
        if (AttributeIsNonResident(a) && U64(a, kAttrLowestVcn) == 0 && !Rebuilt(number, a)) {
          firsts.push_back({{a, a + U32(a, kAttrLength)}, file.RecordOf(a)});
        }
      });
    }
    for (const Extent& first : firsts) {
      const uint8_t* a = first.image.data();
      std::vector<Extent> extents{first};
      file.EnumAttrs(U32(a, kAttrType), [&](uint8_t* extent) {
        if (AttributeIsNonResident(extent) && U64(extent, kAttrLowestVcn) != 0 &&
            AttributeNameLength(extent) == AttributeNameLength(a) &&
            std::equal(AttributeName(a), AttributeName(a) + 2 * AttributeNameLength(a),
                       AttributeName(extent))) {
          extents.push_back({{extent, extent + U32(extent, kAttrLength)}, file.RecordOf(extent)});
        }
      });
      std::sort(extents.begin() + 1, extents.end(), [](const Extent& x, const Extent& y) {
        return U64(x.image.data(), kAttrLowestVcn) < U64(y.image.data(), kAttrLowestVcn);
      });
      AppendExtentSlots(extents, taken);
    }
  }
  if (Checked(CopyPlanValue::kTakenClusters, Bitmap::CountSetBits(taken.Words(), 0, blockCount)) !=
      Bitmap::CountSetBits(clusterBitmap.Words(), 0, blockCount)) {
    throw Error(kUnreferenced);
  }
  std::sort(copy->attributeSizes.begin(), copy->attributeSizes.end(), NTFSCopyState::Before);
}

// One attribute's extents into the slots. A compressed or sparse attribute's allocated target
// clusters are counted for its compressed size, and when it has several extents the group of
// every target VCN is kept for all of them.
void NTFSProcessor::AppendExtentSlots(const std::vector<Extent>& extents, Bitmap& taken) {
  NTFSCopyState& c = *copy;
  const uint32_t g = c.groupFactor;
  const uint8_t* first = extents.front().image.data();
  std::vector<const uint8_t*> views;
  for (const Extent& extent : extents) views.push_back(extent.image.data());
  const bool holes = (U16(first, kAttrFlags) & (kAttrCompressionMask | kAttrSparse)) != 0;
  std::vector<uint32_t>* vcnGroups = nullptr;
  if (holes && extents.size() > 1) {
    const uint64_t vcns = U64(views.back(), kAttrHighestVcn) + 1;
    vcnGroups = &c.vcnGroups.emplace_back((vcns + g - 1) / g, NTFSCopyState::kNoTarget);
    for (const Extent& extent : extents) {
      c.vcnGroupsOfExtent[{extent.record, U16(extent.image.data(), kAttrId)}] =
          static_cast<uint32_t>(c.vcnGroups.size() - 1);
    }
  }
  const size_t before = c.slots.size();
  AppendAttributeSlots(views, taken, vcnGroups);
  if (holes) {
    c.attributeSizes.push_back({extents.front().record, U16(first, kAttrId),
                                static_cast<uint32_t>((c.slots.size() - before) / g)});
  }
}

// Groups in the order of their lowest source cluster (so the boot region stays at cluster 0)
// take the target clusters from 0 up, around the rebuilt system data after the boot region.
void NTFSProcessor::PlaceGroups() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  const uint32_t g = c.groupFactor;
  const auto groups = static_cast<uint32_t>(c.slots.size() / g);
  std::vector<uint32_t> lowest(groups, kNoCluster);
  std::vector<uint32_t> leader(groups, kNoCluster);
  uint64_t expandedUntil = 0;  // groups an expanded unit reaches into hold no data of their own
  const uint32_t clusterBytes = target.ClusterBytes();
  for (uint32_t group = 0; group < groups; ++group) {
    uint64_t data = 0;
    for (uint32_t i = 0; i < g; ++i) {
      const uint32_t slot = c.slots[size_t{group} * g + i];
      if (slot < 2) continue;
      ++data;
      if (leader[group] == kNoCluster) leader[group] = slot - 2;
      lowest[group] = std::min(lowest[group], slot - 2);
    }
    if (Checked(CopyPlanValue::kGroupData, data) == 0 && group >= expandedUntil)
      throw Error(kEmptyGroup);
    if (group < c.unitBytes.size() && c.unitBytes[group] > clusterBytes)
      expandedUntil = group + c.unitBytes[group] / clusterBytes;
  }
  // Boot groups first; on one disk, then the groups with a source cluster where the target
  // lies, by the lowest such cluster; then the rest by their lowest cluster. A group of holes
  // (the rest of an expanded unit) stays right after the group before it.
  const bool overlap = Overlaps(*this, target);
  const bool exact = overlap && ShiftForExactClusters();
  std::vector<std::pair<uint32_t, uint32_t>> key(groups);
  for (uint32_t group = 0; group < groups; ++group) {
    if (leader[group] == kNoCluster) {
      key[group] = group ? key[group - 1] : std::pair<uint32_t, uint32_t>{2, kNoCluster};
      continue;
    }
    uint32_t inOverlap = kNoCluster;
    for (uint32_t i = 0; overlap && i < g; ++i) {
      const uint32_t slot = c.slots[size_t{group} * g + i];
      if (slot < 2) continue;
      const uint32_t cluster = c.rank->FindNthSetBit(0, slot - 2, blockCount);
      if (TargetClusterOf(cluster) != kNoCluster) inOverlap = std::min(inOverlap, cluster);
    }
    const uint32_t cluster = c.rank->FindNthSetBit(0, lowest[group], blockCount);
    if (cluster < bootClusters) {
      key[group] = {0, cluster};
    } else if (inOverlap != kNoCluster) {
      key[group] = {1, inOverlap};
    } else {
      key[group] = {2, cluster};
    }
  }
  c.unitBytes.resize(groups, 0);
  std::vector<uint32_t> order(groups);
  std::iota(order.begin(), order.end(), 0u);
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return key[a] < key[b]; });
  if (!order.empty()) order.back() = uint32_t(Checked(CopyPlanValue::kGroupOrder, order.back()));
  CheckPermutation(order);
  c.groupTarget.assign(groups, kNoCluster);
  c.targetOfRank.assign(UsedUnits(), NTFSCopyState::kNoTarget);
  c.exactRanks.Allocate(UsedUnits());
  c.exactClusters.Allocate(target.blockCount);
  std::vector<uint32_t> exactOf(groups, kNoCluster);
  if (exact) {
    for (const uint32_t group : order) exactOf[group] = ExactCluster(group);
  }
  PlaceFreshWindow(exactOf);
  const uint32_t freshEnd = c.freshWindowStart + c.FreshClusters(target.logClusters);
  c.groupOrder.clear();
  for (const uint32_t group : order) {
    if (exactOf[group] == kNoCluster) {
      c.groupOrder.push_back(group);
      continue;
    }
    c.exactGroups.push_back(group);
    c.groupTarget[group] = exactOf[group];
    MapExactGroup(c, group, exactOf[group]);
  }
  CheckExactClusters(c, freshEnd);
  uint32_t next = 0;
  for (const uint32_t group : c.groupOrder) {
    if (next == c.freshWindowStart) next = freshEnd;
    while (next < target.blockCount && c.exactClusters.Test(next)) ++next;
    if (next == c.freshWindowStart) next = freshEnd;
    if (next >= target.blockCount) throw FullCopyingRequired();
    const uint64_t placed = Checked(CopyPlanValue::kGroupTarget, next);
    if (placed >= c.freshWindowStart && placed < freshEnd) throw Error(kInBitmapArea);
    c.groupTarget[group] = next;
    if (leader[group] != kNoCluster) c.targetOfRank[leader[group]] = next;
    ++next;
  }
  c.placedEnd = next;
  c.afterFresh = std::max(next, freshEnd);
  c.nextAllocation = c.afterFresh;
}

// Where a group would lie if it stayed: the sector of its slot 0 counted from the target's
// start, when its data slots hold consecutive source clusters past the boot region, with the
// number of those clusters; -1 otherwise. Compressed units move whole.
int64_t NTFSProcessor::StayingOffset(uint32_t group, uint32_t* dataClusters) const {
  const NTFSCopyState& c = *copy;
  const uint32_t g = c.groupFactor;
  if (group < c.compressedGroups.size() && c.compressedGroups[group]) return -1;
  int64_t firstCluster = -1;
  uint32_t data = 0;
  for (uint32_t i = 0; i < g; ++i) {
    const uint32_t slot = c.slots[size_t{group} * g + i];
    if (slot < 2) continue;
    const int64_t cluster = c.rank->FindNthSetBit(0, slot - 2, blockCount);
    if (firstCluster < 0) {
      firstCluster = cluster - i;
      if (firstCluster < bootClusters) return -1;
    } else if (cluster != firstCluster + i) {
      return -1;
    }
    ++data;
  }
  if (firstCluster < 0) return -1;
  if (dataClusters) *dataClusters = data;
  const int64_t offset =
      int64_t{startSector} + firstCluster * blockSectors - int64_t{copy->target->startSector};
  return offset < 0 ? -1 : offset;
}

// On one disk, the target's start may move forward by whole source clusters (after lining up
// with the source's cluster grid, and no further than its spare sectors allow) so that the most
// data clusters stay where they are. False when none can stay: the start does not move then.
bool NTFSProcessor::ShiftForExactClusters() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  const uint32_t g = c.groupFactor;
  const uint32_t spc = blockSectors;
  const uint32_t tspc = target.blockSectors;
  const uint32_t base = (startSector % spc + spc - target.startSector % spc) % spc;
  uint32_t maxShift = 0;
  if (target.keepStart) {
    if (base != 0) return false;
  } else {
    const uint64_t needed = uint64_t{target.blockCount - target.freeBlocks} * tspc + base + 1;
    const uint64_t spare = target.fsSectors > needed ? target.fsSectors - needed : 0;
    maxShift = static_cast<uint32_t>(std::min<uint64_t>(g - 1, spare / spc));
  }
  std::vector<uint64_t> weight(maxShift + 1, 0);
  const auto groups = static_cast<uint32_t>(c.slots.size() / g);
  for (uint32_t group = 0; group < groups; ++group) {
    uint32_t data = 0;
    const int64_t offset = StayingOffset(group, &data) - base;
    if (offset < 0) continue;
    const uint64_t shift = uint64_t(offset) / spc % g;
    if (shift > maxShift) continue;
    const uint64_t sectors = target.fsSectors - base - shift * spc;
    const uint64_t cluster = (uint64_t(offset) - shift * spc) / tspc;
    if (cluster >= target.bootClusters && cluster < (sectors - 1) / tspc) weight[shift] += data;
  }
  const auto best = std::max_element(weight.begin(), weight.end());
  if (*best == 0) return false;
  const uint64_t shift = Checked(CopyPlanValue::kShift, uint64_t(best - weight.begin()));
  if (shift > maxShift) throw Error(kMinShift);
  const uint32_t move = base + static_cast<uint32_t>(shift) * spc;
  const uint32_t oldBitmap = c.volumeBitmapClusters;
  const uint32_t oldCount = target.blockCount;
  target.startSector += move;
  target.regionSectors -= move;
  target.fsSectors -= move;
  target.hiddenSectors += move;
  target.blockCount = (target.fsSectors - 1) / tspc;
  c.volumeBitmapClusters = BitmapClusters(target.blockCount, tspc);
  target.freeBlocks -= (oldCount - target.blockCount) - (oldBitmap - c.volumeBitmapClusters);
  return true;
}

// The rebuilt system data goes right after the boot region; when exact clusters lie there, right
// after the last of them if there is room, else where it covers the fewest, which then move.
void NTFSProcessor::PlaceFreshWindow(std::vector<uint32_t>& exactOf) {
  NTFSCopyState& c = *copy;
  const NTFSProcessor& target = *c.target;
  const uint32_t fresh = c.FreshClusters(target.logClusters);
  c.freshWindowStart = target.bootClusters;
  uint32_t lastExact = 0;
  bool any = false;
  for (const uint32_t cluster : exactOf) {
    if (cluster == kNoCluster) continue;
    lastExact = std::max(lastExact, cluster);
    any = true;
  }
  const auto exactAt = [&](uint32_t cluster) { return c.exactClusters.Test(cluster) ? 1u : 0u; };
  uint32_t covered = 0;
  for (uint32_t i = 0; i < fresh; ++i) covered += exactAt(c.freshWindowStart + i);
  if (!any || covered == 0) return;
  if (uint64_t{lastExact} + 1 + fresh <= target.blockCount) {
    c.freshWindowStart = lastExact + 1;
    return;
  }
  if (target.blockCount < fresh + target.bootClusters) throw FullCopyingRequired();
  uint32_t fewest = covered;
  for (uint32_t start = c.freshWindowStart + 1; start + fresh <= target.blockCount; ++start) {
    covered += exactAt(start + fresh - 1) - exactAt(start - 1);
    if (covered < fewest) {
      fewest = covered;
      c.freshWindowStart = start;
    }
  }
  for (uint32_t& cluster : exactOf) {
    if (cluster >= c.freshWindowStart && cluster < c.freshWindowStart + fresh) {
      c.exactClusters.Clear(cluster);
      cluster = kNoCluster;
    }
  }
}

// The target cluster a group fills exactly where its data already lies (after the start's
// shift): past the boot region, not taken by another group, and marked; kNoCluster otherwise.
uint32_t NTFSProcessor::ExactCluster(uint32_t group) {
  NTFSCopyState& c = *copy;
  const NTFSProcessor& target = *c.target;
  const int64_t offset = StayingOffset(group, nullptr);
  if (offset < 0 || offset % target.blockSectors != 0) return kNoCluster;
  const int64_t cluster = offset / target.blockSectors;
  if (cluster < target.bootClusters || cluster >= target.blockCount ||
      c.exactClusters.Test(uint32_t(cluster))) {
    return kNoCluster;
  }
  c.exactClusters.Set(uint32_t(cluster));
  return static_cast<uint32_t>(cluster);
}

// Exact clusters stay where they are; their slots without data are zeroed in place once every
// group has been read.
void NTFSProcessor::ZeroExactHoles() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  const uint32_t g = c.groupFactor;
  AlignedSectors zeros(kSector, size_t{target.blockSectors} * kSector,
                       AlignedSectors::Fill::kZeros);
  for (const uint32_t group : c.exactGroups) {
    const uint32_t base = c.groupTarget[group] * target.blockSectors;
    for (uint32_t i = 0; i < g;) {
      const size_t slot = size_t{group} * g + i;
      if (c.slots[slot] >= 2) {
        target.sectorsWritten += blockSectors;
        ++i;
        continue;
      }
      uint32_t run = 1;
      while (i + run < g && c.slots[slot + run] < 2) ++run;
      if (Checked(CopyPlanValue::kZeroRun, run) > 2 * g - 2) throw Error(kLongZeroRun);
      target.WriteSectors(base + i * blockSectors, run * blockSectors, zeros.data());
      i += run;
    }
  }
}

uint32_t NTFSProcessor::RemapLargerBlock(uint32_t cluster) const {
  const uint32_t rank = copy->rank->CountSetBits(0, cluster);
  const auto to = uint32_t(Checked(CopyPlanValue::kRankTarget, copy->targetOfRank[rank]));
  if (to == NTFSCopyState::kNoTarget) throw Error(kNonFirst1);
  if (to == NTFSCopyState::kNotFirst) throw Error(kNonFirst3);
  if (copy->exactRanks.Test(rank) &&
      Checked(CopyPlanValue::kExactMarked, copy->exactClusters.Test(to)) == 0)
    throw Error(kNonFirst2);
  if (to >= copy->target->blockCount) throw Error(kInvalidAfterRemap3);
  return to;
}

// The MFT's first records and the mirror must lie in consecutive target clusters.
void NTFSProcessor::CheckContiguousGroups(uint32_t firstCluster, uint32_t records) {
  const uint32_t g = copy->groupFactor;
  const uint32_t clusters = (records * recordSize + blockSectors - 1) / blockSectors;
  const uint32_t first = RemapBlock(firstCluster);
  for (uint32_t i = g; i < clusters; i += g) {
    if (RemapBlock(firstCluster + i) != first + i / g) throw FullCopyingRequired();
  }
}

// The target cluster that covers a source cluster's first sector, or kNoCluster outside it.
uint32_t NTFSProcessor::TargetClusterOf(uint32_t cluster) const {
  const NTFSProcessor& target = *copy->target;
  const uint64_t sector = uint64_t{startSector} + uint64_t{cluster} * blockSectors;
  if (disk != target.disk || sector < target.startSector) return kNoCluster;
  const uint64_t to = (sector - target.startSector) / target.blockSectors;
  return to < target.blockCount ? static_cast<uint32_t>(to) : kNoCluster;
}

// The fewest groups by which the writes must trail the reads so that no target cluster is
// written before every group with a source cluster under it has been read.
uint32_t NTFSProcessor::SmallestLag() const {
  const NTFSCopyState& c = *copy;
  const uint32_t g = c.groupFactor;
  // One entry per target cluster, fewer than the source's clusters.
  std::vector<int32_t> lastReader(c.target->blockCount, -1);
  for (size_t position = 0; position < c.groupOrder.size(); ++position) {
    const uint32_t group = c.groupOrder[position];
    for (uint32_t i = 0; i < g; ++i) {
      const uint32_t slot = c.slots[size_t{group} * g + i];
      if (slot < 2) continue;
      const uint32_t cluster = c.rank->FindNthSetBit(0, slot - 2, blockCount);
      // A source cluster may reach into the next target cluster.
      for (const uint32_t sectorOffset : {0u, blockSectors - 1}) {
        const uint64_t sector =
            uint64_t{startSector} + uint64_t{cluster} * blockSectors + sectorOffset;
        if (sector < c.target->startSector) continue;
        const uint64_t to = (sector - c.target->startSector) / c.target->blockSectors;
        if (to < lastReader.size()) lastReader[to] = static_cast<int32_t>(position);
      }
    }
  }
  int64_t lag = 0;
  for (size_t position = 0; position < c.groupOrder.size(); ++position) {
    const uint32_t to = c.groupTarget[c.groupOrder[position]];
    lag = std::max(lag, lastReader[to] - int64_t(position));
  }
  return static_cast<uint32_t>(lag);
}

// Reads the groups at positions [first, first + count) of the placement order into buffer, one
// target cluster each, and prepares them: MFT records updated, compressed units expanded, the
// boot code replaced where asked. The number of records handled.
uint32_t NTFSProcessor::ReadGroups(uint32_t first, uint32_t count, uint8_t* buffer,
                                   bool newBootCode) {
  NTFSCopyState& c = *copy;
  const uint32_t g = c.groupFactor;
  const uint32_t clusterBytes = c.target->ClusterBytes();
  std::vector<uint32_t> clusters(size_t{count} * g, kNoCluster);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t group = c.groupOrder[first + i];
    for (uint32_t k = 0; k < g; ++k) {
      const uint32_t slot = c.slots[size_t{group} * g + k];
      if (slot >= 2) clusters[size_t{i} * g + k] = c.rank->FindNthSetBit(0, slot - 2, blockCount);
    }
  }
  ReadPieces(clusters.data(), static_cast<uint32_t>(clusters.size()), blockSectors, buffer);
  const uint32_t handled = UpdateBatchRecords(
      clusters.data(), static_cast<uint32_t>(clusters.size()), buffer, blockSectors);
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t group = c.groupOrder[first + i];
    ExpandUnits(group, buffer + size_t{i} * clusterBytes);
    if (newBootCode && c.groupTarget[group] < c.target->bootClusters) {
      RewriteBootCode(buffer + size_t{i} * clusterBytes, c.groupTarget[group]);
    }
  }
  return handled;
}

// Expands the compressed units stored compressed that begin in the group's target cluster: one
// that spans it and the groups after it, or those of the cluster's several units whose slots
// show a stored start and a hole at the end.
void NTFSProcessor::ExpandUnits(uint32_t group, uint8_t* data) {
  const NTFSCopyState& c = *copy;
  if (c.unitBytes[group] == 0) return;
  const uint64_t unitBytes = Checked(CopyPlanValue::kUnitBytes, c.unitBytes[group]);
  const uint32_t clusterBytes = c.target->ClusterBytes();
  if (unitBytes >= clusterBytes) {
    // A unit of one or more whole target clusters, its first slot stored.
    if (unitBytes % clusterBytes != 0 || c.slots[size_t{group} * c.groupFactor] < 2)
      throw Error(kDecompressMap1);
    DecompressUnit(data, uint32_t(unitBytes));
    return;
  }
  if (clusterBytes % unitBytes != 0 || unitBytes % ClusterBytes() != 0)
    throw Error(kDecompressMap2);
  const auto unit = static_cast<uint32_t>(unitBytes / ClusterBytes());
  for (uint32_t first = 0; first < c.groupFactor; first += unit) {
    const size_t slot = size_t{group} * c.groupFactor + first;
    if (c.slots[slot] >= 2 && c.slots[slot + unit - 1] == 1) {
      DecompressUnit(data + size_t{first} * ClusterBytes(), uint32_t(unitBytes));
    }
  }
}

// How many of the groups from position first (at most capacity) a batch takes: it ends before
// an expanded unit that it would cut.
uint32_t NTFSProcessor::GroupBatch(uint32_t first, uint32_t capacity) const {
  const NTFSCopyState& c = *copy;
  const auto groups = static_cast<uint32_t>(c.groupOrder.size());
  uint32_t count = std::min(capacity, groups - first);
  for (uint32_t i = count; first + count < groups && i-- > 0;) {
    const uint32_t unitBytes = c.unitBytes[c.groupOrder[first + i]];
    if (unitBytes == 0) continue;
    if (i + unitBytes / c.target->ClusterBytes() > count) count = i;
    break;
  }
  return count;
}

// Batches of groups in placement order, each group written as its target cluster: behind the
// reads on another disk, and on the same disk lag groups after they were read.
void NTFSProcessor::CopyGroups() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  const uint32_t g = c.groupFactor;
  const auto groups = static_cast<uint32_t>(c.groupOrder.size());
  target.sectorsToCopy += (groups + uint32_t(c.exactGroups.size())) * target.blockSectors;
  const bool newBootCode = NeedsNewBootCode();
  const uint32_t clusterBytes = target.ClusterBytes();
  uint32_t recordsHandled = 0;
  if (!Overlaps(*this, target)) {
    const uint32_t units = BlockWriter::BufferUnits(
        target, disk, std::max(64u, kBatchBytes / (clusterBytes + 4 * g)));
    std::vector<uint32_t> blocks(units);
    AlignedSectors data(kSector, size_t{units} * clusterBytes);
    BlockWriter writer;
    writer.SetUp(blocks.data(), units, data.data(), target, disk);
    for (uint32_t first = 0; first < groups;) {
      const uint32_t count = GroupBatch(first, writer.PartCapacity());
      recordsHandled +=
          ReadGroups(first, count, static_cast<uint8_t*>(writer.PartData()), newBootCode);
      for (uint32_t i = 0; i < count; ++i) {
        writer.PartList()[i] = c.groupTarget[c.groupOrder[first + i]];
      }
      writer.Submit(count);
      first += count;
    }
    writer.Flush();
  } else {
    const uint32_t lag = SmallestLag();
    const uint32_t batch = std::max(64u + lag, kBatchBytes / (clusterBytes + 4 * g));
    AlignedSectors data(kSector, (size_t{batch} + lag) * clusterBytes);
    std::vector<uint32_t> blocks(size_t{batch} + lag);
    uint32_t pending = 0;  // groups read, not yet written, at the front of data
    for (uint32_t first = 0; first < groups || pending;) {
      const auto count = uint32_t(
          first < groups ? Checked(CopyPlanValue::kBatchGroups, GroupBatch(first, batch)) : 0);
      // Every batch but the last keeps lag groups back for the next: it must hold that many,
      // and at least one, or the copy would never end.
      if (first + count < groups && count < std::max(lag, 1u)) throw Error(kLessThanLag);
      recordsHandled +=
          ReadGroups(first, count, data.data() + size_t{pending} * clusterBytes, newBootCode);
      for (uint32_t i = 0; i < count; ++i) {
        blocks[pending + i] = c.groupTarget[c.groupOrder[first + i]];
      }
      first += count;
      pending += count;
      const uint32_t writable = first < groups ? (pending > lag ? pending - lag : 0) : pending;
      if (writable == 0) continue;
      target.WriteListedBlocks(blocks.data(), writable, data.data());
      pending -= writable;
      std::memmove(data.data(), data.data() + size_t{writable} * clusterBytes,
                   size_t{pending} * clusterBytes);
      std::copy(blocks.begin() + writable, blocks.begin() + writable + pending, blocks.begin());
    }
    ZeroExactHoles();
  }
  target.sectorsWritten += recordsHandled * recordSize;
}

// The boot code of the source reads index blocks no smaller than a cluster: when the root's
// blocks become smaller than the target's clusters, the boot region takes the template's code
// (its parameter block kept).
bool NTFSProcessor::NeedsNewBootCode() {
  const NTFSProcessor& target = *copy->target;
  AttributeEnumerator root(*this);
  root.Open(kRootRecord);
  const uint8_t* index = root.Find(kIndexRoot, 0, kI30, 4);
  if (!index || AttributeIsNonResident(index)) throw Error(kRootDisappeared);
  uint32_t length = 0;
  const uint8_t* value = ResidentValue(index, &length);
  if (length < kRootHeader) throw Error(kIndexCorrupted);
  const uint32_t blockBytes = U32(value, kRootBlockSize);
  if (blockBytes >= target.ClusterBytes() || blockBytes < ClusterBytes() ||
      uint64_t{target.bootClusters} * target.ClusterBytes() <= kNTFSBootTemplateBytes) {
    return false;
  }
  for (uint32_t cluster = 0; cluster < target.bootClusters; ++cluster) {
    if (Checked(CopyPlanValue::kBootTarget, RemapBlock(cluster * copy->groupFactor)) != cluster)
      throw Error(kBootRelocated);
  }
  return true;
}

// Target cluster number of the boot region in data: template code, the copied parameter block.
void NTFSProcessor::RewriteBootCode(uint8_t* data, uint32_t number) {
  const uint32_t clusterBytes = copy->target->ClusterBytes();
  const uint64_t from = uint64_t{number} * clusterBytes;
  for (uint32_t i = 0; i < clusterBytes; ++i) {
    const uint64_t at = from + i;
    if (at >= kBpbStart && at < kBpbEnd) continue;
    data[i] = at < kNTFSBootTemplateBytes ? kNTFSBootTemplate[at] : 0;
  }
}

}  // namespace resizer
