#include "fsproc/ext2/ext2_processor.h"

#include <algorithm>

#include "core/byte_order.h"
#include "fsproc/ext2/ext2_copy_state.h"
#include "fsproc/generic/processor_factory.h"

namespace resizer {

namespace ext2 {

uint16_t Get16(const uint8_t* record, uint32_t offset) {
  return Processor::LoadLe<uint16_t>(record + offset);
}
uint32_t Get32(const uint8_t* record, uint32_t offset) {
  return Processor::LoadLe<uint32_t>(record + offset);
}
void Put16(uint8_t* record, uint32_t offset, uint16_t value) {
  Processor::StoreLe<uint16_t>(record + offset, value);
}
void Put32(uint8_t* record, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(record + offset, value);
}

}  // namespace ext2

namespace {

const char kInvalidRemapIndex[] = "\001Internal error: invalid remap table index";
const char kInvalidInodeListIndex[] = "\001Internal error: invalid inode list index";

std::unique_ptr<FSProcessor> CreateExt2fsProcessor() { return std::make_unique<Ext2fsProcessor>(); }
std::unique_ptr<FSProcessor> CreateExt3fsProcessor() { return std::make_unique<Ext3fsProcessor>(); }

bool IsPowerOf(uint32_t n, uint32_t base) {
  while (n % base == 0) n /= base;
  return n == 1;
}

uint32_t PowersBelow(uint32_t base, uint32_t n) {
  uint32_t count = 0;
  for (uint64_t power = base; power < n; power *= base) ++count;
  return count;
}

}  // namespace

void RegisterExt2fsProcessor() { SetFSProcessorCreator(kFsExt2, CreateExt2fsProcessor); }
void RegisterExt3fsProcessor() { SetFSProcessorCreator(kFsExt3, CreateExt3fsProcessor); }

Ext2fsProcessor::Ext2fsProcessor() = default;
Ext2fsProcessor::~Ext2fsProcessor() = default;

// ---- Journal overlay and i-node lists ----

const JournalOverlay::Entry* JournalOverlay::FirstAtOrAfter(uint32_t block) const {
  const auto found = std::lower_bound(entries_.begin(), entries_.end(), block,
                                      [](const Entry& e, uint32_t b) { return e.block < b; });
  return found == entries_.end() ? nullptr : &*found;
}

const JournalOverlay::Entry* JournalOverlay::Lookup(uint32_t block) const {
  const Entry* entry = FirstAtOrAfter(block);
  return entry && entry->block == block ? entry : nullptr;
}

uint32_t JournalOverlay::BlockAt(uint32_t i) const {
  if (i >= entries_.size()) throw Error(kInvalidRemapIndex);
  return entries_[i].block;
}

void JournalOverlay::Clear() {
  entries_.clear();
  pending_.clear();
}

void JournalOverlay::AddPending(uint32_t block, uint32_t journalBlock, bool escaped) {
  pending_.push_back({{block, journalBlock, escaped}, static_cast<uint32_t>(pending_.size())});
}

void JournalOverlay::Commit() {
  std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
    return a.entry.block != b.entry.block ? a.entry.block < b.entry.block : a.order < b.order;
  });
  for (size_t i = 0; i < pending_.size(); ++i) {
    if (i + 1 < pending_.size() && pending_[i + 1].entry.block == pending_[i].entry.block) continue;
    const Entry& last = pending_[i].entry;
    const auto found = std::find_if(entries_.begin(), entries_.end(),
                                    [&](const Entry& e) { return e.block == last.block; });
    if (found != entries_.end()) {
      *found = last;
    } else if (last.journalBlock != kRevoked) {
      entries_.push_back(last);
    }
  }
  pending_.clear();
  std::erase_if(entries_, [](const Entry& e) { return e.journalBlock == kRevoked; });
  std::sort(entries_.begin(), entries_.end(),
            [](const Entry& a, const Entry& b) { return a.block < b.block; });
}

void InodeList::Sort() { std::sort(items_.begin(), items_.end()); }

bool InodeList::Contains(uint32_t index) const {
  return std::binary_search(items_.begin(), items_.end(), index);
}

uint32_t InodeList::At(uint32_t i) const {
  if (i >= items_.size()) throw Error(kInvalidInodeListIndex);
  return items_[i];
}

// ---- Layout ----

bool Ext2fsProcessor::GroupHasSuperblock(uint32_t group) const {
  if (!(features & ext2::kSparseSuper) || group <= 1) return true;
  return IsPowerOf(group, 3) || IsPowerOf(group, 5) || IsPowerOf(group, 7);
}

uint32_t Ext2fsProcessor::SuperblockCopies(uint32_t groups) const {
  if (!(features & ext2::kSparseSuper) || groups <= 2) return groups;
  return 2 + PowersBelow(3, groups) + PowersBelow(5, groups) + PowersBelow(7, groups);
}

uint32_t Ext2fsProcessor::GroupHeadBlocks(uint32_t group) const {
  const uint32_t perBlock = DescriptorsPerBlock();
  const bool superblockCopy = GroupHasSuperblock(group);
  if (uint64_t{group} < uint64_t{descriptorBlocks} * perBlock)
    return superblockCopy ? descriptorBlocks + 1 : 0;
  const uint32_t place = (group + 1) % perBlock;
  return (superblockCopy ? 1 : 0) + (place <= 2 ? 1 : 0);
}

uint32_t Ext2fsProcessor::MetadataBlocks() const {
  const uint32_t perBlock = DescriptorsPerBlock();
  const uint32_t copies = SuperblockCopies(groupCount);
  uint64_t total =
      uint64_t{firstDataBlock} + copies + uint64_t{groupCount} * (inodeTableBlocks + 2);
  const uint64_t classicGroups = uint64_t{descriptorBlocks} * perBlock;
  if (classicGroups >= groupCount) {
    total += uint64_t{copies} * descriptorBlocks;
  } else {
    total += uint64_t{SuperblockCopies(static_cast<uint32_t>(classicGroups))} * descriptorBlocks +
             3 * (groupCount / perBlock - descriptorBlocks) + std::min(groupCount % perBlock, 2u);
  }
  return static_cast<uint32_t>(std::min<uint64_t>(total, 0xFFFFFFFF));
}

uint32_t Ext2fsProcessor::GroupEnd(uint32_t group) const {
  return static_cast<uint32_t>(
      std::min<uint64_t>(uint64_t{GroupStart(group)} + blocksPerGroup, blockCount));
}

uint32_t Ext2fsProcessor::BlockBitmapBlock(uint32_t group) const {
  return ext2::Get32(&groupDescriptors[size_t{group} * 32], 0);
}
uint32_t Ext2fsProcessor::InodeBitmapBlock(uint32_t group) const {
  return ext2::Get32(&groupDescriptors[size_t{group} * 32], 4);
}
uint32_t Ext2fsProcessor::InodeTableBlock(uint32_t group) const {
  return ext2::Get32(&groupDescriptors[size_t{group} * 32], 8);
}

uint32_t Ext2fsProcessor::InodeTableBlockAt(uint32_t k) const {
  return InodeTableBlock(k / inodeTableBlocks) + k % inodeTableBlocks;
}

// ---- Block transfers ----

void Ext2fsProcessor::ReadBlocks(uint32_t first, uint32_t count, uint8_t* buffer) {
  ReadSectors(first * blockSectors, count * blockSectors, buffer);
}

void Ext2fsProcessor::WriteBlocks(uint32_t first, uint32_t count, const uint8_t* buffer) {
  WriteSectors(first * blockSectors, count * blockSectors, buffer);
}

// ---- Parameters ----

void Ext2fsProcessor::GetParameters(PartitionParameters& parameters) {
  FSProcessor::GetParameters(parameters);
  parameters.options = features;
  parameters.recordSize = ext2::kInodeBytes;
  parameters.recordCount = inodeCount;
  parameters.fsWordB = inodeTableBlocks ? blocksPerGroup * ext2::kInodeBytes / inodeTableBlocks : 0;
  parameters.fsWordC = freeInodes;
  parameters.unixCounts = unixCounts;
  parameters.fsWordD = journalBlocks;
  parameters.usedEndSectors = blockSectors * minimumBlocks;
  parameters.fsData[0] = usedDataBlocks;
  parameters.fsData[1] = journalAllocated;
  parameters.fsData[2] = largeFileSeen;
}

void Ext2fsProcessor::SetParameters(const PartitionParameters& parameters) {
  FSProcessor::SetParameters(parameters);
  features = parameters.options;
  inodeCount = parameters.recordCount;
  freeInodes = parameters.fsWordC;
  unixCounts = parameters.unixCounts;
  journalBlocks = parameters.fsWordD;
  minimumBlocks = blockSectors ? parameters.usedEndSectors / blockSectors : 0;
  usedDataBlocks = parameters.fsData[0];
  journalAllocated = parameters.fsData[1];
  largeFileSeen = static_cast<uint8_t>(parameters.fsData[2]);
  inodesPerBlock = BlockBytes() / ext2::kInodeBytes;
  if (inodesPerBlock != 0) reservedInodeTableBlocks = (reservedInodes - 1) / inodesPerBlock + 1;
  addressesPerBlock = BlockBytes() / 4;
  blocksPerGroup = parameters.fsWordB;
  inodeTableBlocks = ext2::kInodeBytes;
}

}  // namespace resizer
