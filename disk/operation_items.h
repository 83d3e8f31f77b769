#pragma once
// The view replay's list of operation steps: one item per step with snapshots of the partitions
// it works on, weighed for the commit's progress. Engine thread only.

#include <cstdint>

class holder;
class partition_copy;
struct da_item;

// A snapshot of the node with the given parameter block (null: its own record's).
partition_copy* snapshot_of(holder* node, const uint8_t* parameters = nullptr);
// Appends an item that takes over the snapshots (any may be null). The amount is the sector
// figure of the whole-disk steps (the last sector of an erase, the sectors of a clone).
da_item* record_item(int code, partition_copy* first, partition_copy* second,
                     partition_copy* third = nullptr, intptr_t value = 0, uint32_t amount = 0);
