// RebuildRecordSet: a file whose rewritten runlists no longer fit its records is reassembled
// over its base record and as many extension records as it needs, with a new attribute list.

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_copy_checks.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kListLost[] = "\001Internal error: attribute list lost after update";
const char kNothingToSplit[] = "\001Internal error: nothing to split";
const char kRecord15Free[] = "\001Internal error: record 15 is free";
const char kStrangeMftData[] = "\001Internal error: strange MFT data attribute";
const char kSplitFailed[] = "\001Internal error: failed to split mft data";
const char kStandardIsExtension[] = "\001Internal error: standard record is extension record";
const char kHugeList[] = "\001Internal error: huge attribute list found";
const char kBadPatchParameters[] = "\001Internal error: invalid parameters in MakeAttrlistPatch";
const char kListOverflowed[] = "\001Internal error: attribute list runlist overflowed";

constexpr uint32_t kListHeader = 24;
constexpr uint32_t kFirstExtensionRecord = 24;
constexpr uint32_t kMftExtensionRecord = 15;
// A non-resident attribute list of up to a few runs.
constexpr uint32_t kNonResidentListReserve = 96;

uint32_t RoundUp8(uint32_t v) { return (v + 7) & ~7u; }

uint32_t ListEntryBytes(const std::vector<uint8_t>& image) {
  return 32 + 8 * (AttributeNameLength(image.data()) / 4);
}

bool IsFirstUnnamedData(const uint8_t* a) {
  return U32(a, kAttrType) == kData && AttributeNameLength(a) == 0 && AttributeIsNonResident(a) &&
         U64(a, kAttrLowestVcn) == 0;
}

uint16_t NextSequence(uint16_t sequence) {
  const auto next = static_cast<uint16_t>(sequence + 1);
  return next ? next : 1;
}

}  // namespace

// Cuts a non-resident attribute image into extents of at most space bytes each, every one a
// copy of the header with its own VCN range; later extents carry no sizes.
std::vector<std::vector<uint8_t>> NTFSProcessor::SplitRunlist(const std::vector<uint8_t>& image,
                                                              uint32_t space, uint32_t firstSpace) {
  const uint8_t* a = image.data();
  if (!AttributeIsNonResident(a)) throw Error(kNothingToSplit);
  const uint32_t pairsOffset = U16(a, kAttrPairsOffset);
  if (pairsOffset + 8 > std::min(space, firstSpace)) throw Error(kNothingToSplit);
  std::vector<Run> runs;
  RunlistReader reader(a, copy->target->blockCount);
  Run run;
  while (reader.Next(run)) runs.push_back(run);
  std::vector<std::vector<uint8_t>> extents;
  uint64_t vcn = U64(a, kAttrLowestVcn);
  for (size_t first = 0; first < runs.size();) {
    const uint32_t room = extents.empty() ? firstSpace : space;
    RunlistWriter pairs(int64_t{room} - pairsOffset);
    uint64_t length = 0;
    size_t end = first;
    for (; end < runs.size(); ++end) {
      RunlistWriter trial = pairs;
      try {
        trial.Add(runs[end].lcn, runs[end].length);
        trial.Encode();
      } catch (const FullCopyingRequired&) {
        break;
      }
      pairs.Add(runs[end].lcn, runs[end].length);
      length += runs[end].length;
    }
    if (end == first) throw Error(kNothingToSplit);
    const uint32_t bytes = pairs.Encode();
    std::vector<uint8_t> extent(RoundUp8(pairsOffset + bytes), 0);
    std::memcpy(extent.data(), a, pairsOffset);
    std::memcpy(extent.data() + pairsOffset, pairs.Bytes().data(), bytes);
    uint8_t* e = extent.data();
    Put32(e, kAttrLength, static_cast<uint32_t>(extent.size()));
    Put64(e, kAttrLowestVcn, vcn);
    Put64(e, kAttrHighestVcn, vcn + length - 1);
    if (!extents.empty()) {
      Put64(e, kAttrAllocatedSize, 0);
      Put64(e, kAttrDataSize, 0);
      Put64(e, kAttrInitializedSize, 0);
    }
    extents.push_back(std::move(extent));
    vcn += length;
    first = end;
  }
  if (extents.size() < 2) throw Error(kNothingToSplit);
  return extents;
}

void NTFSProcessor::RebuildRecordSet(uint32_t base) {
  const uint32_t recordBytes = recordSize * kSector;
  FileRecord baseRecord(*this);
  baseRecord.expandable = true;
  baseRecord.Read(base);
  if (!baseRecord.InUse() || U64(baseRecord.Data(), kRecBaseReference) != 0) {
    throw Error(kInvalidFileReference);
  }
  const uint32_t firstOffset = U16(baseRecord.Data(), kRecFirstAttribute);
  const uint32_t space = (recordBytes - firstOffset - 8) & ~7u;

  // The file's records: the base first, then those its list names, ascending.
  std::vector<uint32_t> oldSet{base};
  std::vector<uint8_t> list;
  {
    AttributeEnumerator file(*this);
    file.Open(base);
    for (const uint32_t extension : file.ListedRecords()) oldSet.push_back(extension);
    if (file.HasList()) list = file.ListBytes();
    // Its old list is not rewritten in place any more.
    indexStatistics[6] -= std::min(indexStatistics[6], file.ListSectors());
  }
  FreeOldListClusters(baseRecord);
  std::vector<PlacedAttribute> attributes = CollectAttributes(oldSet, list, base);

  // Runlists longer than a record holds become several extents. The MFT's first extent shares
  // the base record with the attributes up to the list and a non-resident list at most.
  uint32_t baseShare = kNonResidentListReserve;
  for (const PlacedAttribute& attribute : attributes) {
    if (U32(attribute.image.data(), kAttrType) <= kAttributeList) {
      baseShare += static_cast<uint32_t>(attribute.image.size());
    }
  }
  std::vector<PlacedAttribute> pieces;
  for (PlacedAttribute& attribute : attributes) {
    const bool mftData = base == kMftRecord && IsFirstUnnamedData(attribute.image.data());
    const uint32_t firstSpace = mftData && baseShare < space ? space - baseShare : space;
    if (attribute.image.size() <= firstSpace) {
      pieces.push_back(std::move(attribute));
      continue;
    }
    for (auto& extent : SplitRunlist(attribute.image, space, firstSpace)) {
      pieces.push_back({std::move(extent)});
    }
  }
  uint32_t total = 0;
  for (const PlacedAttribute& piece : pieces) total += static_cast<uint32_t>(piece.image.size());

  if (total <= space) {
    std::vector<uint32_t> slots{base};
    WriteRecordSet(baseRecord, slots, pieces, {}, oldSet);
    return;
  }
  uint32_t listBytes = kListHeader;
  for (const PlacedAttribute& piece : pieces) listBytes += ListEntryBytes(piece.image);

  std::vector<uint32_t> slots{base};
  for (size_t i = 1; i < oldSet.size(); ++i) slots.push_back(oldSet[i]);
  if (base == kMftRecord && oldSet.size() == 1) {
    FileRecord record15(*this);
    record15.Read(kMftExtensionRecord);
    if (!record15.InUse()) throw Error(kRecord15Free);
    for (const uint8_t* a = record15.Atributes(); U32(a, kAttrType) != kEndMarker;
         a += U32(a, kAttrLength)) {
      if (AttributeIsNonResident(a)) throw FullCopyingRequired();
    }
    slots.push_back(kMftExtensionRecord);
  }
  std::vector<uint8_t> listAttribute = ResidentListAttribute(listBytes);
  if (!PlaceAttributes(pieces, slots, space, listAttribute.size(), base)) {
    listAttribute = MakeAttrlistPatch(listBytes);
    if (!PlaceAttributes(pieces, slots, space, listAttribute.size(), base)) {
      throw Error(kSplitFailed);
    }
  }
  WriteRecordSet(baseRecord, slots, pieces, listAttribute, oldSet);
}

// Every attribute of the file but its list, updated for the target, in list order.
std::vector<PlacedAttribute> NTFSProcessor::CollectAttributes(const std::vector<uint32_t>& records,
                                                              const std::vector<uint8_t>& list,
                                                              uint32_t base) {
  std::vector<std::pair<uint32_t, std::vector<uint8_t>>> images;  // (record, image)
  uint32_t removed = 0;
  uint16_t baseSequence = 0;
  for (const uint32_t number : records) {
    if (!mftBitmap.Test(number)) throw Error(kInvalidFileReference);
    FileRecord record(*this);
    record.expandable = true;
    record.Read(number);
    if (!record.InUse() || record.BaseRecord() != base) throw Error(kInvalidFileReference);
    if (number == base) baseSequence = record.Sequence();
    recordsToUpdate.Clear(number);
    UpdateRecord(record, &removed);
    for (const uint8_t* a = record.Atributes(); U32(a, kAttrType) != kEndMarker;
         a += U32(a, kAttrLength)) {
      if (U32(a, kAttrType) == kAttributeList) continue;
      images.emplace_back(number, std::vector<uint8_t>(a, a + U32(a, kAttrLength)));
    }
  }
  std::vector<PlacedAttribute> ordered;
  if (list.empty()) {
    for (auto& [number, image] : images) ordered.push_back({std::move(image)});
    return ordered;
  }
  uint32_t entries = 0;
  for (uint32_t at = 0; at < list.size(); at += U16(list.data(), at + kListLength)) {
    ++entries;
    const uint8_t* entry = list.data() + at;
    const auto number = static_cast<uint32_t>(U64(entry, kListReference));
    if (number == base && (U64(entry, kListReference) >> 48) != baseSequence) {
      throw Error(kInvalidFileReference);
    }
    const uint16_t id = U16(entry, kListAttributeId);
    const uint32_t type = U32(entry, kListType);
    for (auto& [holder, image] : images) {
      if (holder != number || image.empty() || U16(image.data(), kAttrId) != id ||
          U32(image.data(), kAttrType) != type) {
        continue;
      }
      ordered.push_back({std::move(image)});
      image.clear();
      break;
    }
  }
  const bool leftOver = std::any_of(images.begin(), images.end(),
                                    [](const auto& held) { return !held.second.empty(); });
  if (leftOver || ordered.size() + removed != entries) throw Error(kAttributeListCorrupted);
  return ordered;
}

std::vector<uint8_t> NTFSProcessor::ResidentListAttribute(uint32_t listBytes) {
  std::vector<uint8_t> attribute(RoundUp8(kResidentHeader + listBytes - kListHeader), 0);
  uint8_t* a = attribute.data();
  Put32(a, kAttrType, kAttributeList);
  Put32(a, kAttrLength, static_cast<uint32_t>(attribute.size()));
  Put32(a, kAttrValueLength, listBytes - kListHeader);
  Put16(a, kAttrValueOffset, kResidentHeader);
  return attribute;
}

// First fit in record order; the attributes up to the list's type and the MFT's first data
// extent must stay in the base record. New extension records are taken from record 24 up.
bool NTFSProcessor::PlaceAttributes(std::vector<PlacedAttribute>& pieces,
                                    std::vector<uint32_t>& slots, uint32_t space, size_t listSize,
                                    uint32_t base) {
  const auto forced = [&](const PlacedAttribute& piece) {
    const uint8_t* a = piece.image.data();
    return U32(a, kAttrType) <= kAttributeList || (base == kMftRecord && IsFirstUnnamedData(a));
  };
  std::vector<uint64_t> used(slots.size(), 0);
  used[0] = listSize;
  for (const PlacedAttribute& piece : pieces) {
    if (forced(piece)) used[0] += piece.image.size();
  }
  if (used[0] > space) return false;
  for (PlacedAttribute& piece : pieces) {
    if (forced(piece)) {
      piece.slot = 0;
      continue;
    }
    size_t slot = 0;
    while (slot < slots.size() && used[slot] + piece.image.size() > space) ++slot;
    if (slot == slots.size()) slots.push_back(FreeExtensionRecord(slots));
    if (slot == used.size()) used.push_back(0);
    used[slot] += piece.image.size();
    piece.slot = slot;
  }
  if (base == kMftRecord) CheckMftExtensionsMapped(pieces, slots);
  return true;
}

uint32_t NTFSProcessor::FreeExtensionRecord(const std::vector<uint32_t>& taken) {
  uint32_t from = kFirstExtensionRecord;
  while (true) {
    const uint32_t number = Bitmap::FindNthClearBit(mftBitmap, from, 0, recordCount);
    if (number == Bitmap::kNotFound) throw FullCopyingRequired();
    if (std::find(taken.begin(), taken.end(), number) == taken.end()) return number;
    from = number + 1;
  }
}

// The first data extent of the MFT must map its first extension record, so that the MFT can
// be read from its start.
void NTFSProcessor::CheckMftExtensionsMapped(const std::vector<PlacedAttribute>& pieces,
                                             const std::vector<uint32_t>& slots) {
  for (const PlacedAttribute& piece : pieces) {
    const uint8_t* a = piece.image.data();
    if (U32(a, kAttrType) != kData || AttributeNameLength(a) != 0 || U64(a, kAttrLowestVcn) != 0) {
      continue;
    }
    if (!AttributeIsNonResident(a)) throw Error(kStrangeMftData);
    const uint64_t mapped = (U64(a, kAttrHighestVcn) + 1) * copy->target->blockSectors;
    if (slots.size() > 1 && mapped < (uint64_t{slots[1]} + 1) * recordSize) {
      throw Error(kSplitFailed);
    }
    return;
  }
  throw Error(kStrangeMftData);
}

// A non-resident attribute list on the old list's clusters and more from AllocateCluster; its
// contents are written after the data copy.
std::vector<uint8_t> NTFSProcessor::MakeAttrlistPatch(uint32_t listBytes) {
  const uint32_t clusterBytes = copy->target->ClusterBytes();
  if (listBytes <= kListHeader) throw Error(kBadPatchParameters);
  const uint32_t valueBytes = listBytes - kListHeader;
  if (valueBytes > kMaxAttributeListBytes) throw Error(kHugeList);
  const uint32_t needed = (valueBytes + clusterBytes - 1) / clusterBytes;
  std::vector<uint32_t> clusters;
  std::vector<uint32_t>& old = copy->freedClusters;
  while (!old.empty() && clusters.size() < needed) {
    clusters.push_back(old.back());
    old.pop_back();
  }
  while (clusters.size() < needed) clusters.push_back(AllocateCluster());
  std::sort(clusters.begin(), clusters.end());
  RunlistWriter pairs(kListHeader + 8 + 64);
  try {
    for (const uint32_t cluster : clusters) pairs.Add(cluster, 1);
    pairs.Encode();
  } catch (const FullCopyingRequired&) {
    throw Error(kListOverflowed);
  }
  const uint32_t length = pairs.Encode();
  std::vector<uint8_t> attribute(RoundUp8(kNonResidentHeader + length), 0);
  uint8_t* a = attribute.data();
  Put32(a, kAttrType, kAttributeList);
  Put32(a, kAttrLength, static_cast<uint32_t>(attribute.size()));
  a[kAttrNonResident] = 1;
  Put64(a, kAttrHighestVcn, needed - 1);
  Put16(a, kAttrPairsOffset, kNonResidentHeader);
  Put64(a, kAttrAllocatedSize, uint64_t{needed} * clusterBytes);
  Put64(a, kAttrDataSize, valueBytes);
  Put64(a, kAttrInitializedSize, valueBytes);
  std::memcpy(a + kNonResidentHeader, pairs.Bytes().data(), length);
  copy->deferredClusters.emplace_back(clusters,
                                      std::vector<uint8_t>(size_t{needed} * clusterBytes, 0));
  return attribute;
}

// Builds the records of the set and queues them; the old records left over are freed.
void NTFSProcessor::WriteRecordSet(FileRecord& baseRecord, const std::vector<uint32_t>& slots,
                                   const std::vector<PlacedAttribute>& pieces,
                                   const std::vector<uint8_t>& listAttribute,
                                   const std::vector<uint32_t>& oldSet) {
  NTFSCopyState& c = *copy;
  const uint32_t base = slots[0];
  std::vector<uint16_t> sequences(slots.size());
  sequences[0] = baseRecord.Sequence();
  for (size_t i = 1; i < slots.size(); ++i) {
    const uint16_t stored = StoredSequence(slots[i]);
    sequences[i] = slots[i] >= kSystemRecords ? NextSequence(stored) : stored;
  }

  std::vector<std::unique_ptr<FileRecord>> records;
  for (size_t i = 0; i < slots.size(); ++i) {
    records.push_back(std::make_unique<FileRecord>(*this));
    FileRecord& record = *records.back();
    record.Init(slots[i], &baseRecord);
    uint8_t* p = record.Data();
    Put16(p, kRecSequence, sequences[i]);
    if (i > 0) {
      Put64(p, kRecBaseReference, uint64_t{base} | uint64_t{sequences[0]} << 48);
      Put16(p, kRecLinkCount, 0);
      Put16(p, kRecFlags, kRecInUse);
    }
    mftBitmap.Set(slots[i]);
    recordsToUpdate.Clear(slots[i]);
  }
  std::vector<uint8_t> entries;
  const auto append = [&](FileRecord& record, const std::vector<uint8_t>& image, size_t slot) {
    const uint16_t id = U16(record.Data(), kRecNextAttributeId);
    uint8_t* a =
        record.ResizeAttr(record.UsedSize() - 8, static_cast<uint32_t>(image.size()), true);
    std::memcpy(a, image.data(), image.size());
    Put16(a, kAttrId, id);
    Put16(record.Data(), kRecNextAttributeId, static_cast<uint16_t>(id + 1));
    if (listAttribute.empty()) return;
    const uint32_t at = static_cast<uint32_t>(entries.size());
    entries.resize(at + ListEntryBytes(image), 0);
    uint8_t* entry = entries.data() + at;
    Put32(entry, kListType, U32(a, kAttrType));
    Put16(entry, kListLength, static_cast<uint16_t>(ListEntryBytes(image)));
    entry[kListNameLength] = static_cast<uint8_t>(AttributeNameLength(a));
    entry[kListNameOffset] = kListMinimumEntry;
    Put64(entry, kListLowestVcn, AttributeIsNonResident(a) ? U64(a, kAttrLowestVcn) : 0);
    Put64(entry, kListReference, uint64_t{slots[slot]} | uint64_t{sequences[slot]} << 48);
    Put16(entry, kListAttributeId, id);
    std::memcpy(entry + kListMinimumEntry, AttributeName(a), 2 * AttributeNameLength(a));
  };
  bool listPlacedAttribute = listAttribute.empty();
  size_t listOffset = 0;
  for (const PlacedAttribute& piece : pieces) {
    if (!listPlacedAttribute && U32(piece.image.data(), kAttrType) > kAttributeList) {
      listOffset = records[0]->UsedSize() - 8;
      append(*records[0], listAttribute, 0);
      entries.resize(entries.size() - ListEntryBytes(listAttribute));
      listPlacedAttribute = true;
    }
    append(*records[piece.slot], piece.image, piece.slot);
  }
  if (!listAttribute.empty()) {
    // The entries go into the list the base record took; without it they would land elsewhere.
    const bool found =
        listPlacedAttribute && U32(records[0]->Data() + listOffset, kAttrType) == kAttributeList;
    if (Checked(CopyPlanValue::kListFound, found) == 0) throw Error(kListLost);
    FillList(*records[0], static_cast<uint32_t>(listOffset), entries);
  }
  for (const auto& record : records) {
    const uint32_t number = record->Number();
    c.deferredRecords.emplace_back(number, std::vector<uint8_t>(size_t{recordSize} * kSector));
    record->Save(c.deferredRecords.back().second.data());
  }
  for (const uint32_t number : oldSet) {
    if (std::find(slots.begin(), slots.end(), number) != slots.end()) continue;
    if (number < 11) throw Error(kStandardIsExtension);
    FileRecord freed(*this);
    freed.Init(number);
    WriteSystemRecord(freed);
    if (number >= kSystemRecords) mftBitmap.Clear(number);
    c.deferredRecords.emplace_back(number, std::vector<uint8_t>(size_t{recordSize} * kSector));
    freed.Save(c.deferredRecords.back().second.data());
  }
}

// The list's entries: resident in the base record, or in its clusters.
void NTFSProcessor::FillList(FileRecord& baseRecord, uint32_t offset,
                             const std::vector<uint8_t>& entries) {
  uint8_t* a = baseRecord.Data() + offset;
  if (!AttributeIsNonResident(a)) {
    std::memcpy(a + kResidentHeader, entries.data(), entries.size());
    return;
  }
  std::vector<uint8_t>& clusters = copy->deferredClusters.back().second;
  std::memcpy(clusters.data(), entries.data(), std::min(entries.size(), clusters.size()));
}

// The target clusters of the file's old non-resident list: free unless the new list reuses them.
void NTFSProcessor::FreeOldListClusters(FileRecord& baseRecord) {
  const uint8_t* old = baseRecord.FindAttr(kAttributeList);
  if (!old || !AttributeIsNonResident(old)) return;
  std::vector<uint32_t>& freed = copy->freedClusters;
  RunlistReader reader(old, blockCount);
  Run run;
  while (reader.Next(run)) {
    if (run.lcn == kSparseRun) continue;
    const uint64_t first = static_cast<uint64_t>(run.lcn) * copy->splitFactor;
    for (uint64_t unit = first; unit < first + run.length * copy->splitFactor; ++unit) {
      freed.push_back(RemapBlock(static_cast<uint32_t>(unit)));
    }
  }
  std::sort(freed.begin(), freed.end(), std::greater<>());
}

// The sequence number a record has in the source, 0 for a slot never written.
uint16_t NTFSProcessor::StoredSequence(uint32_t number) {
  FileRecord record(*this);
  try {
    record.Read(number);
  } catch (const NoFileRecordMagic&) {
    return 0;
  }
  return record.Sequence();
}

}  // namespace resizer
