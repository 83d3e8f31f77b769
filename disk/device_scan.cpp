#include "disk/device_scan.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "disk/device_channel.h"
#include "disk/device_naming.h"

namespace {

constexpr size_t kLinePiece = 510;
constexpr unsigned long kArrayMembers = 0x80108800;

// Reads a number with strtol in base 0; false when there is none.
bool next_number(const char*& cursor, long& value) {
  char* end = nullptr;
  value = std::strtol(cursor, &end, 0);
  if (end == cursor) return false;
  cursor = end;
  return true;
}

// Major, minor, the size in 1024-byte blocks, and the name; false for lines that are not a device.
bool parse_partition_line(const std::string& line, device_record& record, std::string& name) {
  const char* cursor = line.c_str();
  long major = 0, minor = 0, blocks = 0;
  if (!next_number(cursor, major) || !next_number(cursor, minor) || !next_number(cursor, blocks))
    return false;
  while (*cursor == ' ' || *cursor == '\t') ++cursor;
  const char* end = cursor;
  while (*end && *end != ' ' && *end != '\t' && *end != '\n' && *end != '\r') ++end;
  name.assign(cursor, end);
  if (name.empty()) return false;
  record.major = int32_t(major);
  record.minor = int32_t(minor);
  record.sector_count = uint32_t(blocks);
  return true;
}

bool read_sys_number(const std::string& name, const char* field, uint32_t& value) {
  std::string sys_name = name;
  std::replace(sys_name.begin(), sys_name.end(), '/', '!');
  std::ifstream file(Processor::SystemPath("/sys/class/block/" + sys_name + "/" + field));
  unsigned long long number = 0;
  if (!(file >> number)) return false;
  value = uint32_t(number);
  return true;
}

// A partition's place: the event channel's answer, else the kernel's sysfs record; without both
// the whole block count from the start of the disk, in 512-byte sectors like the disk map.
void place_partition(device_record& record, const std::string& name) {
  device_information answer;
  if (active_device_channel().device_info(record.major, record.minor, answer)) {
    record.start_sector = answer.start_sector;
    record.sector_count = answer.sector_count;
    return;
  }
  uint32_t start = 0, size = 0;
  if (read_sys_number(name, "start", start) && read_sys_number(name, "size", size)) {
    record.start_sector = start;
    record.sector_count = size;
    return;
  }
  record.start_sector = 0;
  record.sector_count *= 2;
}

// Whether the line's device belongs in the map of this kind, with its place and size set.
bool keep_for_kind(device_record& record, const std::string& name, int kind) {
  const bool whole = is_whole_disk_name(record.major, name);
  if (record.major == 9) record.flags |= kDeviceSoftwareRaid;
  if (kind == kDiskMap) {
    if (!whole && !(record.flags & kDeviceSoftwareRaid)) return false;
    record.sector_count *= 2;
    record.start_sector = 0;
    return true;
  }
  if (whole) return false;
  place_partition(record, name);
  return true;
}

std::string path_for_name(const std::string& name) {
  if (devfs_mode() == 1 && name.size() == 3 && name.starts_with("hd")) return devfs_ide_path(name);
  return device_prefix() + name;
}

bool read_device_list(int kind, std::vector<device_record>& list) {
  std::ifstream file(Processor::SystemPath("/proc/partitions"), std::ios::binary);
  if (!file) return false;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  size_t position = 0;
  while (position < text.size()) {
    size_t end = text.find('\n', position);
    if (end == std::string::npos) end = text.size();
    // A longer line comes in pieces, each parsed as a line of its own.
    const size_t length = std::min(end - position, kLinePiece);
    const std::string line = text.substr(position, length);
    position += length;
    if (position == end) ++position;
    device_record record;
    std::string name;
    if (!parse_partition_line(line, record, name)) continue;
    if (!keep_for_kind(record, name, kind)) continue;
    record.device_path = path_for_name(name);
    classify_device(record);
    if (record.flags & kDeviceCdrom) continue;
    if (is_scsi_disk_major(record.major) && is_absent_removable(record.device_path)) continue;
    list.push_back(std::move(record));
  }
  return true;
}

bool same_device(const device_record& a, const device_record& b) {
  return a.major == b.major && a.minor == b.minor;
}

}  // namespace

bool rescan_device_map(int kind) {
  ScopedMutex guard(notice_lock());
  std::vector<device_record> list;
  if (!read_device_list(kind, list)) return false;
  device_map& target = map_of_kind(kind);
  if (target.empty()) {
    mark_usb_and_firewire(list);
    std::stable_sort(list.begin(), list.end(), [](const device_record& a, const device_record& b) {
      return a.device_path < b.device_path;
    });
  }
  device_map fresh;
  uint32_t key = 0;
  for (device_record& record : list) fresh.emplace(++key, std::move(record));
  build_short_names(fresh);
  if (kind == kDiskMap) mark_array_members(fresh);
  if (!target.empty() && !fresh.empty())
    return kind == kDiskMap ? merge_disk_map(target, fresh) : merge_partition_map(target, fresh);
  target = std::move(fresh);
  return true;
}

void mark_usb_and_firewire(std::vector<device_record>& list) {
  DIR* directory = ::opendir(Processor::SystemPath("/proc/scsi").c_str());
  if (!directory) return;
  while (const dirent* entry = ::readdir(directory)) {
    const std::string name = entry->d_name;
    int32_t kind = 0;
    if (name.starts_with("usb-storage"))
      kind = kBusUsb;
    else if (name.starts_with("sbp2"))
      kind = kBusFirewire;
    else if (name.starts_with("aacraid"))
      kind = kBusScsi;
    else
      continue;
    for (device_record& record : list) {
      if (record.bus_kind != kBusScsi) continue;
      const std::string host = "/proc/scsi/" + name + "/" + std::to_string(record.host);
      if (::access(Processor::SystemPath(host).c_str(), R_OK) != 0) continue;
      if (name.starts_with("aacraid"))
        record.flags &= uint8_t(~kDeviceRemovableTest);
      else
        record.bus_kind = kind;
    }
  }
  ::closedir(directory);
}

namespace {

void mark_members_of(device_map& map, int fd) {
  uint16_t members[8] = {};
  const int count = ::ioctl(fd, kArrayMembers, members);
  for (int i = 0; i < count && i < 8; ++i) {
    const int32_t major = members[i] >> 8, minor = members[i] & 0xFF;
    for (auto& [key, other] : map)
      if (other.major == major && other.minor == minor) other.flags |= kDeviceArrayMember;
  }
}

}  // namespace

void mark_array_members(device_map& map) {
  for (auto& [key, record] : map) {
    const int fd = ::open(Processor::SystemPath(record.device_path).c_str(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    unsigned long sectors = 0;
    if (::ioctl(fd, BLKGETSIZE, &sectors) == 0) record.sector_count = uint32_t(sectors);
    if (record.bus_kind == kBusArrayController) mark_members_of(map, fd);
    ::close(fd);
  }
}

namespace {

// Takes the first old record (in key order) that the predicate pairs with the new one.
template <typename Match>
device_map::iterator find_partner(device_map& old_map, const device_record& fresh, Match match) {
  return std::find_if(old_map.begin(), old_map.end(),
                      [&](const auto& old) { return match(old.second, fresh); });
}

// The new records no old one took, under keys after the old largest.
void append_remaining(device_map& result, device_map& fresh, uint32_t next) {
  for (auto& [key, record] : fresh) result.emplace(next++, std::move(record));
}

}  // namespace

bool merge_disk_map(device_map& old_map, device_map& fresh) {
  const uint32_t next = old_map.empty() ? 1 : old_map.rbegin()->first + 1;
  device_map result;
  for (auto each = fresh.begin(); each != fresh.end();) {
    auto partner = find_partner(old_map, each->second, [](const auto& old, const auto& recent) {
      return same_device(old, recent) && old.sector_count == recent.sector_count;
    });
    if (partner == old_map.end()) {
      ++each;
      continue;
    }
    each->second.disk_object = partner->second.disk_object;
    result.emplace(partner->first, std::move(each->second));
    old_map.erase(partner);
    each = fresh.erase(each);
  }
  const bool changed = !fresh.empty() || !old_map.empty();
  append_remaining(result, fresh, next);
  old_map = std::move(result);
  if (changed) active_device_channel().send_command(kChannelDisksChanged, 0, 0);
  return true;
}

namespace {

// The disk's path as a prefix of its partitions' paths.
bool disk_prefix_of(const device_record& partition, std::string& prefix) {
  uint32_t number = 0;
  device_record disk;
  if (!find_number_by_device(partition.major, partition.minor, kDiskMap, number) &&
      !find_disk_of_partition(partition, number))
    return false;
  if (!find_record(number, kDiskMap, disk)) return false;
  prefix = disk.device_path;
  if (devfs_mode() == 1 && prefix.ends_with("/disc")) prefix.resize(prefix.size() - 5);
  return true;
}

void rematch_by_place(device_map& old_map, device_map& fresh) {
  for (auto& [key, old] : old_map) {
    if (!(old.flags2 & kDeviceMatchByPlace)) continue;
    std::string prefix;
    if (!disk_prefix_of(old, prefix)) continue;
    for (auto each = fresh.begin(); each != fresh.end(); ++each) {
      const device_record& recent = each->second;
      if (recent.device_path.find(prefix) == std::string::npos ||
          recent.start_sector != old.start_sector || recent.sector_count != old.sector_count)
        continue;
      const uint8_t kept_flags2 = old.flags2;
      old = recent;
      old.flags2 = kept_flags2;
      fresh.erase(each);
      break;
    }
  }
}

bool same_disk(const device_record& a, const device_record& b) {
  uint32_t disk_a = 0, disk_b = 0;
  return find_disk_of_partition(a, disk_a) && find_disk_of_partition(b, disk_b) && disk_a == disk_b;
}

bool partitions_pair(const device_record& old, const device_record& recent) {
  if ((old.flags & kDeviceFlag7) || (old.flags2 & kDeviceMatchByPlace)) return false;
  if (old.start_sector != recent.start_sector || old.sector_count != recent.sector_count)
    return false;
  return same_device(old, recent) || same_disk(old, recent);
}

}  // namespace

bool merge_partition_map(device_map& old_map, device_map& fresh) {
  rematch_by_place(old_map, fresh);
  const uint32_t next = old_map.empty() ? 1 : old_map.rbegin()->first + 1;
  device_map result;
  for (auto each = fresh.begin(); each != fresh.end();) {
    auto partner = find_partner(old_map, each->second, partitions_pair);
    if (partner == old_map.end()) {
      ++each;
      continue;
    }
    result.insert(old_map.extract(partner));
    each = fresh.erase(each);
  }
  bool changed = !fresh.empty();
  // Records re-matched by place stay under their keys.
  for (auto each = old_map.begin(); each != old_map.end();) {
    if (each->second.flags2 & kDeviceMatchByPlace) {
      result.insert(old_map.extract(each++));
    } else {
      changed = true;
      ++each;
    }
  }
  append_remaining(result, fresh, next);
  old_map = std::move(result);
  if (changed) active_device_channel().send_command(kChannelPartitionsChanged, 0, 0);
  return true;
}
