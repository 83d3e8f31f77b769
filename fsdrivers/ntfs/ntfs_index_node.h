#pragma once
// The node header of an index node (in the root value or an INDX block) and the checks that keep
// every node and entry read from the volume inside its buffer.

#include <cstdint>

#include "fsdrivers/ntfs/ntfs_index_entry.h"

namespace ntfs {

inline uint32_t NodeEntriesOffset(const uint8_t* node) {
  return resizer::ntfs_fields::U32(node, resizer::ntfs_fields::kHeaderEntriesOffset);
}
inline uint32_t NodeIndexLength(const uint8_t* node) {
  return resizer::ntfs_fields::U32(node, resizer::ntfs_fields::kHeaderIndexLength);
}
inline uint32_t NodeAllocatedSize(const uint8_t* node) {
  return resizer::ntfs_fields::U32(node, resizer::ntfs_fields::kHeaderAllocatedSize);
}
inline bool NodeHasSubnodes(const uint8_t* node) {
  return (resizer::ntfs_fields::U32(node, resizer::ntfs_fields::kHeaderFlags) & 1) != 0;
}
inline void SetNodeIndexLength(uint8_t* node, uint32_t length) {
  resizer::ntfs_fields::Put32(node, resizer::ntfs_fields::kHeaderIndexLength, length);
}
inline uint8_t* FirstEntry(uint8_t* node) { return node + NodeEntriesOffset(node); }
inline uint8_t* UsedEnd(uint8_t* node) { return node + NodeIndexLength(node); }

// The node header's bytes.
inline constexpr uint32_t kNodeHeaderSize = 16;

// 13 unless entries offset <= index length <= allocated size <= capacity, the bytes from the
// node header to the end of its buffer (a node may hold no entry yet).
void CheckNode(const uint8_t* node, uint32_t capacity);
// 13 unless the entry lies inside the used part of its node with a sound length, key and
// subnode flag.
void CheckEntry(const uint8_t* node, const uint8_t* entry);

// Writes an end entry at entry: 16 bytes, or 24 with the subnode VCN.
void PutEndEntry(uint8_t* entry, bool with_subnode, uint64_t vcn);

}  // namespace ntfs
