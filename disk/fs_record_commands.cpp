// The command front's entry points into the file-system records.

#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/fs_record.h"
#include "disk/holder.h"

const uint8_t* probe_partition(holder* partition) {
  virt_fs* fs = node_fs(partition);
  if (!fs) return nullptr;
  bool done = false;
  return fs->probe(true, false, done);
}

bool has_virt_fs(holder* partition) { return node_fs(partition) != nullptr; }

bool has_fs_record(holder* partition) {
  const virt_fs* fs = node_fs(partition);
  return fs && fs->record;
}

void set_fs_user_value(holder* partition, intptr_t value) {
  if (virt_fs* fs = node_fs(partition)) fs->user_value = int32_t(value);
}

void fs_records_drop_disk(stddisk* disk) { delete_fs_records(disk, 0, 0); }

int fs_records_drop_region(stddisk* disk, uint32_t start, uint32_t size) {
  return delete_fs_records(disk, start, size);
}

void fs_records_drop_partition(holder* partition) {
  virt_fs* fs = node_fs(partition);
  if (fs && fs->record) delete_fs_record(fs->record);
}

void fs_records_drop_orphans() { delete_unowned_fs_records(); }

void fs_records_drop_all() { delete_all_fs_records(); }
