#include "disk/da_computer.h"

#include "core/scoped_mutex.h"
#include "disk/change_notices.h"
#include "disk/device_channel.h"
#include "disk/disk_trees.h"
#include "disk/engine_hooks.h"
#include "disk/stddisk.h"

namespace {

int32_t last_computer_handle = 0;
da_computer* computers_first = nullptr;
da_computer* computers_last = nullptr;

}  // namespace

volatile uint8_t global_change_flag = 0;

fdisk_object::fdisk_object() : computer_state_tag(state_tag("STCS")) {}

fdisk_object::~fdisk_object() { computer_state_tag = state_tag("STDS"); }

void fdisk_object::release() {
  computer_state_tag = state_tag("MYDS");
  delete this;
}

da_computer::da_computer() : handle(++last_computer_handle) {}

da_computer::~da_computer() {
  if (registered) {
    (previous_computer ? previous_computer->next_computer : computers_first) = next_computer;
    (next_computer ? next_computer->previous_computer : computers_last) = previous_computer;
    registered = 0;
  }
  changes.clear();
  delete_all_disks();
}

void da_computer::release() {
  if (!is_persistent()) {
    for (stddisk* disk = first_disk; disk; disk = disk->next_disk) drop_both_trees(*disk);
  }
  fdisk_object::release();  // the destructor unlinks it
}

vol_handler* da_computer::get_default_volume() { return nullptr; }
bool da_computer::is_persistent() { return false; }
bool da_computer::is_real() { return live; }
bool da_computer::allows_write() { return write_allowed; }
bool da_computer::get_option8() { return false; }

void da_computer::request_rescan() {
  {
    ScopedMutex guard(notice_lock());
    requests |= kRequestRescan;
  }
  global_change_flag = 1;
}

void da_computer::request_refresh() {
  {
    ScopedMutex guard(notice_lock());
    requests |= kRequestEnumerate;
  }
  global_change_flag = 1;
}

void da_computer::add_watch(uint32_t device) { add_watch(device, 0, 1); }

void da_computer::add_watch(uint32_t device, uint32_t start, uint32_t size) {
  if (device == 0) return;
  {
    ScopedMutex guard(notice_lock());
    for (const change_record& record : changes) {
      if (record.device != device) continue;
      if (start == 0 && size == 1) return;
      const uint64_t end = uint64_t(start) + size - 1;
      if (start >= record.start && end <= uint64_t(record.start) + record.size - 1) return;
    }
    changes.push_back({device, 0, nullptr, start, size});
  }
  global_change_flag = 1;
}

void da_computer::add_volume_watch(uint32_t number) {
  if (number == 0) return;
  {
    ScopedMutex guard(notice_lock());
    for (const change_record& record : changes)
      if (record.volume == number) return;
    changes.push_back({0, number, nullptr, 0, 0});
  }
  global_change_flag = 1;
}

bool da_computer::scan_devices(uint32_t) { return false; }
bool da_computer::open_devices(uint32_t) { return true; }
bool da_computer::enumerate_disks() { return false; }
bool da_computer::count_disks(uint32_t&) { return false; }
stddisk* da_computer::create_disk(uint32_t) { return nullptr; }
uint32_t da_computer::get_letter_mask() { return 0; }
int32_t da_computer::find_region(uint64_t, uint32_t, uint32_t) { return 0; }
bool da_computer::count_volumes(uint32_t&) { return false; }
vol_handler* da_computer::get_volume(uint32_t) { return nullptr; }

void da_computer::notify_disks_changed() {
  request_rescan();
  notify_change();
}

void da_computer::notify_partitions_changed() {
  request_refresh();
  notify_change();
}

void da_computer::notify_disk_changed(uint32_t device) {
  add_watch(device);
  notify_change();
}

void da_computer::notify_region_changed(uint32_t device, uint32_t start, uint32_t size) {
  add_watch(device, start, size);
  notify_change();
}

void da_computer::notify_partition_changed(uint32_t number) {
  add_volume_watch(number);
  notify_change();
}

void da_computer::register_computer() {
  if (registered) return;
  previous_computer = computers_last;
  (computers_last ? computers_last->next_computer : computers_first) = this;
  computers_last = this;
  registered = 1;
  computer_state_tag = state_tag("MYCS");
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
  // A disk may name its computer before it is put into the list.
  const bool linked = disk->previous_disk || first_disk == disk;
  if (linked) {
    (disk->previous_disk ? disk->previous_disk->next_disk : first_disk) = disk->next_disk;
    (disk->next_disk ? disk->next_disk->previous_disk : last_disk) = disk->previous_disk;
  }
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

void plain_computer::release() {
  release_volumes(this);
  close_devices();
  da_computer::release();
}

bool plain_computer::allows_write() { return allows_write_value; }

void plain_computer::close_devices() {}

da_computer* first_computer() { return computers_first; }

da_computer* da_next_computer(da_computer* computer, bool (*predicate)(da_computer*)) {
  computer = computer ? computer->next_computer : computers_first;
  while (computer && predicate && !predicate(computer)) computer = computer->next_computer;
  return computer;
}

da_computer* da_computer_by_handle(int32_t handle) {
  for (da_computer* computer = computers_first; computer; computer = computer->next_computer)
    if (computer->handle == handle) return computer;
  return nullptr;
}

void release_matching_computers(bool (*predicate)(da_computer*)) {
  for (da_computer* computer = computers_last; computer;) {
    da_computer* previous = computer->previous_computer;
    if (!predicate || predicate(computer)) computer->release();
    computer = previous;
  }
}

void release_all_computers() { release_matching_computers(nullptr); }

bool application_computers_installed() { return false; }

void save_letter_masks() {
  for (da_computer* computer = computers_first; computer; computer = computer->next_computer)
    computer->saved_letter_mask = computer->letter_mask;
}

void restore_letter_masks() {
  for (da_computer* computer = computers_first; computer; computer = computer->next_computer)
    computer->letter_mask = computer->saved_letter_mask;
}

bool any_refresh_flag() {
  for (da_computer* computer = computers_first; computer; computer = computer->next_computer)
    if (computer->refresh_flag) return true;
  return false;
}
