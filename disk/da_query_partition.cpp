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
    case 54:
      return indexed(record->extra.letters, letter_set());
    case 74:
      return record->extra.disk_handle;
    case 76:
      return record->start();
    case 93:
      return record->size();
    case 238:
      return indexed(record->extra.letter_values, letter_set());
    case 250:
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
  {2, [](node n) -> intptr_t { return n->is_active(); }},
  {10, [](node n) -> intptr_t { return n == da_pending.source_holder; }},
  {27, [](node n) -> intptr_t { return n->marked; }},
  {41, [](node n) { return scheme_number(n->get_extra_value(0)); }},
  {49, [](node n) -> intptr_t { return n->get_hide_state(); }},
  {51, [](node n) -> intptr_t { return n->get_handle(); }},
  {54, [](node n) -> intptr_t { return n->get_os_letter(letter_set()); }},
  {58, zero},
  {63, [](node n) { return pointer_answer(partition_identifier_text(n)); }},
  {65, [](node n) -> intptr_t { return effective_type(n); }},
  {66, fs_user_value},
  {67, [](node) { return user_word(); }},
  {70, [](node n) -> intptr_t { return n->index; }},
  {72, [](node) -> intptr_t { return da_pending.copy_attributes; }},
  {73, [](node n) -> intptr_t { return has_fs_record(n); }},
  {74, [](node n) -> intptr_t { return handle_of(n->get_disk()); }},
  {76, [](node n) -> intptr_t { return n->start; }},
  {77, fs_keep_size},
  {79, fs_format_flag},
  {84, [](node n) -> intptr_t { return n == da_pending.merge_holder; }},
  {86, fs_merge_folder},
  {87, fs_grid_byte},
  {91, [](node n) -> intptr_t { return n->is_primary(); }},
  {93, [](node n) -> intptr_t { return n->size; }},
  {94, listed_free_copy},
  {104, [](node n) -> intptr_t { return n->get_link(); }},
  {111, access_locked_for_read},
  {117, volume_state},
  {119, [](node n) -> intptr_t { return n->get_archive_byte(); }},
  {148, fs_loader_byte},
  {149, [](node n) -> intptr_t { return archive_item_index(n); }},
  {155, [](node n) { return parameters_answer(n, 154); }},
  {208, [](node n) { return parameters_answer(n, 206); }},
  {156, [](node) -> intptr_t { return any_refresh_flag(); }},
  {211, saved_probe_code},
  {212, saved_probe_text},
  {222, is_pending_holder},
  {224, [](node n) -> intptr_t { return free_for_alignment(n) || free_for_option3(n); }},
  {225, free_for_alignment},
  {226, free_for_option3},
  {227, [](node n) -> intptr_t { return n->is_free(); }},
  {229, [](node n) -> intptr_t {
     const fs_record* record = saved_record(n);
     return record && is_archive_partition(record->holder);
   }},
  {230, [](node n) -> intptr_t { return n->is_table() && !n->parent; }},
  {231, [](node n) -> intptr_t { return n->is_partition(); }},
  {233, [](node n) -> intptr_t { return n->is_table(); }},
  {234, [](node n) -> intptr_t { return n->is_table_node(); }},
  {235, volume_kind},
  {237, [](node n) { return pointer_answer(n->get_volume_text()); }},
  {238, [](node n) -> intptr_t { return n->get_os_value(letter_set()); }},
  {249, [](node) -> intptr_t { return forced_lock_count; }},
  {250, [](node n) -> intptr_t { return n->get_extra_value(extra_index()); }},
  {255, attached_and_unlocked},
  {266, [](node n) -> intptr_t { return n->state_flags; }},
  {269, [](node n) { return pointer_answer(n->volume ? n->volume->get_aux_block() : nullptr); }},
  {270, [](node n) -> intptr_t { return n->volume ? n->volume->get_use_flags() : 0; }},
  {271, zero},
  {272, [](node n) -> intptr_t { return n->extent_count; }},
  {273, [](node n) { return pointer_answer(n->extents.get()); }},
  {274, [](node n) { return pointer_answer(n->get_volume_name()); }},
  {275, zero},
  {276, zero},
};
// clang-format on

// Ids that variant 126 answers from the partition's saved file-system record.
bool saved_record_id(int id) {
  switch (id) {
    case 54:
    case 74:
    case 76:
    case 93:
    case 238:
    case 250:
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
  return id == kQuerySelectionText || has_row(kPartitionRows, id) || is_parameter_block_id(id);
}

bool query_partition(int id, intptr_t& answer) {
  if (id == kQuerySelectionText) {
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
