// Where the pending partition goes and how large it may be: the free region, the CHS alignment,
// the file system's limits, the slot within the region and the target file system's parameters.

#include <algorithm>
#include <array>

#include "disk/chs.h"
#include "disk/da_engine.h"
#include "disk/disk_geometry.h"
#include "disk/disk_locks.h"
#include "disk/fs_record.h"
#include "disk/fs_services.h"
#include "disk/holder.h"
#include "disk/partition_copy.h"
#include "disk/partition_parameter_block.h"
#include "disk/pending_apply.h"
#include "disk/pending_operation.h"
#include "disk/region_record.h"
#include "disk/stddisk.h"

namespace {

// One cylinder of the 255-head, 63-sector geometry: how much larger than its file system a fixed
// place may be.
constexpr uint32_t kCylinderSlack = 16065;
constexpr int kNtfs = 6;
constexpr int kFat16 = 8;
constexpr uint8_t kAskForLargestBlocks = 2;
constexpr int kBindScan = 1;

chs_geometry geometry;

// What the chosen region allows; recovery narrows it.
struct region_kinds {
  bool logical = false;
  bool primary = false;
} region_allows;

resizer::PartitionParameters record_parameters(const fs_record& record) {
  resizer::PartitionParameters parameters;
  partition_api().load_block(record.params.data(), pending_target_disk(), record.cancel_flag,
                             parameters);
  return parameters;
}

resizer::PartitionParameters& target() { return da_pending.target_parameters; }
resizer::FormatParameters& options() { return da_pending.format_options; }

void set_message(resizer::ErrorText message) {
  da_engine.probe_message = reinterpret_cast<const uint8_t*>(message);
}
bool message_pending() { return da_engine.probe_message != nullptr; }

bool fail(int error) {
  da_engine.last_error = error;
  return false;
}

bool move(int32_t op, uint32_t& sector) { return align_sector(op, sector, geometry); }

uint32_t moved(int32_t op, uint32_t sector) {
  move(op, sector);
  return sector;
}

uint32_t region_end() { return da_pending.region_start + da_pending.region_size; }

uint32_t remaining_region() {
  return da_pending.work_start < region_end() ? region_end() - da_pending.work_start : 0;
}

// The last sector a slot may reach: the region's and the disk's.
uint32_t last_allowed_sector() {
  uint32_t last = region_end() - 1;
  if (stddisk* disk = pending_target_disk()) last = std::min(last, disk->last_sector);
  return last;
}

// Rounds the last sector of a slot of size sectors at work_start to the end of its cylinder, or
// down to the end of the cylinder before.
uint32_t round_end(uint32_t size, bool down) {
  uint32_t last = da_pending.work_start + std::max(size, 1u) - 1;
  move(down ? kCylinderEndOrPrevious : kCylinderEnd, last);
  return last - da_pending.work_start + 1;
}

// The slot's end rounded up, kept within the region and the disk: where the cylinder end lies
// beyond them, the end falls back to the last whole cylinder before it. False when the slot
// would then hold fewer than needed sectors, the file system's own minimum: min_size is that
// minimum rounded from the region's start, more than a slot starting elsewhere may need.
bool round_slot_end(uint32_t needed) {
  uint32_t last = da_pending.work_start + std::max(da_pending.work_size, 1u) - 1;
  move(kCylinderEnd, last);
  uint32_t allowed = last_allowed_sector();
  if (last > allowed) {
    last = allowed;
    if (!move(kCylinderEndOrPrevious, last)) return false;
  }
  if (last < da_pending.work_start) return false;
  da_pending.work_size = last - da_pending.work_start + 1;
  return da_pending.work_size >= needed;
}

void fill_placement(resizer::PartitionParameters& record) {
  holder* place = fixed_place();
  stddisk* disk = place ? place->get_disk() : pending_target_disk();
  record.disk = disk;
  record.sectorSize = disk && disk->sector_size ? disk->sector_size : 512;
  record.startSector = da_pending.work_start;
  record.regionSectors = da_pending.work_size;
}

// For the operation list: the volume with the larger blocks as the conversion leaves it.
void snapshot_converted(bool source_larger, const resizer::PartitionParameters& converted) {
  holder* volume = source_larger ? (da_pending.source_holder ? da_pending.source_holder
                                                             : da_pending.pending_holder)
                                 : da_pending.merge_holder;
  if (!volume) return;
  std::array<uint8_t, kPartitionParametersBytes> block{};
  partition_api().store_block(converted, block.data());
  delete da_pending.undo_extra;
  da_pending.undo_extra = new partition_copy(volume, block.data());
}

// An NTFS merge of volumes with different block sizes: the one with the larger blocks is
// converted on paper first.
resizer::ErrorText calculate_ntfs_merge(resizer::PartitionParameters merge) {
  resizer::PartitionParameters& source = da_pending.source_parameters;
  bool source_larger = source.blockSectors > merge.blockSectors;
  resizer::PartitionParameters& larger = source_larger ? source : merge;
  resizer::PartitionParameters converted = larger;
  resizer::FormatParameters conversion{};
  conversion.fsType = larger.fsType;
  conversion.blockSectorsWanted = uint8_t(std::min(source.blockSectors, merge.blockSectors));
  conversion.minimalSize = 1;
  resizer::ErrorText message = partition_api().calculate_copy(converted, larger, conversion);
  if (message) return message;
  if (da_engine.replay_mode) snapshot_converted(source_larger, converted);
  resizer::PartitionParameters& first = source_larger ? converted : source;
  resizer::PartitionParameters& second = source_larger ? merge : converted;
  return partition_api().calculate_merge(target(), first, second, options());
}

resizer::ErrorText calculate_kept_file_system() {
  uint8_t wanted = options().blockSectorsWanted;
  const uint8_t* kept = da_pending.pending_fs->params.data();
  if (block_word(kept, kBlockFsType) == 0)
    options().blockSectorsWanted = wanted ? kAskForLargestBlocks : 0;
  else if (options().fsType == 0)
    options().blockSectorsWanted =
        wanted == 0 || wanted == block_word(kept, kBlockBlockSectors) ? 0 : kAskForLargestBlocks;
  resizer::ErrorText message;
  if (!da_pending.merge_fs) {
    message = partition_api().calculate_copy(target(), da_pending.source_parameters, options());
  } else {
    resizer::PartitionParameters merge = parameters_of(*da_pending.merge_fs);
    if (da_pending.source_parameters.fsType == kNtfs &&
        da_pending.source_parameters.blockSectors != merge.blockSectors)
      message = calculate_ntfs_merge(merge);
    else
      message =
          partition_api().calculate_merge(target(), da_pending.source_parameters, merge, options());
  }
  options().blockSectorsWanted = wanted;
  return message;
}

// The target file system's parameters for work_start and work_size; the message stays in
// probe_message.
void calculate_target() {
  fill_placement(target());
  if (!has_pending_operation()) return;
  uint8_t format_flag = options().formatFlag;
  if (!(options().fsType == kFat16 && options().blockSectorsWanted == 0)) options().formatFlag = 1;
  resizer::ErrorText message = will_format() ? partition_api().calculate_format(target(), options())
                                             : calculate_kept_file_system();
  set_message(message);
  options().formatFlag = format_flag;
  if (message) target().fsSectors = options().minimalSize ? 1 : da_pending.work_size;
}

struct slot_limits {
  uint32_t needed = 0;  // the file system's minimum, not rounded
  uint32_t min = 0;
  uint32_t max = 0;
  uint32_t full = 0;
};

// The smallest and largest slot at work_start; a message of either calculation stays.
slot_limits limits(bool want_max) {
  slot_limits found;
  da_pending.work_size = remaining_region();
  options().minimalSize = 1;
  calculate_target();
  options().minimalSize = 0;
  found.needed = target().fsSectors;
  found.min = round_end(found.needed, false);
  if (!want_max) return found;
  const uint8_t* first_message = da_engine.probe_message;
  da_pending.work_size = remaining_region();
  calculate_target();
  if (first_message) da_engine.probe_message = first_message;
  found.full = target().fsSectors;
  found.max = round_end(found.full, false);
  // Rounding up that gains a whole cluster the file system cannot use is rounded down instead.
  if (target().fsType == kFat16 && !da_pending.keep_fs_size &&
      found.max > found.full + target().blockSectors - 1) {
    found.max = round_end(found.full, true);
    found.full = std::min(found.full, found.max);
  }
  return found;
}

struct region_choice {
  bool found = false;
  uint32_t start = 0;
  uint32_t size = 0;
};

bool overlaps_request(holder* region) {
  uint64_t first = da_pending.requested_start;
  uint64_t end = first + std::max(da_pending.requested_size, 1u);
  return region->start < end && first < uint64_t(region->start) + region->size;
}

region_choice find_free_region(stddisk* disk) {
  region_choice choice;
  for (holder* node = disk->partitions.first; node; node = node->next) {
    if (!node->is_free()) continue;
    bool take = da_pending.requested_start == 0 ? !choice.found || node->size > choice.size
                                                : overlaps_request(node);
    if (take) choice = {true, node->start, node->size};
  }
  return choice;
}

bool take_region(stddisk* disk) {
  region_choice region = find_free_region(disk);
  if (!region.found || !disk->can_write()) return fail(kDaNoFreeRegion);

  uint32_t start = region.start;
  if (!da_pending.recover_mode) move(kCylinderStartOrNextTrack, start);
  uint32_t skipped = start - region.start;
  if (skipped >= region.size) return fail(kDaNoFreeRegion);
  da_pending.region_start = start;
  da_pending.region_size = region.size - skipped;
  da_pending.max_size = da_pending.region_size;

  uint32_t logical_start = region.start;
  bool can_logical = disk->get_align_check() && move(kCylinderStartOrNext, logical_start) &&
                     logical_start < region.start + region.size;
  bool can_primary = disk->get_option_byte3() != 0;
  region_allows = {can_logical, can_primary};
  da_pending.one_kind_only = int(can_logical) + int(can_primary) < 2;
  bool wanted = da_pending.want_primary ? can_primary : can_logical;
  if (!da_pending.recover_mode && !wanted) return fail(kDaKindNotPossible);
  da_pending.region_valid = 1;
  return true;
}

// The free region the slot is fitted into. The pending partition's own space counts as free, also
// for the kinds of partition the disk allows: a partition that fills its disk leaves none.
bool choose_region(stddisk* disk) {
  holder* own = da_pending.pending_holder;
  bool hide_own = own && own->hidden_mark != 2;
  if (hide_own) own->set_hidden(true);
  bool chosen = take_region(disk);
  if (hide_own) own->set_hidden(false);
  return chosen;
}

// The record's probe results, with a label the format block gives.
void take_record(virt_fs& fs) {
  if (!fs.record) return;
  fs.params = fs.record->params;
  if (fs.format.label_given)
    std::copy(fs.format.label.begin(), fs.format.label.end(), fs.params.begin() + kBlockLabel);
}

// The probe of a kept file system that is converted to another kind.
bool probe_kept_file_system() {
  if (will_format() || options().fsType == 0) return true;
  bool done = false;
  da_engine.probe_message = da_pending.pending_fs->probe(false, false, done);
  if (done) {
    da_pending.source_parameters = parameters_of(*da_pending.pending_fs);
    if (virt_fs* source = node_fs(da_pending.source_holder)) take_record(*source);
  }
  if (message_pending() || da_cancel_requested()) return fail(kDaFileSystem);
  return true;
}

// Fits the slot into the region: the start aligned to a cylinder (a track after one for a
// logical partition), the size within the file system's limits, the end on a cylinder end.
bool fit_slot() {
  bool primary = da_pending.want_primary != 0;
  bool fallback = false;
  uint32_t min_here = 0;
  uint32_t first_cylinder = 0;
  uint32_t cylinder_start = 0;
  slot_limits found;
  da_pending.work_start = da_pending.region_start;
  if (primary) {
    da_pending.data_offset = 0;
    found = limits(true);
    first_cylinder = moved(kCylinderStartOrNext, da_pending.work_start);
    da_pending.work_start = first_cylinder;
    if (!message_pending()) {
      min_here = limits(false).min;
      fallback = message_pending();
      set_message(nullptr);
    }
  } else {
    cylinder_start = moved(kCylinderStartOrNext, da_pending.region_start);
    da_pending.work_start = moved(kNextTrackStart, cylinder_start);
    da_pending.data_offset = da_pending.work_start - cylinder_start;
    found = limits(true);
    found.min += da_pending.data_offset;
    found.max += da_pending.data_offset;
    found.full += da_pending.data_offset;
    found.needed += da_pending.data_offset;
    min_here = found.min;
    first_cylinder = cylinder_start;
  }
  da_pending.min_size = found.min;
  da_pending.max_size = found.max;
  if (message_pending()) return fail(kDaSizeLimits);

  da_pending.work_start =
      da_pending.requested_start ? da_pending.requested_start : da_pending.region_start;
  da_pending.work_size =
      da_pending.requested_size ? da_pending.requested_size : da_pending.region_size;
  for (;;) {
    move(kCylinderStart, da_pending.work_start);
    if (fallback || da_pending.work_start < first_cylinder) {
      da_pending.work_start = primary ? da_pending.region_start : cylinder_start;
      fallback = true;
    }
    da_pending.work_size = std::max(std::min(da_pending.work_size, found.full),
                                    fallback ? da_pending.min_size : min_here);
    bool past_end = uint64_t(da_pending.work_start) + da_pending.work_size > region_end();
    if (!past_end || fallback) break;
    if (da_pending.work_size > region_end()) {
      fallback = true;
      continue;
    }
    da_pending.work_start = region_end() - da_pending.work_size;
  }
  if (!round_slot_end(found.needed)) return fail(kDaSizeLimits);
  return true;
}

void place_at_fixed(holder* place) {
  da_pending.work_start = place->start;
  da_pending.data_offset = 0;
  da_pending.work_size = da_pending.max_size = da_pending.min_size = place->size;
}

// A file system kept under its own kind takes what its record knows of it.
void take_kept_record() {
  if (will_format() || options().fsType != 0) return;
  fs_record* record = da_pending.pending_fs->record;
  if (record && record->word(kBlockFsType) != 0) target() = record_parameters(*record);
}

bool kept_within_place() {
  if (message_pending()) return fail(kDaSizeLimits);
  if (!da_pending.keep_fs_size &&
      uint64_t(da_pending.work_size) >= uint64_t(target().fsSectors) + kCylinderSlack)
    return fail(kDaSizeLimits);
  return true;
}

void recovery_placement(stddisk* disk);

}  // namespace

void recompute() {
  da_pending.region_valid = da_pending.limits_valid = da_pending.result_valid = da_pending.placed =
      0;
  da_pending.region_start = da_pending.region_size = da_pending.min_size = da_pending.max_size = 0;
  da_pending.result_start = da_pending.result_size = 0;
  da_pending.one_kind_only = 1;
  if (da_engine.last_error != kDaNoError) return;
  if (!has_pending_operation()) {
    fail(kDaNoPendingOperation);
    return;
  }
  stddisk* disk = pending_target_disk();
  if (!disk) {
    fail(kDaDiskMissing);
    return;
  }
  if (!da_engine.journal_off) lock_root(disk, 2);
  if (!da_pending.volume_extent && !disk->can_write() &&
      !is_fixed_volume(da_pending.pending_holder)) {
    fail(kDaNotWritable);
    return;
  }
  holder* place = fixed_place();
  da_pending.target_geometry = nullptr;
  region_allows = {};
  if (!place) {
    geometry = geometry_of(*disk);
    da_pending.target_geometry = &geometry;
    if (!choose_region(disk)) return;
  }
  if (da_pending.recover_mode) {
    recovery_placement(disk);
    return;
  }
  if (!probe_kept_file_system()) return;
  if (place)
    place_at_fixed(place);
  else if (!fit_slot())
    return;
  da_pending.limits_valid = da_pending.result_valid = 1;
  da_pending.result_start = da_pending.work_start;
  da_pending.result_size = da_pending.work_size;
  da_pending.work_start += da_pending.data_offset;
  da_pending.work_size -= da_pending.data_offset;
  calculate_target();
  if (place && !kept_within_place()) return;
  if (message_pending()) {
    fail(kDaTargetParameters);
    return;
  }
  take_kept_record();
  fill_placement(target());
  da_pending.placed = 1;
  reserve_pending_letter();
  if (da_engine.journal_off || da_engine.committing) return;
  partition_api().store_block(target(), da_pending.pending_fs->params.data());
  place_pending_partition();
}

namespace {

// Recovery: the partition starts exactly at the requested sector and takes what is found there.
bool recovery_slot() {
  if (!da_pending.requested_start || da_pending.requested_start < da_pending.region_start ||
      da_pending.pending_fs->record)
    return fail(kDaNoFreeRegion);
  da_pending.work_start = da_pending.requested_start;
  uint32_t room = region_end() - da_pending.requested_start;
  da_pending.work_size = da_pending.requested_size ? da_pending.requested_size : room;
  if (da_pending.requested_size > room) return fail(kDaNoFreeRegion);
  uint32_t cylinder_before = da_pending.work_start;
  bool can_logical = region_allows.logical;
  if (!move(kCylinderStartOrPrevious, cylinder_before) ||
      cylinder_before < da_pending.region_start) {
    can_logical = false;
    if (!region_allows.primary) return fail(kDaKindNotPossible);
  } else {
    da_pending.one_kind_only = 1;
  }
  if (da_engine.journal_off || da_pending.one_kind_only) da_pending.want_primary = !can_logical;
  da_pending.data_offset = da_pending.want_primary ? 0 : da_pending.work_start - cylinder_before;
  return true;
}

// The record found becomes the pending file system's: linked both ways, so that whichever goes
// first leaves the other no dangling pointer once the virt_fs is attached to the new partition.
void link_record(virt_fs& fs, fs_record* record) {
  fs.record = record;
  if (!record->owner) record->owner = &fs;
}

void unlink_record(virt_fs& fs) {
  if (fs.record && fs.record->owner == &fs) fs.record->owner = nullptr;
  fs.record = nullptr;
}

// What a code byte from 1 to 6 says: nothing usable was found.
bool found_nothing(const fs_record& record) {
  uint8_t code = record.message_code();
  return code >= 1 && code <= 6;
}

void recovery_placement(stddisk* disk) {
  if (!recovery_slot()) return;
  if (da_engine.journal_off && da_pending.recover_mode == 2) return;
  fs_record* record = get_or_create_region_record(disk, da_pending.work_start, da_pending.work_size,
                                                  &da_engine.cancel_flag, kBindScan);
  if (!record) {
    fail(kDaNoFreeRegion);
    return;
  }
  if (found_nothing(*record)) record->set_word(kBlockFsType, 0);
  uint32_t kind = record->word(kBlockFsType);
  uint32_t found_size = kind ? round_end(record->word(kBlockFsSectors), false) : 0;
  // A file system that reaches past the free room would get a slot over its neighbour.
  if (found_size > remaining_region()) {
    fail(kDaNoFreeRegion);
    return;
  }
  virt_fs& fs = *da_pending.pending_fs;
  link_record(fs, record);
  take_record(fs);
  target() = record_parameters(*record);
  if (kind != 0) {
    da_pending.work_size = found_size;
    record->set_word(kBlockRegionSectors, found_size);
  }
  fill_placement(target());
  da_pending.result_valid = 1;
  da_pending.placed = 1;
  da_pending.type_byte = 0;
  da_pending.result_start = da_pending.work_start - da_pending.data_offset;
  da_pending.result_size = da_pending.data_offset + da_pending.work_size;
  options().fsType = kind;
  if (da_engine.journal_off) {
    da_pending.type_byte = pending_type_byte();
    unlink_record(fs);
    if (kind == 0) delete_fs_record(record);
    return;
  }
  reserve_pending_letter();
  if (!da_engine.committing) {
    place_pending_partition();
    record->holder = da_pending.pending_holder;
  }
  end_operation();
  if (record->holder) da_engine.current_partition = record->holder;
}

}  // namespace
