#include "disk/pending_apply.h"

#include "core/byte_order.h"
#include "disk/apply_records.h"
#include "disk/commit_execution.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/disk_locks.h"
#include "disk/disk_lookup.h"
#include "disk/disk_trees.h"
#include "disk/format_conversion.h"
#include "disk/fs_record.h"
#include "disk/letter_reservation.h"
#include "disk/operation_items.h"
#include "disk/partition_attributes.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_operation.h"
#include "disk/stddisk.h"
#include "disk/table_editing.h"
#include "disk/vol_handler.h"

namespace {

pending_record& p = da_pending;

constexpr uint32_t kFsNtfsKind = 6;

void fail(int error) { da_engine.last_error = error; }

// Step 1 of placing: what the edits asked for goes into the pending virt_fs.
void store_wishes(virt_fs& fs) {
  fs.format = format_request_of(p.format_options);
  fs.keep_fs_size = p.keep_fs_size;
  fs.type_byte = p.type_byte;
  fs.letter = p.drive_letter;
  fs.letter_given = p.letter_given;
  fs.letter_override = p.letter_override;
  Processor::StoreLe<uint32_t>(fs.params.data() + kBlockStartSector, p.requested_start);
  Processor::StoreLe<uint32_t>(fs.params.data() + kBlockRegionSectors, p.requested_size);
}

// Takes the user data off the node without deleting it.
virt_fs* detach_fs(holder* node) {
  auto* partition = dynamic_cast<partition_holder*>(node);
  if (!partition || !fs_of(node)) return nullptr;
  return static_cast<virt_fs*>(partition->user_data.release());
}

void attach_pending_fs(holder* node) {
  node->set_user_data(p.pending_fs);
  p.pending_fs_owned = false;
}

// Removes the node the pending partition had, so that its handle and volume pass to the new one.
// The kept record is the pending partition's own.
fs_record* take_out_old_node(removal_record& removal) {
  holder* old = p.pending_holder;
  fs_record* kept = nullptr;
  if (old && fs_of(old)) {
    fs_record* record = fs_of(old)->record;
    if (record && record->holder == old) kept = record;
    virt_fs* fs = detach_fs(old);
    if (fs == p.pending_fs)
      p.pending_fs_owned = true;
    else
      delete fs;
    stddisk* disk = old->get_disk();
    old->remove_partition(da_engine.committing, false, &removal, false);
    recompute_disk(disk);
  }
  p.pending_holder = nullptr;
  return kept;
}

bool disk_allows_kind(stddisk* disk) {
  if (!disk) return false;
  return p.want_primary ? disk->get_option_byte3() != 0 : disk->get_align_check();
}

void create_pending_node(removal_record& removal, fs_record* kept) {
  stddisk* disk = da_disk_by_handle(p.target_disk);
  if (!disk_allows_kind(disk)) return fail(kDaKindNotPossible);
  create_options options;
  options.handle = removal.handle;
  options.letter = p.reserved_letter;
  options.keep_volume = removal.keep_volume;
  options.volume = removal.volume;
  removal.volume = nullptr;
  uint32_t relative = p.want_primary ? p.work_start : p.data_offset;
  partition_holder* node =
      create_partition(p.work_start, relative, p.work_size, p.want_primary != 0, disk,
                       pending_type_byte(), &options, da_engine.committing, p.table_slot);
  if (options.volume) release_volume(options.volume);
  if (!node) return fail(kDaKindNotPossible);
  p.pending_holder = node;
  node->set_letter_override(p.letter_override);
  if (p.make_active) node->set_active(da_engine.committing);
  set_entry_hide_state(node, p.wanted_hide_state, da_engine.committing);
  if (kept) kept->holder = node;
  attach_pending_fs(node);
  recompute_disk(disk);
}

void lock_letter_of(holder* extent) {
  da_computer* computer = extent ? extent->computer() : nullptr;
  uint8_t letter = extent ? extent->get_letter() : 0;
  if (computer && is_drive_letter(letter)) computer->letter_mask &= ~(1u << (letter - 'C'));
}

}  // namespace

void free_pending_snapshots() {
  for (holder** snapshot : {&p.undo_before, &p.undo_merge, &p.undo_extra}) {
    delete *snapshot;
    *snapshot = nullptr;
  }
}

void place_pending_partition() {
  if (!p.pending_fs) return;
  store_wishes(*p.pending_fs);
  if (fixed_place()) return;
  // A new partition not placed yet counts as current while no partition is selected, so the
  // edits after its first placement still find it.
  bool was_current = p.pending_holder == da_engine.current_partition;
  removal_record removal;
  removal.keep_volume = p.in_place && da_engine.committing;
  fs_record* kept = nullptr;
  if (p.extent_adopted) {
    p.extent_adopted = 0;
  } else {
    kept = take_out_old_node(removal);
  }
  if (p.volume_extent) {
    p.pending_holder = p.volume_extent;
    p.extent_adopted = 1;
  } else {
    create_pending_node(removal, kept);
  }
  if (was_current) da_engine.current_partition = p.pending_holder;
  if (removal.volume) release_volume(removal.volume);
}

void reserve_pending_letter() {
  holder* fixed = fixed_place();
  if (p.lettered_extent != fixed) {
    lock_letter_of(p.lettered_extent);
    if (fixed)
      give_back_letter(fixed->computer() ? fixed->computer()->handle : 0, fixed->get_letter());
    p.lettered_extent = fixed;
  }
  reserve_letter(p.reserved_letter, p.letter_computer, pending_target_disk(), p.drive_letter,
                 p.letter_given != 0, p.wanted_hide_state != 0, pending_type_byte());
}

void release_pending_letter() { release_letter(p.reserved_letter, p.letter_computer); }

void remove_replaced_partition(holder* partition) { remove_partition_as(partition, false, false); }

namespace {

// The free-space copy that the result slot took is replaced by the free regions now inside it.
void split_free_copy() {
  stddisk* disk = pending_target_disk();
  if (!disk || !p.modified || !p.result_valid) return;
  holder* taken = nullptr;
  take_free_copy(*disk, p.result_start, p.result_size, &taken);
  if (!taken) return;
  uint64_t end = uint64_t(taken->start) + taken->size;
  for (holder* node = disk->partitions.first; node; node = node->next) {
    if (!node->is_free() || node->start < taken->start) continue;
    if (uint64_t(node->start) + node->size <= end)
      list_append(disk->free_copies, new holder(*node));
  }
  delete taken;
}

}  // namespace

void end_operation() {
  finish_operation();
  if (p.pending_fs) split_free_copy();
  clear_pending_operation();
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer)
    unhide_all(computer);
}

void finish_operation() {
  if (!p.pending_fs) return;
  if (da_engine.journal_off) {
    release_pending_letter();
    if (p.pending_holder && p.pending_holder->hidden_mark == 0) lock_letter_of(p.pending_holder);
    lock_letter_of(p.lettered_extent);
    p.lettered_extent = nullptr;
  }
  if (!p.modified) return free_pending_snapshots();
  apply_pending_operation();
}

namespace {

// A merge that begins on an operation already merging, or of an NTFS copy source into a volume
// of smaller blocks, starts the operation afresh.
bool merge_restarts(holder* partition) {
  if (p.merge_fs && !da_engine.journal_off) return true;
  virt_fs* source = fs_of(p.source_holder);
  virt_fs* merged = fs_of(partition);
  if (!source || !merged) return false;
  auto word = [](const virt_fs* fs, uint32_t offset) {
    return block_word(fs->params.data(), offset);
  };
  return word(merged, kBlockFsType) != 0 && word(source, kBlockFsType) == kFsNtfsKind &&
         word(merged, kBlockBlockSectors) < word(source, kBlockBlockSectors);
}

// The merged partition's file system must be readable before anything is merged into it.
void probe_merge_fs() {
  if (!p.merge_fs) return;
  bool done = false;
  const uint8_t* message = p.merge_fs->probe(false, false, done);
  da_engine.probe_message = message;
  if (message || da_cancel_requested()) fail(kDaFileSystem);
}

}  // namespace

void set_merge_partition(holder* partition, bool remove) {
  if (merge_restarts(partition)) {
    end_operation();
    begin_operation(kPendingEdit);
    p.modified = 1;
  }
  p.merge_remove = remove ? 1 : 0;
  if (partition && !partition->is_partition()) return fail(kDaNoPartition);
  if (partition && remove && !all_pieces_writable(partition)) return fail(kDaNotWritable);
  if (partition == p.merge_holder) return;
  if (p.merge_holder && p.merge_holder->hidden_mark != 0) p.merge_holder->set_hidden(false);
  p.merge_fs = fs_of(partition);
  p.merge_fs_owned = false;
  p.merge_holder = partition;
  if (!partition) return;
  if (!da_engine.journal_off) lock_partition_volume(partition, kLockWrite, false);
  probe_merge_fs();
  if (da_engine.replay_mode) {
    delete p.undo_merge;
    p.undo_merge = snapshot_of(partition);
  }
  if (!remove) return;
  if (da_engine.journal_off || da_engine.committing) {
    partition->set_hidden(true);
    return;
  }
  // Outside preview and commit the merged partition leaves the model at once.
  p.merge_fs_owned = detach_fs(partition) != nullptr;
  p.merge_holder = nullptr;
  remove_partition_as(partition, false, true);
}
