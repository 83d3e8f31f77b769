// Command 13: a partition leaves the model, and at commit its table entry leaves the disk. The
// pending partition goes with its whole operation.

#include "disk/apply_records.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/disk_locks.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/letter_reservation.h"
#include "disk/operation_items.h"
#include "disk/partition_attributes.h"
#include "disk/partition_copy.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

bool fail(int error) {
  da_engine.last_error = error;
  return false;
}

// The merge partition goes too when it was given for removal: shown again first so its letter
// comes back, then removed as a merge follower.
void remove_merge_partition(holder* merge) {
  if (!merge) return;
  merge->set_hidden(false);
  remove_partition_as(merge, false, true);
}

void drop_pending_operation(holder* placed) {
  // Clearing the merge record forgets the merge partition, which may still have to go.
  holder* merge = da_pending.merge_holder;
  clear_merge_record();
  if (da_pending.merge_remove) {
    if (da_engine.replay_mode && da_pending.undo_merge) {
      record_item(13, static_cast<partition_copy*>(da_pending.undo_merge), nullptr);
      da_pending.undo_merge = nullptr;
    }
    if (da_engine.committing) remove_merge_partition(merge);
  }
  virt_fs* fs = da_pending.pending_fs;
  if (da_engine.committing && fs && fs->record) destroy_record(fs->record);
  if (!placed) release_pending_letter();
  if (da_pending.pending_fs_owned) delete fs;
  da_pending.pending_fs = nullptr;
  da_pending.pending_fs_owned = false;
  if (!placed) next_made_handle();
}

bool pending_kind_keeps_undo() {
  return da_pending.pending_kind == kPendingEdit || da_pending.pending_kind == kPendingEditNewFs;
}

void record_removal(holder* partition, bool pending) {
  if (!pending) {
    record_item(13, snapshot_of(partition), nullptr);
  } else if (pending_kind_keeps_undo() && da_pending.undo_before) {
    record_item(13, static_cast<partition_copy*>(da_pending.undo_before), nullptr);
    da_pending.undo_before = nullptr;
  }
}

}  // namespace

void remove_current_partition(bool quiet, bool merge_follow) {
  holder* partition = da_engine.current_partition;
  bool pending = has_pending_operation() && pending_is_current();
  if (!pending && (!partition || !partition->is_partition())) return void(fail(kDaNoPartition));
  stddisk* disk = partition ? partition->get_disk() : pending_target_disk();
  if (partition && (!disk || !disk->can_write())) return void(fail(kDaNotWritable));
  if (pending) drop_pending_operation(partition);
  if (partition) {
    if (da_engine.journal_off) return void(fail(kDaRemoveWhileOff));
    lock_partition_volume(partition, kLockWrite, false);
    if (partition == da_pending.source_holder || partition == da_pending.merge_holder)
      end_operation();
    if (!quiet && !merge_follow && da_engine.replay_mode) record_removal(partition, pending);
    if (fs_record* record = record_of(partition)) {
      if (!da_engine.committing) {
        unlink_record(record, partition);
      } else {
        if (!quiet && !merge_follow) call_hook_status(13);
        destroy_record(record);
      }
    }
    uint8_t letter = partition->get_letter();
    da_computer* computer = partition->computer();
    partition->remove_partition(da_engine.committing && !quiet, da_engine.committing, nullptr,
                                quiet);
    da_engine.current_partition = nullptr;
    if (pending) da_pending.pending_holder = nullptr;
    recompute_disk(disk);
    if (computer) give_back_letter(computer->handle, letter);
  }
  if (pending) free_pending_snapshots();
}

void remove_partition_as(holder* partition, bool quiet, bool merge_follow) {
  holder* current = da_engine.current_partition;
  da_engine.current_partition = partition;
  remove_current_partition(quiet, merge_follow);
  da_engine.current_partition = current == partition ? nullptr : current;
}
