// Insertion into an index: into a node with room, into the root as far as its record allows,
// with the root moved into block 0 once it may leave the record, and with full blocks split at
// their median.
#include <algorithm>
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_base_file_record.h"
#include "fsdrivers/ntfs/ntfs_index.h"
#include "fsdrivers/ntfs/ntfs_index_node.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

std::unique_ptr<IndexCursor> Index::Insert(const uint8_t* entry) {
  const uint8_t* key = EntryKey(entry);
  IndexCursor cursor(*this);
  if (cursor.Seek(key)) throw fe_exists;
  InsertAt(cursor.path_, cursor.position_, std::vector<uint8_t>(entry, entry + EntryLength(entry)));
  auto inserted = std::make_unique<IndexCursor>(*this);
  if (!inserted->Seek(key)) throw fe_corrupted;
  return inserted;
}

void Index::InsertAt(std::vector<IndexPosition>& path, IndexPosition position,
                     std::vector<uint8_t> entry) {
  // A split writes its halves before its median reaches the parent: every block the splits may
  // need is taken first, so that a full volume refuses the insertion before anything changes.
  SpareBlocksGuard spares(*this);
  ReserveBlocks(BlocksForInsert(path, position, EntryLength(entry.data()), spare_holders_ > 1));
  while (!entry.empty()) entry = InsertIntoNode(path, position, std::move(entry));
}

uint32_t Index::BlocksForInsert(const std::vector<IndexPosition>& path,
                                const IndexPosition& position, uint32_t length, bool under_way) {
  uint32_t blocks = 0;
  size_t level = path.size();
  for (IndexPosition at = position; !at.InRoot(); at = path[--level]) {
    if (NodeAllocatedSize(at.node) - NodeIndexLength(at.node) >= length) return blocks;
    ++blocks;
    // The median that moves up is one of the node's entries, with a subnode VCN.
    length = 0;
    for (uint8_t* entry = FirstEntry(at.node); !IsEndEntry(entry); entry += EntryLength(entry)) {
      CheckEntry(at.node, entry);
      length = std::max<uint32_t>(length, EntryLength(entry) + (HasSubnode(entry) ? 0 : 8));
    }
    if (level == 0) throw fe_corrupted;
  }
  if (blocks == 0 && !under_way) return 0;
  const bool moves = !RootHasRoom(length) && record_->IsMovable(root_attribute_->GetHeader());
  return blocks + (moves ? 1 : 0);
}

bool Index::RootHasRoom(uint32_t length) {
  if (!GrowRootInPlace(length)) return false;
  SetRootSize(static_cast<uint32_t>(root_.size()));
  return true;
}

std::vector<uint8_t> Index::InsertIntoNode(std::vector<IndexPosition>& path,
                                           IndexPosition& position, std::vector<uint8_t> entry) {
  const uint32_t length = EntryLength(entry.data());
  if (!position.InRoot()) {
    if (NodeAllocatedSize(position.node) - NodeIndexLength(position.node) < length) {
      return SplitBlock(path, position, entry.data());
    }
    InsertIntoBlock(position, entry.data());
    return {};
  }
  if (GrowRootInPlace(length) || !record_->IsMovable(root_attribute_->GetHeader())) {
    InsertIntoRoot(position, entry.data());
    return {};
  }
  uint8_t* root_node = root_.data() + kRootHeader;
  const auto distance = static_cast<uint32_t>(position.entry - FirstEntry(root_node));
  const uint64_t vcn = MoveRootToBlock();
  path.push_back(RootPosition());
  uint8_t* node = LoadBlock(vcn);
  position = {vcn, node, FirstEntry(node) + distance};
  return entry;
}

bool Index::GrowRootInPlace(uint32_t entry_length) {
  const uint64_t wanted = root_.size() + entry_length;
  // A root too large for any record would be turned non-resident, which $INDEX_ROOT never is.
  const uint8_t* header = root_attribute_->GetHeader();
  if (U16(header, kAttrValueOffset) + wanted > record_->MaxAttributeSpace()) return false;
  try {
    if (root_attribute_->SetSize(wanted, false) != wanted) throw fe_write;
  } catch (file_error code) {
    if (code != fe_disk_full) throw;
    return false;
  }
  return true;
}

void Index::InsertIntoBlock(const IndexPosition& position, const uint8_t* entry) {
  const uint32_t length = EntryLength(entry);
  uint8_t* node = position.node;
  if (NodeAllocatedSize(node) - NodeIndexLength(node) < length) throw fe_corrupted;
  uint8_t* end = UsedEnd(node);
  std::memmove(position.entry + length, position.entry, end - position.entry);
  std::memcpy(position.entry, entry, length);
  SetNodeIndexLength(node, NodeIndexLength(node) + length);
  WriteBlock(position.vcn);
}

void Index::InsertIntoRoot(const IndexPosition& position, const uint8_t* entry) {
  const uint32_t length = EntryLength(entry);
  const auto before = static_cast<size_t>(position.entry - root_.data());
  std::vector<uint8_t> value;
  value.reserve(root_.size() + length);
  value.insert(value.end(), root_.begin(), root_.begin() + before);
  value.insert(value.end(), entry, entry + length);
  value.insert(value.end(), root_.begin() + before, root_.end());
  uint8_t* node = value.data() + kRootHeader;
  const uint32_t used = NodeIndexLength(node) + length;
  SetNodeIndexLength(node, used);
  Put32(node, kHeaderAllocatedSize, used);
  const auto size = static_cast<uint32_t>(value.size());
  if (root_attribute_->Write(0, size, value.data()) != size) throw fe_write;
  root_ = std::move(value);
}

uint64_t Index::MoveRootToBlock() {
  GetAllocation(false);
  // Room in the record for the two attributes about to be made; the copy keeps the entries.
  const bool emptied = !allocation_;
  if (emptied) SetRootSize(0);
  uint64_t vcn = 0;
  uint8_t* block = nullptr;
  try {
    block = AllocateBlock(vcn);
  } catch (...) {
    // The emptied root on disk would lose every name of the directory.
    if (emptied) WriteRoot();
    throw;
  }
  const std::vector<uint8_t> old_root = root_;
  try {
    uint8_t* root_node = root_.data() + kRootHeader;
    const uint32_t moved = NodeIndexLength(root_node) - NodeEntriesOffset(root_node);
    if (NodeAllocatedSize(block) - NodeIndexLength(block) < moved) throw fe_corrupted;
    std::memcpy(UsedEnd(block), FirstEntry(root_node), moved);
    SetNodeIndexLength(block, NodeIndexLength(block) + moved);
    Put32(block, kHeaderFlags, U32(root_node, kHeaderFlags));

    root_.resize(kBlockRootSize);
    root_node = root_.data() + kRootHeader;
    Put32(root_node, kHeaderEntriesOffset, kNodeHeaderSize);
    Put32(root_node, kHeaderIndexLength, kNodeHeaderSize + kEndEntryWithSubnodeLength);
    Put32(root_node, kHeaderAllocatedSize, kNodeHeaderSize + kEndEntryWithSubnodeLength);
    Put32(root_node, kHeaderFlags, 1);
    PutEndEntry(root_node + kNodeHeaderSize, true, vcn);

    WriteBlock(vcn);
    SetRootSize(kBlockRootSize);
    WriteRoot();
  } catch (...) {
    root_ = old_root;
    FreeBlock(vcn);
    if (emptied) WriteRoot();
    throw;
  }
  return vcn;
}

std::vector<uint8_t> Index::SplitBlock(std::vector<IndexPosition>& path, IndexPosition& position,
                                       const uint8_t* entry) {
  if (path.empty()) throw fe_corrupted;
  uint8_t* node = position.node;
  const uint64_t left_vcn = position.vcn;
  uint64_t right_vcn = 0;
  uint8_t* right = AllocateBlock(right_vcn);
  try {
    // The median: the first entry that ends at or past half the block, never the end entry.
    const uint32_t half = NodeAllocatedSize(node) / 2;
    uint8_t* median = FirstEntry(node);
    uint8_t* previous = nullptr;
    for (;;) {
      CheckEntry(node, median);
      if (median - node + EntryLength(median) >= half || IsEndEntry(median)) break;
      previous = median;
      median += EntryLength(median);
    }
    if (IsEndEntry(median)) {
      if (!previous) throw fe_corrupted;
      median = previous;
    }
    uint8_t* after = median + EntryLength(median);
    CheckEntry(node, after);

    std::vector<uint8_t> up(median, median + EntryLength(median));
    const bool had_subnode = HasSubnode(median);
    const uint64_t median_subnode = had_subnode ? SubnodeVcn(median) : 0;
    if (!had_subnode) {
      up.resize(up.size() + 8, 0);
      Put16(up.data(), kEntryLength, static_cast<uint16_t>(up.size()));
      Put32(up.data(), kEntryFlags, EntryFlags(up.data()) | kEntrySubnode);
    }
    const bool into_left = position.entry < after;
    const auto distance = into_left ? 0 : static_cast<uint32_t>(position.entry - after);

    const auto moved = static_cast<uint32_t>(UsedEnd(node) - after);
    if (NodeAllocatedSize(right) - NodeIndexLength(right) < moved) throw fe_corrupted;
    std::memcpy(UsedEnd(right), after, moved);
    SetNodeIndexLength(right, NodeIndexLength(right) + moved);
    Put32(right, kHeaderFlags, U32(node, kHeaderFlags));

    PutEndEntry(median, had_subnode, median_subnode);
    SetNodeIndexLength(node, static_cast<uint32_t>(median - node) + EntryLength(median));

    SetSubnodeVcn(up.data(), left_vcn);
    SetSubnodeVcn(path.back().entry, right_vcn);

    if (into_left) {
      InsertIntoBlock(position, entry);
      WriteBlock(right_vcn);
    } else {
      InsertIntoBlock({right_vcn, right, FirstEntry(right) + distance}, entry);
      WriteBlock(left_vcn);
    }
    position = path.back();
    path.pop_back();
    return up;
  } catch (...) {
    FreeBlock(right_vcn);
    throw;
  }
}

}  // namespace ntfs
