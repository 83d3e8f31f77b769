#include "disk/local_computer.h"

#include "core/scoped_mutex.h"
#include "disk/bios_disk_info.h"
#include "disk/change_notices.h"
#include "disk/device_channel.h"
#include "disk/device_record.h"
#include "disk/device_scan.h"
#include "disk/linux_disk.h"
#include "disk/volume_binding.h"

namespace {

local_computer* singleton = nullptr;

constexpr uint32_t kLocalComputerOptions = 0x008 | 0x040 | 0x100;

// The event thread finds the computer through the singleton under the notice lock.
void forget_singleton(local_computer* computer) {
  ScopedMutex guard(notice_lock());
  if (singleton == computer) singleton = nullptr;
}

}  // namespace

local_computer::~local_computer() { forget_singleton(this); }

void local_computer::release() {
  forget_singleton(this);
  plain_computer::release();
}

vol_handler* local_computer::get_default_volume() {
  volume_mounter_hook* mounter = volume_mounter();
  return mounter ? mounter->CreateVolHandler() : nullptr;
}

bool local_computer::scan_devices(uint32_t flags) { return scan_disks(this, flags); }

bool local_computer::open_devices(uint32_t) {
  if (device_state == 0) {
    setup_event_channel();
    load_bios_disk_info();
    detect_devfs();
    device_state = 3;
  }
  if (device_state <= 3 && start_event_thread() == 0) device_state = 4;
  options |= kLocalComputerOptions;
  value_108 = 1;
  return true;
}

bool local_computer::enumerate_disks() {
  bind_local_volumes(*this);
  return false;
}

bool local_computer::count_disks(uint32_t& count) {
  if (device_state <= 2) return false;
  ScopedMutex guard(notice_lock());
  rescan_device_map(kDiskMap);
  count = last_number(kDiskMap);
  return true;
}

stddisk* local_computer::create_disk(uint32_t number) {
  device_record record;
  if (!find_record(number, kDiskMap, record)) return nullptr;
  if (record.flags & (kDeviceArrayMember | kDeviceCdrom | kDeviceFlag6)) return nullptr;
  if (record.disk_object)
    return (record.flags & kDeviceSoftwareRaid) ? nullptr : record.disk_object;
  std::unique_ptr<disk_u> disk = make_linux_disk(record.device_path);
  if (!disk) return nullptr;
  disk->attach_device_record(number, record);
  record.disk_object = disk.get();
  store_record(record, kDiskMap, number);
  if (record.flags & kDeviceRemovable) {
    // The mount manager gives removable disks drive letters; the record outlives the disk.
    record.disk_object = nullptr;
    store_record(record, kDiskMap, number);
    return nullptr;
  }
  disk_u* made = disk.release();
  // A software-RAID device is kept by its record but not partitioned here.
  if (record.flags & kDeviceSoftwareRaid) return nullptr;
  return made;
}

void local_computer::close_devices() {
  stop_event_thread();
  // Changes go straight to the change lists until the thread runs again.
  if (device_state > 3) device_state = 3;
  destroy_md_disks();
  if (volume_mounter_hook* mounter = volume_mounter()) mounter->UnmountAll();
}

// Once the event thread runs, changes travel through the channel so that they reach the model on
// that thread, in the order written.
bool local_computer::sends_through_channel() const { return device_state > 3; }

void local_computer::notify_disks_changed() {
  if (!sends_through_channel()) return plain_computer::notify_disks_changed();
  send_command({kChannelDisksChanged});
}

void local_computer::notify_partitions_changed() {
  if (!sends_through_channel()) return plain_computer::notify_partitions_changed();
  send_command({kChannelPartitionsChanged});
}

void local_computer::notify_disk_changed(uint32_t device) {
  if (!sends_through_channel()) return plain_computer::notify_disk_changed(device);
  device_record record;
  if (find_record(device, kDiskMap, record))
    send_command({kChannelDeviceSettled, uint32_t(record.major), uint32_t(record.minor)});
}

void local_computer::notify_region_changed(uint32_t device, uint32_t start, uint32_t size) {
  if (!sends_through_channel()) return plain_computer::notify_region_changed(device, start, size);
  device_record record;
  if (find_record(device, kDiskMap, record))
    send_command(
        {kChannelRegionChanged, uint32_t(record.major), uint32_t(record.minor), start, 0, size, 0});
}

void local_computer::notify_partition_changed(uint32_t number) {
  if (!sends_through_channel()) return plain_computer::notify_partition_changed(number);
  device_record record;
  if (find_record(number, kPartitionMap, record))
    send_command({kChannelPartitionChanged, uint32_t(record.major), uint32_t(record.minor)});
}

local_computer* local_computer_get(uint32_t arg) {
  if (singleton) return singleton;
  {
    ScopedMutex guard(notice_lock());
    singleton = new local_computer;
  }
  singleton->register_computer();
  if (singleton->is_persistent()) return singleton;
  singleton->requests |= kRequestRescan | kRequestEnumerate;
  rescan_computer(singleton, arg);
  return singleton;
}

local_computer* local_computer_instance() { return singleton; }

bool is_local_computer(da_computer* computer) {
  return dynamic_cast<local_computer*>(computer) != nullptr;
}

void destroy_md_disks() {
  for (;;) {
    stddisk* found = nullptr;
    {
      ScopedMutex guard(notice_lock());
      for (const auto& [key, record] : disk_map()) {
        if ((record.flags & kDeviceSoftwareRaid) && record.disk_object) {
          found = record.disk_object;
          break;
        }
      }
    }
    if (!found) return;
    delete found;  // its destructor lets go of the record
  }
}
