#pragma once
// The scan of the kernel's partition list into the disk map or the partition map, and the merge
// of a fresh scan into the map so that a device keeps its number while it stays the same device.
// Engine thread, or the event thread under the notice lock.

#include "disk/device_record.h"

// Kind 1 scans disks into the disk map, kind 0 partitions into the partition map. False when the
// partition list cannot be read; the maps are then unchanged.
bool rescan_device_map(int kind);

void mark_usb_and_firewire(std::vector<device_record>& list);
void mark_array_members(device_map& map);
// Both merge the fresh map into the old one, which ends up holding the result.
bool merge_disk_map(device_map& old_map, device_map& fresh);
bool merge_partition_map(device_map& old_map, device_map& fresh);
