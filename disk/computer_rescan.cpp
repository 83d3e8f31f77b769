// The rescan of a computer: new devices become disks, and disks whose partition tables changed on
// the device get a fresh tree, partitions that stayed the same keeping their handles.
#include <vector>

#include "core/scoped_mutex.h"
#include "disk/da_computer.h"
#include "disk/device_channel.h"
#include "disk/disk_lookup.h"
#include "disk/disk_trees.h"
#include "disk/holder.h"
#include "disk/partition_walker.h"
#include "disk/plain_disk.h"
#include "disk/vol_handler.h"

namespace {

bool has_number(da_computer* computer, uint32_t number) {
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
    if (uint32_t(disk->get_number()) == number) return true;
  return false;
}

// With bus order, after the last disk that comes before it; otherwise at the end.
void insert_new_disk(da_computer* computer, stddisk* disk) {
  if (!(computer->options & kComputerBusOrder)) {
    computer->append_disk(disk);
    return;
  }
  stddisk* after = nullptr;
  for (stddisk* each = computer->first_disk; each; each = each->next_disk)
    if (disk_before(each, disk, false)) after = each;
  computer->insert_disk_after(disk, after);
}

struct tree_partition {
  partition_holder* node;
  uint8_t type;
};

std::vector<tree_partition> partitions_of(stddisk& disk, table_holder** slot) {
  std::vector<tree_partition> found;
  if (!slot || !*slot) return found;
  partition_walker walker(&disk, kWalkVisitOnly, slot);
  while (!walker.load()) {
    holder* node = walker.current_type ? walker.current_node() : nullptr;
    if (node && node->is_partition())
      found.push_back({static_cast<partition_holder*>(node), walker.current_type});
    if (!walker.advance()) break;
  }
  return found;
}

int32_t volume_number(holder* node) { return node->volume ? node->volume->get_number() : 0; }

// Matches the change records against the disk: by device number, or by a volume on one of the
// saved partitions. Whether any matched.
bool match_change_records(da_computer* computer, stddisk& disk) {
  ScopedMutex guard(notice_lock());
  bool matched = false;
  const auto saved = partitions_of(disk, disk.saved_root_slot());
  for (change_record& record : computer->changes) {
    if (record.device != 0 && record.device == uint32_t(disk.get_number())) {
      record.matched_disk = &disk;
      matched = true;
      continue;
    }
    if (record.volume == 0) continue;
    for (const tree_partition& each : saved) {
      if (volume_number(each.node) != int32_t(record.volume)) continue;
      record.matched_disk = &disk;
      if (each.node->size != 0) {
        record.start = each.node->start;
        record.size = each.node->size;
      }
      matched = true;
    }
  }
  return matched;
}

// Saved partitions with the same type, start and size hand their handles to the fresh tree; a
// vanished one leaves a volume watch with its place, so its volume is dealt with later.
void carry_handles_over(da_computer* computer, stddisk& disk) {
  const auto fresh = partitions_of(disk, disk.current_root_slot());
  for (const tree_partition& old : partitions_of(disk, disk.saved_root_slot())) {
    bool kept = false;
    for (const tree_partition& recent : fresh) {
      if (recent.type != old.type || recent.node->start != old.node->start ||
          recent.node->size != old.node->size)
        continue;
      recent.node->set_handle(old.node->get_handle());
      kept = true;
      break;
    }
    if (kept) continue;
    ScopedMutex guard(notice_lock());
    computer->changes.push_back(
        {0, uint32_t(volume_number(old.node)), &disk, old.node->start, old.node->size});
  }
}

// Loads the disk's tree afresh from the device; whether it differs from the saved tree.
bool reread_disk(da_computer* computer, stddisk& disk) {
  table_holder** current = disk.current_root_slot();
  if (!current) return false;
  disk.clear_partition_list();
  table_holder* old_current = *current;
  *current = nullptr;
  disk.set_probe_type(0xBB);
  partition_walker walker(&disk, 0);
  walk_all(walker);
  if (trees_equal(disk)) {
    disk.drop_partition_tree();
    *current = old_current;
    return false;
  }
  carry_handles_over(computer, disk);
  table_holder* fresh = *current;
  *current = old_current;
  drop_both_trees(disk);
  *current = fresh;
  return true;
}

}  // namespace

bool scan_disks(da_computer* computer, uint32_t flags) {
  auto* plain = dynamic_cast<plain_computer*>(computer);
  const uint32_t state = plain ? plain->device_state : 3;
  if (state == 0 && !computer->open_devices(flags)) return false;
  if (plain && plain->device_state <= 2) return false;
  uint32_t count = 0;
  if (!computer->count_disks(count) || count == 0) return false;
  stddisk* volume_disk = computer->volume_disk;
  if (volume_disk) computer->unlink_disk(volume_disk);
  bool added = false;
  for (uint32_t number = 1; number <= count; ++number) {
    if (has_number(computer, number)) continue;
    stddisk* disk = computer->create_disk(number);
    if (!disk) continue;
    insert_new_disk(computer, disk);
    added = true;
  }
  if ((flags & 0x10) && !volume_disk) volume_disk = computer->volume_disk = new disk_easy_vol;
  if (volume_disk) computer->append_disk(volume_disk);
  return added;
}

uint32_t rescan_computer(da_computer* computer, uint32_t arg) {
  uint32_t taken = 0;
  {
    ScopedMutex guard(notice_lock());
    taken = computer->requests;
    computer->requests &= ~uint32_t(kRequestRescan | kRequestEnumerate);
  }
  if (computer->device_error) return 0;
  uint32_t result = 0;
  if ((taken & kRequestRescan) && computer->scan_devices(arg)) {
    result = kRescanDevicesChanged;
    if (computer->device_error) return result;
  }
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk) {
    if (!match_change_records(computer, *disk) || !disk->has_table) continue;
    if (reread_disk(computer, *disk)) result |= kRescanDevicesChanged | kRescanDiskListChanged;
  }
  if (result & kRescanDevicesChanged) recompute_computer(computer, kWalkVisitOnly, nullptr);
  if (((taken & kRequestEnumerate) || result) && computer->enumerate_disks())
    result |= kRescanDiskListChanged;
  if (!(result & kRescanDevicesChanged)) return result;
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
    if (disk->has_table) make_saved_copy(*disk);
  recompute_computer(computer, kWalkCollapse, nullptr);
  for (stddisk* disk = computer->first_disk; disk; disk = disk->next_disk)
    if (disk->has_table) rebuild_free_copies(*disk);
  return result;
}
