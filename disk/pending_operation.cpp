#include "disk/pending_operation.h"

#include <memory>

#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/disk_locks.h"
#include "disk/disk_lookup.h"
#include "disk/format_conversion.h"
#include "disk/fs_kind.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/holder.h"
#include "disk/partition_attributes.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_apply.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

pending_record da_pending;

namespace {

constexpr uint8_t kBootDiskBiosNumber = 0x80;

bool is_drive_letter(uint8_t letter) { return letter >= 'C' && letter <= 'Z'; }

bool is_lba_type(uint8_t type) { return type == 0x0C || type == 0x0E || type == 0x0F; }

void free_undo_snapshots() {
  for (holder** snapshot :
       {&da_pending.undo_before, &da_pending.undo_merge, &da_pending.undo_extra}) {
    delete *snapshot;
    *snapshot = nullptr;
  }
}

void drop_pending_fs() {
  if (da_pending.pending_fs_owned) delete da_pending.pending_fs;
  da_pending.pending_fs = nullptr;
  da_pending.pending_fs_owned = false;
}

void set_block_word(parameter_block& block, uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(block.data() + offset, value);
}

// The partition's virt_fs; a partition the file-system scan has not reached gets one over its
// region, so that it can be edited all the same.
virt_fs* editable_fs(holder* partition) {
  if (virt_fs* fs = node_fs(partition)) return fs;
  auto fs = std::make_unique<virt_fs>();
  set_block_word(fs->params, kBlockDiskHandle, uint32_t(handle_of(partition->get_disk())));
  set_block_word(fs->params, kBlockStartSector, partition->start);
  set_block_word(fs->params, kBlockRegionSectors, partition->size);
  fs->letter = partition->get_letter();
  partition->set_user_data(fs.get());
  return fs.release();
}

uint8_t default_want_primary(stddisk* disk) {
  if (!disk) return 1;
  if (disk->bios_number_known && disk->bios_number == kBootDiskBiosNumber)
    return uint8_t(1 - (disk->get_option_byte2() ? 1 : 0));
  return disk->get_align_check() ? 0 : 1;
}

// Kinds 8, 10 and 11 work on the current partition.
holder* usable_current_partition() {
  holder* partition = da_engine.current_partition;
  // The disk the node sits on: an archive partition, which answers none, is a copy's source.
  if (!partition || !partition->is_partition() || !partition->disk) {
    da_engine.last_error = kDaNoPartition;
    return nullptr;
  }
  return partition;
}

void take_partition_state(holder* partition) {
  if (!da_engine.journal_off) {
    uint32_t use = partition->volume ? partition->volume->get_use_flags() : 0;
    da_pending.in_place = (use & 4) && !(use & 2);
    lock_partition_volume(partition, 2, false);
  }
  da_pending.type_byte = partition->get_type();
  da_pending.lba_type = is_lba_type(da_pending.type_byte);
  if (da_engine.replay_mode) {
    free_undo_snapshots();
    da_pending.undo_before = new partition_copy(partition, nullptr);
  }
  da_pending.wanted_hide_state = uint8_t(partition->get_hide_state());
}

void begin_edit(holder* partition) {
  da_pending.table_slot = partition->index;
  da_pending.pending_fs = editable_fs(partition);
  da_pending.pending_fs_owned = false;
  da_pending.target_disk = handle_of(partition->get_disk());
  da_pending.modified = 0;
  da_pending.pending_holder = partition;
  if (!da_engine.journal_off) {
    if (!is_fixed_volume(partition)) {
      da_pending.reserved_letter = partition->get_letter();
      da_computer* computer = partition->computer();
      da_pending.letter_computer = computer ? computer->handle : 0;
    }
  } else {
    // While previewed, the partition's own region counts as free.
    partition->set_hidden(true);
  }
  da_pending.requested_start = block_word(da_pending.pending_fs->params.data(), kBlockStartSector);
}

void begin_new(uint32_t& kind, holder* source) {
  da_pending.table_slot = kAutomaticSlot;
  virt_fs* fs = nullptr;
  if (source) {
    fs = static_cast<virt_fs*>(editable_fs(source)->clone());
    if (kind == kPendingCopyFormatted || !fs->record) {
      kind = kPendingCopyFormatted;
      fs->record = nullptr;
    }
    da_pending.source_holder = source;
    uint8_t letter = source->get_letter();
    fs->letter = letter;
    fs->letter_given = !is_drive_letter(letter);
    fs->letter_override = 0;
  } else {
    fs = new virt_fs;
  }
  fs->loader_byte = 0;
  da_pending.pending_fs = fs;
  da_pending.pending_fs_owned = true;
  da_engine.current_partition = nullptr;
  da_pending.pending_holder = nullptr;
  da_pending.target_disk = da_engine.current_disk;
  da_pending.modified = 1;
  da_pending.requested_start = 0;
}

void clear_replacement_state() {
  da_pending.copy_attributes = 0;
  da_pending.recover_mode = 0;
  da_pending.replaced_partition = nullptr;
  da_pending.volume_extent = nullptr;
  da_pending.lettered_extent = nullptr;
  da_pending.extent_adopted = 0;
  da_pending.saved_valid = 0;
  clear_merge_record();
}

// Every disk that holds a piece of the partition exists and can be written.
bool every_piece_writable(holder* partition) {
  for (uint32_t i = 0; i < partition->extents_count(); ++i) {
    stddisk* disk = da_disk_by_handle(int32_t(partition->extent(i).disk_handle));
    if (!disk || !disk->can_write()) return false;
  }
  return true;
}

}  // namespace

resizer::PartitionParameters parameters_of(const virt_fs& fs) {
  resizer::PartitionParameters parameters;
  stddisk* disk = da_disk_by_handle(int32_t(block_word(fs.params.data(), kBlockDiskHandle)));
  partition_api().load_block(fs.params.data(), disk, &da_engine.cancel_flag, parameters);
  return parameters;
}

bool has_pending_operation() { return da_pending.pending_fs != nullptr; }

bool pending_is_current() {
  return has_pending_operation() && da_pending.pending_holder == da_engine.current_partition;
}

stddisk* pending_target_disk() { return da_disk_by_handle(da_pending.target_disk); }

bool is_fixed_volume(holder* partition) {
  if (!partition || da_pending.source_holder) return false;
  stddisk* disk = partition->get_disk();
  return disk && !disk->can_write() && every_piece_writable(partition);
}

holder* fixed_place() {
  if (da_pending.volume_extent) return da_pending.volume_extent;
  holder* partition = da_pending.pending_holder;
  return is_fixed_volume(partition) ? partition : nullptr;
}

uint32_t begin_operation(uint32_t kind) {
  if (kind == kPendingEdit && pending_is_current()) return kPendingEdit;
  end_operation();
  if (da_engine.last_error != kDaNoError) return kind;
  da_pending.pending_kind = kind;
  da_pending.format_options.labelGiven = 0;
  da_pending.in_place = 0;
  holder* partition = nullptr;
  if (kind == kPendingCreate) {
    da_pending.type_byte = 0;
    da_pending.lba_type = 1;
    da_pending.wanted_hide_state = 0;
  } else {
    partition = usable_current_partition();
    if (!partition) return kind;
    if (kind == kPendingEdit && !every_piece_writable(partition)) {
      da_engine.last_error = kDaNotWritable;
      return kind;
    }
    take_partition_state(partition);
  }
  da_pending.source_holder = nullptr;
  da_pending.reserved_letter = 0;
  da_pending.letter_computer = 0;
  if (kind == kPendingEdit)
    begin_edit(partition);
  else
    begin_new(kind, partition);
  da_pending.pending_kind = kind;

  virt_fs* fs = da_pending.pending_fs;
  da_pending.drive_letter = fs->letter;
  da_pending.letter_given = fs->letter_given;
  da_pending.letter_override = fs->letter_override;
  da_pending.fs_dropped = 0;
  da_pending.format_options = format_parameters_of(fs->format);
  if (kind == kPendingCreate) {
    da_pending.format_options.fsType = resizer::kFsFat16;
    da_pending.requested_size = 0;
  } else {
    da_pending.requested_size = block_word(fs->params.data(), kBlockRegionSectors);
  }
  da_pending.make_active = 0;
  if (kind == kPendingEdit) {
    da_pending.want_primary = partition->is_primary();
    da_pending.make_active = partition->is_active();
  } else {
    da_pending.want_primary = default_want_primary(pending_target_disk());
  }
  da_pending.keep_fs_size = fs->keep_fs_size;
  if (part_type_matches_fs_kind(int(block_word(fs->params.data(), kBlockFsType)),
                                da_pending.type_byte))
    da_pending.type_byte = fs->type_byte;
  clear_replacement_state();
  da_pending.source_parameters = parameters_of(*fs);
  if (kind != kPendingEdit) recompute();
  return da_pending.pending_kind;
}

void clear_merge_record() {
  if (da_pending.merge_fs_owned) delete da_pending.merge_fs;
  da_pending.merge_fs = nullptr;
  da_pending.merge_fs_owned = false;
  da_pending.merge_holder = nullptr;
}

void clear_pending_operation() {
  clear_merge_record();
  drop_pending_fs();
}

bool will_format() {
  virt_fs* fs = da_pending.pending_fs;
  return fs && (!fs->record || da_pending.fs_dropped);
}

void discard_file_system() {
  virt_fs* fs = da_pending.pending_fs;
  if (!fs) return;
  if (da_engine.committing) {
    if (fs->record) delete_fs_record(fs->record);
    fs->record = nullptr;
  }
  if (!da_engine.journal_off) {
    fs->record = nullptr;
    fs->loader_byte = 0;
  } else {
    da_pending.fs_dropped = 1;
  }
  if (da_pending.pending_kind == kPendingCopy) {
    da_pending.pending_kind = kPendingCreate;
    free_undo_snapshots();
  } else if (da_pending.pending_kind == kPendingEdit) {
    da_pending.pending_kind = kPendingEditNewFs;
  }
}

uint8_t pending_type_byte() {
  if (da_pending.type_byte) return da_pending.type_byte;
  const resizer::PartitionParameters& target = da_pending.target_parameters;
  return part_type_for_fs_kind(int(target.fsType), da_pending.lba_type, da_pending.work_size,
                               int(target.options));
}

void set_target_disk(int32_t handle) {
  da_pending.target_disk = handle;
  stddisk* disk = da_disk_by_handle(handle);
  da_engine.current_disk = disk ? handle : 0;
  da_pending.want_primary = default_want_primary(disk);
  da_pending.requested_start = 0;
  da_pending.table_slot = kAutomaticSlot;
}

namespace {

// Pairs every field command 75 saves with its saved copy.
template <typename Assign>
void each_saved_field(Assign assign) {
  pending_record& p = da_pending;
  assign(p.saved_disk, p.target_disk);
  assign(p.saved_start, p.requested_start);
  assign(p.saved_size, p.requested_size);
  assign(p.saved_primary, p.want_primary);
  assign(p.saved_active, p.make_active);
  assign(p.saved_slot, p.table_slot);
  assign(p.saved_letter, p.drive_letter);
  assign(p.saved_letter_given, p.letter_given);
}

void save_placement() {
  each_saved_field([](auto& saved, const auto& field) { saved = field; });
  da_pending.saved_valid = 1;
}

void restore_placement() {
  each_saved_field([](const auto& saved, auto& field) { field = saved; });
  da_engine.current_disk = pending_target_disk() ? da_pending.target_disk : 0;
  da_pending.saved_valid = 0;
}

// The error that refuses p as the place of the pending partition; 0 when p may be taken.
int replacement_refusal(holder* p) {
  if (is_fixed_volume(da_pending.pending_holder)) return kDaNotWritable;
  if (!p || !p->is_partition() || p->hidden_mark == 2 || p == da_pending.source_holder)
    return kDaNoPartition;
  stddisk* disk = p->get_disk();
  if (!disk) return kDaNoPartition;
  if (!disk->can_write() && !(every_piece_writable(p) && da_pending.source_holder))
    return kDaNotWritable;
  return kDaNoError;
}

void take_place_of(holder* p) {
  stddisk* disk = p->get_disk();
  da_pending.target_disk = handle_of(disk);
  da_engine.current_disk = da_pending.target_disk;
  da_pending.requested_start = p->start;
  da_pending.requested_size = p->size;
  da_pending.want_primary = p->is_primary();
  da_pending.make_active = p->is_active();
  da_pending.table_slot = p->index;
  da_pending.drive_letter = p->get_letter();
  da_pending.letter_given = !is_drive_letter(da_pending.drive_letter);
}

}  // namespace

void replace_partition(holder* p) {
  holder* replaced = da_pending.replaced_partition;
  if (replaced && replaced->hidden_mark == 2) {
    release_pending_letter();
    replaced->set_hidden(false);
  }
  da_pending.replaced_partition = nullptr;
  da_pending.volume_extent = nullptr;
  if (!p) {
    if (da_pending.saved_valid) restore_placement();
    return;
  }
  if (!da_pending.saved_valid) save_placement();
  int refusal = replacement_refusal(p);
  if (refusal != kDaNoError) {
    da_engine.last_error = refusal;
    da_pending.target_disk = 0;
    da_engine.current_disk = 0;
    return;
  }
  if (!da_engine.journal_off) lock_partition_volume(p, 2, false);
  take_place_of(p);
  if (!p->get_disk()->can_write()) {
    da_pending.volume_extent = p;
    return;
  }
  if (da_engine.journal_off) {
    da_pending.replaced_partition = p;
    p->set_hidden(true);
  } else {
    remove_replaced_partition(p);
  }
}

void set_merge_folder(const char16_t* name) {
  virt_fs* fs = da_pending.pending_fs;
  if (!fs) return;
  delete[] fs->merge_folder;
  fs->merge_folder = nullptr;
  if (!name) return;
  size_t length = 0;
  while (name[length]) ++length;
  fs->merge_folder = new char16_t[length + 1];
  std::copy(name, name + length + 1, fs->merge_folder);
}

void reset_for_replay(bool committing, int replay, bool keep_selection) {
  da_engine.replay_mode = replay;
  da_engine.committing = committing;
  if (!keep_selection) {
    da_engine.last_error = kDaNoError;
    reset_selection();
    clear_user_word();
  }
  da_engine.frozen = false;
  da_engine.list_mode = false;
  da_engine.item_cursor = nullptr;
  da_engine.item_variant_a = false;
  da_engine.item_variant_b = false;
  if (keep_selection) return;
  clear_pending_operation();
  da_pending.pending_holder = nullptr;
}

void reset_pending_state() {
  release_pending();
  da_set_cancel(false);
  da_engine.init_flags = 0;
  da_engine.include_volume_disk = false;
  da_engine.keep_locks = false;
  da_engine.word_110 = 0;
}

void release_pending() {
  free_undo_snapshots();
  clear_pending_operation();
  da_pending = pending_record{};
}

namespace {

template <typename Going>
void forget_pending_nodes(Going going) {
  if (going(da_pending.pending_holder)) {
    // The partition's virt_fs goes with it: an edit of it has nothing left to work on.
    if (node_fs(da_pending.pending_holder) == da_pending.pending_fs) drop_pending_fs();
    da_pending.pending_holder = nullptr;
  }
  if (going(da_pending.source_holder)) da_pending.source_holder = nullptr;
  if (going(da_pending.merge_holder)) clear_merge_record();
  if (going(da_pending.replaced_partition)) da_pending.replaced_partition = nullptr;
  if (going(da_pending.volume_extent)) da_pending.volume_extent = nullptr;
  if (going(da_pending.lettered_extent)) da_pending.lettered_extent = nullptr;
}

}  // namespace

void forget_pending_disk(stddisk* disk) {
  // By the list a node sits in: an archive partition, a copy's source, answers no disk.
  forget_pending_nodes([disk](holder* node) { return node && node->disk == disk; });
}

void forget_pending_node(holder* going) {
  forget_pending_nodes([going](holder* node) { return node && node == going; });
}
