// UpdateRecord: one MFT record rewritten for the target of a copy. Runlists point to the new
// clusters, the system files rebuilt by the copy get their new sizes and places, and the VCN
// units of attribute lists and index roots follow a changed cluster size.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_copy_checks.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kUnusedRecord[] = "\001Internal error: attempt to update unused FILE record";

constexpr char16_t kBadName[] = u"$Bad";

uint64_t CeilDiv(uint64_t a, uint64_t b) { return (a + b - 1) / b; }

// How the copy treats one attribute of a record.
enum class Kind { Rebuilt, Bad, Remapped, SizedName, ResidentList, IndexRoot, Kept };

Kind KindOf(uint32_t record, const uint8_t* a) {
  const uint32_t type = U32(a, kAttrType);
  const bool unnamed = AttributeNameLength(a) == 0;
  const bool nonResident = AttributeIsNonResident(a);
  if (nonResident && unnamed &&
      ((record == kMftRecord && type == kBitmapAttribute) ||
       ((record == kLogFileRecord || record == kBitmapRecord) && type == kData))) {
    return Kind::Rebuilt;
  }
  if (nonResident && record == kBadClusRecord && type == kData && NameEquals(a, kBadName, 4)) {
    return Kind::Bad;
  }
  if (nonResident) return Kind::Remapped;
  if (type == kFileName && (record == kLogFileRecord || record == kBitmapRecord)) {
    return Kind::SizedName;
  }
  if (type == kAttributeList && unnamed) return Kind::ResidentList;
  if (type == kIndexRoot) return Kind::IndexRoot;
  return Kind::Kept;
}

// The entries of an index root's node, each with its length; stops at the last entry.
template <typename Callback>
void ForEachRootEntry(uint8_t* value, uint32_t length, Callback&& callback) {
  if (length < kRootHeader + 16) throw Error(kIndexCorrupted);
  uint8_t* header = value + kRootHeader;
  const uint32_t end = kRootHeader + U32(header, kHeaderIndexLength);
  uint32_t at = kRootHeader + U32(header, kHeaderEntriesOffset);
  if (end > length) throw Error(kIndexCorrupted);
  while (true) {
    if (at + 16 > end) throw Error(kIndexCorrupted);
    uint8_t* entry = value + at;
    const uint32_t entryLength = U16(entry, kEntryLength);
    if (entryLength < 16 || at + entryLength > end) throw Error(kIndexCorrupted);
    callback(entry, entryLength);
    if (U16(entry, kEntryFlags) & kEntryLast) return;
    at += entryLength;
  }
}

// The sizes and places the rebuilt system data gets in the target.
struct RebuiltPlace {
  uint64_t dataSize = 0;
  uint32_t firstIndex = 0;  // packing index among the rebuilt system data
  uint32_t clusters = 0;
};

RebuiltPlace PlaceOf(uint32_t record, const NTFSProcessor& source, const NTFSCopyState& c) {
  const NTFSProcessor& target = *c.target;
  const uint64_t clusterBytes = target.ClusterBytes();
  RebuiltPlace place;
  if (record == kMftRecord) {
    place.dataSize = CeilDiv(source.recordCount, 64) * 8;
  } else if (record == kLogFileRecord) {
    place.dataSize = uint64_t{target.logClusters} * clusterBytes;
    place.firstIndex = c.mftBitmapClusters;
  } else {
    place.dataSize = CeilDiv(target.blockCount, 64) * 8;
    place.firstIndex = c.mftBitmapClusters + target.logClusters;
  }
  place.clusters = static_cast<uint32_t>(CeilDiv(place.dataSize, clusterBytes));
  return place;
}

// Replaces the runlist of the attribute at offset by pairs; the record may move.
uint8_t* StorePairs(FileRecord& record, uint32_t offset, RunlistWriter& pairs) {
  const uint32_t length = pairs.Encode();
  const uint32_t pairsOffset = U16(record.Data() + offset, kAttrPairsOffset);
  uint8_t* a = record.ResizeAttr(offset, pairsOffset + length, false);
  const uint32_t attributeLength = U32(a, kAttrLength);
  std::memcpy(a + pairsOffset, pairs.Bytes().data(), length);
  std::memset(a + pairsOffset + length, 0, attributeLength - pairsOffset - length);
  return a;
}

}  // namespace

bool NTFSProcessor::UpdateRecord(FileRecord& record, uint32_t* removed) {
  if (!record.InUse()) throw Error(kUnusedRecord);
  const uint32_t number = record.Number();
  const int64_t limit = record.expandable ? -1 : int64_t{recordSize} * kSector;
  const std::vector<uint8_t> before(record.Data(), record.Data() + record.UsedSize());

  uint32_t offset = U16(record.Data(), kRecFirstAttribute);
  while (U32(record.Data(), offset) != kEndMarker) {
    uint8_t* a = record.Data() + offset;
    const Kind kind = KindOf(number, a);
    const bool laterExtent = AttributeIsNonResident(a) && U64(a, kAttrLowestVcn) != 0 &&
                             (kind == Kind::Rebuilt || kind == Kind::Bad);
    if (laterExtent || (kind == Kind::Remapped && !RemapRuns(record, offset, limit))) {
      // The attribute goes; what follows moves up to its offset.
      if (!removed) throw FullCopyingRequired();
      record.ResizeAttr(offset, 0, false);
      ++*removed;
      continue;
    }
    switch (kind) {
      case Kind::Rebuilt:
        RebuildRuns(record, offset, limit);
        break;
      case Kind::Bad:
        MarkWholeVolumeBad(record, offset, limit);
        break;
      case Kind::SizedName:
        ResizeRebuiltName(record, a);
        break;
      case Kind::ResidentList:
        RescaleResidentList(a);
        break;
      case Kind::IndexRoot:
        if (copy->target->blockSectors != blockSectors) RescaleIndexRoot(record, a);
        break;
      case Kind::Remapped:
      case Kind::Kept:
        break;
    }
    offset += U32(record.Data() + offset, kAttrLength);
  }
  return record.UsedSize() != before.size() ||
         std::memcmp(before.data(), record.Data(), before.size()) != 0;
}

// A rebuilt system file's runs: the fresh clusters set aside for it in the target.
void NTFSProcessor::RebuildRuns(FileRecord& record, uint32_t offset, int64_t limit) {
  NTFSCopyState& c = *copy;
  const RebuiltPlace place = PlaceOf(record.Number(), *this, c);
  RunlistWriter pairs(limit);
  for (uint32_t i = 0; i < place.clusters; ++i) {
    pairs.Add(FreshCluster(place.firstIndex + i), 1);
  }
  uint8_t* a = StorePairs(record, offset, pairs);
  const uint64_t allocated = uint64_t{place.clusters} * c.target->ClusterBytes();
  Put64(a, kAttrHighestVcn, place.clusters - 1);
  Put64(a, kAttrAllocatedSize, allocated);
  Put64(a, kAttrDataSize, place.dataSize);
  Put64(a, kAttrInitializedSize, place.dataSize);
}

// The bad-cluster file's stream: one sparse run over the whole target volume.
void NTFSProcessor::MarkWholeVolumeBad(FileRecord& record, uint32_t offset, int64_t limit) {
  const NTFSProcessor& target = *copy->target;
  RunlistWriter pairs(limit);
  pairs.Add(kSparseRun, target.blockCount);
  uint8_t* a = StorePairs(record, offset, pairs);
  const uint64_t bytes = uint64_t{target.blockCount} * target.ClusterBytes();
  Put64(a, kAttrHighestVcn, target.blockCount - 1);
  Put64(a, kAttrAllocatedSize, bytes);
  Put64(a, kAttrDataSize, bytes);
  Put64(a, kAttrInitializedSize, 0);
  if (U16(a, kAttrPairsOffset) >= kCompressedHeader &&
      (U16(a, kAttrFlags) & (kAttrCompressionMask | kAttrSparse))) {
    Put64(a, kAttrCompressedSize, 0);
  }
}

// Any other non-resident attribute: its clusters through the copy's map; false when it holds no
// whole cluster group any more and must go.
bool NTFSProcessor::RemapRuns(FileRecord& record, uint32_t offset, int64_t limit) {
  NTFSCopyState& c = *copy;
  const uint32_t f = c.splitFactor;
  uint8_t* a = record.Data() + offset;
  // A non-resident list's starting VCNs follow any change of the cluster size.
  if (c.target->blockSectors != blockSectors && U32(a, kAttrType) == kAttributeList &&
      AttributeNameLength(a) == 0 && U64(a, kAttrLowestVcn) == 0 &&
      U64(record.Data(), kRecBaseReference) == 0) {
    c.recordsToFix.Set(record.Number());
  }
  if (c.groupFactor > 1) return RegroupRuns(record, offset, limit);
  // A compression unit is 16 clusters for every reader: a compressed attribute cannot be
  // split into smaller clusters without recompressing it.
  if (f > 1 && (U16(a, kAttrFlags) & kAttrCompressionMask) && a[kAttrUnitShift] != 0) {
    throw FullCopyingRequired();
  }
  RunlistWriter pairs(limit);
  RunlistReader runs(a, blockCount);
  Run run;
  // A runlist whose clusters all stay where they are is kept as it is written.
  bool moved = f != 1;
  while (runs.Next(run)) {
    if (run.lcn == kSparseRun) {
      pairs.Add(kSparseRun, run.length * f);
      continue;
    }
    const uint64_t firstUnit = static_cast<uint64_t>(run.lcn) * f;
    for (uint64_t unit = firstUnit; unit < firstUnit + run.length * f; ++unit) {
      const uint32_t to = RemapBlock(static_cast<uint32_t>(unit));
      moved |= to != unit;
      pairs.Add(to, 1);
    }
  }
  if (!moved) return true;
  const uint64_t lowest = U64(a, kAttrLowestVcn);
  const uint64_t highest = U64(a, kAttrHighestVcn);
  a = StorePairs(record, offset, pairs);
  Put64(a, kAttrLowestVcn, lowest * f);
  Put64(a, kAttrHighestVcn, (highest + 1) * f - 1);
  return true;
}

// A rebuilt file's name attribute: the sizes it carries follow the rebuilt stream.
void NTFSProcessor::ResizeRebuiltName(FileRecord& record, uint8_t* a) {
  uint32_t length = 0;
  ResidentValue(a, &length);
  if (length < kNameText) throw Error(kFileRecordCorrupted);
  uint8_t* value = a + U16(a, kAttrValueOffset);
  const RebuiltPlace place = PlaceOf(record.Number(), *this, *copy);
  Put64(value, kNameAllocatedSize, uint64_t{place.clusters} * copy->target->ClusterBytes());
  Put64(value, kNameDataSize, place.dataSize);
}

// A resident attribute list: its entries' starting VCNs in the target's clusters.
void NTFSProcessor::RescaleResidentList(uint8_t* a) {
  const NTFSCopyState& c = *copy;
  if (c.target->blockSectors == blockSectors) return;
  const uint32_t f = c.splitFactor;
  uint32_t length = 0;
  ResidentValue(a, &length);
  uint8_t* list = a + U16(a, kAttrValueOffset);
  for (uint32_t at = 0; at + kListMinimumEntry <= length; at += U16(list, at + kListLength)) {
    if (U16(list, at + kListLength) == 0) throw Error(kAttributeListCorrupted);
    const uint64_t vcn = U64(list, at + kListLowestVcn) * f;
    Put64(list, at + kListLowestVcn, (vcn + c.groupFactor - 1) / c.groupFactor);
  }
}

// Larger clusters: each group of g source VCNs becomes one target cluster, that of the group's
// first allocated cluster, or a sparse one. False when the extent holds no whole group any more.
bool NTFSProcessor::RegroupRuns(FileRecord& record, uint32_t offset, int64_t limit) {
  const uint32_t g = copy->groupFactor;
  uint8_t* a = record.Data() + offset;
  // Compressed units are stored expanded: the attribute becomes a plain (or sparse) one, as
  // other readers take compression units of 16 clusters only.
  const bool compressed = (U16(a, kAttrFlags) & kAttrCompressionMask) && a[kAttrUnitShift] != 0;
  const uint64_t unit = compressed ? uint64_t{1} << a[kAttrUnitShift] : g;
  const uint64_t lowest = U64(a, kAttrLowestVcn);
  const uint64_t highest = U64(a, kAttrHighestVcn);
  const uint64_t first = (lowest + g - 1) / g;
  const uint64_t last = highest / g;
  if (first > last) return false;
  std::vector<Run> runs;
  RunlistReader reader(a, blockCount);
  Run run;
  while (reader.Next(run)) runs.push_back(run);
  // An attribute in several extents takes the groups the owner table gave each target VCN.
  const auto shared = copy->vcnGroupsOfExtent.find({record.Number(), U16(a, kAttrId)});
  const std::vector<uint32_t>* vcnGroups =
      shared == copy->vcnGroupsOfExtent.end() ? nullptr : &copy->vcnGroups[shared->second];
  RunlistWriter pairs(limit);
  uint64_t allocated = 0;
  bool sparse = false;
  for (uint64_t group = first; group <= last; ++group) {
    uint32_t to = NTFSCopyState::kNoTarget;
    if (vcnGroups) {
      const uint32_t placed = group < vcnGroups->size() ? (*vcnGroups)[group] : to;
      if (placed != NTFSCopyState::kNoTarget) to = copy->groupTarget[placed];
    } else {
      to = TargetOfGroup(runs, lowest, group, compressed ? unit : g);
    }
    if (to == NTFSCopyState::kNoTarget) {
      pairs.Add(kSparseRun, 1);
      sparse = true;
    } else {
      pairs.Add(to, 1);
      ++allocated;
    }
  }
  a = StorePairs(record, offset, pairs);
  Put64(a, kAttrLowestVcn, first);
  Put64(a, kAttrHighestVcn, last);
  if (compressed) {
    const uint16_t flags = U16(a, kAttrFlags) & ~kAttrCompressionMask;
    Put16(a, kAttrFlags, static_cast<uint16_t>(sparse ? flags | kAttrSparse : flags));
    a[kAttrUnitShift] = 0;
  }
  if (lowest == 0) {
    const uint64_t clusterBytes = copy->target->ClusterBytes();
    Put64(a, kAttrAllocatedSize,
          (U64(a, kAttrAllocatedSize) + clusterBytes - 1) / clusterBytes * clusterBytes);
    if (U16(a, kAttrFlags) & kAttrSparse) {
      if (const auto* listed = copy->FindAttributeSize(record.Number(), U16(a, kAttrId))) {
        allocated = listed->clusters;
      } else if ((last + 1) * clusterBytes != U64(a, kAttrAllocatedSize)) {
        // Only a runlist in one extent tells how many clusters stay allocated.
        throw FullCopyingRequired();
      }
      Put64(a, kAttrCompressedSize, allocated * clusterBytes);
    }
  }
  return true;
}

// A group's target cluster from one extent's runs (starting at VCN lowest): the place of the
// group's first allocated cluster, kNoTarget for a hole. A compressed unit larger than a group
// keeps all its groups, placed one after the other, when its first cluster holds data.
uint32_t NTFSProcessor::TargetOfGroup(const std::vector<Run>& runs, uint64_t lowest, uint64_t group,
                                      uint64_t unit) const {
  const uint32_t g = copy->groupFactor;
  // The first allocated cluster at or after VCN from and before to, in this extent.
  const auto firstAllocated = [&](uint64_t from, uint64_t to) {
    uint64_t start = lowest;
    for (const Run& r : runs) {
      if (start >= to) break;
      const uint64_t vcn = std::max(start, from);
      if (r.lcn != kSparseRun && vcn < start + r.length && vcn < to) {
        return r.lcn + int64_t(vcn - start);
      }
      start += r.length;
    }
    return int64_t{kSparseRun};
  };
  if (unit <= g) {
    const int64_t lcn = firstAllocated(group * g, group * g + g);
    return lcn == kSparseRun ? NTFSCopyState::kNoTarget : RemapBlock(static_cast<uint32_t>(lcn));
  }
  const uint64_t unitStart = group * g / unit * unit;
  if (unitStart < lowest) throw FullCopyingRequired();
  const int64_t lcn = firstAllocated(unitStart, unitStart + 1);
  if (lcn == kSparseRun) return NTFSCopyState::kNoTarget;
  return RemapBlock(static_cast<uint32_t>(lcn)) +
         static_cast<uint32_t>((group * g - unitStart) / g);
}

// The clusters-per-index-block byte for the target, and the subnode VCNs of the root with it.
void NTFSProcessor::RescaleIndexRoot(FileRecord& record, uint8_t* root) {
  uint32_t length = 0;
  ResidentValue(root, &length);
  uint8_t* value = root + U16(root, kAttrValueOffset);
  if (length < kRootHeader) throw Error(kIndexCorrupted);
  const uint32_t blockSectorsOfIndex = U32(value, kRootBlockSize) / kSector;
  const uint32_t targetSpc = copy->target->blockSectors;
  const uint8_t oldByte = value[kRootClustersPerBlock];
  const uint8_t newByte = static_cast<uint8_t>(
      blockSectorsOfIndex < targetSpc ? blockSectorsOfIndex : blockSectorsOfIndex / targetSpc);
  if (oldByte == newByte || oldByte == 0 || newByte == 0) return;
  value[kRootClustersPerBlock] = newByte;
  if (!(U32(value + kRootHeader, kHeaderFlags) & 1)) return;
  uint64_t subnodes = 0;
  ForEachRootEntry(value, length, [&](uint8_t* entry, uint32_t entryLength) {
    if (!(U16(entry, kEntryFlags) & kEntrySubnode)) return;
    ++subnodes;
    const uint64_t vcn = U64(entry, entryLength - 8);
    Put64(entry, entryLength - 8, vcn / oldByte * newByte);
  });
  // A large index whose root names no block: its blocks must still be whole before they are
  // renumbered.
  if (Checked(CopyPlanValue::kRootVcnEntries, subnodes) == 0) {
    ValidateIndexAllocation(*this, record, root);
  }
  copy->recordsToFix.Set(record.Number());
}

}  // namespace resizer
