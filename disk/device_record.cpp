#include "disk/device_record.h"

#include <sys/utsname.h>
#include <unistd.h>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "disk/device_channel.h"

namespace {

bool exists(const char* path) { return ::access(Processor::SystemPath(path).c_str(), F_OK) == 0; }

// The last "/part" of a device-file-system path cut off and "/disc" put in its place; empty when
// the path has no "/part".
std::string devfs_disc_of(const std::string& path) {
  const size_t part = path.rfind("/part");
  if (part == std::string::npos) return {};
  return path.substr(0, part) + "/disc";
}

}  // namespace

device_map& disk_map() {
  static device_map map;
  return map;
}

device_map& partition_map() {
  static device_map map;
  return map;
}

device_map& map_of_kind(int kind) { return kind == kDiskMap ? disk_map() : partition_map(); }

std::string& device_prefix() {
  static std::string prefix = "/dev/";
  return prefix;
}

int& devfs_mode() {
  static int mode = -1;
  return mode;
}

void detect_devfs() {
  ScopedMutex guard(notice_lock());
  if (exists("/devfs/.devfsd")) {
    devfs_mode() = 1;
    device_prefix() = "/devfs/";
    return;
  }
  if (!exists("/dev/.devfsd")) {
    devfs_mode() = 0;
    return;
  }
  device_prefix() = "/dev/";
  if (exists("/etc/mandrake-release")) {
    devfs_mode() = 1;
    return;
  }
  struct utsname name;
  if (::uname(&name) != 0) {
    devfs_mode() = 1;
    return;
  }
  devfs_mode() = std::string(name.release).starts_with("2.6.") ? 0 : 1;
}

std::string name_of_path(const std::string& path) {
  ScopedMutex guard(notice_lock());
  const std::string& prefix = device_prefix();
  return path.starts_with(prefix) ? path.substr(prefix.size()) : path;
}

bool find_record(uint32_t number, int kind, device_record& record) {
  ScopedMutex guard(notice_lock());
  const device_map& map = map_of_kind(kind);
  auto found = map.find(number);
  if (found == map.end()) return false;
  record = found->second;
  return true;
}

bool store_record(const device_record& record, int kind, uint32_t number) {
  ScopedMutex guard(notice_lock());
  device_map& map = map_of_kind(kind);
  auto found = map.find(number);
  if (found == map.end()) return false;
  found->second = record;
  return true;
}

void erase_record(uint32_t number, int kind) {
  ScopedMutex guard(notice_lock());
  map_of_kind(kind).erase(number);
}

uint32_t last_number(int kind) {
  ScopedMutex guard(notice_lock());
  const device_map& map = map_of_kind(kind);
  return map.empty() ? 0 : map.rbegin()->first;
}

bool find_number_by_device(int32_t major, int32_t minor, int kind, uint32_t& number) {
  ScopedMutex guard(notice_lock());
  for (const auto& [key, record] : map_of_kind(kind)) {
    if (record.major == major && record.minor == minor) {
      number = key;
      return true;
    }
  }
  return false;
}

bool find_disk_of_partition(const device_record& partition, uint32_t& number) {
  ScopedMutex guard(notice_lock());
  const device_map& disks = disk_map();
  if (disks.empty()) return false;
  if (devfs_mode() != 1) {
    for (const auto& [key, disk] : disks) {
      if (partition.device_path.find(disk.device_path) != std::string::npos) {
        number = key;
        return true;
      }
    }
    return false;
  }
  if (partition.flags & kDeviceSoftwareRaid) return false;
  const std::string disc = devfs_disc_of(partition.device_path);
  if (disc.empty()) return false;
  for (const auto& [key, disk] : disks) {
    if (disk.device_path == disc) {
      number = key;
      return true;
    }
  }
  return false;
}

void list_removable_devices(std::vector<std::string>& list) {
  ScopedMutex guard(notice_lock());
  list.clear();
  for (const auto& [key, record] : disk_map())
    if (record.flags & kDeviceRemovable) list.push_back(record.device_path);
}

void reset_device_maps() {
  ScopedMutex guard(notice_lock());
  disk_map().clear();
  partition_map().clear();
  device_prefix() = "/dev/";
  devfs_mode() = -1;
}
