#include "disk/mbr_hook.h"

#include "disk/da_computer.h"
#include "disk/disk_locks.h"
#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/loader_record.h"
#include "disk/mbr_services.h"
#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

bool lock_mbr_hook_table(stddisk& disk) {
  if (!disk.can_write() || !disk.get_mbr_record()) return false;
  return lock_root(&disk, kLockWrite);
}

void set_mbr_hook(stddisk& disk, const mbr_hook_record& record, uint32_t flag) {
  loader_record_result result;
  result.disk = &disk;
  result.sector = record.start_sector;
  result.bios_drive = record.bios_drive;
  result.link[0] = record.link;
  result.link[1] = record.reserved;
  write_loader_record(result, flag != 0);
}

bool unlock_mbr_hook_table(stddisk& disk) {
  table_holder* root = disk.get_partition_root();
  if (root && root->is_dirty()) recompute_computer(disk.computer, kWalkWriteBack, &disk);
  bool written = !root || !disk.get_partition_root()->is_dirty();
  unlock_root(&disk, kLockWrite);
  flush_table_change(disk);
  return written;
}

bool is_mbr_hook_target(int32_t partition_handle) {
  holder* partition = partition_handle ? partition_by_handle(partition_handle) : nullptr;
  return partition && partition->is_partition() && is_loader_partition(partition);
}
