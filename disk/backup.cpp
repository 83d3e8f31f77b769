#include "disk/backup.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "disk/da_computer.h"
#include "disk/disk_lookup.h"
#include "disk/effective_type.h"
#include "disk/holder.h"
#include "disk/identifier_text.h"
#include "disk/identifier_volume.h"
#include "disk/local_computer.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

backup_settings da_backup;

namespace {

std::vector<stddisk*> all_disks() {
  std::vector<stddisk*> disks;
  for (da_computer* computer = first_computer(); computer; computer = computer->next_computer)
    for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) disks.push_back(disk);
  return disks;
}

void add_partitions(stddisk* disk, std::vector<holder*>& order, bool (*wanted)(holder*)) {
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition() && (!wanted || wanted(node))) order.push_back(node);
}

bool lock_flagged(holder* node) { return node->get_backup_lock_flag() != 0; }
bool not_lock_flagged(holder* node) { return node->get_backup_lock_flag() == 0; }

bool has_lock_flagged(stddisk* disk) {
  for (holder* node = disk->partitions.first; node; node = node->next)
    if (node->is_partition() && lock_flagged(node)) return true;
  return false;
}

std::vector<holder*> locked_first_order() {
  std::vector<holder*> order;
  const std::vector<stddisk*> disks = all_disks();
  for (stddisk* disk : disks) {
    if (!has_lock_flagged(disk)) continue;
    add_partitions(disk, order, lock_flagged);
    add_partitions(disk, order, not_lock_flagged);
  }
  for (stddisk* disk : disks)
    if (!has_lock_flagged(disk)) add_partitions(disk, order, nullptr);
  return order;
}

std::vector<holder*> target_first_order(holder* target) {
  std::vector<holder*> order;
  stddisk* target_disk = target ? target->disk : nullptr;
  if (target) order.push_back(target);
  if (target_disk)
    for (holder* node = target_disk->partitions.first; node; node = node->next)
      if (node->is_partition() && node != target) order.push_back(node);
  for (stddisk* disk : all_disks())
    if (disk != target_disk) add_partitions(disk, order, nullptr);
  return order;
}

void run_order(da_backup_base_loop& loop, const std::vector<holder*>& order) {
  for (holder* node : order)
    if (loop.pass(node)) return;
}

}  // namespace

uint32_t disk_backup_level(stddisk* disk) { return disk ? disk->backup_level : 0; }

uint32_t effective_backup_level(holder* node) {
  const uint32_t own = node->get_link();
  if (own == kExcludedLevel) return 0;
  return std::max(own, disk_backup_level(node->disk));
}

uint32_t node_lock_mode(holder* node) { return node->volume ? node->volume->lock_mode : 2; }

holder* backup_target_partition(backup_sink* sink) {
  if (da_backup.excluded_handle) return partition_by_handle(da_backup.excluded_handle);
  file_object* object = sink ? sink->target_object() : nullptr;
  local_computer* local = local_computer_instance();
  return object && local ? find_by_loader_request(local, object) : nullptr;
}

partition_info build_partition_info(holder* node, fs_record* record) {
  partition_info info{};
  const bool locked_unloaded =
      is_access_locked(node_lock_mode(node)) && !(record && record->loaded());
  info[kInfoSectorCopy] = effective_backup_level(node) >= 2 || locked_unloaded ? 1 : 0;
  info[kInfoPrimary] = node->is_primary() ? 1 : 0;
  info[kInfoActive] = node->is_active() ? 1 : 0;
  Processor::StoreLe<uint32_t>(&info[kInfoHideState], node->get_hide_state());
  info[kInfoType] = effective_type(node);
  for (int set = 0; set < 9; ++set) info[kInfoLetters + size_t(set)] = node->get_os_letter(set);
  const uint8_t last = info[kInfoLetters + 8];
  if (last < 'C' || last > 'Z') info[kInfoLetters + 8] = 0;
  for (int i = 0; i < 3; ++i)
    Processor::StoreLe<uint32_t>(&info[kInfoExtraValues + 4 * size_t(i)], node->get_extra_value(i));
  if (const char16_t* guid = node->get_volume_text()) {
    const volume_identifier words = volume_guid(guid);
    for (int i = 0; i < words.word_count && i < 4; ++i)
      Processor::StoreLe<uint32_t>(&info[kInfoVolumeGuid + 4 * size_t(i)], words.words[i]);
  }
  if (const uint8_t* name = node->get_volume_name())
    for (uint32_t i = 0; i < kInfoNameUnits; ++i) {
      const uint16_t unit = Processor::LoadLe<uint16_t>(name + 2 * i);
      if (!unit) break;
      Processor::StoreLe<uint16_t>(&info[kInfoVolumeName + 2 * i], unit);
    }
  return info;
}

backup_disk_parameters build_disk_parameters(stddisk* disk) {
  backup_disk_parameters parameters;
  parameters.index = uint32_t(disk->get_index());
  parameters.volume_disk = disk->is_volume_disk() ? 1 : 0;
  parameters.last_sector = disk->last_sector;
  parameters.sectors_per_track = disk->sectors_per_track;
  parameters.highest_head = disk->highest_head;
  parameters.cylinders = disk->cylinders;
  parameters.sector_size = disk->sector_size;
  parameters.bios_known = disk->bios_number_known;
  parameters.bios_number = disk->bios_number;
  const size_t model = std::min(disk->model_text.size(), parameters.model.size() - 1);
  std::memcpy(parameters.model.data(), disk->model_text.data(), model);
  parameters.computer_word = disk->computer ? disk->computer->value_108 : 0;
  if (identifier_unit* text = disk_identifier_text(disk)) {
    for (size_t i = 0; i + 1 < parameters.name.size() && text[i]; ++i)
      parameters.name[i] = char16_t(text[i]);
    free_identifier_text(text);
  }
  return parameters;
}

da_backup_base_loop::da_backup_base_loop(backup_sink* given) : sink(given) {
  target = backup_target_partition(sink);
  skip_target = sink && target && sink->skip_target();
}

bool da_backup_base_loop::pass(holder* node) {
  if (effective_backup_level(node) == 0) return false;
  if (skip_target && node == target) return false;
  if (node->disk != last_disk) {
    last_disk = node->disk;
    if (visit_disk(node->disk)) return true;
  }
  return visit_partition(node);
}

void plain_backup_walk(da_backup_base_loop& loop) {
  std::vector<holder*> order;
  for (stddisk* disk : all_disks()) add_partitions(disk, order, nullptr);
  run_order(loop, order);
}

void ordered_backup_walk(da_backup_base_loop& loop) {
  const bool locked_first = loop.sink && da_backup.lock_object && loop.sink->wants_locked_volumes();
  run_order(loop, locked_first ? locked_first_order() : target_first_order(loop.target));
}

namespace {

class da_backup_is_loop : public da_backup_base_loop {
 public:
  da_backup_is_loop() : da_backup_base_loop(nullptr) {}
  bool visit_disk(stddisk*) override { return false; }
  bool visit_partition(holder*) override {
    found = true;
    return true;
  }
  bool found = false;
};

}  // namespace

bool any_backup_item() {
  da_backup_is_loop loop;
  plain_backup_walk(loop);
  return loop.found;
}

void backup_release_settings() {
  delete[] da_backup.image_options;
  da_backup = backup_settings{};
}
