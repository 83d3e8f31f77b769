// The commands that edit the pending operation: the fields of codes 72..94, the ends of commands
// 8 and 9, and the attribute commands while the current partition is the pending one.

#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/disk_lookup.h"
#include "disk/fs_label.h"
#include "disk/fs_record.h"
#include "disk/holder.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"

namespace {

constexpr uint32_t kLargestBlockSectors = 128;
constexpr uint8_t kExtendedType = 0x05;
constexpr uint8_t kExtendedLbaType = 0x0F;

bool is_drive_letter(intptr_t letter) { return letter >= 'C' && letter <= 'Z'; }

resizer::FormatParameters& options() { return da_pending.format_options; }

void copy_source_attributes(intptr_t value) {
  holder* source = da_pending.source_holder;
  da_pending.copy_attributes = value != 0 && source;
  da_pending.letter_override = 0;
  if (da_pending.copy_attributes) {
    if (source->is_active()) da_pending.make_active = 1;
    da_pending.table_slot = source->index;
    da_pending.want_primary = source->is_primary();
    uint8_t letter = source->get_letter();
    da_pending.letter_override = is_drive_letter(letter) ? letter : kNoLetterOverride;
    virt_fs* fs = node_fs(source);
    options().formatFlag =
        fs && block_word(fs->params.data(), kBlockBlockSectors) == kLargestBlockSectors;
  }
  da_pending.drive_letter = 0;
  da_pending.letter_given = 1;
}

// The option bits of codes 88, 89 and 90.
uint32_t option_bit(int code) { return code == 88 ? 0x4 : code == 89 ? 0x8 : 0x2; }

// Codes 78..83, 87..90 and 92: the format options.
void set_format_option(int code, intptr_t value) {
  switch (code) {
    case 78:
      options().blockSectorsWanted = uint8_t(value);
      return;
    case 79:
      options().formatFlag = value != 0;
      return;
    case 80:
      options().metaStartWanted = uint16_t(value);
      return;
    case 81:
      options().fatCountWanted = uint8_t(value);
      return;
    case 82:
      options().fsType = uint32_t(value);
      return;
    case 83:
      options().fsWordBWanted = uint32_t(value);
      return;
    case 87:
      options().fsByte = value != 0;
      return;
    case 88:
    case 89:
    case 90:
      apply_tri_state(options().fsOptionMask, options().fsOptions, option_bit(code), value);
      return;
    case 92:
      options().rootDirWanted = uint16_t(root_dir_sectors(uint32_t(value)));
      return;
    default:
      return;
  }
}

holder* partition_named(intptr_t handle) {
  return handle ? da_holder_by_handle(int32_t(handle)) : nullptr;
}

// A drive letter chosen before stops being the user's own choice when the type or hide state
// changes what the partition shows as.
void letter_no_longer_given() {
  if (is_drive_letter(da_pending.drive_letter)) da_pending.letter_given = 0;
}

// The kind the pending file system will have: the one asked for, else the one it has.
int pending_fs_kind() {
  if (options().fsType != 0 || !da_pending.pending_fs) return int(options().fsType);
  return int(block_word(da_pending.pending_fs->params.data(), kBlockFsType));
}

}  // namespace

void pending_set_field(int code, intptr_t value) {
  switch (code) {
    case 72:
      copy_source_attributes(value);
      return;
    case 73:
      discard_file_system();
      options().fsType = uint32_t(value);
      return;
    case 74:
      set_target_disk(int32_t(value));
      return;
    case 75:
      replace_partition(partition_named(value));
      return;
    case 76:
      da_pending.requested_start = uint32_t(value);
      return;
    case 77:
      da_pending.keep_fs_size = value != 0;
      return;
    case 84:
    case 85:
      set_merge_partition(partition_named(value), code == 84);
      return;
    case 86:
      set_merge_folder(reinterpret_cast<const char16_t*>(value));
      return;
    case 91:
      da_pending.want_primary = value != 0;
      da_pending.table_slot = kAutomaticSlot;
      return;
    case 93:
      da_pending.requested_size = uint32_t(value);
      return;
    case 94:
      da_pending.recover_mode = uint32_t(value);
      return;
    default:
      set_format_option(code, value);
      return;
  }
}

bool pending_set_attribute(int code, intptr_t value) {
  if (!pending_is_current()) return false;
  switch (code) {
    case 2:
      da_pending.make_active = 1;
      break;
    case 49:
      da_pending.wanted_hide_state = uint8_t(value);
      letter_no_longer_given();
      break;
    case 52:
      options().label =
          label_in_fs_form(pending_fs_kind(), reinterpret_cast<const char16_t*>(value));
      options().labelGiven = 1;
      break;
    case 54:
      da_pending.drive_letter = is_drive_letter(value) ? uint8_t(value) : 0;
      da_pending.letter_given = 1;
      da_pending.modified = 1;
      break;
    case 65:
      if (value == kExtendedType || value == kExtendedLbaType) {
        da_engine.last_error = kDaForbiddenType;
        return true;
      }
      da_pending.type_byte = uint8_t(value);
      letter_no_longer_given();
      break;
    case 70:
      da_pending.table_slot = uint8_t(value);
      break;
    default:
      return false;
  }
  recompute();
  return true;
}

// The command front's entry points.

int pending_begin(int kind) { return int(begin_operation(uint32_t(kind))); }

void pending_mark_modified() {
  if (has_pending_operation() && da_engine.last_error == kDaNoError) da_pending.modified = 1;
}

void pending_recompute() {
  if (da_engine.last_error == kDaNoError) recompute();
}

void pending_end_edit(int code, int& journal_code, intptr_t& journal_value) {
  begin_operation(kPendingEdit);
  if (da_engine.last_error != kDaNoError) return;
  if (code == 9) options().fsType = 0;
  if (will_format()) {
    discard_file_system();
    journal_code = 73;
    journal_value = intptr_t(options().fsType);
  }
  recompute();
}

holder* pending_holder() { return da_pending.pending_holder; }

void pending_drop_disk(stddisk* disk) { forget_pending_disk(disk); }
