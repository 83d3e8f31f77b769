#include "fsdrivers/ntfs/ntfs_index_node.h"

#include <cstring>

#include "files/file_error.h"

namespace ntfs {

using namespace resizer::ntfs_fields;

void CheckNode(const uint8_t* node, uint32_t capacity) {
  const uint32_t entries = NodeEntriesOffset(node);
  const uint32_t used = NodeIndexLength(node);
  const uint32_t allocated = NodeAllocatedSize(node);
  if (entries < kNodeHeaderSize || entries > used || used > allocated || allocated > capacity) {
    throw fe_corrupted;
  }
}

void CheckEntry(const uint8_t* node, const uint8_t* entry) {
  const uint8_t* end = node + NodeIndexLength(node);
  if (entry < node + NodeEntriesOffset(node) || end - entry < kEndEntryLength) throw fe_corrupted;
  const uint32_t length = EntryLength(entry);
  if (length < kEndEntryLength || length > end - entry) throw fe_corrupted;
  const bool subnode = HasSubnode(entry);
  if (subnode != NodeHasSubnodes(node)) throw fe_corrupted;
  if (subnode && length < kEndEntryWithSubnodeLength) throw fe_corrupted;
  if (IsEndEntry(entry)) return;
  // A keyed entry's key holds the whole name and stays clear of the subnode VCN.
  const uint32_t key_length = EntryKeyLength(entry);
  if (key_length < kKeyNameOffset || kEntryKey + key_length + (subnode ? 8u : 0u) > length) {
    throw fe_corrupted;
  }
  if (kKeyNameOffset + 2u * KeyNameUnits(EntryKey(entry)) > key_length) throw fe_corrupted;
}

void PutEndEntry(uint8_t* entry, bool with_subnode, uint64_t vcn) {
  const uint32_t length = with_subnode ? kEndEntryWithSubnodeLength : kEndEntryLength;
  std::memset(entry, 0, length);
  Put16(entry, kEntryLength, static_cast<uint16_t>(length));
  Put32(entry, kEntryFlags, with_subnode ? kEntryLast | kEntrySubnode : kEntryLast);
  if (with_subnode) Put64(entry, kEntryKey, vcn);
}

}  // namespace ntfs
