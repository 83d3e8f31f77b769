// Commands 39 and 40: another disk's geometry, and its boot code with the rest of its first track.

#include <algorithm>

#include "disk/aligned_buffer.h"
#include "disk/archive_computer.h"
#include "disk/da_command_parts.h"
#include "disk/da_engine.h"
#include "disk/disk_geometry.h"
#include "disk/disk_lookup.h"
#include "disk/disk_source.h"
#include "disk/engine_hooks.h"
#include "disk/holder.h"
#include "disk/mbr_services.h"
#include "disk/operation_items.h"
#include "disk/partition_copy.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/simpledisk.h"
#include "disk/stddisk.h"
#include "disk/whole_disk_operations.h"

namespace {

// The sectors of the first track that no partition of the destination holds: up to the shorter
// track of the two disks, and below the destination's first node after its root table.
uint32_t track_end(stddisk& source, stddisk& destination) {
  uint32_t end = std::min(source.sectors_per_track, destination.sectors_per_track);
  holder* root = destination.get_partition_root();
  for (holder* node = destination.partitions.first; node; node = node->next) {
    if (node == root || node->is_free()) continue;
    return std::min(end, node->start);
  }
  return end;
}

void copy_track_at_commit(stddisk& source, stddisk& destination) {
  call_hook_status(40);
  stddisk& readable = *read_disk_of(&source);
  aligned_bytes sector = make_aligned_buffer(source.sector_size, source.sector_size);
  if (!sector) return;
  uint32_t done = 0;
  if (readable.sector_op(kSectorRead, 0, sector.get(), 1, done)) {
    write_boot_code(sector.get(), destination, source.has_mbr_record(), false);
    read_disk_signature(destination);
  }
  // The rest of the track is boot-loader code at best: a sector that fails is left as it is.
  uint32_t end = track_end(source, destination);
  for (uint32_t at = 1; at < end; ++at) {
    if (readable.sector_op(kSectorRead, at, sector.get(), 1, done))
      destination.sector_op(kSectorWrite, at, sector.get(), 1, done);
  }
}

partition_copy* first_node_snapshot(stddisk& source) {
  if (holder* first = source.partitions.first) return snapshot_of(first);
  holder stand_in(&source, 0, 0, 0, nullptr);
  return snapshot_of(&stand_in);
}

}  // namespace

void take_disk_geometry(int32_t source_handle) {
  stddisk* disk = writable_current_disk(true);
  stddisk* source = disk ? same_kind_source(disk, source_handle) : nullptr;
  if (!source) return;
  set_geometry(*disk, source->sectors_per_track, source->highest_head);
}

void copy_boot_track(int32_t source_handle) {
  stddisk* disk = writable_current_disk();
  stddisk* source = disk ? same_kind_source(disk, source_handle) : nullptr;
  if (!source) return;
  stddisk* pending_disk = has_pending_operation() ? pending_target_disk() : nullptr;
  if (pending_disk && (pending_disk == disk || pending_disk == source)) end_operation();
  if (da_engine.committing) copy_track_at_commit(*source, *disk);
  if (da_engine.replay_mode) {
    holder* root = disk->get_partition_root();
    record_item(40, root ? snapshot_of(root) : nullptr, first_node_snapshot(*source));
  }
}
