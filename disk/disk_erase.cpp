// Commands 35 and 68: a disk emptied of its partitions, and a region overwritten.

#include <vector>

#include "core/byte_order.h"

#include "disk/api_message.h"
#include "disk/apply_records.h"
#include "disk/commit_execution.h"
#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/disk_source.h"
#include "disk/disk_trees.h"
#include "disk/disk_wipe.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/mbr_services.h"
#include "disk/operation_items.h"
#include "disk/partition_attributes.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"
#include "disk/whole_disk_operations.h"

namespace {

void fail(int error) { da_engine.last_error = error; }

// The commit goes on after a failed wipe, and a later step clears the error: the user hears of
// it here, or the wiped data would pass for gone.
void wipe_failed(stddisk* disk, holder* node, int operation) {
  int32_t partition = node && node->is_partition() ? node->get_handle() : 0;
  report_api_message(kSkippedWriteMessage, disk->handle, partition, operation, kDaWipeFailed);
}

partition_copy* root_snapshot(stddisk* disk) {
  holder* root = disk->get_partition_root();
  return root ? snapshot_of(root) : nullptr;
}

void remove_all_partitions(stddisk* disk) {
  if (has_pending_operation() && pending_target_disk() == disk && pending_holder())
    remove_partition_as(pending_holder(), true, false);
  std::vector<holder*> partitions;
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition()) partitions.push_back(node);
  for (holder* partition : partitions) remove_partition_as(partition, true, false);
}

void erase_at_commit(stddisk* disk, uint32_t passes, bool quiet) {
  if (!quiet) call_hook_status(35);
  if (holder* root = disk->get_partition_root()) root->set_dirty(true);
  refresh_computer(disk->computer, true, disk, 0);
  if (passes == 0) return;
  disk->set_mbr_relocated(false);
  if (!wipe_sectors(disk, 0, uint64_t(disk->last_sector) + 1, passes))
    wipe_failed(disk, nullptr, 35);
  read_disk_signature(*disk);
}

void wipe_node_at_commit(holder* node, stddisk* disk, uint32_t passes) {
  call_hook_status(68);
  if (node->volume) node->volume->close_users();
  if (!wipe_sectors(disk, node->start, node->size, passes)) wipe_failed(disk, node, 68);
  if (fs_record* record = record_of(node)) place_parameters(record->params, node, true, 0);
}

}  // namespace

void erase_current_disk(uint32_t passes, bool quiet) {
  stddisk* disk = writable_current_disk();
  if (!disk) return;
  lock_root(disk, kLockWrite);
  bool recording = !quiet && da_engine.replay_mode;
  partition_copy* before = recording ? root_snapshot(disk) : nullptr;
  remove_all_partitions(disk);
  disk->set_probe_type(0);
  if (holder* root = disk->get_partition_root()) root->accept_table();
  if (da_engine.committing) erase_at_commit(disk, passes, quiet);
  if (recording) record_item(35, before, root_snapshot(disk), nullptr, passes, disk->last_sector);
  if (passes > 0) take_free_copy(*disk, 0, disk->last_sector + 1, nullptr);
}

void wipe_current_node(uint32_t passes) {
  if (passes == 0) return;
  end_operation();
  holder* node = da_engine.current_partition;
  if (!node || !(node->is_partition() || node->is_free())) return fail(kDaNoPartition);
  stddisk* disk = node->get_disk();
  if (!disk) return fail(kDaDiskMissing);
  if (!disk->can_write()) return fail(kDaNotWritable);
  if (node->is_partition()) {
    lock_partition_volume(node, kLockWrite, false);
  } else {
    lock_root(disk, kLockWrite);
  }
  if (da_engine.replay_mode) record_item(68, snapshot_of(node), nullptr, nullptr, passes);
  if (da_engine.committing) wipe_node_at_commit(node, disk, passes);
  if (virt_fs* fs = fs_of(node)) place_parameters(fs->params, node, true, 0);
  take_free_copy(*disk, node->start, node->size, nullptr);
}

void place_parameters(parameter_block& block, holder* node, bool recalculate, uint32_t fs_type) {
  resizer::PartitionParameters parameters{};
  partition_api().load_block(block.data(), node->get_disk(), &da_engine.cancel_flag, parameters);
  parameters.disk = node->get_disk();
  parameters.startSector = node->start;
  parameters.regionSectors = node->size;
  parameters.cancelFlag = &da_engine.cancel_flag;
  if (recalculate) {
    resizer::FormatParameters format{};
    format.fsType = fs_type;
    partition_api().calculate_format(parameters, format);
  }
  partition_api().store_block(parameters, block.data());
  // The block names its disk by handle, which storing the parameters keeps as it was.
  if (stddisk* disk = node->get_disk())
    Processor::StoreLe<uint32_t>(block.data() + kBlockDiskHandle, uint32_t(disk->handle));
}
