// The commands that set switches and words of the engine, the option block of the view list,
// recording, locks and notices. None of them is journaled.

#include "disk/change_notices.h"
#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/engine_hooks.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/view_list.h"

void da_register_view_options() {
  da_engine.view_options_registered = true;
  da_apply_option_block();
}

void da_apply_option_block() {
  if (!da_engine.view_options_registered) return;
  const da_option_block& block = da_engine.option_block;
  view_options& options = global_view_options();
  options.computer = da_computer_by_handle(block.computer_filter);
  options.disk = nullptr;
  for (stddisk* disk = options.computer ? options.computer->first_disk : nullptr; disk;
       disk = disk->next_disk)
    if (disk->handle == block.disk_filter) options.disk = disk;
  options.include_tables = block.include_extended_tables;
  options.exclude_free = block.hide_free_space;
  options.sort_mode = block.sort_key;
  options.descending = block.descending;
  options.letter_set = block.letter_set;
  options.by_extra_value = block.sort_by_extra_value;
  options.extra_index = block.extra_value_index;
  view_result result = rebuild_view_list();
  da_engine.view_count = result.count;
}

namespace {

void set_option(int code, intptr_t value) {
  da_option_block& block = da_engine.option_block;
  auto number = int(value);
  switch (code) {
    case da_cmd::kIncludeExtendedTables:
      block.include_extended_tables = value != 0;
      break;
    case da_cmd::kListComputerFilter:
      block.computer_filter = number;
      break;
    case da_cmd::kDescending:
      block.descending = value != 0;
      break;
    case da_cmd::kListDiskFilter:
      block.disk_filter = number;
      break;
    case da_cmd::kLetterSet:
      block.letter_set = number;
      break;
    case da_cmd::kSortKey:
      block.sort_key = number;
      break;
    case da_cmd::kSortByExtraValue:
      block.sort_by_extra_value = value != 0;
      break;
    case da_cmd::kExtraValueIndex:
      block.extra_value_index = number;
      break;
    case da_cmd::kHideFreeSpace:
      block.hide_free_space = value != 0;
      break;
    default:
      return;
  }
  // The letter set and the extra-value index matter only to the sort key that uses them.
  bool by_key_one = block.sort_key == 1;
  if (code == da_cmd::kLetterSet && !(by_key_one && !block.sort_by_extra_value)) return;
  if (code == da_cmd::kExtraValueIndex && !(by_key_one && block.sort_by_extra_value)) return;
  da_apply_option_block();
}

void replay_recorded() {
  da_engine.recording = false;
  for (int i = 0; i < kRecordedCount; ++i) {
    if (!da_engine.recorded_flags[i]) continue;
    // The replayed command takes over what the recorded value owns.
    da_engine.recorded_flags[i] = false;
    da_command(kFirstRecordedCode + i, da_engine.recorded_values[i]);
  }
}

void start_recording(bool on) {
  forget_all_recorded();
  da_engine.recording = on;
}

void set_disk_speed(intptr_t value) {
  da_computer* computer = current_computer_object();
  if (!is_archive_computer(computer)) {
    da_engine.last_error = kDaNoComputer;
    return;
  }
  if (value == 0) return;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
    disk->speed = uint32_t(value);
}

void discard_redo(intptr_t value) {
  if (!da_engine.undo_mark && value == 0) return;
  da_journal_truncate();
  da_items_clear();
  da_engine.views_built = false;
  da_rebuild_views(1);
}

void lock_disk_partitions(da_call& call, bool skip_current) {
  stddisk* disk = need_disk();
  if (!disk) return;
  holder* current = da_engine.current_partition;
  int32_t skip = skip_current && current ? current->get_handle() : 0;
  if (call.value) {
    call.answer = lock_partitions(disk, 1, &da_engine.cancel_flag, false, skip);
    return;
  }
  unlock_partitions(disk, 1, skip, nullptr);
}

void lock_volume(da_call& call) {
  holder* partition = need_partition();
  if (!partition) return;
  if (call.value >= 2)
    call.answer = lock_partition_volume(partition, 8, false);
  else if (call.value == 1)
    call.answer = lock_partition_volume(partition, 1, false);
  else
    unlock_partition_volume(partition, 9);
}

void lock_disk_root(da_call& call) {
  stddisk* disk = need_disk();
  if (!disk) return;
  if (call.value)
    call.answer = lock_root(disk, 1);
  else
    unlock_root(disk, 1);
}

void set_list_mode(intptr_t value) {
  if (value) da_rebuild_views(1);
  da_engine.list_mode = value != 0;
}

void step_item_cursor(intptr_t value) {
  if (value == 0)
    da_engine.item_cursor = da_engine.items_first;
  else if (da_engine.item_cursor)
    da_engine.item_cursor = da_engine.item_cursor->next;
}

void set_computer_word(intptr_t value) {
  da_computer* computer = need_computer();
  if (computer) computer->value_108 = uint32_t(value);
}

void set_disk_word(intptr_t value) {
  stddisk* disk = need_disk();
  if (disk) disk->value_44 = uint32_t(value);
}

void set_disk_option(intptr_t value) {
  stddisk* disk = need_disk();
  if (!disk) return;
  disk->set_option_byte(uint8_t(value));
  fs_scan_all(false);
}

void set_archive_byte(intptr_t value) {
  holder* partition = need_partition();
  if (partition) partition->set_archive_byte(uint8_t(value));
}

void set_option_field(da_call& call) { set_option(call.code, call.value); }

template <bool da_engine_state::*flag>
void set_flag(da_call& call) {
  da_engine.*flag = call.value != 0;
}

}  // namespace

command_rows switch_commands() {
  static const command_row rows[] = {
      {da_cmd::kReplayRecorded, [](da_call&) { replay_recorded(); }},
      {da_cmd::kSetDiskWord, [](da_call& call) { set_disk_word(call.value); }},
      {da_cmd::kIncludeVolumeDisk, set_flag<&da_engine_state::include_volume_disk>},
      {da_cmd::kSetDiskSpeed, [](da_call& call) { set_disk_speed(call.value); }},
      {da_cmd::kSetComputerWord, [](da_call& call) { set_computer_word(call.value); }},
      {da_cmd::kFreeze, set_flag<&da_engine_state::frozen>},
      {da_cmd::kDiscardRedo, [](da_call& call) { discard_redo(call.value); }},
      {da_cmd::kLockDiskPartitions, [](da_call& call) { lock_disk_partitions(call, false); }},
      {da_cmd::kLockOtherPartitions, [](da_call& call) { lock_disk_partitions(call, true); }},
      {da_cmd::kSetDiskOption, [](da_call& call) { set_disk_option(call.value); }},
      {da_cmd::kSetLastError, [](da_call& call) { da_engine.last_error = int(call.value); }},
      {da_cmd::kLockVolume, lock_volume},
      {da_cmd::kLockDiskRoot, lock_disk_root},
      {da_cmd::kSetArchiveByte, [](da_call& call) { set_archive_byte(call.value); }},
      {da_cmd::kKeepLocks, set_flag<&da_engine_state::keep_locks>},
      {da_cmd::kItemThirdSnapshot, set_flag<&da_engine_state::item_variant_a>},
      {da_cmd::kListMode, [](da_call& call) { set_list_mode(call.value); }},
      {da_cmd::kStepItemCursor, [](da_call& call) { step_item_cursor(call.value); }},
      {da_cmd::kItemSecondSnapshot, set_flag<&da_engine_state::item_variant_b>},
      {da_cmd::kPartitionFromSavedRecord, set_flag<&da_engine_state::partition_variant>},
      {da_cmd::kStepProgressTotal, [](da_call& call) { SetStepProgressTotal(int(call.value)); }},
      {da_cmd::kEnableNotices, [](da_call& call) { enable_notices(call.value != 0); }},
      {da_cmd::kSuspendNotices, [](da_call& call) { suspend_notices(call.value != 0); }},
      {da_cmd::kIncludeExtendedTables, set_option_field},
      {da_cmd::kListComputerFilter, set_option_field},
      {da_cmd::kDescending, set_option_field},
      {da_cmd::kListDiskFilter, set_option_field},
      {da_cmd::kLetterSet, set_option_field},
      {da_cmd::kSortKey, set_option_field},
      {da_cmd::kSortByExtraValue, set_option_field},
      {da_cmd::kExtraValueIndex, set_option_field},
      {da_cmd::kHideFreeSpace, set_option_field},
      {da_cmd::kRecord, [](da_call& call) { start_recording(call.value != 0); }},
      {da_cmd::kJournalOff, set_flag<&da_engine_state::journal_off>},
      {da_cmd::kStoreWordA, [](da_call& call) { da_engine.word_143 = call.value; }},
      {da_cmd::kStoreWordB, [](da_call& call) { da_engine.word_144 = call.value; }},
  };
  return rows;
}
