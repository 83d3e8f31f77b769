// Table E: the current partition node and its volume; the file-system ids go to table F on the
// partition's parameter block.
#include "disk/archive_computer.h"
#include "disk/da_computer.h"
#include "disk/da_operations.h"
#include "disk/da_query.h"
#include "disk/da_query_tables.h"
#include "disk/disk_geometry.h"
#include "disk/disk_lookup.h"
#include "disk/effective_type.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/partition_attributes.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

using node = holder*;

constexpr uint32_t kUnsetNumber = 0xFFFF;

int letter_set() { return da_engine.option_block.letter_set; }
int extra_index() { return da_engine.option_block.extra_value_index; }

intptr_t scheme_number(uint32_t number) { return number == kUnsetNumber ? 0 : number; }

intptr_t access_locked_for_read(node n) {
  vol_handler* volume = n->volume;
  return volume && is_access_locked(volume->lock_mode) && volume->locked_for_write == 0;
}

intptr_t attached_and_unlocked(node n) {
  vol_handler* volume = n->volume;
  return volume && volume->get_device_id() != 0 && !is_access_locked(volume->lock_mode);
}

// The volume operations past the named ones are not in this model: they answer their defaults,
// 0 and false, so a volume is never of kind 4.
intptr_t volume_kind(node n) {
  vol_handler* volume = n->volume;
  if (!volume) return 0;
  if (volume->get_device_id() == 0) return 1;
  return volume->get_use_flags() & 8 ? 3 : 2;
}

bool aligned_free_region(node n, bool disk_option) {
  return n->is_free() && n->disk && disk_option && fits_alignment(*n->disk, n->start, n->size);
}

intptr_t free_for_alignment(node n) {
  return aligned_free_region(n, n->disk && n->disk->get_align_check());
}

intptr_t free_for_option3(node n) {
  return aligned_free_region(n, n->disk && n->disk->get_option_byte3() != 0);
}

intptr_t listed_free_copy(node n) {
  if (!free_for_alignment(n) && !free_for_option3(n)) return 0;
  for (holder* copy = n->disk->free_copies.first; copy; copy = copy->next)
    if (copy->start == n->start && copy->size == n->size) return 1;
  return 0;
}

// A field of the partition's file-system state; error 7 for a node without one.
template <typename Field>
intptr_t fs_state(node n, Field field) {
  const virt_fs* fs = node_fs(n);
  return fs ? intptr_t(field(*fs)) : query_failure(kDaNoPartition);
}

intptr_t fs_user_value(node n) {
  return fs_state(n, [](const virt_fs& fs) { return fs.user_value; });
}
intptr_t fs_keep_size(node n) {
  return fs_state(n, [](const virt_fs& fs) { return fs.keep_fs_size; });
}
intptr_t fs_format_flag(node n) {
  return fs_state(n, [](const virt_fs& fs) { return fs.format.format_flag; });
}
intptr_t fs_merge_folder(node n) {
  return fs_state(n, [](const virt_fs& fs) { return pointer_answer(fs.merge_folder); });
}
intptr_t fs_grid_byte(node n) {
  return fs_state(n, [](const virt_fs& fs) { return fs.format.fs_byte; });
}
intptr_t fs_loader_byte(node n) {
  return fs_state(n, [](const virt_fs& fs) { return fs.loader_byte; });
}

const fs_record* saved_record(node n) {
  const virt_fs* fs = node_fs(n);
  return fs ? fs->record : nullptr;
}

template <size_t N, typename T>
intptr_t indexed(const std::array<T, N>& values, int index) {
  return index >= 0 && size_t(index) < N ? intptr_t(values[size_t(index)]) : 0;
}

// Variant 126: the record the partition's region was last probed into, not the live node.
intptr_t saved_record_answer(node n, int id) {
  const fs_record* record = saved_record(n);
  if (!record) return query_failure(kDaNoPartition);
  switch (id) {
    case da_qry::kDriveLetter:
      return indexed(record->extra.letters, letter_set());
    case da_qry::kDiskHandle:
      return record->extra.disk_handle;
    case da_qry::kStart:
      return record->start();
    case da_qry::kSize:
      return record->size();
    case da_qry::kOsValue:
      return indexed(record->extra.letter_values, letter_set());
    case da_qry::kExtraValue:
      return indexed(record->extra.extra_values, extra_index());
    default: {
      intptr_t answer = 0;
      query_parameter_block(id, record->params.data(), answer);
      return answer;
    }
  }
}

// The block keeps the code byte only; the processors give back their message for it.
resizer::ErrorText saved_probe_message(node n) {
  const fs_record* record = saved_record(n);
  if (!record || !record->message_code()) return nullptr;
  resizer::PartitionParameters partition;
  partition_api().load_block(record->params.data(), nullptr, nullptr, partition);
  return partition.errorMessage;
}

intptr_t saved_probe_code(node n) {
  const fs_record* record = saved_record(n);
  return record ? record->message_code() : 0;
}

intptr_t saved_probe_text(node n) {
  const resizer::ErrorText message = saved_probe_message(n);
  return pointer_answer(message ? message + 1 : kNoErrorText);
}

intptr_t is_pending_holder(node n) {
  holder* pending = pending_holder();
  return pending && pending == n;
}

intptr_t zero(node) { return 0; }

intptr_t parameters_answer(node n, int id) {
  holder_user_data* data = n->get_user_data();
  intptr_t answer = 0;
  query_parameter_block(id, data ? data->partition_parameters() : nullptr, answer);
  return answer;
}

// clang-format off
const query_row<node> kPartitionRows[] = {
  {da_qry::kIsActive, [](node n) -> intptr_t { return n->is_active(); }},
  {da_qry::kIsCopySource, [](node n) -> intptr_t { return n == da_pending.source_holder; }},
  {da_qry::kPartitionMark, [](node n) -> intptr_t { return n->marked; }},
  {da_qry::kPartitionNumber, [](node n) { return scheme_number(n->get_extra_value(0)); }},
  {da_qry::kHideState, [](node n) -> intptr_t { return n->get_hide_state(); }},
  {da_qry::kPartitionHandle, [](node n) -> intptr_t { return n->get_handle(); }},
  {da_qry::kDriveLetter, [](node n) -> intptr_t { return n->get_os_letter(letter_set()); }},
  {da_qry::kVolumeUsersNext, zero},
  {da_qry::kPartitionText, [](node n) { return pointer_answer(partition_identifier_text(n)); }},
  {da_qry::kPartitionType, [](node n) -> intptr_t { return effective_type(n); }},
  {da_qry::kUserValue, fs_user_value},
  {da_qry::kUserWord, [](node) { return user_word(); }},
  {da_qry::kTableEntry, [](node n) -> intptr_t { return n->index; }},
  {da_qry::kCopyAttributes, [](node) -> intptr_t { return da_pending.copy_attributes; }},
  {da_qry::kReplacesFileSystem, [](node n) -> intptr_t { return has_fs_record(n); }},
  {da_qry::kDiskHandle, [](node n) -> intptr_t { return handle_of(n->get_disk()); }},
  {da_qry::kStart, [](node n) -> intptr_t { return n->start; }},
  {da_qry::kKeepFsSize, fs_keep_size},
  {da_qry::kFormatFlag, fs_format_flag},
  {da_qry::kIsMergeSource, [](node n) -> intptr_t { return n == da_pending.merge_holder; }},
  {da_qry::kMergeFolder, fs_merge_folder},
  {da_qry::kFsByte, fs_grid_byte},
  {da_qry::kIsPrimary, [](node n) -> intptr_t { return n->is_primary(); }},
  {da_qry::kSize, [](node n) -> intptr_t { return n->size; }},
  {da_qry::kListedFreeCopy, listed_free_copy},
  {da_qry::kBackupLevel, [](node n) -> intptr_t { return n->get_link(); }},
  {da_qry::kReadLocked, access_locked_for_read},
  {da_qry::kVolumeState, volume_state},
  {da_qry::kArchiveByte, [](node n) -> intptr_t { return n->get_archive_byte(); }},
  {da_qry::kLoaderByte, fs_loader_byte},
  {da_qry::kArchiveItemIndex, [](node n) -> intptr_t { return archive_item_index(n); }},
  {da_qry::kFreeBlocksToo, [](node n) { return parameters_answer(n, da_qry::kFreeBlocks); }},
  {da_qry::kFreeSectorsToo, [](node n) { return parameters_answer(n, da_qry::kFreeSectors); }},
  {da_qry::kAnyRefreshPending, [](node) -> intptr_t { return any_refresh_flag(); }},
  {da_qry::kErrorCode, saved_probe_code},
  {da_qry::kErrorText, saved_probe_text},
  {da_qry::kIsPendingPartition, is_pending_holder},
  {da_qry::kFreeUsable, [](node n) -> intptr_t { return free_for_alignment(n) || free_for_option3(n); }},
  {da_qry::kFreeAligned, free_for_alignment},
  {da_qry::kFreeByOption3, free_for_option3},
  {da_qry::kIsFree, [](node n) -> intptr_t { return n->is_free(); }},
  {da_qry::kIsArchivePartition, [](node n) -> intptr_t {
     const fs_record* record = saved_record(n);
     return record && is_archive_partition(record->holder);
   }},
  {da_qry::kIsRootTable, [](node n) -> intptr_t { return n->is_table() && !n->parent; }},
  {da_qry::kIsPartition, [](node n) -> intptr_t { return n->is_partition(); }},
  {da_qry::kIsTable, [](node n) -> intptr_t { return n->is_table(); }},
  {da_qry::kIsTableNode, [](node n) -> intptr_t { return n->is_table_node(); }},
  {da_qry::kVolumeKind, volume_kind},
  {da_qry::kVolumeText, [](node n) { return pointer_answer(n->get_volume_text()); }},
  {da_qry::kOsValue, [](node n) -> intptr_t { return n->get_os_value(letter_set()); }},
  {da_qry::kOpenVolumeCount, [](node) -> intptr_t { return forced_lock_count; }},
  {da_qry::kExtraValue, [](node n) -> intptr_t { return n->get_extra_value(extra_index()); }},
  {da_qry::kAttachedUnlocked, attached_and_unlocked},
  {da_qry::kStateFlags, [](node n) -> intptr_t { return n->state_flags; }},
  {da_qry::kVolumeAuxBlock, [](node n) { return pointer_answer(n->volume ? n->volume->get_aux_block() : nullptr); }},
  {da_qry::kVolumeUseFlags, [](node n) -> intptr_t { return n->volume ? n->volume->get_use_flags() : 0; }},
  {da_qry::kVolumeByte, zero},
  {da_qry::kExtentCount, [](node n) -> intptr_t { return n->extent_count; }},
  {da_qry::kExtents, [](node n) { return pointer_answer(n->extents.get()); }},
  {da_qry::kVolumeName, [](node n) { return pointer_answer(n->get_volume_name()); }},
  {da_qry::kVolumeValueHigh, zero},
  {da_qry::kVolumeValueLow, zero},
};
// clang-format on

// Ids that variant 126 answers from the partition's saved file-system record.
bool saved_record_id(int id) {
  switch (id) {
    case da_qry::kDriveLetter:
    case da_qry::kDiskHandle:
    case da_qry::kStart:
    case da_qry::kSize:
    case da_qry::kOsValue:
    case da_qry::kExtraValue:
      return true;
    default:
      return is_parameter_block_id(id);
  }
}

intptr_t selection_text() {
  if (holder* current = da_engine.current_partition)
    return pointer_answer(partition_identifier_text(current));
  if (stddisk* disk = selected_disk()) return pointer_answer(disk_identifier_text(disk));
  return pointer_answer(computer_identifier_text(selected_computer()));
}

}  // namespace

intptr_t volume_state(holder* n) { return n->volume ? intptr_t(n->volume->lock_mode) : 2; }

bool is_partition_id(int id) {
  return id == da_qry::kSelectionText || has_row(kPartitionRows, id) || is_parameter_block_id(id);
}

bool query_partition(int id, intptr_t& answer) {
  if (id == da_qry::kSelectionText) {
    answer = selection_text();
    return true;
  }
  if (!is_partition_id(id)) return false;
  holder* current = da_engine.current_partition;
  if (!current) {
    answer = query_failure(kDaNoPartition);
    return true;
  }
  if (da_engine.partition_variant && saved_record_id(id)) {
    answer = saved_record_answer(current, id);
    return true;
  }
  if (!answer_from(kPartitionRows, id, current, answer)) answer = parameters_answer(current, id);
  return true;
}
