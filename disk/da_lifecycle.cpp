// The engine's start, refresh, view rebuild, commit, device-change poll and shutdown.

#include "disk/backup.h"
#include "disk/change_notices.h"
#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/disk_trees.h"
#include "disk/engine_hooks.h"
#include "disk/engine_thread.h"
#include "disk/holder.h"
#include "disk/local_computer.h"
#include "disk/mbr_services.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

ProcessorRegistrar raw_processor_registrar = nullptr;

constexpr int kCommitFinishedStatus = 279;

bool journal_on_by_flags() { return (da_engine.init_flags & kInitJournalOn) != 0; }

void take_baseline() {
  save_letter_masks();
  save_handle_counter();
}

// Every computer back to its saved trees, letters and made-node handles, then scanned again.
void back_to_baseline() {
  revert_all();
  restore_letter_masks();
  restore_handle_counter();
  fs_scan_all(false);
}

void reset_modes() {
  reset_for_replay(false, 0, false);
  da_engine.description_mode = false;
  da_engine.partition_variant = false;
}

// Calls visit for every node of every disk's saved tree.
template <typename Visit>
void for_each_saved_node(Visit visit) {
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer) {
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
      table_holder** root = disk->saved_root_slot();
      if (!root || !*root) continue;
      std::vector<holder*> pending{*root};
      while (!pending.empty()) {
        holder* node = pending.back();
        pending.pop_back();
        visit(node);
        table_entry* entries = node->is_table() ? node->get_entries() : nullptr;
        for (int i = 0; entries && i < 4; ++i)
          if (entries[i].child) pending.push_back(entries[i].child);
      }
    }
  }
}

// A node without a volume handler counts as lock mode 2.
uint32_t lock_mode_of(holder* node) { return node->volume ? node->volume->lock_mode : 2; }

void lock_pass() {
  for_each_saved_node([](holder* node) {
    if (lock_mode_of(node) == 0) return;
    lock_partition_volume(node, 1, false);
    unlock_partition_volume(node, 2);
  });
}

void unlock_after_lock_pass() {
  for_each_saved_node([](holder* node) {
    if (lock_mode_of(node) & 1) unlock_partition_volume(node, 5);
  });
}

void enter_replay(int replay_mode, bool committing) {
  reset_for_replay(committing, replay_mode, false);
}

void replay_views(int reason, bool to_end) {
  // The run that stops at an undo mark locks its volumes afresh too: the locks that only the
  // undone steps took are given back with them.
  bool lock = !da_engine.keep_locks;
  if (lock) lock_pass();
  bool journal_off = da_engine.journal_off;
  da_items_clear();
  back_to_baseline();
  enter_replay(reason, false);
  da_engine.journal_off = false;
  for (journal_node* node = da_engine.journal_first; node; node = node->next) {
    if (!to_end && node == da_engine.undo_mark) break;
    da_engine.replaying = node;
    da_command(node->code, node->value);
    if (da_engine.last_error == kDaFrozen) break;
  }
  da_engine.replaying = nullptr;
  pending_finish();
  da_engine.replay_mode = 0;
  da_engine.journal_off = journal_off;
  if (lock) unlock_after_lock_pass();
}

// The node that ran goes, with any correction its command inserted before it: both are done.
void delete_through(journal_node* ran) {
  journal_node* node;
  do {
    node = da_engine.journal_first;
    da_journal_delete(node);
  } while (node != ran);
}

bool commit_stops() {
  int error = da_engine.last_error;
  return error == kDaExecutionFailed || error == kDaUserWordRefused || da_cancel_requested();
}

void start_fresh() {
  take_baseline();
  fs_scan_all(false);
  reset_modes();
}

}  // namespace

void da_set_raw_processor_registrar(ProcessorRegistrar registrar) {
  raw_processor_registrar = registrar;
}

bool da_init(int flags) {
  bool first = !da_engine.initialized;
  if (first) {
    da_engine.option_block = da_option_block{};
    da_engine.ntfs_type_byte = 0;
    da_engine.fat32_type_byte = 1;
    if (raw_processor_registrar) raw_processor_registrar();
    reset_pending_state();
    notice_lock_control(0);
  }
  da_engine.journal_off = (flags & kInitJournalOn) == 0;
  if (!(flags & kInitNoLocalComputer)) local_computer_get(uint32_t(flags));
  if (first) {
    da_engine.init_flags = flags;
    start_fresh();
    da_engine.initialized = true;
    return true;
  }
  if (flags != da_engine.init_flags) {
    bool opened = true;
    for (da_computer* computer = first_computer(); computer; computer = computer->next_computer)
      opened = computer->open_devices(uint32_t(flags)) && opened;
    if (opened) da_engine.init_flags = flags;
  }
  da_refresh();
  return true;
}

bool da_is_initialized() { return da_engine.initialized; }

int da_get_init_flags() { return da_engine.init_flags; }

void da_refresh() {
  da_journal_clear_all();
  back_to_baseline();
  unlock_all(7);
  reset_modes();
  da_engine.journal_off = !journal_on_by_flags();
  fs_records_drop_orphans();
}

int da_rebuild_views(int reason) {
  if (da_engine.views_built) return 0;
  call_hook_refresh(0, 1);
  if (!da_engine.keep_locks && da_engine.undo_mark) replay_views(reason, true);
  da_engine.locked_volumes = 0;
  for_each_saved_node([](holder* node) {
    if (node->volume) node->volume->locked_for_write = 0;
  });
  replay_views(reason, false);
  da_engine.views_built = true;
  call_hook_refresh(1, 1);
  return 1;
}

void da_commit_journal() {
  // The replay's thread holds the engine; only the threads answering its hooks may call in.
  engine_hold_scope hold;
  // A Cancel sent before the commit began belongs to an earlier run.
  da_set_cancel(false);
  if (!da_engine.keep_locks) lock_pass();
  back_to_baseline();
  call_hook_commit_notice(0);
  enter_replay(0, true);
  da_engine.word_110 = 0;
  da_engine.journal_off = false;
  while (da_engine.journal_first && da_engine.journal_first != da_engine.undo_mark) {
    journal_node* node = da_engine.journal_first;
    da_engine.replaying = node;
    da_command(node->code, node->value);
    da_engine.replaying = nullptr;
    delete_through(node);
    if (commit_stops()) break;
  }
  pending_finish();
  int kept_error = da_engine.last_error;
  da_journal_clear_all();
  commit_all();
  start_fresh();
  unlock_all(7);
  call_hook_status(kCommitFinishedStatus);
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer)
    if (is_archive_computer(computer)) archive_end_of_commit(computer);
  flush_all_table_changes();
  da_engine.last_error = kept_error;
  da_engine.journal_off = !journal_on_by_flags();
  fs_records_drop_orphans();
}

namespace {

void drop_gone_disks(da_computer* computer) {
  stddisk* disk = computer->first_disk;
  while (disk) {
    stddisk* next = disk->next_disk;
    if (disk->get_state_flags() & 2) {
      fs_records_drop_disk(disk);
      forget_disk(disk);
      delete disk;
    }
    disk = next;
  }
}

uint32_t drop_watched_regions(da_computer* computer) {
  uint32_t answer = 0;
  for (const change_record& change : computer->changes) {
    if (!change.matched_disk) continue;
    if (fs_records_drop_region(change.matched_disk, change.start, change.size) > 0) answer |= 2;
  }
  return answer;
}

void drop_orphaned_volumes(da_computer* computer) {
  stddisk* volume_disk = computer->volume_disk;
  if (!volume_disk) return;
  holder* node = volume_disk->partitions.first;
  while (node) {
    holder* next = node->next;
    if (node->is_partition() && !node->volume) {
      fs_records_drop_partition(node);
      node->set_user_data(nullptr);
      pending_drop_disk(volume_disk);
      if (da_engine.current_partition == node) da_engine.current_partition = nullptr;
      list_unlink(node);
      delete node;
    }
    node = next;
  }
}

}  // namespace

uint32_t da_rescan_devices() {
  notice_lock_control(2);
  if (!global_change_flag || notice_depth() != 0) {
    notice_lock_control(3);
    return 0;
  }
  global_change_flag = 0;
  uint32_t answer = 0;
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer) {
    answer |= rescan_computer(computer, uint32_t(da_engine.init_flags));
    drop_gone_disks(computer);
    answer |= drop_watched_regions(computer);
    drop_orphaned_volumes(computer);
  }
  notice_lock_control(3);
  if (answer & 2) {
    bool journal_was_empty = !da_engine.journal_first;
    da_refresh();
    if (journal_was_empty) answer = (answer & ~2u) | 1;
  } else {
    fs_scan_all(false);
  }
  return answer;
}

void da_shutdown() {
  da_journal_clear_all();
  forget_all_recorded();
  da_engine.recording = false;
  unlock_all(7);
  restore_handle_counter();
  release_pending();
  fs_records_drop_all();
  backup_release_settings();
  release_all_computers();
  disable_notices();
  notice_lock_control(1);
  da_engine.initialized = false;
}
