#pragma once
// The partition type byte a node shows: the one in its table entry, or for a node outside any
// table (a volume, a snapshot) the one its file system would be given. Engine thread only.

#include <cstdint>

class holder;

// parameters: the node's 316-byte parameter block, or null.
uint8_t effective_type(holder* node, const uint8_t* parameters);
// The same with the node's own file-system record.
uint8_t effective_type(holder* node);
// The FAT16 family type a FAT partition should carry: 1 for FAT12, 4 below 65536 sectors, else 6.
uint8_t fat16_type_of(holder* node);
