#include "disk/fs_record.h"

#include <cstring>

#include "core/byte_order.h"
#include "disk/api_message.h"
#include "disk/archive_computer.h"
#include "disk/disk_lookup.h"
#include "disk/engine_hooks.h"
#include "disk/fs_kind.h"
#include "disk/fs_services.h"
#include "disk/partition_parameter_block.h"
#include "disk/region_record.h"
#include "disk/snapshot_volume.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

namespace {

fs_record* records_first = nullptr;
fs_record* records_last = nullptr;

void link_last(fs_record* record) {
  record->previous = records_last;
  (records_last ? records_last->next : records_first) = record;
  records_last = record;
}

void unlink(fs_record* record) {
  (record->previous ? record->previous->next : records_first) = record->next;
  (record->next ? record->next->previous : records_last) = record->previous;
  record->next = record->previous = nullptr;
}

bool same_disk(const fs_record* record, const stddisk* disk) {
  return disk && record->disk_handle() == uint32_t(disk->handle);
}

bool overlaps(const fs_record* record, uint32_t start, uint32_t size) {
  return record->start() < start + size + 1 && start < record->start() + record->size();
}

fs_record* make_record(stddisk* disk, uint32_t start, uint32_t size) {
  auto* record = new fs_record;
  record->set_word(kBlockDiskHandle, uint32_t(disk->handle));
  record->set_word(kBlockSectorSize, disk->sector_size);
  record->set_word(kBlockStartSector, start);
  record->set_word(kBlockRegionSectors, size);
  record->extra.disk_handle = uint32_t(disk->handle);
  link_last(record);
  return record;
}

// The type is only a hint: the probe tries every file system.
void bind_with_hint(fs_record* record, uint32_t kind, const cancel_byte* cancel, int mode) {
  record->set_word(kBlockFsType, kind);
  record->set_byte(kBlockProbe, 1);
  record->cancel_flag = cancel;
  bind_fs_record(record, mode);
}

}  // namespace

fs_extra fs_extra_of(holder* node) {
  fs_extra extra;
  extra.disk_handle = uint32_t(node->disk->handle);
  for (int set = 0; set < 9; ++set) {
    extra.letters[size_t(set)] = node->get_os_letter(set);
    extra.letter_values[size_t(set)] = node->get_os_value(set);
  }
  for (int i = 0; i < 3; ++i) extra.extra_values[size_t(i)] = node->get_extra_value(i);
  return extra;
}

namespace {

fs_record* find_free_record(holder* node) {
  for (fs_record* record = records_first; record; record = record->next)
    if (!record->holder && same_disk(record, node->disk) && record->start() == node->start &&
        record->size() <= node->size)
      return record;
  return nullptr;
}

// The record the node's virt_fs holds for the region it still starts at.
fs_record* kept_record(holder* node) {
  virt_fs* fs = node_fs(node);
  return fs && fs->record && fs->record->start() == node->start ? fs->record : nullptr;
}

// The record of a region the node left belongs to no node any more: the orphan sweep takes it.
void detach(fs_record* record) {
  if (record->owner) record->owner->record = nullptr;
  record->owner = nullptr;
  record->holder = nullptr;
}

void attach(fs_record* record, holder* node) {
  record->holder = node;
  virt_fs* fs = node_fs(node);
  if (!fs) {
    fs = new virt_fs;
    fs->params = record->params;
    node->set_user_data(fs);
  }
  if (fs->record && fs->record != record && fs->record->owner == fs) detach(fs->record);
  fs->record = record;
  record->owner = fs;
}

uint32_t effective_lock_mode(holder* node) {
  return node && node->volume ? node->volume->lock_mode : 2;
}

void report_probe(fs_record* record, const uint8_t* message, bool report) {
  const int handle = record->holder ? record->holder->get_handle() : 0;
  call_hook_error(0, handle, 24, message[0], reinterpret_cast<intptr_t>(message + 1),
                  report ? 1 : 0);
}

}  // namespace

void store_extra(const fs_extra& extra, uint8_t* bytes) {
  std::memset(bytes, 0, kExtraBytes);
  Processor::StoreLe<uint32_t>(bytes, extra.disk_handle);
  std::memcpy(bytes + 4, extra.letters.data(), extra.letters.size());
  for (size_t i = 0; i < extra.letter_values.size(); ++i)
    Processor::StoreLe<uint32_t>(bytes + 16 + 4 * i, extra.letter_values[i]);
  for (size_t i = 0; i < extra.extra_values.size(); ++i)
    Processor::StoreLe<uint32_t>(bytes + 52 + 4 * i, extra.extra_values[i]);
}

uint32_t fs_record::word(uint32_t offset) const { return block_word(params.data(), offset); }
void fs_record::set_word(uint32_t offset, uint32_t value) {
  Processor::StoreLe<uint32_t>(params.data() + offset, value);
}
uint32_t fs_record::disk_handle() const { return word(kBlockDiskHandle); }
uint32_t fs_record::start() const { return word(kBlockStartSector); }
uint32_t fs_record::size() const { return word(kBlockRegionSectors); }
bool fs_record::loaded() const { return params[kBlockLoaded] != 0; }
uint8_t fs_record::message_code() const { return params[kBlockMessageCode]; }
uint64_t fs_record::snapshot_stamp() const {
  return Processor::LoadLe<uint64_t>(params.data() + kBlockSnapshotStamp);
}

virt_fs::virt_fs() = default;
virt_fs::~virt_fs() {
  delete[] merge_folder;
  // A copy shares its original's record without owning it, and nobody tells it when the record
  // goes: only a record still listed may be looked at.
  if (record && fs_record_listed(record) && record->owner == this) {
    record->owner = nullptr;
    record->holder = nullptr;
  }
}

bool virt_fs::probe_due() { return record && fs_record_probe_due(record); }

user_holder_data* virt_fs::clone() const {
  auto* copy = new virt_fs;
  copy->params = params;
  copy->record = record;
  copy->format = format;
  copy->keep_fs_size = keep_fs_size;
  copy->type_byte = type_byte;
  copy->loader_byte = loader_byte;
  copy->user_value = user_value;
  copy->letter = letter;
  copy->letter_given = letter_given;
  copy->letter_override = letter_override;
  copy->words = words;
  return copy;
}

const uint8_t* virt_fs::probe(bool report, bool quiet, bool& done) {
  done = false;
  if (!record) return nullptr;
  const uint8_t* message = probe_fs_record(record, report, done, quiet);
  if (!done) return message;
  params = record->params;
  if (format.label_given)
    std::memcpy(params.data() + kBlockLabel, format.label.data(), format.label.size());
  return message;
}

virt_fs* node_fs(holder* node) {
  if (!node || !node->is_partition()) return nullptr;
  return dynamic_cast<virt_fs*>(node->get_user_data());
}

fs_record* first_fs_record() { return records_first; }

fs_record* get_or_create_fs_record(holder* node, const cancel_byte* cancel, int bind_mode) {
  if (!node || !node->disk) return nullptr;
  // A node asked again keeps the record it has.
  fs_record* record = kept_record(node);
  const bool kept = record != nullptr;
  if (!kept) record = find_free_record(node);
  const bool made = !record;
  if (made) {
    record = make_record(node->disk, node->start, node->size);
    record->extra = fs_extra_of(node);
  }
  if (!kept) attach(record, node);
  if (made || (bind_mode && !record->loaded() && !record->locked))
    bind_with_hint(record, uint32_t(fs_kind_from_part_type(node->get_type())), cancel, bind_mode);
  return record;
}

fs_record* find_node_fs_record(holder* node) {
  if (!node || !node->disk) return nullptr;
  // A copied virt_fs may still point at a record that was deleted since: only a listed one counts.
  virt_fs* fs = node_fs(node);
  if (fs && fs->record && fs_record_listed(fs->record) && fs->record->start() == node->start)
    return fs->record;
  return find_free_record(node);
}

fs_record* get_or_create_region_record(stddisk* disk, uint32_t start, uint32_t size,
                                       const cancel_byte* cancel, int bind_mode) {
  if (!disk || !size) return nullptr;
  if (fs_record* record = find_fs_record(disk, start, size)) return record;
  fs_record* record = make_record(disk, start, size);
  record->extra.letters.fill(kNoLetter);
  record->extra.extra_values.fill(0xFFFF);
  bind_with_hint(record, 0, cancel, bind_mode);
  return record;
}

void bind_fs_record(fs_record* record, int mode) {
  if (!resize_enabled) mode = 0;
  holder* node = record->holder;
  query_through_volume(record->params, node ? node->volume : nullptr, record->cancel_flag,
                       mode != 0);
  record->locked = uint8_t(mode);
  if (virt_fs* fs = node_fs(node)) fs->params = record->params;
}

bool fs_record_probe_due(fs_record* record) {
  vol_handler* volume = record->holder ? record->holder->volume : nullptr;
  uint64_t stamp = 0;
  if (volume && volume->get_device_id() && volume->get_snapshot_stamp(stamp) &&
      stamp != record->snapshot_stamp()) {
    Processor::StoreLe<uint64_t>(record->params.data() + kBlockSnapshotStamp, stamp);
    const uint32_t mode = effective_lock_mode(record->holder);
    const bool forced_and_held = (mode & kLockForced) && (mode & (kLockAccess | kLockWrite));
    if (record->loaded() && !forced_and_held) {
      record->locked = 1;
      record->set_byte(kBlockLoaded, 0);
      record->set_byte(kBlockMessageCode, 0);
    }
  }
  return !record->loaded() && record->message_code() == 0;
}

const uint8_t* probe_fs_record(fs_record* record, bool report, bool& done, bool quiet) {
  record->probed = 1;
  done = false;
  if (!fs_record_probe_due(record)) return nullptr;
  holder* node = record->holder;
  StepProgressBegin(node ? node->get_handle() : 0);
  const uint8_t* message;
  if (is_archive_partition(node)) {
    message = load_archive_partition(*record);
  } else {
    vol_handler* volume = node ? node->volume : nullptr;
    if (volume && is_access_locked(volume->lock_mode)) volume = nullptr;
    message = load_through_volume(record->params, volume, record->cancel_flag);
  }
  StepProgressAdvance();
  done = true;
  if (is_cancel_message(message)) quiet = true;
  if (message && !quiet) report_probe(record, message, report);
  return message;
}

void delete_fs_record(fs_record* record) {
  if (record->owner) record->owner->record = nullptr;
  unlink(record);
  delete record;
}

bool fs_record_listed(const fs_record* record) {
  for (const fs_record* at = records_first; at; at = at->next)
    if (at == record) return true;
  return false;
}

fs_record* find_fs_record(stddisk* disk, uint32_t start, uint32_t size) {
  for (fs_record* record = records_first; record; record = record->next)
    if (same_disk(record, disk) && record->start() == start && record->size() == size)
      return record;
  return nullptr;
}

fs_record* find_overlapping_fs_record(stddisk* disk, uint32_t start, uint32_t size) {
  for (fs_record* record = records_first; record; record = record->next)
    if (same_disk(record, disk) && overlaps(record, start, size)) return record;
  return nullptr;
}

int delete_fs_records(stddisk* disk, uint32_t start, uint32_t size) {
  int deleted = 0;
  for (fs_record* record = records_first; record;) {
    fs_record* next = record->next;
    if (same_disk(record, disk) && ((start == 0 && size == 0) || overlaps(record, start, size))) {
      delete_fs_record(record);
      ++deleted;
    }
    record = next;
  }
  return deleted;
}

void delete_unowned_fs_records() {
  for (fs_record* record = records_first; record;) {
    fs_record* next = record->next;
    if (!record->holder) delete_fs_record(record);
    record = next;
  }
}

void delete_all_fs_records() {
  while (records_first) delete_fs_record(records_first);
}

void detach_fs_records() {
  for (fs_record* record = records_first; record; record = record->next) detach(record);
}

void clear_probed_flags() {
  for (fs_record* record = records_first; record; record = record->next) record->probed = 0;
}

void copy_fs_params(fs_record& to, const fs_record& from) { to.params = from.params; }

void copy_fs_extra(fs_record& to, const fs_record& from) { to.extra = from.extra; }

void copy_fs_params_keep_place(fs_record& to, const fs_record& from) {
  const parameter_block kept = to.params;
  to.params = from.params;
  for (uint32_t offset : {kBlockDiskHandle, kBlockSectorSize, kBlockStartSector,
                          kBlockRegionSectors, kBlockTrackedSectors})
    std::memcpy(to.params.data() + offset, kept.data() + offset, 4);
}

namespace {

using resizer::PartitionParameters;

const uint8_t* engine_message(resizer::ErrorText message) {
  return reinterpret_cast<const uint8_t*>(message);
}

// The processors' record of the block, reading the volume from its sector 0 or else the region's
// disk at the region's start.
PartitionParameters query_record(const parameter_block& params, vol_handler* volume,
                                 const cancel_byte* cancel) {
  simpledisk* device = volume;
  uint32_t first = 0;
  if (!device) {
    device = da_disk_by_handle(int32_t(block_word(params.data(), kBlockDiskHandle)));
    first = block_word(params.data(), kBlockStartSector);
  }
  PartitionParameters partition;
  partition_api().load_block(params.data(), device, cancel, partition);
  partition.startSector = first;
  if (device) partition.sectorSize = device->sector_size;
  return partition;
}

// Back into the block, which keeps its own placement.
void store_queried(const PartitionParameters& partition, parameter_block& params) {
  uint8_t place[kBlockTrackedSectors];
  std::memcpy(place, params.data(), sizeof place);
  partition_api().store_block(partition, params.data());
  std::memcpy(params.data(), place, sizeof place);
}

}  // namespace

const uint8_t* query_through_volume(parameter_block& params, vol_handler* volume,
                                    const cancel_byte* cancel, bool scan) {
  PartitionParameters partition = query_record(params, volume, cancel);
  const fs_services& api = partition_api();
  resizer::ErrorText message;
  if (!scan) {
    message = api.get_parameters(partition);
  } else if (!volume) {
    message = api.scan_parameters(partition);
  } else {
    // A volume in use is made safe for reading first; the mount manager's handlers answer the
    // size question with 0 when they hold nothing.
    const bool held = volume->try_lock() || volume->get_size() != 0;
    message = api.scan_parameters(partition);
    if (held) volume->on_unlocked();
  }
  store_queried(partition, params);
  return engine_message(message);
}

const uint8_t* load_through_volume(parameter_block& params, vol_handler* volume,
                                   const cancel_byte* cancel) {
  PartitionParameters partition = query_record(params, volume, cancel);
  snapshot_volume* snapshot = volume ? volume->open_snapshot(false) : nullptr;
  const resizer::ErrorText message =
      snapshot ? partition_api().get_parameters_on_snapshot(partition, snapshot)
               : partition_api().load_parameters(partition);
  delete snapshot;
  store_queried(partition, params);
  return engine_message(message);
}
