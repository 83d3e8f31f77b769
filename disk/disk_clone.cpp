// Command 38: the destination disk becomes a copy of the source disk, partition by partition
// through the processors and the rest sector by sector. Partitions of the destination that the
// source's tables name but the source does not hold (an archive's partition that was not imaged)
// are kept with their contents.

#include <cstdlib>
#include <memory>
#include <vector>

#include "disk/aligned_buffer.h"
#include "disk/api_message.h"
#include "disk/apply_records.h"
#include "disk/archive_computer.h"
#include "disk/commit_execution.h"
#include "disk/da_command_parts.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/disk_source.h"
#include "disk/disk_trees.h"
#include "disk/engine_hooks.h"
#include "disk/format_conversion.h"
#include "disk/fs_kind.h"
#include "disk/fs_record.h"
#include "disk/fs_scan.h"
#include "disk/fs_services.h"
#include "disk/letter_reservation.h"
#include "disk/loader_record.h"
#include "disk/mbr_services.h"
#include "disk/operation_items.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/partition_walker.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/plain_disk.h"
#include "disk/stddisk.h"
#include "disk/table_editing.h"
#include "disk/vol_handler.h"
#include "disk/whole_disk_operations.h"

namespace {

using resizer::ErrorText;

constexpr uint32_t kGapPieceSectors = 128;

void fail(int error) { da_engine.last_error = error; }

// A destination partition that outlives the clone: its entry, its file-system state, its letter
// and, at commit, its volume with a reference of its own.
struct kept_partition {
  kept_partition* next = nullptr;
  kept_partition* previous = nullptr;
  int32_t handle = 0;
  std::unique_ptr<virt_fs> fs;
  vol_handler* volume = nullptr;
  uint8_t letter = 0;
  uint32_t start = 0;
  uint32_t size = 0;
  uint8_t type = 0;
};

// The records of the clone that runs, in one process-wide list that an exit handler empties.
kept_partition* kept_first = nullptr;

void drop_kept(kept_partition* kept) {
  if (kept->previous) kept->previous->next = kept->next;
  if (kept->next) kept->next->previous = kept->previous;
  if (kept_first == kept) kept_first = kept->next;
  if (kept->volume) release_volume(kept->volume);
  delete kept;
}

void free_kept_records() {
  while (kept_first) drop_kept(kept_first);
}

void register_exit_handler() {
  static const bool registered = std::atexit(free_kept_records) == 0;
  (void)registered;
}

kept_partition* kept_at(uint32_t start) {
  for (kept_partition* kept = kept_first; kept; kept = kept->next)
    if (kept->start == start) return kept;
  return nullptr;
}

holder* listed_partition(stddisk& disk, uint32_t start, uint32_t size) {
  for (holder* node = disk.partitions.first; node; node = node->next)
    if (node->is_partition() && node->start == start && node->size == size) return node;
  return nullptr;
}

bool in_tables(stddisk& view, uint32_t start, uint32_t size) {
  table_holder** slot = view.current_root_slot();
  if (!slot || !*slot) return false;
  partition_walker walker(&view, kWalkVisitOnly, slot);
  while (!walker.load()) {
    holder* node = walker.current_type ? walker.current_node() : nullptr;
    if (node && node->start == start && node->size == size) return true;
    if (!walker.advance()) break;
  }
  return false;
}

// The kept record takes the partition's file-system state and, at commit, a reference on its
// volume, so that neither goes when the partition leaves the model.
void hold_state(kept_partition* kept, holder* partition) {
  if (node_fs(partition)) {
    kept->fs.reset(
        static_cast<virt_fs*>(static_cast<partition_holder*>(partition)->user_data.release()));
    if (kept->fs->record) kept->fs->record->holder = nullptr;
  }
  if (da_engine.committing && partition->volume) {
    kept->volume = partition->volume;
    ++kept->volume->references;
  }
}

void keep_partition(holder* partition) {
  auto* kept = new kept_partition;
  kept->handle = partition->get_handle();
  kept->letter = partition->get_letter();
  kept->start = partition->start;
  kept->size = partition->size;
  kept->type = partition->get_type();
  hold_state(kept, partition);
  kept->next = kept_first;
  if (kept_first) kept_first->previous = kept;
  kept_first = kept;
}

// Before the destination is erased again: the kept partitions' state comes back to the records.
void hold_kept_again(stddisk& destination) {
  for (holder* node = destination.partitions.first; node; node = node->next) {
    kept_partition* kept = node->is_partition() ? kept_at(node->start) : nullptr;
    if (kept && kept->handle == node->get_handle() && !kept->fs && !kept->volume)
      hold_state(kept, node);
  }
}

void collect_kept(stddisk& destination, stddisk& source, stddisk& view) {
  for (holder* node = destination.partitions.first; node; node = node->next) {
    if (!node->is_partition() || !in_tables(view, node->start, node->size)) continue;
    if (!listed_partition(source, node->start, node->size)) keep_partition(node);
  }
}

// The source partition a new partition is made from: the same start and no larger.
holder* source_for(stddisk& source, holder* partition) {
  for (holder* node = source.partitions.first; node; node = node->next)
    if (node->is_partition() && node->start == partition->start && node->size <= partition->size)
      return node;
  return nullptr;
}

void take_source_tree(stddisk& destination, stddisk& source, stddisk& view) {
  destination.drop_partition_tree();
  table_holder** slot = destination.current_root_slot();
  if (slot && view.current_root_slot())
    *slot = clone_tree(&destination, &view, view.current_root_slot());
  auto* plain = dynamic_cast<plain_disk*>(&destination);
  mbr_record* record = source.get_mbr_record();
  if (plain && record) plain->mbr_rec = *record;
  destination.set_has_mbr_record(source.has_mbr_record());
  recompute_computer(destination.computer, 0, nullptr);
}

struct clone_run {
  stddisk& source;
  stddisk& destination;
  ErrorText failure = nullptr;
  int32_t failed_handle = 0;
};

// A run the processors call a success can still have skipped sectors the user chose to skip.
ErrorText check_skipped(clone_run& run, holder* source_partition, ErrorText message) {
  skipped_sectors skipped = read_skip_counts(&run.source, &run.destination);
  if (message) return message;
  if (skipped.writes != 0) return kSkippedWriteMessage;
  if (skipped.reads != 0)
    call_hook_error(run.source.handle, source_partition ? source_partition->get_handle() : 0, 38, 3,
                    reinterpret_cast<intptr_t>(kSkippedReadMessage + 1), 0);
  return nullptr;
}

resizer::PartitionParameters placed_on(holder* partition,
                                       const resizer::PartitionParameters& from) {
  resizer::PartitionParameters target = from;
  target.disk = partition->get_disk();
  target.startSector = partition->start;
  target.regionSectors = partition->size;
  target.cancelFlag = &da_engine.cancel_flag;
  target.errorMessage = nullptr;
  return target;
}

ErrorText fill_partition(holder* partition, holder* source_partition,
                         resizer::PartitionParameters& target) {
  const fs_services& api = partition_api();
  fs_record* record = source_partition ? record_of(source_partition) : nullptr;
  virt_fs* source_fs = source_partition ? fs_of(source_partition) : nullptr;
  resizer::FormatParameters format =
      source_fs ? format_parameters_of(source_fs->format) : resizer::FormatParameters{};
  format.progressCallback = get_hook_progress() ? call_hook_progress : nullptr;
  if (!record) {
    target = placed_on(partition, resizer::PartitionParameters{});
    format.fsType = uint32_t(fs_kind_from_part_type(partition->get_type()));
    return api.format_partition(target, format);
  }
  if (is_archive_partition(source_partition)) {
    target = placed_on(partition, record_parameters(*record));
    return restore_archive_partition(source_partition, target, format);
  }
  resizer::PartitionParameters source = record_parameters(*record);
  target = placed_on(partition, source);
  format.fsType = record->message_code() == 0 ? source.fsType : 0;
  uint8_t changed = 0;
  return api.copy_partition(target, source, format, &changed);
}

bool write_partition(clone_run& run, holder* partition, holder* source_partition) {
  call_hook_status(source_partition && record_of(source_partition) ? 72 : 12);
  clear_skip_counts(&run.source, &run.destination);
  resizer::PartitionParameters target{};
  ErrorText message =
      check_skipped(run, source_partition, fill_partition(partition, source_partition, target));
  if (message) {
    run.failure = message;
    run.failed_handle = source_partition ? source_partition->get_handle() : 0;
    return false;
  }
  list_record(partition, target);
  return true;
}

uint8_t free_letter_for(stddisk& destination, uint8_t wanted) {
  if (!is_drive_letter(wanted)) return 0;
  uint8_t letter = 0;
  int32_t owner = 0;
  // Any letter the source had is given again: the wanted one, else the lowest free one.
  reserve_letter(letter, owner, &destination, wanted, false, false, 0x06);
  return letter;
}

void letter_partition(holder* partition, holder* source_partition, kept_partition* kept) {
  uint8_t wanted = kept ? kept->letter : source_partition ? source_partition->get_letter() : 0;
  uint8_t letter = free_letter_for(*partition->get_disk(), wanted);
  if (virt_fs* fs = fs_of(partition)) {
    fs->letter = letter;
    fs->letter_given = letter_given_byte(partition, letter != 0);
  }
  if (kept && kept->volume) {
    bind_volume_ref(partition, kept->volume);
    kept->volume = nullptr;
    partition->set_letter(letter);
  } else {
    partition->bind_volume(da_engine.committing, nullptr, letter);
  }
}

// The new partition's file-system state: the kept one, or the source's format wishes with the
// record the commit made, else the source's description placed on the new partition (or, without
// a source record, the description of a new file system of the kind the type implies).
void describe_partition(holder* partition, holder* source_partition, kept_partition* kept) {
  if (kept && kept->fs) {
    virt_fs* fs = kept->fs.release();
    partition->set_user_data(fs);
    if (fs->record && fs_record_listed(fs->record)) fs->record->holder = partition;
    return;
  }
  virt_fs* fs = fs_of(partition);
  if (!fs) {
    fs = new virt_fs;
    partition->set_user_data(fs);
  }
  virt_fs* source_fs = source_partition ? fs_of(source_partition) : nullptr;
  if (source_fs) fs->format = source_fs->format;
  if (fs->record) return refresh_fs(*fs);
  bool described = source_fs && record_of(source_partition);
  if (described) fs->params = source_fs->params;
  place_parameters(fs->params, partition, !described,
                   uint32_t(fs_kind_from_part_type(partition->get_type())));
}

// A failed write ends the loop: the undo erases the destination, so nothing after the failure is
// described, lettered or bound to a volume; the kept partitions not reached keep their state in
// their records.
void make_partitions(clone_run& run, std::vector<holder*>& made) {
  for (holder* node = run.destination.partitions.first; node; node = node->next) {
    if (!node->is_partition()) continue;
    made.push_back(node);
    holder* source_partition = source_for(run.source, node);
    kept_partition* kept = source_partition ? nullptr : kept_at(node->start);
    if (kept) node->set_handle(kept->handle);
    if (da_engine.committing && !kept && !write_partition(run, node, source_partition)) return;
    describe_partition(node, source_partition, kept);
    letter_partition(node, source_partition, kept);
  }
}

void record_partition_items(clone_run& run, const std::vector<holder*>& made) {
  for (holder* node : made) {
    holder* source_partition = source_for(run.source, node);
    if (source_partition) {
      record_item(72, snapshot_of(source_partition), snapshot_of(node), nullptr,
                  is_archive_partition(source_partition) ? 1 : 0);
    } else if (!kept_at(node->start)) {
      record_item(12, nullptr, snapshot_of(node));
    }
  }
}

// A kept partition's region, when the sector lies in one: its contents are not the source's.
const kept_partition* kept_holding(uint32_t sector) {
  for (kept_partition* kept = kept_first; kept; kept = kept->next)
    if (sector >= kept->start && sector - kept->start < kept->size) return kept;
  return nullptr;
}

// The sectors of a run up to the next kept region.
uint32_t run_before_kept(uint32_t at, uint32_t length) {
  for (kept_partition* kept = kept_first; kept; kept = kept->next)
    if (kept->start > at && kept->start - at < length) length = kept->start - at;
  return length;
}

ErrorText copy_run(clone_run& run, stddisk& readable, uint8_t* buffer, uint32_t at,
                   uint32_t piece) {
  uint32_t done = 0;
  if (!readable.sector_op(kSectorRead, at, buffer, piece, done)) return kSkippedReadMessage;
  if (!run.destination.sector_op(kSectorWrite, at, buffer, piece, done))
    return kSkippedWriteMessage;
  if (at == 0) read_disk_signature(run.destination);
  return nullptr;
}

// The sectors outside the source's partitions, sector runs read and written as they are; the
// regions of kept partitions are left alone.
ErrorText copy_gaps(clone_run& run) {
  uint32_t count = 0;
  std::unique_ptr<region[]> gaps = region_list(run.source, true, count);
  aligned_bytes buffer =
      make_aligned_buffer(kGapPieceSectors * run.source.sector_size, run.source.sector_size);
  if (!buffer) return "\002Not enough memory";
  stddisk& readable = *read_disk_of(&run.source);
  clear_skip_counts(&readable, &run.destination);
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t end = gaps[i].start + gaps[i].length;
    for (uint32_t at = gaps[i].start; at < end;) {
      if (const kept_partition* kept = kept_holding(at)) {
        at = kept->start + kept->size;
        continue;
      }
      uint32_t piece = run_before_kept(at, std::min(kGapPieceSectors, end - at));
      if (ErrorText message = copy_run(run, readable, buffer.get(), at, piece)) return message;
      at += piece;
    }
  }
  return check_skipped(run, nullptr, nullptr);
}

// New partitions that come from neither side must not inherit a loader record.
void clear_stray_loader_records(clone_run& run, const std::vector<holder*>& made) {
  for (holder* node : made) {
    if (source_for(run.source, node) || kept_at(node->start)) continue;
    loader_record_result found;
    found.mode = kLoaderOnOwnDisk;
    if (!lookup_loader_record(found, node, true)) continue;
    da_engine.word_110 = node->get_handle();
    clear_loader_record(found, false);
  }
}

// An archive's disk item is written back by the archive itself.
ErrorText restore_disk_item(clone_run& run) {
  ErrorText message = archive_reader_of(run.source.computer)
                          ->RestoreDisk(disk_item_index(&run.source), &run.destination,
                                        &da_engine.cancel_flag, call_hook_progress);
  if (!message) read_disk_signature(run.destination);
  return message;
}

void write_disk_rest(clone_run& run, const std::vector<holder*>& made) {
  call_hook_status(38);
  bool archived = is_archive_disk(&run.source) && disk_has_item(&run.source);
  run.failure = archived ? restore_disk_item(run) : copy_gaps(run);
  if (run.failure) return;
  clear_stray_loader_records(run, made);
}

// A failed or cancelled clone leaves an empty destination, but for the partitions it kept: their
// entries come back so their contents stay reachable.
void restore_kept_entries(stddisk& destination) {
  for (kept_partition* kept = kept_first; kept; kept = kept->next) {
    create_options options;
    options.handle = kept->handle;
    options.letter = kept->letter;
    options.keep_volume = kept->volume != nullptr;
    options.volume = kept->volume;
    kept->volume = nullptr;
    partition_holder* partition =
        create_partition(kept->start, kept->start, kept->size, true, &destination, kept->type,
                         &options, da_engine.committing, -1);
    if (partition && kept->fs) describe_partition(partition, nullptr, kept);
  }
}

void undo_clone(clone_run& run) {
  hold_kept_again(run.destination);
  erase_current_disk(0, true);
  restore_kept_entries(run.destination);
  recompute_computer(run.destination.computer, 0, nullptr);
  // A cancel from below sets the cancel request, which stops the commit; it is not reported.
  if (run.failure)
    report_api_message(run.failure, run.source.handle, run.failed_handle, 38, kDaExecutionFailed);
}

uint32_t clone_amount(stddisk& source) {
  if (is_archive_disk(&source)) return static_cast<archive_disk&>(source).stored_sectors;
  uint64_t total = region_total(source, true);
  for (holder* node = source.partitions.first; node; node = node->next) {
    fs_record* record = node->is_partition() ? record_of(node) : nullptr;
    if (record)
      total += record->word(kBlockFsSectors) -
               record->word(kBlockFreeBlocks) * record->word(kBlockBlockSectors);
  }
  return uint32_t(std::min<uint64_t>(total, UINT32_MAX));
}

void prepare_source(stddisk& source) {
  lock_partitions(&source, kLockWrite, &da_engine.cancel_flag, false, 0);
  if (has_pending_operation() && pending_target_disk() == &source) end_operation();
  load_disk_details(&source, false);
}

// Item 38 shows the source's tables and the destination's new ones.
void record_clone_item(clone_run& run, stddisk& view) {
  holder* source_root = view.get_partition_root();
  holder* destination_root = run.destination.get_partition_root();
  record_item(38, source_root ? snapshot_of(source_root) : nullptr,
              destination_root ? snapshot_of(destination_root) : nullptr, nullptr, 0,
              clone_amount(run.source));
}

void run_clone(clone_run& run) {
  stddisk& view = *read_disk_of(&run.source);
  register_exit_handler();
  collect_kept(run.destination, run.source, view);
  erase_current_disk(0, true);
  take_source_tree(run.destination, run.source, view);
  std::vector<holder*> made;
  if (!da_cancel_requested()) make_partitions(run, made);
  recompute_computer(run.destination.computer, 0, nullptr);
  if (da_engine.replay_mode) record_partition_items(run, made);
  bool stopped = da_cancel_requested() || run.failure;
  if (!stopped && da_engine.replay_mode) record_clone_item(run, view);
  if (!stopped && da_engine.committing) write_disk_rest(run, made);
  if (da_cancel_requested() || run.failure) undo_clone(run);
  free_kept_records();
}

}  // namespace

void clone_onto_current_disk(int32_t source_handle) {
  stddisk* destination = writable_current_disk();
  stddisk* source = destination ? same_kind_source(destination, source_handle) : nullptr;
  if (!source) return;
  // Erasing the destination would take the source's partitions with it.
  if (source == destination) return fail(kDaDiskMissing);
  prepare_source(*source);
  clone_run run{*source, *destination};
  run_clone(run);
}
