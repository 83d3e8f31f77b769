// Removal from an index: an entry with a subnode gives its place to its in-order predecessor;
// emptied blocks are freed and the entries above them put back as plain entries.
#include <cstring>

#include "files/file_error.h"
#include "fsdrivers/ntfs/ntfs_attr.h"
#include "fsdrivers/ntfs/ntfs_index.h"
#include "fsdrivers/ntfs/ntfs_index_node.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

namespace {

// Deeper than any directory can grow: a walk that goes further is on a loop.
constexpr size_t kDeepestPath = 64;

// A copy of an entry with room for a subnode VCN after it.
std::vector<uint8_t> CopyWithSpare(const uint8_t* entry) {
  std::vector<uint8_t> copy(entry, entry + EntryLength(entry));
  copy.reserve(copy.size() + 8);
  return copy;
}

// The entry as a plain one: its subnode VCN and flag dropped.
std::vector<uint8_t> WithoutSubnode(const uint8_t* entry) {
  const uint32_t length = EntryLength(entry) - 8;
  std::vector<uint8_t> copy(entry, entry + length);
  Put16(copy.data(), kEntryLength, static_cast<uint16_t>(length));
  Put32(copy.data(), kEntryFlags, EntryFlags(entry) & ~uint32_t{kEntrySubnode});
  return copy;
}

void AddSubnode(std::vector<uint8_t>& entry, uint64_t vcn) {
  entry.resize(entry.size() + 8, 0);
  Put16(entry.data(), kEntryLength, static_cast<uint16_t>(entry.size()));
  Put32(entry.data(), kEntryFlags, EntryFlags(entry.data()) | kEntrySubnode);
  SetSubnodeVcn(entry.data(), vcn);
}

}  // namespace

void Index::Remove(std::unique_ptr<IndexCursor> cursor) {
  if (!cursor) throw fe_not_found;
  std::vector<IndexPosition> path = std::move(cursor->path_);
  const IndexPosition removed = cursor->position_;
  cursor.reset();
  if (!removed || IsEndEntry(removed.entry)) throw fe_corrupted;
  const bool had_subnode = HasSubnode(removed.entry);
  // The removed entry's key, for the fresh descent once the tree below it has changed.
  const std::vector<uint8_t> removed_copy = CopyWithSpare(removed.entry);
  // Blocks emptied by the removal stay spare until it ends, for the entries it puts back.
  SpareBlocksGuard spares(*this);

  IndexPosition leaf = removed;
  std::vector<uint8_t> predecessor;
  if (had_subnode) {
    const std::vector<IndexPosition> ancestors = path;
    path.push_back(removed);
    IndexPosition walk = Child(removed);
    while (HasSubnode(walk.entry)) {
      const IndexPosition next = Step(walk);
      if (next.node != walk.node) path.push_back(walk);
      if (path.size() > kDeepestPath) throw fe_corrupted;
      walk = next;
    }
    leaf = {walk.vcn, walk.node, LastKeyedEntry(walk.node)};
    predecessor = CopyWithSpare(leaf.entry);
    // The predecessor gains a subnode VCN in the removed entry's place: when it is then longer,
    // that node may split, and the blocks for it are taken before anything changes.
    const uint32_t grown = EntryLength(leaf.entry) + 8u;
    if (grown > EntryLength(removed.entry)) {
      ReserveBlocks(BlocksForInsert(ancestors, removed, grown - EntryLength(removed.entry), true));
    }
  }

  RemoveFromNode(leaf);
  IndexPosition reinsert;
  if (!leaf.InRoot()) reinsert = CollapseEmptyNode(path, leaf);

  std::vector<uint8_t> leftover;
  if (had_subnode) {
    if (reinsert.entry == removed.entry) {
      // The removed entry's whole subtree is gone: the predecessor goes back as a plain entry.
      reinsert = {};
      RemoveFromNode(removed);
      leftover = std::move(predecessor);
    } else {
      ReplaceWithPredecessor(removed_copy.data(), std::move(predecessor));
    }
  }
  if (reinsert) {
    leftover = WithoutSubnode(reinsert.entry);
    RemoveFromNode(reinsert);
  }
  if (!leftover.empty()) Insert(leftover.data());
}

void Index::ReplaceWithPredecessor(const uint8_t* removed, std::vector<uint8_t> predecessor) {
  // The path of the predecessor's walk no longer leads to the removed entry's node when that
  // node splits: its ancestors come from a fresh descent.
  IndexCursor cursor(*this);
  if (!cursor.Seek(EntryKey(removed))) throw fe_corrupted;
  const IndexPosition place = cursor.position_;
  const uint64_t subnode = SubnodeVcn(place.entry);
  RemoveFromNode(place);
  AddSubnode(predecessor, subnode);
  InsertAt(cursor.path_, place, std::move(predecessor));
}

void Index::RemoveFromNode(const IndexPosition& position) {
  uint8_t* node = position.node;
  const uint32_t length = EntryLength(position.entry);
  uint8_t* end = UsedEnd(node);
  std::memmove(position.entry, position.entry + length, end - (position.entry + length));
  SetNodeIndexLength(node, NodeIndexLength(node) - length);
  if (!position.InRoot()) return WriteBlock(position.vcn);
  Put32(node, kHeaderAllocatedSize, NodeIndexLength(node));
  const uint32_t size = kRootHeader + NodeIndexLength(node);
  SetRootSize(size);
  root_.resize(size);
  WriteRoot();
}

uint8_t* Index::LastKeyedEntry(uint8_t* node) {
  uint8_t* previous = nullptr;
  for (uint8_t* entry = FirstEntry(node);; entry += EntryLength(entry)) {
    CheckEntry(node, entry);
    if (IsEndEntry(entry)) break;
    previous = entry;
  }
  if (!previous) throw fe_corrupted;
  return previous;
}

IndexPosition Index::CollapseEmptyNode(std::vector<IndexPosition>& path, IndexPosition position) {
  while (IsEndEntry(FirstEntry(position.node))) {
    // Freed when the removal ends; until then it serves the splits of what is put back.
    spare_blocks_.push_back(position.vcn);
    if (path.empty()) throw fe_corrupted;
    const IndexPosition parent = path.back();
    path.pop_back();
    if (!IsEndEntry(parent.entry)) return parent;
    if (FirstEntry(parent.node) != parent.entry) {
      uint8_t* last = LastKeyedEntry(parent.node);
      SetSubnodeVcn(parent.entry, SubnodeVcn(last));
      return {parent.vcn, parent.node, last};
    }
    if (parent.InRoot()) {
      ResetRoot();
      return {};
    }
    position = parent;
  }
  return {};
}

}  // namespace ntfs
