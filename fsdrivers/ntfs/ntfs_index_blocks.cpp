// The INDX blocks of an index: $INDEX_ALLOCATION and $BITMAP, the block cache, and the making,
// reading, writing and freeing of blocks.
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_index.h"
#include "fsdrivers/ntfs/ntfs_index_allocator.h"
#include "fsdrivers/ntfs/ntfs_index_node.h"
#include "fsproc/ntfs/ntfs_update_sequence.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// Where an INDX block keeps its update sequence array, and the lowest place it may start.
constexpr uint32_t kBlockUsaOffset = 40;
constexpr uint8_t kIndxMagic[4] = {'I', 'N', 'D', 'X'};
// VCNs at or above this are taken for damage: their byte offsets would not fit in 64 bits.
constexpr uint64_t kVcnLimit = uint64_t{1} << 48;

uint32_t Strides(uint32_t block_size) { return block_size / resizer::kUpdateSequenceStride; }

}  // namespace

IndexBufferAllocator::IndexBufferAllocator(NTFSDriver& volume, BaseFileRecord* record,
                                           std::u16string_view name, uint32_t vcns_per_block)
    : Bitmap(volume, record, kBitmapAttribute, name), vcns_per_block_(vcns_per_block) {}

IndexBufferAllocator::~IndexBufferAllocator() = default;

void Index::GetAllocation(bool create) {
  if (!allocation_) allocation_.Assign(record_->OpenAttribute(kIndexAllocation, 0, name_), record_);
  if (!bitmap_) bitmap_.Assign(record_->OpenAttribute(kBitmapAttribute, 0, name_), record_);
  if (static_cast<bool>(allocation_) != static_cast<bool>(bitmap_)) throw fe_corrupted;
  if (allocation_ || !create) return;
  try {
    allocation_.Assign(record_->NewAttribute(kIndexAllocation, name_, false), record_);
    bitmap_.Assign(record_->NewAttribute(kBitmapAttribute, name_, true), record_);
  } catch (...) {
    // A lone $INDEX_ALLOCATION would make the index unusable from then on.
    if (allocation_) record_->RemoveAttribute(allocation_.Release(), false);
    bitmap_.Reset();
    throw;
  }
}

uint8_t* Index::LoadBlock(uint64_t vcn) {
  if (!allocation_) GetAllocation(false);
  if (!allocation_) throw fe_corrupted;
  if (const auto cached = blocks_.find(vcn); cached != blocks_.end()) {
    return cached->second.data() + kBlockNodeOffset;
  }
  if (vcn >= kVcnLimit || vcn % geometry_.vcns_per_block != 0) throw fe_corrupted;
  const uint32_t size = geometry_.block_size;
  std::vector<uint8_t> block(size);
  if (allocation_->Read(geometry_.OffsetOfVcn(vcn), size, block.data()) != size) throw fe_read;
  if (!resizer::UndoUpdateSequence(block.data(), Strides(size), kBlockUsaOffset, false)) {
    throw fe_corrupted;
  }
  CheckNode(block.data() + kBlockNodeOffset, size - kBlockNodeOffset);
  auto& placed = blocks_[vcn];
  placed = std::move(block);
  return placed.data() + kBlockNodeOffset;
}

void Index::WriteBlock(uint64_t vcn) {
  std::vector<uint8_t>& block = blocks_.at(vcn);
  const uint32_t size = geometry_.block_size;
  resizer::ApplyUpdateSequence(block.data(), Strides(size));
  const uint32_t written = allocation_->Write(geometry_.OffsetOfVcn(vcn), size, block.data());
  resizer::UndoUpdateSequence(block.data(), Strides(size), kBlockUsaOffset, false);
  if (written != size) throw fe_write;
}

void Index::InitBlock(uint8_t* block, uint64_t vcn) const {
  const uint32_t size = geometry_.block_size;
  const uint32_t usa_count = Strides(size) + 1;
  std::memset(block, 0, size);
  std::memcpy(block, kIndxMagic, sizeof kIndxMagic);
  Put16(block, kRecUsaOffset, kBlockUsaOffset);
  Put16(block, kRecUsaCount, static_cast<uint16_t>(usa_count));
  Put64(block, kBlockVcn, vcn);
  uint8_t* node = block + kBlockNodeOffset;
  const uint32_t entries = ((2 * usa_count + 47) & ~7u) - kBlockNodeOffset;
  Put32(node, kHeaderEntriesOffset, entries);
  Put32(node, kHeaderIndexLength, entries);
  Put32(node, kHeaderAllocatedSize, size - kBlockNodeOffset);
  Put16(block, kBlockUsaOffset, 1);
}

uint8_t* Index::AllocateBlock(uint64_t& vcn) {
  if (spare_blocks_.empty()) return AllocateNewBlock(vcn);
  vcn = spare_blocks_.back();
  spare_blocks_.pop_back();
  // A spare block may be one the change emptied: it starts again as a new block.
  uint8_t* node = LoadBlock(vcn);
  InitBlock(node - kBlockNodeOffset, vcn);
  return node;
}

void Index::ReserveBlocks(uint32_t count) {
  try {
    while (spare_blocks_.size() < count) {
      uint64_t vcn = 0;
      AllocateNewBlock(vcn);
      spare_blocks_.push_back(vcn);
    }
  } catch (file_error code) {
    // A block written past the end of $INDEX_ALLOCATION comes back short on a full volume.
    const bool no_room = code == fe_disk_full || code == fe_write;
    if (no_room && spare_holders_ > 1) return;
    FreeSpareBlocks();
    throw;
  }
}

void Index::FreeSpareBlocks() noexcept {
  for (; !spare_blocks_.empty(); spare_blocks_.pop_back()) {
    try {
      FreeBlock(spare_blocks_.back());
    } catch (...) {
      // The block stays marked in use: space lost to the directory, no name lost.
    }
  }
}

uint8_t* Index::AllocateNewBlock(uint64_t& vcn) {
  GetAllocation(true);
  if (!allocation_) throw fe_disk_full;
  uint64_t allocated = 0;
  BitRuns runs;
  {
    IndexBufferAllocator allocator(volume_, record_, name_, geometry_.vcns_per_block);
    runs = allocator.Allocate(1, allocated, true);
  }
  if (allocated != 1 || runs.empty()) throw fe_disk_full;
  vcn = geometry_.VcnOfBlock(runs.front().first);
  try {
    const uint64_t offset = geometry_.OffsetOfVcn(vcn);
    const uint64_t size = allocation_->GetSize();
    if (size < offset) {
      allocation_->Write(size, static_cast<uint32_t>(offset - size), nullptr);
      if (allocation_->GetSize() != offset) throw fe_disk_full;
    }
    std::vector<uint8_t> block(geometry_.block_size);
    InitBlock(block.data(), vcn);
    resizer::ApplyUpdateSequence(block.data(), Strides(geometry_.block_size));
    if (allocation_->Write(offset, geometry_.block_size, block.data()) != geometry_.block_size) {
      throw fe_write;
    }
    blocks_.erase(vcn);
    return LoadBlock(vcn);
  } catch (...) {
    FreeBlock(vcn);
    throw;
  }
}

void Index::FreeBlock(uint64_t vcn) {
  {
    IndexBufferAllocator allocator(volume_, record_, name_, geometry_.vcns_per_block);
    allocator.Free(geometry_.BlockOfVcn(vcn), 1);
  }
  blocks_.erase(vcn);
}

uint64_t Index::BlockBitCount() {
  GetAllocation(false);
  return bitmap_ ? bitmap_->GetSize() * 8 : 0;
}

bool Index::IsBlockInUse(uint64_t block) {
  if (block >= BlockBitCount()) return false;
  uint8_t byte = 0;
  if (bitmap_->Read(block / 8, 1, &byte) != 1) throw fe_read;
  return (byte >> (block % 8) & 1) != 0;
}

}  // namespace ntfs
