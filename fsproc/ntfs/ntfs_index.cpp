#include "fsproc/ntfs/ntfs_index.h"

#include <algorithm>
#include <cstring>
#include <deque>

#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/ntfs/ntfs_attribute_enumerator.h"
#include "fsproc/ntfs/ntfs_fields.h"
#include "fsproc/ntfs/ntfs_processor.h"
#include "fsproc/ntfs/ntfs_runlist.h"
#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace resizer {

using namespace ntfs_fields;

namespace {

const char kNotIndexRoot[] = "\001Internal error: not index root";
constexpr size_t kMaxDeferred = 32767;
constexpr uint32_t kMaxDeferredRun = 512;

[[noreturn]] void Corrupted() { throw Error(kIndexCorrupted); }

bool IsBlockSize(uint32_t sectors) {
  return sectors != 0 && sectors <= 128 && (sectors & (sectors - 1)) == 0;
}

// Walks the entries behind an index header whose area is allocated bytes long; collects the
// subnode VCNs and checks that every entry agrees with the header on having one.
void WalkEntries(const uint8_t* header, uint32_t allocated, uint32_t step,
                 std::vector<uint32_t>& subnodes, const NTFSIndex::EntryCallback* callback) {
  const uint32_t entriesOffset = U32(header, kHeaderEntriesOffset);
  const uint32_t indexLength = U32(header, kHeaderIndexLength);
  if (U32(header, kHeaderAllocatedSize) != allocated || indexLength > allocated ||
      entriesOffset < 16 || entriesOffset > indexLength) {
    Corrupted();
  }
  const bool large = (U32(header, kHeaderFlags) & 1) != 0;
  uint32_t position = entriesOffset;
  while (true) {
    const uint32_t rest = indexLength - position;
    if (rest < 16) Corrupted();
    const uint8_t* entry = header + position;
    const uint32_t length = U16(entry, kEntryLength);
    const uint32_t flags = U16(entry, kEntryFlags);
    const bool subnode = (flags & kEntrySubnode) != 0;
    if (length < 16 || length > rest) Corrupted();
    if (U16(entry, kEntryKeyLength) + 16u + (subnode ? 8u : 0u) > length) Corrupted();
    if (subnode != large) Corrupted();
    if (subnode) {
      const uint64_t vcn = U64(entry, length - 8);
      if (vcn >> 32 || vcn % step != 0) Corrupted();
      subnodes.push_back(static_cast<uint32_t>(vcn));
    }
    if (flags & kEntryLast) {
      if (position + length != indexLength) Corrupted();
      return;
    }
    if (callback) (*callback)(entry);
    position += length;
  }
}

}  // namespace

NTFSIndex::NTFSIndex(NTFSProcessor& processor) : processor_(processor) {}

NTFSIndex::Layout NTFSIndex::CheckRoot(const uint8_t* root, std::vector<uint32_t>& subnodes,
                                       bool& large, const EntryCallback* callback) {
  if (U32(root, kAttrType) != kIndexRoot) throw Error(kNotIndexRoot);
  if (AttributeIsNonResident(root)) Corrupted();
  uint32_t valueLength = 0;
  const uint8_t* value = ResidentValue(root, &valueLength);
  if (valueLength < 32) Corrupted();
  Layout layout;
  layout.blockBytes = U32(value, kRootBlockSize);
  layout.blockSectors = layout.blockBytes / kSector;
  if (layout.blockBytes % kSector != 0 || !IsBlockSize(layout.blockSectors)) Corrupted();
  const uint32_t spc = processor_.blockSectors;
  const bool small = layout.blockSectors < spc;
  layout.step = small ? layout.blockSectors : layout.blockSectors / spc;
  layout.vcnSectors = small ? 1 : spc;
  if (U8(value, kRootClustersPerBlock) != layout.step) Corrupted();
  const uint8_t* header = value + kRootHeader;
  large = (U32(header, kHeaderFlags) & 1) != 0;
  WalkEntries(header, valueLength - 16, layout.step, subnodes, callback);
  return layout;
}

void NTFSIndex::LoadAllocation(AttributeEnumerator& file, const uint8_t* root,
                               const Layout& layout) {
  const uint32_t nameLength = AttributeNameLength(root);
  std::vector<char16_t> name(nameLength);
  for (uint32_t i = 0; i < nameLength; ++i) name[i] = U16(AttributeName(root), 2 * i);
  allocation_.Clear();
  uint64_t dataSize = 0;
  bool first = true;
  file.EnumAttrs(kIndexAllocation, [&](uint8_t* extent) {
    if (!NameEquals(extent, name.data(), nameLength)) return;
    if (!AttributeIsNonResident(extent)) Corrupted();
    if (U16(extent, kAttrFlags) & (kAttrCompressionMask | kAttrSparse)) Corrupted();
    if (first) dataSize = U64(extent, kAttrDataSize);
    first = false;
    if (U64(extent, kAttrLowestVcn) != allocation_.EndVcn()) Corrupted();
    RunlistReader reader(extent, processor_.blockCount);
    Run run;
    while (reader.Next(run)) allocation_.Add(reader.Vcn() - run.length, run.lcn, run.length);
  });
  if (first || dataSize % layout.blockBytes != 0 ||
      dataSize > allocation_.EndVcn() * processor_.ClusterBytes() || dataSize / kSector >> 32) {
    Corrupted();
  }
  blockCount_ = static_cast<uint32_t>(dataSize / layout.blockBytes);
  const uint8_t* bitmap = nullptr;
  file.EnumAttrs(kBitmapAttribute, [&](uint8_t* attribute) {
    if (!bitmap && NameEquals(attribute, name.data(), nameLength)) bitmap = attribute;
  });
  processor_.LoadAttributeBitmap(inUse_, std::max<uint32_t>(blockCount_, 1), true, bitmap,
                                 kIndexCorrupted);
  inUse_.Shrink(blockCount_);
  buffer_.resize(layout.blockBytes);
}

bool NTFSIndex::ContiguousSector(uint32_t vcn, const Layout& layout, uint32_t& sector) const {
  const uint32_t spc = processor_.blockSectors;
  const uint64_t attributeSector = uint64_t{vcn} * layout.vcnSectors;
  uint64_t left = 0;
  const int64_t lcn = allocation_.Lookup(attributeSector / spc, &left);
  if (lcn < 0) return false;
  const uint64_t within = attributeSector % spc;
  if (left * spc - within < layout.blockSectors) return false;
  sector = static_cast<uint32_t>(static_cast<uint64_t>(lcn) * spc + within);
  return true;
}

void NTFSIndex::ReadBlock(uint32_t vcn, const Layout& layout) {
  const uint32_t spc = processor_.blockSectors;
  AlignedSectors sector(kSector, kSector);
  uint64_t attributeSector = uint64_t{vcn} * layout.vcnSectors;
  for (uint32_t i = 0; i < layout.blockSectors; ++i, ++attributeSector) {
    const int64_t lcn = allocation_.Lookup(attributeSector / spc);
    if (lcn < 0) Corrupted();
    processor_.ReadSectors(static_cast<uint32_t>(lcn * spc + attributeSector % spc), 1,
                           sector.data());
    std::memcpy(buffer_.data() + i * kSector, sector.data(), kSector);
  }
}

bool NTFSIndex::CheckBlock(uint8_t* block, uint32_t vcn, const Layout& layout,
                           std::vector<uint32_t>& subnodes, const EntryCallback* callback) {
  if (std::memcmp(block, "INDX", 4) != 0 || U64(block, kBlockVcn) != vcn) Corrupted();
  if (!UndoUpdateSequence(block, layout.blockSectors, 0x28, true)) Corrupted();
  const size_t before = subnodes.size();
  WalkEntries(block + kBlockHeader, layout.blockBytes - kBlockHeader, layout.step, subnodes,
              callback);
  const bool hasSubnodes = subnodes.size() != before;
  if (counting_ && (hasSubnodes || vcn != 0)) AddStatistic(layout.blockSectors);
  return hasSubnodes;
}

void NTFSIndex::AddStatistic(uint32_t blockSectors) {
  uint32_t sizeClass = 0;
  while (sizeClass < 6 && (2u << sizeClass) < blockSectors) ++sizeClass;
  processor_.indexStatistics[sizeClass] += blockSectors;
}

void NTFSIndex::Check(AttributeEnumerator& file, const uint8_t* root, bool readBlocks) {
  std::vector<uint32_t> subnodes;
  bool large = false;
  const Layout layout = CheckRoot(root, subnodes, large, nullptr);
  if (!large || !readBlocks) return;
  counting_ = true;
  LoadAllocation(file, root, layout);
  Bitmap named;
  named.Allocate(std::max<uint32_t>(blockCount_, 1));
  uint32_t namedCount = 0;
  const auto name = [&](uint32_t vcn) {
    const uint32_t block = vcn / layout.step;
    if (block >= blockCount_ || !inUse_.Test(block) || named.Test(block)) Corrupted();
    named.Set(block);
    ++namedCount;
  };
  for (const uint32_t vcn : subnodes) name(vcn);
  const uint32_t inUseCount = Bitmap::CountSetBits(inUse_.Words(), 0, blockCount_);
  std::deque<uint32_t> pending(subnodes.begin(), subnodes.end());
  if (layout.blockBytes == 4096 && namedCount == inUseCount) {
    while (!pending.empty()) {
      uint32_t sector = 0;
      const uint32_t vcn = pending.front();
      if (!ContiguousSector(vcn, layout, sector)) break;
      pending.pop_front();
      if (processor_.deferredIndexChecks.size() >= kMaxDeferred) FlushDeferred();
      processor_.deferredIndexChecks.emplace_back(vcn, sector);
    }
  }
  while (!pending.empty()) {
    const uint32_t vcn = pending.front();
    pending.pop_front();
    ReadBlock(vcn, layout);
    std::vector<uint32_t> children;
    CheckBlock(buffer_.data(), vcn, layout, children, nullptr);
    for (const uint32_t child : children) {
      name(child);
      pending.push_back(child);
    }
  }
  if (namedCount != inUseCount) Corrupted();
}

void NTFSIndex::FlushDeferred() {
  auto& queue = processor_.deferredIndexChecks;
  counting_ = true;
  std::sort(queue.begin(), queue.end(),
            [](const auto& a, const auto& b) { return a.second < b.second; });
  Layout layout;
  layout.blockBytes = 4096;
  layout.blockSectors = 8;
  const uint32_t spc = processor_.blockSectors;
  layout.step = spc > 8 ? 8 : 8 / spc;
  AlignedSectors buffer(kSector, size_t{kMaxDeferredRun} * kSector);
  for (size_t first = 0; first < queue.size();) {
    size_t end = first + 1;
    while (end < queue.size() && queue[end].second == queue[end - 1].second + 8 &&
           (end - first + 1) * 8 <= kMaxDeferredRun) {
      ++end;
    }
    processor_.ReadSectors(queue[first].second, static_cast<uint32_t>((end - first) * 8),
                           buffer.data());
    for (size_t i = first; i < end; ++i) {
      std::vector<uint32_t> children;
      if (CheckBlock(buffer.data() + (i - first) * 4096, queue[i].first, layout, children,
                     nullptr)) {
        Corrupted();
      }
    }
    first = end;
  }
  queue.clear();
}

void NTFSIndex::ForEachEntry(AttributeEnumerator& file, const uint8_t* root,
                             const EntryCallback& callback) {
  std::vector<uint32_t> subnodes;
  bool large = false;
  const Layout layout = CheckRoot(root, subnodes, large, &callback);
  if (!large) return;
  LoadAllocation(file, root, layout);
  for (uint32_t block = 0; block < blockCount_; ++block) {
    if (!inUse_.Test(block)) continue;
    ReadBlock(block * layout.step, layout);
    std::vector<uint32_t> children;
    CheckBlock(buffer_.data(), block * layout.step, layout, children, &callback);
  }
}

}  // namespace resizer
