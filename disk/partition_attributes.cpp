#include "disk/partition_attributes.h"

#include "disk/api_message.h"
#include "disk/apply_records.h"
#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_journal.h"
#include "disk/disk_locks.h"
#include "disk/disk_lookup.h"
#include "disk/effective_type.h"
#include "disk/engine_hooks.h"
#include "disk/format_conversion.h"
#include "disk/fs_kind.h"
#include "disk/fs_label.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/letter_reservation.h"
#include "disk/operation_items.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/partition_types.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/table_editing.h"
#include "disk/vol_handler.h"

namespace {

intptr_t current_user_word = 0;

bool fail(int error) {
  da_engine.last_error = error;
  return false;
}

// Which commands test the disk for writing: 2 and 49 only at commit, 65 and 70 always, 54 never.
bool writable_for(int code, stddisk* disk) {
  bool tested = code == 65 || code == 70 || ((code == 2 || code == 49) && da_engine.committing);
  return !tested || (disk && disk->can_write());
}

bool changes_nodes(int code) { return code == 49 || code == 65 || code == 70; }
bool reletters(int code) { return code == 49 || code == 54 || code == 65; }

// A hidden or retyped partition no longer holds an explicitly given letter.
void forget_given_letter(holder* partition) {
  virt_fs* fs = fs_of(partition);
  if (fs && is_drive_letter(fs->letter)) fs->letter_given = 0;
}

void set_letter_wish(holder* partition, intptr_t value) {
  uint8_t letter = is_drive_letter(uint8_t(value)) && value <= 'Z' ? uint8_t(value) : 0;
  // The letter may be the one the pending partition holds while it asks for another: that
  // operation ends first so the letter is free to move.
  holder* pending = da_pending.pending_holder;
  if (has_pending_operation() && pending && letter != 0 && pending->get_letter() == letter &&
      da_pending.drive_letter != letter)
    end_operation();
  if (virt_fs* fs = fs_of(partition)) {
    fs->letter = letter;
    fs->letter_given = 1;
  }
}

void change_partition(int code, holder* partition, intptr_t value) {
  bool commit = da_engine.committing;
  switch (code) {
    case 2:
      partition->set_active(commit);
      break;
    case 49:
      set_entry_hide_state(partition, uint32_t(value), commit);
      forget_given_letter(partition);
      break;
    case 54:
      set_letter_wish(partition, value);
      break;
    case 65:
      set_entry_type(partition, uint8_t(value), commit);
      forget_given_letter(partition);
      break;
    case 70:
      move_entry(partition, uint8_t(value), commit);
      break;
  }
}

bool forbidden_type(intptr_t value) {
  uint8_t type = uint8_t(value);
  return type == 0 || is_extended_type(type);
}

void entry_command(int code, intptr_t value) {
  holder* partition = da_engine.current_partition;
  bool pending = pending_is_current();
  if (!partition && !pending) return void(fail(kDaNoPartition));
  stddisk* disk = partition ? partition->get_disk() : pending_target_disk();
  if (!writable_for(code, disk)) return void(fail(kDaNotWritable));
  if (partition && !da_engine.journal_off) lock_partition_volume(partition, kLockWrite, false);
  if (pending_set_attribute(code, value)) return;
  if (!partition->is_partition()) return void(fail(kDaNoPartition));
  if (code == 65 && forbidden_type(value)) return void(fail(kDaForbiddenType));
  partition_copy* before = da_engine.replay_mode ? snapshot_of(partition) : nullptr;
  if (da_engine.committing) call_hook_status(code);
  change_partition(code, partition, value);
  if (changes_nodes(code)) recompute_disk(partition->get_disk());
  if (reletters(code)) reletter_partition(partition);

  if (da_engine.replay_mode) record_item(code, before, snapshot_of(partition));
}

void disk_type_mode(intptr_t value) {
  stddisk* disk = current_disk_object();
  if (!disk) return void(fail(kDaNoDisk));
  if (da_engine.committing && !disk->can_write()) return void(fail(kDaNotWritable));
  if (!da_engine.journal_off) lock_root(disk, kLockWrite);
  holder* root = disk->get_partition_root();
  partition_copy* before = da_engine.replay_mode && root ? snapshot_of(root) : nullptr;
  disk->set_lba_mode(value != 0);
  recompute_disk(disk);
  root = disk->get_partition_root();
  if (da_engine.replay_mode) record_item(53, before, root ? snapshot_of(root) : nullptr);
}

void report_label_failure(holder* partition, const char* message) {
  fail(kDaLabelNotSet);
  report_api_message(message, 0, partition->get_handle(), 52, kDaLabelNotSet);
}

// At commit the label goes onto the volume, whose users are closed first.
bool write_label(holder* partition, virt_fs& fs) {
  call_hook_status(52);
  if (!fs.record) return fail(kDaLabelNotSet);
  lock_partition_volume(partition, kLockWrite, false);
  if (partition->volume) partition->volume->close_users();
  uint8_t changed = 0;
  resizer::PartitionParameters parameters = record_parameters(*fs.record);
  resizer::FormatParameters format = format_parameters_of(fs.format);
  const char* message = partition_api().set_label(parameters, format, &changed);
  store_record_parameters(*fs.record, parameters);
  if (message) {
    report_label_failure(partition, message);
    return false;
  }
  return true;
}

void label_command(intptr_t value) {
  holder* partition = da_engine.current_partition;
  if (!partition && !pending_is_current()) return void(fail(kDaNoPartition));
  if (partition && !all_pieces_writable(partition)) return void(fail(kDaNotWritable));
  if (pending_set_attribute(52, value)) return;
  if (!partition->is_partition()) return void(fail(kDaNoPartition));
  virt_fs* fs = fs_of(partition);
  int kind = fs ? int(block_word(fs->params.data(), kBlockFsType)) : 0;
  if (!fs || fs_kind_label_length(kind) == 0) return void(fail(kDaLabelNotSet));
  partition_copy* before = da_engine.replay_mode ? snapshot_of(partition) : nullptr;
  fs->format.label = label_in_fs_form(kind, reinterpret_cast<const char16_t*>(value));
  fs->format.label_given = 1;
  if (da_engine.committing && !write_label(partition, *fs)) {
    delete before;
    return;
  }
  refresh_fs(*fs);
  if (da_engine.replay_mode) record_item(52, before, snapshot_of(partition));
}

int replayed_sequence() { return da_engine.replaying ? da_engine.replaying->sequence : 0; }

void user_word_command(intptr_t value) {
  if (da_engine.replay_mode) {
    int old_word = int(current_user_word);
    int new_word = int(value);
    int word = int(value);
    int out_value = 0;
    call_hook_user_op_query(replayed_sequence(), reinterpret_cast<intptr_t>(&old_word),
                            reinterpret_cast<intptr_t>(&new_word),
                            reinterpret_cast<intptr_t>(&word),
                            reinterpret_cast<intptr_t>(&out_value));
    stddisk* disk = current_disk_object();
    holder* root = disk ? disk->get_partition_root() : nullptr;
    holder* partition = da_engine.current_partition;
    da_item* item = record_item(67, root ? snapshot_of(root) : nullptr,
                                partition ? snapshot_of(partition) : nullptr, nullptr, out_value);
    item->words[0] = old_word;
    item->words[1] = new_word;
    current_user_word = word;
    return;
  }
  int word = int(value);
  if (da_engine.committing) {
    call_hook_status(67);
    if (!call_hook_user_op_run(replayed_sequence(), int(current_user_word),
                               reinterpret_cast<intptr_t>(&word)))
      return void(fail(kDaUserWordRefused));
  }
  current_user_word = word;
}

}  // namespace

void attribute_command(int code, intptr_t value) {
  switch (code) {
    case 53:
      disk_type_mode(value);
      break;
    case 67:
      user_word_command(value);
      break;
    case 52:
      label_command(value);
      break;
    default:
      entry_command(code, value);
      break;
  }
}

bool all_pieces_writable(holder* node) {
  for (uint32_t i = 0; i < node->extents_count(); ++i) {
    extent_record piece = node->extent(i);
    stddisk* disk = da_disk_by_handle(int32_t(piece.disk_handle));
    if (!disk || !disk->can_write()) return false;
  }
  return true;
}

void recompute_disk(stddisk* disk) {
  if (!disk) {
    holder* current = da_engine.current_partition;
    disk = current ? current->get_disk() : nullptr;
  }
  if (!disk) return;
  uint8_t mode = disk->get_lba_mode();
  disk->set_lba_mode(mode);
  normalize_partition_types(disk->computer, mode != 0, disk, da_engine.committing);
}

void reletter_partition(holder* partition) {
  da_computer* computer = partition->computer();
  if (!computer) return;
  give_back_letter(computer->handle, partition->get_letter());
  virt_fs* fs = fs_of(partition);
  uint8_t letter = 0;
  int32_t owner = 0;
  reserve_letter(letter, owner, partition->get_disk(), fs ? fs->letter : 0, fs && fs->letter_given,
                 partition->get_hide_state() != 0, effective_type(partition));
  partition->change_letter(letter, da_engine.committing);
  // A partition without a volume cannot take the letter: it must not stay held for nobody.
  if (partition->get_letter() != letter) release_letter(letter, owner);
}

intptr_t user_word() { return current_user_word; }
void clear_user_word() { current_user_word = 0; }
