#pragma once
// Binding volume handlers to partitions: a handler takes its disk's geometry and the region it
// covers, and the local computer asks the mount manager for a handler and a drive letter for
// every partition of its disks. The mount manager is reached only through its hook and instance
// pointer; while there is none no volume is bound and no letter given. Engine thread only.

#include <cstdint>

#include "files/mount_manager.h"

class da_computer;
class holder;
class simpledisk;
class stddisk;
class vol_handler;

// The mount manager, or null while none exists.
volume_mounter_hook* volume_mounter();

// The volume takes the source's geometry (and its sector size unless use_own_sector_size) and
// covers size sectors (the volume's own size when 0), then hears of the change.
void copy_device_geometry(vol_handler* volume, simpledisk* source, bool use_own_sector_size,
                          uint32_t size);
// copy_device_geometry from the disk, then the volume starts at start and reports I/O errors
// under the disk's id.
void bind_volume_region(vol_handler* volume, stddisk* disk, uint32_t start, uint32_t size);
// The handler takes the partition's region and current drive letter.
bool bind_partition(vol_handler* volume, holder* partition);
// Gives every partition without a volume a handler of the mount manager and its set-7 letter,
// lets the manager scan its own drives, and keeps its free letters as the computer's letter
// masks (bit n for letter 'C' + n). Nothing without a mount manager.
void bind_local_volumes(da_computer& computer);
