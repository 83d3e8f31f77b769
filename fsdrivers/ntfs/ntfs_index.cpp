#include "fsdrivers/ntfs/ntfs_index.h"

#include <bit>
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_driver.h"
#include "fsdrivers/ntfs/ntfs_index_node.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// Fields of the root value before its node header.
constexpr uint32_t kRootIndexedType = 0;
constexpr uint32_t kRootCollation = 4;
constexpr uint32_t kCollationFileName = 1;
// Index blocks larger than this are taken for damage rather than read into memory.
constexpr uint32_t kLargestBlock = 64 * 1024;
constexpr uint32_t kVcnUnitOfSmallBlocks = 512;

}  // namespace

IndexGeometry GeometryFromRoot(uint32_t block_size, uint8_t clusters_per_block,
                               uint32_t cluster_size) {
  if (block_size < kVcnUnitOfSmallBlocks || block_size > kLargestBlock ||
      !std::has_single_bit(block_size)) {
    throw fe_corrupted;
  }
  // VCNs count clusters, or 512-byte units for blocks smaller than a cluster, as other readers
  // place them. Below a cluster the byte holds minus log2 of the block size, or (as ntfs-3g
  // writes it) the count of 512-byte units.
  const uint32_t vcn_bytes = block_size >= cluster_size ? cluster_size : kVcnUnitOfSmallBlocks;
  const uint32_t vcns_per_block = block_size / vcn_bytes;
  if (clusters_per_block != ClustersPerBlockByte(block_size, cluster_size) &&
      clusters_per_block != vcns_per_block) {
    throw fe_corrupted;
  }
  return {block_size, vcn_bytes, vcns_per_block};
}

uint8_t ClustersPerBlockByte(uint32_t block_size, uint32_t cluster_size) {
  if (block_size >= cluster_size) return static_cast<uint8_t>(block_size / cluster_size);
  return static_cast<uint8_t>(-std::countr_zero(block_size));
}

Index::Index(NTFSDriver& volume, BaseFileRecord* record, const std::vector<char16_t>& upcase,
             uint32_t indexed_type)
    : volume_(volume), record_(record), upcase_(upcase), indexed_type_(indexed_type) {}

Index::~Index() {
  blocks_.clear();
  bitmap_.Reset();
  allocation_.Reset();
  root_attribute_.Reset();
}

std::unique_ptr<Index> Index::Create(NTFSDriver& volume, BaseFileRecord* record,
                                     std::u16string_view name, uint32_t indexed_type,
                                     const std::vector<char16_t>& upcase) {
  std::unique_ptr<Index> index(new Index(volume, record, upcase, indexed_type));
  index->name_ = name;
  record->Acquire();
  index->root_attribute_.Assign(record->NewAttribute(kIndexRoot, name, true), record);
  index->ResetRoot();
  record->SetIndexFlag(name, indexed_type);
  return index;
}

std::unique_ptr<Index> Index::Open(NTFSDriver& volume, BaseFileRecord* record,
                                   std::u16string_view name, const std::vector<char16_t>& upcase) {
  std::unique_ptr<Index> index(new Index(volume, record, upcase, 0));
  index->ReadRoot(name);
  return index;
}

void Index::ReadRoot(std::u16string_view name) {
  name_ = name;
  record_->Acquire();
  root_attribute_.Assign(record_->OpenAttribute(kIndexRoot, 0, name), record_);
  if (!root_attribute_) throw fe_corrupted;
  const uint64_t size = root_attribute_->GetSize();
  if (size < kEmptyRootSize || size >= (uint64_t{1} << 32)) throw fe_corrupted;
  std::vector<uint8_t> value(size);
  if (root_attribute_->Read(0, static_cast<uint32_t>(size), value.data()) != size) throw fe_read;
  if (U32(value.data(), kRootCollation) != kCollationFileName) throw fe_corrupted;
  CheckNode(value.data() + kRootHeader, static_cast<uint32_t>(size) - kRootHeader);
  geometry_ = GeometryFromRoot(U32(value.data(), kRootBlockSize), value[kRootClustersPerBlock],
                               volume_.cluster_size);
  root_ = std::move(value);
}

void Index::WriteRoot() {
  const auto size = static_cast<uint32_t>(root_.size());
  if (root_attribute_->Write(0, size, root_.data()) != size) throw fe_write;
}

void Index::SetRootSize(uint32_t size) { root_attribute_->SetSize(size, true); }

void Index::ResetRoot() {
  uint32_t type = indexed_type_;
  uint32_t block_size = volume_.index_block_size;
  uint8_t clusters_per_block = ClustersPerBlockByte(block_size, volume_.cluster_size);
  if (root_.size() >= kEmptyRootSize) {
    type = U32(root_.data(), kRootIndexedType);
    block_size = U32(root_.data(), kRootBlockSize);
    clusters_per_block = root_[kRootClustersPerBlock];
  }
  const IndexGeometry geometry =
      GeometryFromRoot(block_size, clusters_per_block, volume_.cluster_size);
  std::vector<uint8_t> value(kEmptyRootSize, 0);
  Put32(value.data(), kRootIndexedType, type);
  Put32(value.data(), kRootCollation, kCollationFileName);
  Put32(value.data(), kRootBlockSize, block_size);
  value[kRootClustersPerBlock] = clusters_per_block;
  uint8_t* node = value.data() + kRootHeader;
  Put32(node, kHeaderEntriesOffset, kNodeHeaderSize);
  Put32(node, kHeaderIndexLength, kNodeHeaderSize + kEndEntryLength);
  Put32(node, kHeaderAllocatedSize, kNodeHeaderSize + kEndEntryLength);
  PutEndEntry(node + kNodeHeaderSize, false, 0);
  if (root_attribute_->SetSize(kEmptyRootSize, true) != kEmptyRootSize) throw fe_disk_full;
  root_ = std::move(value);
  geometry_ = geometry;
  WriteRoot();
}

void Index::Replace(const IndexPosition& position, const uint8_t* entry) {
  // A different length would shift the node's other entries.
  if (EntryLength(entry) != EntryLength(position.entry)) throw fe_not_supported;
  std::memcpy(position.entry, entry, EntryLength(entry));
  if (!position.InRoot()) return WriteBlock(position.vcn);
  const uint32_t count = NodeAllocatedSize(root_.data() + kRootHeader);
  if (root_attribute_->Write(0, count, root_.data()) != count) throw fe_write;
}

int Index::CompareWithKey(const uint8_t* entry, const uint8_t* key) const {
  const uint8_t* entry_key = EntryKey(entry);
  return CompareNames(upcase_, entry_key + kKeyNameOffset, KeyNameUnits(entry_key),
                      key + kKeyNameOffset, KeyNameUnits(key), false);
}

IndexPosition Index::FirstPosition(uint64_t vcn, uint8_t* node) {
  uint8_t* entry = FirstEntry(node);
  CheckEntry(node, entry);
  return {vcn, node, entry};
}

IndexPosition Index::RootPosition() { return FirstPosition(kRootVcn, root_.data() + kRootHeader); }

IndexPosition Index::Child(const IndexPosition& position) {
  CheckEntry(position.node, position.entry);
  if (!HasSubnode(position.entry) || IsEndEntry(position.entry)) return {};
  return FirstPosition(SubnodeVcn(position.entry), LoadBlock(SubnodeVcn(position.entry)));
}

IndexPosition Index::Step(const IndexPosition& position) {
  CheckEntry(position.node, position.entry);
  if (IsEndEntry(position.entry)) {
    if (!HasSubnode(position.entry)) return {};
    return FirstPosition(SubnodeVcn(position.entry), LoadBlock(SubnodeVcn(position.entry)));
  }
  uint8_t* next = position.entry + EntryLength(position.entry);
  CheckEntry(position.node, next);
  return {position.vcn, position.node, next};
}

std::unique_ptr<IndexCursor> Index::Find(const uint8_t* key) {
  auto cursor = std::make_unique<IndexCursor>(*this);
  if (!cursor->Seek(key)) return nullptr;
  return cursor;
}

std::unique_ptr<IndexCursor> Index::Begin() {
  std::unique_ptr<IndexCursor> cursor(new (std::nothrow) IndexCursor(*this));
  if (!cursor) throw fe_no_memory;
  if (!cursor->Next()) throw fe_end_of_data;
  return cursor;
}

}  // namespace ntfs
