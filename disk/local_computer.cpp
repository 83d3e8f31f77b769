#include "disk/local_computer.h"

#include "disk/device_record.h"
#include "disk/device_scan.h"
#include "disk/linux_disk.h"

namespace {

local_computer* singleton = nullptr;

constexpr uint32_t kLocalComputerOptions = 0x008 | 0x040 | 0x100;

}  // namespace

local_computer::~local_computer() {
  if (singleton == this) singleton = nullptr;
}

void local_computer::release() {
  if (singleton == this) singleton = nullptr;
  plain_computer::release();
}

// Volumes are bound to the partitions by the volume layer.
vol_handler* local_computer::get_default_volume() { return nullptr; }

bool local_computer::scan_devices(uint32_t flags) { return scan_disks(this, flags); }

// The event channel and the BIOS disk information are set up here once they exist; until then
// there is no event thread and the device state stays 3.
bool local_computer::open_devices(uint32_t) {
  if (device_state == 0) {
    detect_devfs();
    device_state = 3;
  }
  options |= kLocalComputerOptions;
  value_108 = 1;
  return true;
}

// Volume handlers and drive letters are bound by the volume layer.
bool local_computer::enumerate_disks() { return false; }

bool local_computer::count_disks(uint32_t& count) {
  if (device_state <= 2) return false;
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

// The mount manager releases its drive letters here once it exists.
void local_computer::close_devices() { destroy_md_disks(); }

local_computer* local_computer_get(uint32_t arg) {
  if (singleton) return singleton;
  singleton = new local_computer;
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
    for (const auto& [key, record] : disk_map()) {
      if ((record.flags & kDeviceSoftwareRaid) && record.disk_object) {
        found = record.disk_object;
        break;
      }
    }
    if (!found) return;
    delete found;  // its destructor lets go of the record
  }
}
