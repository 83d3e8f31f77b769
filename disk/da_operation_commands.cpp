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
  if (call.code == da_cmd::kSetDiskBackupLevel && !need_disk()) return;
  if (call.code == da_cmd::kSetBackupLevel && !need_partition()) return;
  if (call.code == da_cmd::kBackupLock && call.value == 0) {
    da_engine.last_error = kDaBackupLock;
    return;
  }
  if (call.code == da_cmd::kBackupDescriptionMode) da_engine.description_mode = call.value != 0;
  backup_command(call.code, call.value);
  // The run answers whether it wrote the whole archive: no error, no cancel.
  if (call.code == da_cmd::kRunBackup)
    call.answer = da_engine.last_error == kDaNoError && !da_cancel_requested() ? 1 : 0;
}

void run_partition_command(da_call& call) { partition_command(call.code, call.value); }
void run_disk_operation(da_call& call) { disk_operation(call.code, call.value); }
void end_edit(da_call& call) { pending_end_edit(call.code, call.journal_code, call.journal_value); }
void begin_pending(da_call& call) { call.journal_code = pending_begin(call.code); }

}  // namespace

command_rows operation_commands() {
  static const command_row rows[] = {
      {da_cmd::kSetActive, run_partition_command},
      {da_cmd::kRemovePartition, run_partition_command},
      {da_cmd::kSetHideState, run_partition_command},
      {da_cmd::kSetLabel, run_partition_command},
      {da_cmd::kSetLbaMode, run_partition_command},
      {da_cmd::kSetDriveLetter, run_partition_command},
      {da_cmd::kSetPartitionType, run_partition_command},
      {da_cmd::kSetUserWord, run_partition_command},
      {da_cmd::kMoveToSlot, run_partition_command},
      {da_cmd::kVerifyArchive, [](da_call& call) { verify_archive(call.value); }},
      {da_cmd::kEraseDisk, run_disk_operation},
      {da_cmd::kCloneDisk, run_disk_operation},
      {da_cmd::kTakeGeometry, run_disk_operation},
      {da_cmd::kCopyBootTrack, run_disk_operation},
      {da_cmd::kWipe, run_disk_operation},
      {da_cmd::kEndEdit, end_edit},
      {da_cmd::kEndEditClearingFsType, end_edit},
      {da_cmd::kBeginCopy, begin_pending},
      {da_cmd::kBeginRawCopy, begin_pending},
      {da_cmd::kBeginCreate, begin_pending},
      {da_cmd::kFinishPending, [](da_call&) { pending_finish(); }},
      {da_cmd::kCheckpoint, [](da_call&) { checkpoint(); }},
      {da_cmd::kResetBackup, backup},
      {da_cmd::kBackupTotalWeight, backup},
      {da_cmd::kRunBackup, backup},
      {da_cmd::kSetDiskBackupLevel, backup},
      {da_cmd::kBackupDescriptionMode, backup},
      {da_cmd::kImageOptions, backup},
      {da_cmd::kSetBackupLevel, backup},
      {da_cmd::kBackupLock, backup},
      {da_cmd::kRateDivisor, backup},
      {da_cmd::kRescanWithProbe, [](da_call&) { fs_scan_all(true); }},
      {da_cmd::kProbeFileSystem, [](da_call&) { probe(); }},
      {da_cmd::kLoadDiskDetails, load_details},
      // A step boundary in the journal: nothing to do.
      {da_cmd::kStepMark, [](da_call&) {}},
      {da_cmd::kSetUserValue, [](da_call& call) { set_user_value(call.value); }},
  };
  return rows;
}
