// The commands whose work lies with the pending operation, the partition and disk operations, the
// file-system records and the backup: the front checks what they need and hands them on.

#include "disk/da_command_parts.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/disk_trees.h"
#include "disk/holder.h"
#include "disk/mbr_services.h"

namespace {

// While committing: a checkpoint on the real disks.
void checkpoint() {
  if (!da_engine.committing) return;
  commit_all();
  unlock_all(7);
  flush_all_table_changes();
}

// Code 3 verifies an archive: it needs an archive computer.
void verify_archive(intptr_t value) {
  if (!is_archive_computer(current_computer_object())) {
    da_engine.last_error = kDaNoComputer;
    return;
  }
  disk_operation(3, value);
}

void probe() {
  holder* partition = da_engine.current_partition;
  if (!partition || !has_virt_fs(partition)) {
    da_engine.last_error = kDaNoPartition;
    return;
  }
  da_engine.probe_message = probe_partition(partition);
  if (da_engine.probe_message) da_engine.last_error = kDaFileSystem;
}

void load_details(da_call& call) {
  stddisk* disk = need_disk();
  if (disk) call.answer = load_disk_details(disk) ? 1 : 0;
}

void set_user_value(intptr_t value) {
  holder* node = da_engine.current_partition;
  if (!node || !node->is_partition()) {
    da_engine.last_error = kDaNoPartition;
    return;
  }
  set_fs_user_value(node, value);
}

void backup(da_call& call) {
  if (call.code == 101 && !need_disk()) return;
  if (call.code == 104 && !need_partition()) return;
  if (call.code == 105 && call.value == 0) {
    da_engine.last_error = kDaBackupLock;
    return;
  }
  if (call.code == 102) da_engine.description_mode = call.value != 0;
  backup_command(call.code, call.value);
  // The run answers whether it wrote the whole archive: no error, no cancel.
  if (call.code == 100)
    call.answer = da_engine.last_error == kDaNoError && !da_cancel_requested() ? 1 : 0;
}

}  // namespace

bool run_operation_command(da_call& call) {
  switch (call.code) {
    case 2:
    case 13:
    case 49:
    case 52:
    case 53:
    case 54:
    case 65:
    case 67:
    case 70:
      partition_command(call.code, call.value);
      return true;
    case 3:
      verify_archive(call.value);
      return true;
    case 35:
    case 38:
    case 39:
    case 40:
    case 68:
      disk_operation(call.code, call.value);
      return true;
    case 8:
    case 9:
      pending_end_edit(call.code, call.journal_code, call.journal_value);
      return true;
    case 10:
    case 11:
    case 12:
      call.journal_code = pending_begin(call.code);
      return true;
    case 15:
      pending_finish();
      return true;
    case 20:
      checkpoint();
      return true;
    case 22:
    case 99:
    case 100:
    case 101:
    case 102:
    case 103:
    case 104:
    case 105:
    case 106:
      backup(call);
      return true;
    case 23:
      fs_scan_all(true);
      return true;
    case 24:
      probe();
      return true;
    case 26:
      load_details(call);
      return true;
    case 55:
      return true;
    case 66:
      set_user_value(call.value);
      return true;
    default:
      return false;
  }
}
