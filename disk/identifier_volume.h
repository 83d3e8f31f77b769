#pragma once
// What the identifier texts read of a partition: its volume identifier, its volume GUID on a
// volume disk, and its rank among the partitions of equivalent type. Engine thread only.

#include <cstdint>

class holder;

struct volume_identifier {
  int word_count = 0;  // 0: none
  uint32_t words[4] = {};
  bool operator==(const volume_identifier&) const = default;
};

// The volume identifier of the partition's file-system record, as little-endian words of the
// length its file-system kind has; none without a record or for a kind without identifier.
volume_identifier partition_volume_identifier(holder* node);
// The 16 bytes of a volume GUID as four words.
volume_identifier volume_guid(const char16_t* guid);
// Equal types, or both FAT16 (0x01, 0x04, 0x06, 0x0E), or both FAT32 (0x0B, 0x0C).
bool equivalent_types(uint8_t a, uint8_t b);
// 1-based rank of the node among its disk's partitions of an equivalent type, in list order.
uint32_t equivalent_type_rank(holder* node);
