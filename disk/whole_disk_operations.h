#pragma once
// The operations on whole disks and regions that da_command offers besides the pending
// operation: erase (35), wipe a partition or free region (68), clone (38), take geometry (39)
// and copy the boot track (40). Like the attribute commands they record their operation-list
// items during the view replay and touch the disks only at commit. Engine thread only.

#include <cstdint>

#include "disk/fs_record.h"

// Removes every partition of the current disk; with passes > 0 wipes the whole disk at commit.
// Quiet records no item and reports no status (the clone's own erase).
void erase_current_disk(uint32_t passes, bool quiet);
// Wipes the current partition or free region and marks its file system raw.
void wipe_current_node(uint32_t passes);
void clone_onto_current_disk(int32_t source_handle);
void take_disk_geometry(int32_t source_handle);
void copy_boot_track(int32_t source_handle);

// The parameter block takes the node's disk and region; with recalculate its file-system figures
// become those the processors compute for a new file system of the kind (0: raw sectors).
void place_parameters(parameter_block& block, holder* node, bool recalculate, uint32_t fs_type);
