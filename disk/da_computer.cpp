#include "disk/da_computer.h"

#include "disk/partition_walker.h"
#include "disk/stddisk.h"
#include "disk/view_list.h"

namespace {

int32_t last_computer_handle = 0;
da_computer* computers_first = nullptr;
da_computer* computers_last = nullptr;

}  // namespace

da_computer::da_computer() : handle(++last_computer_handle) {}

da_computer::~da_computer() {
  if (registered) {
    (previous_computer ? previous_computer->next_computer : computers_first) = next_computer;
    (next_computer ? next_computer->previous_computer : computers_last) = previous_computer;
  }
  delete_all_disks();
}

bool da_computer::is_persistent() { return false; }

bool da_computer::allows_write() { return write_allowed; }

bool da_computer::is_real() { return live; }

vol_handler* da_computer::get_default_volume() { return nullptr; }

int32_t da_computer::find_region(uint64_t, uint32_t, uint32_t) { return 0; }

void da_computer::register_computer() {
  if (registered) return;
  previous_computer = computers_last;
  (computers_last ? computers_last->next_computer : computers_first) = this;
  computers_last = this;
  registered = 1;
}

void da_computer::append_disk(stddisk* disk) { insert_disk_after(disk, last_disk); }

void da_computer::insert_disk_after(stddisk* disk, stddisk* after) {
  disk->computer = this;
  disk->previous_disk = after;
  disk->next_disk = after ? after->next_disk : first_disk;
  (disk->next_disk ? disk->next_disk->previous_disk : last_disk) = disk;
  (after ? after->next_disk : first_disk) = disk;
}

void da_computer::unlink_disk(stddisk* disk) {
  if (disk->computer != this) return;
  (disk->previous_disk ? disk->previous_disk->next_disk : first_disk) = disk->next_disk;
  (disk->next_disk ? disk->next_disk->previous_disk : last_disk) = disk->previous_disk;
  disk->next_disk = disk->previous_disk = nullptr;
  disk->computer = nullptr;
}

stddisk* da_computer::nth_disk(int32_t number) {
  for (stddisk* disk = first_disk; disk; disk = disk->next_disk) {
    if (--number == 0) return disk;
  }
  return nullptr;
}

int32_t da_computer::disk_count() {
  int32_t count = 0;
  for (stddisk* disk = first_disk; disk; disk = disk->next_disk) ++count;
  return count;
}

void da_computer::delete_all_disks() {
  while (last_disk) delete last_disk;  // a disk unlinks itself
}

da_computer* first_computer() { return computers_first; }

namespace {

void refill_partition_list(stddisk& disk, uint32_t flags) {
  disk.clear_partition_list();
  partition_walker walker(&disk, flags, nullptr);
  walk_all(walker);
}

}  // namespace

bool recompute_computer(da_computer* computer, uint32_t walker_flags, stddisk* disk) {
  if (!computer || !computer->is_real()) {
    rebuild_view_list();
    return false;
  }
  computer->refresh_flag = 0;
  for (stddisk* each = computer->first_disk; each; each = each->next_disk) {
    if (!each->has_table) continue;
    uint32_t flags = walker_flags;
    if (disk && disk != each) flags &= ~uint32_t(kWalkCollapse);
    if (disk != each) flags &= ~uint32_t(kWalkWriteBack);
    refill_partition_list(*each, flags);
  }
  rebuild_view_list();
  return true;
}

void refresh_computer(da_computer* computer, bool commit, stddisk* disk, int region_change) {
  uint32_t flags = (commit ? uint32_t(kWalkWriteBack) : 0u) |
                   (region_change == 1 ? uint32_t(kWalkCollapse) : 0u);
  recompute_computer(computer, flags, disk);
}

void refresh_computer(da_computer* computer) { recompute_computer(computer, 0, nullptr); }
