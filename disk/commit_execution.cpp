#include "disk/commit_execution.h"

#include <algorithm>
#include <string_view>

#include "core/byte_order.h"

#include "disk/api_message.h"
#include "disk/apply_records.h"
#include "disk/archive_computer.h"
#include "disk/da_computer.h"
#include "disk/da_engine.h"
#include "disk/da_operations.h"
#include "disk/disk_locks.h"
#include "disk/disk_lookup.h"
#include "disk/engine_hooks.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/loader_record.h"
#include "disk/operation_items.h"
#include "disk/partition_attributes.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/plain_disk.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"
#include "disk/volume_binding.h"

const char kSkippedWriteMessage[] = "\004Write error";
const char kSkippedReadMessage[] = "\003Read error";

namespace {

using resizer::ErrorText;
using resizer::PartitionParameters;

pending_record& p = da_pending;

constexpr uint32_t kInPlaceCapability = 0x400;
constexpr uint32_t kFsNtfs = 6;
constexpr uint32_t kFsFat16 = 8;
constexpr uint32_t kNearStart = 63;

stddisk* disk_of(const PartitionParameters& parameters) {
  return dynamic_cast<stddisk*>(parameters.disk);
}

holder* source_or_pending() { return p.source_holder ? p.source_holder : p.pending_holder; }

// An NTFS partition enlarged at its end, its start kept or moved back a little, can grow in place
// when the computer allows it. No computer this system makes declares the capability (the test
// InPlaceCapability shows it), so for now every growth is copied.
bool grows_in_place() {
  fs_record* record = p.pending_fs->record;
  stddisk* target = da_disk_by_handle(p.target_disk);
  if (!p.in_place || !record || !target || int32_t(record->disk_handle()) != target->handle)
    return false;
  da_computer* computer = target->computer;
  if (!computer || !(computer->options & kInPlaceCapability)) return false;
  uint32_t old_start = record->start();
  uint64_t old_end = uint64_t(old_start) + record->size();
  uint64_t new_end = uint64_t(p.work_start) + p.work_size;
  bool start_near = p.work_start <= old_start && old_start - p.work_start <= kNearStart;
  uint32_t old_blocks = record->word(kBlockBlockSectors);
  bool blocks_kept =
      p.format_options.blockSectorsWanted == 0 || p.format_options.blockSectorsWanted == old_blocks;
  holder* node = p.pending_holder;
  bool sized = node && node->volume && node->volume->get_size() != 0;
  return start_near && new_end > old_end && p.format_options.fsType == kFsNtfs && blocks_kept &&
         sized && !p.merge_holder;
}

void settle_in_place() {
  p.in_place = grows_in_place() ? 1 : 0;
  if (p.in_place) unlock_partition_volume(p.pending_holder, kLockWrite);
}

void adopt_extent_contents() {
  virt_fs* own = fs_of(p.volume_extent);
  virt_fs* pending = p.pending_fs;
  if (!own || own == pending) return;
  own->params = pending->params;
  own->record = pending->record;
  own->format = pending->format;
  own->keep_fs_size = pending->keep_fs_size;
  own->type_byte = pending->type_byte;
  own->loader_byte = pending->loader_byte;
  own->letter = pending->letter;
  own->letter_given = pending->letter_given;
  own->letter_override = pending->letter_override;
  delete[] own->merge_folder;
  own->merge_folder = nullptr;
  if (pending->merge_folder) {
    std::u16string_view name(pending->merge_folder);
    own->merge_folder = new char16_t[name.size() + 1]();
    std::copy(name.begin(), name.end(), own->merge_folder);
  }
}

// The placed partition as the commit will treat it: with the kind the processors will work
// with, so that a raw copy weighs as one of every sector.
partition_copy* placed_snapshot() {
  if (!p.pending_holder) return nullptr;
  parameter_block block = p.pending_fs->params;
  Processor::StoreLe<uint32_t>(block.data() + kBlockFsType, p.format_options.fsType);
  return snapshot_of(p.pending_holder, block.data());
}

bool source_in_archive() {
  holder* source = p.source_holder;
  da_computer* computer = source ? source->computer() : nullptr;
  return computer && is_archive_computer(computer);
}

// The item takes over the snapshots.
void record_finished_item() {
  partition_copy* placed = placed_snapshot();
  auto* before = static_cast<partition_copy*>(p.undo_before);
  auto* merged = static_cast<partition_copy*>(p.undo_merge);
  auto* converted = static_cast<partition_copy*>(p.undo_extra);
  p.undo_before = p.undo_merge = p.undo_extra = nullptr;
  intptr_t from_archive = source_in_archive() ? 1 : 0;
  if (!converted) {
    record_item(int(p.pending_kind), before, placed, merged, from_archive);
    return;
  }
  // NTFS volumes of different block sizes: the one with the larger blocks is converted first.
  bool merged_larger = merged && merged->get_handle() == converted->get_handle();
  partition_copy* larger = merged_larger ? merged : before;
  partition_copy* other = merged_larger ? before : merged;
  partition_copy* converted_again = snapshot_of(converted, converted->parameters.data());
  record_item(8, larger, converted);
  record_item(int(p.pending_kind), other, placed, converted_again, from_archive);
}

// What one execution works with: the old record and its parameters as the processors take them,
// the target's parameters, and the loader records the copy carries along.
struct execution {
  fs_record* old = nullptr;
  PartitionParameters source{};
  PartitionParameters target{};
  resizer::FormatParameters format{};
  loader_record_result loader_a;
  loader_record_result loader_b;
  bool looked_up_b = false;
  uint8_t changed = 0;
};

void prepare(execution& run) {
  run.old = p.pending_fs->record;
  if (run.old) run.source = record_parameters(*run.old);
  run.target = run.source;
  run.target.disk = da_disk_by_handle(p.target_disk);
  run.target.startSector = p.work_start;
  run.target.regionSectors = p.work_size;
  run.target.cancelFlag = &da_engine.cancel_flag;
  run.target.errorMessage = nullptr;
  run.format = p.format_options;
  run.format.hiddenBase = p.want_primary ? 0 : p.work_start - p.data_offset;
  run.format.progressCallback = get_hook_progress() ? call_hook_progress : nullptr;
  // Computing asks for the largest clusters except on FAT16 with the block size left open.
  bool automatic_fat16 = run.format.fsType == kFsFat16 && run.format.blockSectorsWanted == 0;
  if (!automatic_fat16) run.format.formatFlag = 1;
}

void look_up_loader_records(execution& run) {
  PartitionParameters& source = run.source;
  stddisk* source_disk = disk_of(source);
  stddisk* target_disk = da_disk_by_handle(p.target_disk);
  bool pending_existed = p.pending_holder != nullptr;
  if (pending_existed) {
    run.loader_a.mode = kLoaderOnBootDisk;
    lookup_loader_record(run.loader_a, source_disk, source.startSector, source.regionSectors,
                         false);
  }
  if (pending_existed || (p.copy_attributes && source_disk != target_disk)) {
    run.looked_up_b = true;
    run.loader_b.mode = kLoaderOnOwnDisk;
    lookup_loader_record(run.loader_b, source_disk, source.startSector, source.regionSectors,
                         pending_existed);
  }
  if (run.loader_a.holds_record() && run.loader_b.holds_record() &&
      run.loader_a.sector != run.loader_b.sector)
    run.loader_b = loader_record_result{};
  // The copy reports where this sector went, so that the loader record can follow it.
  source.trackedSectors[0] =
      run.loader_a.holds_record() ? run.loader_a.sector : run.loader_b.sector;
}

void carry_second_tracked_sector(execution& run) {
  PartitionParameters& source = run.source;
  stddisk* source_disk = disk_of(source);
  bool same_disk = source_disk && source_disk->handle == p.last_tracked_disk;
  uint32_t sector = p.last_tracked_sector;
  bool inside = sector >= source.startSector && sector - source.startSector < source.regionSectors;
  if (sector == 0 || !(same_disk || p.copy_attributes) || !inside) return;
  source.trackedSectors[1] = sector;
  if (p.copy_attributes) call_hook_commit_notice(1);
}

void keep_placement(PartitionParameters& parameters, const PartitionParameters& placed) {
  parameters.disk = placed.disk;
  parameters.startSector = placed.startSector;
  parameters.regionSectors = placed.regionSectors;
  parameters.cancelFlag = placed.cancelFlag;
}

// The volume in use grows with its partition: the file system is enlarged through it.
void grow_volume(const PartitionParameters& target) {
  vol_handler* volume = p.pending_holder ? p.pending_holder->volume : nullptr;
  stddisk* disk = disk_of(target);
  if (volume && disk) bind_volume_region(volume, disk, target.startSector, target.regionSectors);
}

ErrorText copy_or_merge(execution& run) {
  PartitionParameters& source = run.source;
  PartitionParameters& target = run.target;
  look_up_loader_records(run);
  carry_second_tracked_sector(run);
  run.format.newVolumeId = (run.looked_up_b || p.recover_mode) ? 0 : 1;
  if (p.recover_mode) run.format.fsType = 0;
  const fs_services& api = partition_api();
  if (p.in_place) {
    p.data_offset -= source.startSector - target.startSector;
    p.work_size += target.startSector - source.startSector;
    target.startSector = source.startSector;
    target.regionSectors = p.work_size;
    grow_volume(target);
    // The calculation places its record nowhere: the partition stays where it is.
    PartitionParameters placed = target;
    ErrorText message = api.calculate_copy(target, source, run.format);
    keep_placement(target, placed);
    target.trackedSectors = source.trackedSectors;
    return message;
  }
  fs_record* second = p.merge_fs ? p.merge_fs->record : nullptr;
  if (!p.merge_holder || !second)
    return api.copy_partition(target, source, run.format, &run.changed);
  PartitionParameters merged = record_parameters(*second);
  run.format.mergeFolder = p.pending_fs->merge_folder;
  return api.merge_partitions(target, source, merged, run.format, &run.changed);
}

ErrorText run_partition_api(execution& run) {
  if (holder* fixed = fixed_place(); fixed && fixed->volume) fixed->volume->close_users();
  const fs_services& api = partition_api();
  if (source_in_archive() && run.old)
    return restore_archive_partition(p.source_holder, run.target, run.format);
  if (!run.old) return api.format_partition(run.target, run.format);
  return copy_or_merge(run);
}

smart_op_disk* source_device(const execution& run) {
  return run.old ? dynamic_cast<smart_op_disk*>(run.source.disk) : nullptr;
}

// A run the processors call a success can still have skipped sectors the user chose to skip:
// skipped writes fail it, skipped reads are told as a notice.
ErrorText check_skipped(const execution& run, ErrorText message) {
  auto* target = dynamic_cast<smart_op_disk*>(run.target.disk);
  skipped_sectors skipped = read_skip_counts(source_device(run), target);
  if (message) return message;
  if (skipped.writes != 0) return kSkippedWriteMessage;
  if (skipped.reads != 0) {
    holder* node = source_or_pending();
    call_hook_error(0, node ? node->get_handle() : 0, int(p.pending_kind), 3,
                    reinterpret_cast<intptr_t>(kSkippedReadMessage + 1), 0);
  }
  return nullptr;
}

// The processors already wrote the partition: its record keeps the failure for the screens.
void mark_written_on_failure(fs_record* record, ErrorText message) {
  if (record) record->set_byte(kBlockMessageCode, uint8_t(message[0]));
}

void report_failure(execution& run, ErrorText message) {
  if (run.changed) {
    mark_written_on_failure(run.old, message);
    if (p.merge_fs) mark_written_on_failure(p.merge_fs->record, message);
  }
  release_pending_letter();
  holder* node = source_or_pending();
  report_api_message(message, 0, node ? node->get_handle() : 0, int(p.pending_kind),
                     kDaExecutionFailed);
}

void follow_new_place(execution& run) {
  PartitionParameters& target = run.target;
  p.data_offset += target.startSector - p.work_start;
  p.work_start = target.startSector;
  p.work_size = target.regionSectors;
  // A sector copy leaves the file system as it was: its description moves along.
  if (target.fsType == 0 && run.old) {
    PartitionParameters placed = target;
    target = run.source;
    keep_placement(target, placed);
    target.trackedSectors = placed.trackedSectors;
  }
}

void remove_merged_partition() {
  holder* merge = p.merge_holder;
  if (p.merge_fs && p.merge_fs->record) destroy_record(p.merge_fs->record);
  merge->set_hidden(false);
  clear_merge_record();
  remove_partition_as(merge, false, true);
}

bool carries_loader_record(stddisk* disk) {
  const mbr_record* record = disk->has_mbr_record() ? disk->get_mbr_record() : nullptr;
  return record && record->value != 0 && record->flags[0] != 0;
}

void loader_follows(execution& run, stddisk* target_disk) {
  uint32_t sector = run.target.trackedSectors[0];
  if (sector == 0 || !target_disk) return;
  if (run.loader_a.holds_record()) {
    run.loader_a.sector = sector;
    run.loader_a.bios_drive = target_disk->bios_number;
    write_loader_record(run.loader_a, false);
  }
  if (run.loader_b.holds_record()) {
    run.loader_b.sector = sector;
    run.loader_b.disk = target_disk;
    write_loader_record(run.loader_b, false);
  }
  if (!source_in_archive()) return;
  // A record the boot disk already carries stays, whichever BIOS disk it names.
  stddisk* boot = bios_boot_disk(target_disk);
  if (!boot || carries_loader_record(boot)) return;
  loader_record_result fresh;
  fresh.sector = sector;
  fresh.bios_drive = target_disk->bios_number;
  fresh.disk = boot;
  write_loader_record(fresh, false);
}

void execute_at_commit() {
  call_hook_status(int(p.pending_kind));
  execution run;
  prepare(run);
  stddisk* target_disk = disk_of(run.target);
  clear_skip_counts(source_device(run), target_disk);
  bool pending_existed = p.pending_holder != nullptr;
  ErrorText message = check_skipped(run, run_partition_api(run));
  if (message) return report_failure(run, message);
  follow_new_place(run);
  if (run.old && (pending_existed || p.recover_mode)) {
    destroy_record(run.old);
    run.old = nullptr;
  }
  uint32_t second_tracked = run.target.trackedSectors[1];
  if (second_tracked != 0) {
    p.last_tracked_sector = second_tracked;
    p.last_tracked_disk = p.target_disk;
  }
  if (p.merge_remove && p.merge_holder) remove_merged_partition();
  if (p.recover_mode) run.target.fsType = block_word(p.pending_fs->params.data(), kBlockFsType);
  place_pending_partition();
  if (p.extent_adopted && p.pending_holder) {
    p.pending_holder->set_user_data(p.pending_fs);
    p.pending_fs_owned = false;
    p.extent_adopted = 0;
  }
  // The new record joins the engine's list as the placed partition's.
  if (p.pending_holder && list_record(p.pending_holder, run.target)) refresh_fs(*p.pending_fs);
  if (holder* fixed = fixed_place()) fixed->change_letter(p.reserved_letter, true);
  loader_follows(run, target_disk);
}

}  // namespace

void clear_skip_counts(smart_op_disk* source, smart_op_disk* target) {
  if (source) source->clear_skipped();
  if (target) target->clear_skipped();
}

skipped_sectors read_skip_counts(smart_op_disk* source, smart_op_disk* target) {
  skipped_sectors skipped;
  if (source) skipped.reads += source->skipped_reads();
  if (target) skipped.writes += target->skipped_writes();
  if (target && target != source) skipped.reads += target->skipped_reads();
  return skipped;
}

void apply_pending_operation() {
  settle_in_place();
  if (p.volume_extent) lock_partition_volume(p.volume_extent, kLockWrite, false);
  holder* fixed = fixed_place();
  if (!da_engine.committing && (fixed || p.extent_adopted) && p.pending_holder)
    p.pending_holder->set_letter(p.reserved_letter);
  if (p.extent_adopted) adopt_extent_contents();
  if (p.recover_mode) p.pending_kind = kPendingRecover;
  if (da_engine.replay_mode) return record_finished_item();
  if (!da_engine.committing) return;
  execute_at_commit();
}
