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
    case 130:
      block.include_extended_tables = value != 0;
      break;
    case 131:
      block.computer_filter = number;
      break;
    case 132:
      block.descending = value != 0;
      break;
    case 133:
      block.disk_filter = number;
      break;
    case 134:
      block.letter_set = number;
      break;
    case 135:
      block.sort_key = number;
      break;
    case 136:
      block.sort_by_extra_value = value != 0;
      break;
    case 137:
      block.extra_value_index = number;
      break;
    case 138:
      block.hide_free_space = value != 0;
      break;
    default:
      return;
  }
  // The letter set and the extra-value index matter only to the sort key that uses them.
  bool by_key_one = block.sort_key == 1;
  if (code == 134 && !(by_key_one && !block.sort_by_extra_value)) return;
  if (code == 137 && !(by_key_one && block.sort_by_extra_value)) return;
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

}  // namespace

bool run_switch_command(da_call& call) {
  intptr_t value = call.value;
  switch (call.code) {
    case 28:
      replay_recorded();
      return true;
    case 44:
      set_disk_word(value);
      return true;
    case 46:
      da_engine.include_volume_disk = value != 0;
      return true;
    case 98:
      set_disk_speed(value);
      return true;
    case 108:
      set_computer_word(value);
      return true;
    case 109:
      da_engine.frozen = value != 0;
      return true;
    case 111:
      discard_redo(value);
      return true;
    case 112:
      lock_disk_partitions(call, false);
      return true;
    case 113:
      lock_disk_partitions(call, true);
      return true;
    case 114:
      set_disk_option(value);
      return true;
    case 116:
      da_engine.last_error = int(value);
      return true;
    case 117:
      lock_volume(call);
      return true;
    case 118:
      lock_disk_root(call);
      return true;
    case 119:
      set_archive_byte(value);
      return true;
    case 120:
      da_engine.keep_locks = value != 0;
      return true;
    case 122:
      da_engine.item_variant_a = value != 0;
      return true;
    case 123:
      set_list_mode(value);
      return true;
    case 124:
      step_item_cursor(value);
      return true;
    case 125:
      da_engine.item_variant_b = value != 0;
      return true;
    case 126:
      da_engine.partition_variant = value != 0;
      return true;
    case 127:
      SetStepProgressTotal(int(value));
      return true;
    case 128:
      enable_notices(value != 0);
      return true;
    case 129:
      suspend_notices(value != 0);
      return true;
    case 140:
      start_recording(value != 0);
      return true;
    case 142:
      da_engine.journal_off = value != 0;
      return true;
    case 143:
      da_engine.word_143 = value;
      return true;
    case 144:
      da_engine.word_144 = value;
      return true;
    default:
      if (call.code >= 130 && call.code <= 138) {
        set_option(call.code, value);
        return true;
      }
      return false;
  }
}
