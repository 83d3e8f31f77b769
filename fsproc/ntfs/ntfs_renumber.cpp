// After a copy to another cluster size: index blocks whose VCN unit changed get their own and
// their subnodes' VCNs renumbered, and non-resident attribute lists their starting VCNs, in the
// target.

#include <algorithm>
#include <cstring>
#include <vector>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_copy_state.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_file_record.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kIndexCorrupted1[] = "\001Internal error: index corrupted #1";
const char kIndexCorrupted2[] = "\001Internal error: index corrupted #2";
const char kIndexCorrupted3[] = "\001Internal error: index corrupted #3";
const char kIndexCorrupted4[] = "\001Internal error: index corrupted #4";
const char kIndexCorrupted5[] = "\001Internal error: index corrupted #5";
const char kListRunlistCorrupted[] = "\001Internal error: attribute list runlist corrupted";

// The clusters-per-index-block byte for blocks of blockSectors at clusters of spc sectors.
uint32_t BlockByte(uint32_t blockSectors, uint32_t spc) {
  return blockSectors < spc ? blockSectors : blockSectors / spc;
}

// Reads or writes bytes at offset of an attribute through its runlist, one request per run of
// consecutive sectors. False when the runlist does not cover them.
bool TransferAttributeBytes(NTFSProcessor& volume, const StoredRunlist& runs, uint64_t offset,
                            uint32_t bytes, uint8_t* buffer, bool write) {
  const uint32_t spc = volume.blockSectors;
  const uint64_t first = offset / kSector;
  const uint32_t sectors = bytes / kSector;
  for (uint32_t done = 0; done < sectors;) {
    const uint64_t sector = first + done;
    uint64_t left = 0;
    const int64_t lcn = runs.Lookup(sector / spc, &left);
    if (lcn < 0) return false;
    const uint32_t within = static_cast<uint32_t>(sector % spc);
    const auto count =
        static_cast<uint32_t>(std::min<uint64_t>(sectors - done, left * spc - within));
    const uint32_t at = static_cast<uint32_t>(lcn) * spc + within;
    uint8_t* data = buffer + size_t{done} * kSector;
    if (write) {
      volume.WriteSectors(at, count, data);
    } else {
      volume.ReadSectors(at, count, data);
    }
    done += count;
  }
  return true;
}

// Checks and removes the update sequence of a block of sectors sectors; false when it is bad.
bool RemoveUpdateSequence(uint8_t* block, uint32_t sectors) {
  return UndoUpdateSequence(block, sectors, 0x28, true);
}

}  // namespace

void NTFSProcessor::RenumberIndexBlocks(const uint8_t* root, AttributeEnumerator& file,
                                        uint32_t oldSectorsPerCluster) {
  uint32_t length = 0;
  const uint8_t* value = ResidentValue(root, &length);
  if (length < kRootHeader + 16) throw Error(kIndexCorrupted1);
  const uint32_t blockBytes = U32(value, kRootBlockSize);
  const uint32_t blockSectorsOfIndex = blockBytes / kSector;
  const uint32_t newByte = U8(value, kRootClustersPerBlock);
  const uint32_t oldByte = BlockByte(blockSectorsOfIndex, oldSectorsPerCluster);
  if (newByte == oldByte || !(U32(value + kRootHeader, kHeaderFlags) & 1)) return;

  const uint32_t nameLength = AttributeNameLength(root);
  std::vector<char16_t> name(nameLength);
  for (uint32_t i = 0; i < nameLength; ++i) name[i] = U16(AttributeName(root), 2 * i);
  StoredRunlist runs;
  uint64_t dataSize = 0;
  bool first = true;
  file.EnumAttrs(kIndexAllocation, [&](uint8_t* extent) {
    if (!NameEquals(extent, name.data(), nameLength)) return;
    if (!AttributeIsNonResident(extent) ||
        (U16(extent, kAttrFlags) & (kAttrCompressionMask | kAttrSparse)) ||
        U64(extent, kAttrLowestVcn) != runs.EndVcn()) {
      throw Error(kIndexCorrupted1);
    }
    if (first) dataSize = U64(extent, kAttrDataSize);
    first = false;
    RunlistReader reader(extent, blockCount);
    Run run;
    while (reader.Next(run)) runs.Add(reader.Vcn() - run.length, run.lcn, run.length);
  });
  if (first) throw Error(kIndexCorrupted1);
  if (blockBytes == 0 || blockBytes % kSector || dataSize == 0 || dataSize % blockBytes) {
    throw Error(kIndexCorrupted2);
  }
  if (dataSize > runs.EndVcn() * ClusterBytes()) throw Error(kIndexCorrupted3);
  const auto blocks = static_cast<uint32_t>(dataSize / blockBytes);
  const uint8_t* bitmapAttribute = nullptr;
  file.EnumAttrs(kBitmapAttribute, [&](uint8_t* attribute) {
    if (!bitmapAttribute && NameEquals(attribute, name.data(), nameLength)) {
      bitmapAttribute = attribute;
    }
  });
  Bitmap inUse;
  LoadAttributeBitmap(inUse, blocks, true, bitmapAttribute, kIndexCorrupted1);

  AlignedSectors block(kSector, blockBytes);
  uint8_t* b = block.data();
  for (uint32_t i = 0; i < blocks; ++i) {
    if (!inUse.Test(i)) continue;
    const uint64_t offset = uint64_t{i} * blockBytes;
    if (!TransferAttributeBytes(*this, runs, offset, blockBytes, b, false)) {
      throw Error(kIndexCorrupted3);
    }
    if (std::memcmp(b, "INDX", 4) != 0 || U64(b, kBlockVcn) != uint64_t{i} * oldByte ||
        !RemoveUpdateSequence(b, blockSectorsOfIndex)) {
      throw Error(kIndexCorrupted4);
    }
    bool changed = i != 0;
    Put64(b, kBlockVcn, uint64_t{i} * newByte);
    uint8_t* header = b + kBlockHeader;
    const uint32_t end = kBlockHeader + U32(header, kHeaderIndexLength);
    uint32_t at = kBlockHeader + U32(header, kHeaderEntriesOffset);
    if (end > blockBytes) throw Error(kIndexCorrupted4);
    while (true) {
      if (at + 16 > end) throw Error(kIndexCorrupted4);
      uint8_t* entry = b + at;
      const uint32_t entryLength = U16(entry, kEntryLength);
      if (entryLength < 16 || at + entryLength > end) throw Error(kIndexCorrupted4);
      const uint16_t flags = U16(entry, kEntryFlags);
      if (flags & kEntrySubnode) {
        const uint64_t vcn = U64(entry, entryLength - 8);
        const uint64_t child = vcn / oldByte;
        if (vcn % oldByte != 0 || child >= blocks || !inUse.Test(static_cast<uint32_t>(child))) {
          throw Error(kIndexCorrupted5);
        }
        Put64(entry, entryLength - 8, child * newByte);
        changed = true;
      }
      if (flags & kEntryLast) break;
      at += entryLength;
    }
    if (!changed) continue;
    ApplyUpdateSequence(b, blockSectorsOfIndex);
    TransferAttributeBytes(*this, runs, offset, blockBytes, b, true);
  }
}

// A non-resident attribute list of the base record in the target: every entry's starting VCN
// rescaled to the target's clusters and written back where it lies.
void NTFSProcessor::RescaleAttributeList(FileRecord& base, uint32_t f, uint32_t g) {
  const uint8_t* list = base.FindAttr(kAttributeList);
  if (!list || !AttributeIsNonResident(list)) return;
  StoredRunlist runs;
  RunlistReader reader(list, blockCount);
  Run run;
  while (reader.Next(run)) {
    if (run.lcn == kSparseRun) throw Error(kListRunlistCorrupted);
    runs.Add(reader.Vcn() - run.length, run.lcn, run.length);
  }
  const uint64_t size = U64(list, kAttrDataSize);
  if (size == 0 || size > kMaxAttributeListBytes) throw Error(kAttributeListCorrupted);
  const auto bytes = static_cast<uint32_t>((size + kSector - 1) / kSector * kSector);
  AlignedSectors buffer(kSector, bytes);
  uint8_t* p = buffer.data();
  if (!TransferAttributeBytes(*this, runs, 0, bytes, p, false)) {
    throw Error(kListRunlistCorrupted);
  }
  bool changed = false;
  for (uint64_t at = 0; at + kListMinimumEntry <= size;) {
    const uint32_t entryLength = U16(p, static_cast<uint32_t>(at) + kListLength);
    if (entryLength == 0) throw Error(kAttributeListCorrupted);
    const uint64_t vcn = U64(p, static_cast<uint32_t>(at) + kListLowestVcn);
    const uint64_t scaled = (vcn * f + g - 1) / g;
    changed |= scaled != vcn;
    Put64(p, static_cast<uint32_t>(at) + kListLowestVcn, scaled);
    at += entryLength;
  }
  if (changed) TransferAttributeBytes(*this, runs, 0, bytes, p, true);
}

// Step 15 of the copy: the records marked to fix, the deferred ones first.
void NTFSProcessor::FixRecords() {
  NTFSCopyState& c = *copy;
  NTFSProcessor& target = *c.target;
  if (target.blockSectors == blockSectors) return;
  std::vector<uint32_t> order;
  for (const auto& deferred : c.deferredRecords) {
    if (!c.recordsToFix.Test(deferred.first)) continue;
    c.recordsToFix.Clear(deferred.first);
    order.push_back(deferred.first);
  }
  const size_t deferredCount = order.size();
  for (uint32_t number = 0; number < recordCount; ++number) {
    if (c.recordsToFix.Test(number)) order.push_back(number);
  }
  // A file is fixed once, though its base and an extension record may both be marked.
  Bitmap done;
  done.Allocate(recordCount);
  FileRecord record(target);
  for (size_t i = 0; i < order.size(); ++i) {
    record.Read(order[i]);
    if (!record.InUse()) continue;
    const uint32_t base = record.BaseRecord();
    if (done.Test(base)) continue;
    done.Set(base);
    if (i >= deferredCount) {
      record.Read(base);
      target.RescaleAttributeList(record, c.splitFactor, c.groupFactor);
    }
    record.Invalidate();
    AttributeEnumerator file(target);
    file.Open(base);
    std::vector<std::vector<uint8_t>> roots;
    file.EnumAttrs(kIndexRoot,
                   [&](uint8_t* root) { roots.emplace_back(root, root + U32(root, kAttrLength)); });
    for (const auto& root : roots) target.RenumberIndexBlocks(root.data(), file, blockSectors);
  }
}

}  // namespace resizer
