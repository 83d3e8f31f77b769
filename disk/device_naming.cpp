#include "disk/device_naming.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "core/device_guard.h"
#include "core/system_root.h"

namespace {

constexpr unsigned long kScsiSendCommand = 1;
constexpr unsigned long kScsiGetIdLun = 0x5382;

bool is_array_controller_major(int32_t major) {
  return (major >= 48 && major <= 55) || (major >= 72 && major <= 79) ||
         (major >= 104 && major <= 111);
}

constexpr int32_t kSoftwareRaidMajor = 9;
constexpr int32_t kAtaRaidMajor = 114;

// The text after the first '/', or the whole text when it has none.
std::string after_first_slash(const std::string& text) {
  const size_t slash = text.find('/');
  return slash == std::string::npos ? text : text.substr(slash + 1);
}

bool all_digits(const std::string& text, size_t from) {
  if (from >= text.size()) return false;
  for (size_t i = from; i < text.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// NVMe namespaces (nvme0n1) and MMC cards (mmcblk0) end in a digit like partitions do: the
// kernel's own record tells them apart, else their name patterns.
bool is_numbered_disk_family(const std::string& name) {
  return name.starts_with("nvme") || name.starts_with("mmcblk");
}

bool numbered_family_is_whole(const std::string& name) {
  const std::string sys = Processor::SystemPath("/sys/class/block/" + name);
  if (::access(sys.c_str(), F_OK) == 0) return ::access((sys + "/partition").c_str(), F_OK) != 0;
  const size_t p = name.rfind('p');
  const bool has_partition_suffix = p != std::string::npos && p > 0 &&
                                    std::isdigit(static_cast<unsigned char>(name[p - 1])) &&
                                    all_digits(name, p + 1);
  return !has_partition_suffix;
}

// The text after the last '/' of the path, with that slash.
std::string last_component(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash);
}

}  // namespace

bool is_ide_major(int32_t major) {
  switch (major) {
    case 3:
    case 22:
    case 33:
    case 34:
    case 56:
    case 57:
    case 88:
    case 89:
    case 90:
    case 91:
      return true;
    default:
      return false;
  }
}

bool is_scsi_disk_major(int32_t major) { return major == 8 || (major >= 65 && major <= 71); }

bool is_whole_disk_name(int32_t major, const std::string& name) {
  if (name.find('/') != std::string::npos) {
    const std::string tail = last_component(name);
    if (tail == "/disc") return true;
    if (tail.find("/part") != std::string::npos) return false;
  }
  if (name.size() <= 2) return false;
  if (major == kSoftwareRaidMajor) return false;
  if (is_array_controller_major(major)) {
    int c = 0, d = 0, p = 0;
    return std::sscanf(after_first_slash(name).c_str(), "c%dd%dp%d", &c, &d, &p) != 3;
  }
  if (major == kAtaRaidMajor) {
    int d = 0, p = 0;
    return std::sscanf(after_first_slash(name).c_str(), "d%dp%d", &d, &p) != 2;
  }
  if (is_numbered_disk_family(name)) return numbered_family_is_whole(name);
  return !std::isdigit(static_cast<unsigned char>(name.back()));
}

int32_t ide_drive_index(int32_t major, int32_t minor) {
  static constexpr int32_t kIdeMajors[] = {3, 22, 33, 34, 56, 57, 88, 89, 90, 91};
  for (int32_t i = 0; i < 10; ++i)
    if (kIdeMajors[i] == major) return minor / 64 + 2 * i;
  return minor / 64;
}

void parse_ide_name(const std::string& name, device_record& record) {
  if (name.size() < 3) return;
  const int32_t i = name[2] - 'a';
  record.host = i / 4;
  record.bus = (i / 2) % 2;
  record.target = i % 2;
}

void parse_devfs_address(const std::string& path, device_record& record) {
  const size_t host = path.find("host");
  if (host == std::string::npos) return;
  unsigned h = 0, b = 0, t = 0, l = 0;
  const int parsed =
      std::sscanf(path.c_str() + host, "host%u/bus%u/target%u/lun%u", &h, &b, &t, &l);
  if (parsed >= 1) record.host = int32_t(h);
  if (parsed >= 2) record.bus = int32_t(b);
  if (parsed >= 3) record.target = int32_t(t);
  if (parsed >= 4) record.lun = int32_t(l);
}

void scsi_address(const std::string& path, device_record& record) {
  const int fd =
      Processor::GuardedOpen(Processor::SystemPath(path).c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  uint32_t words[2] = {};
  if (::ioctl(fd, kScsiGetIdLun, words) == 0) {
    record.host = int32_t((words[0] >> 24) & 0xFF);
    record.bus = int32_t((words[0] >> 16) & 0xFF);
    record.target = int32_t(words[0] & 0xFF);
    record.lun = int32_t(words[1]);
  }
  ::close(fd);
}

void parse_controller_name(const std::string& name, device_record& record) {
  int c = 0, d = 0;
  const int parsed = std::sscanf(after_first_slash(name).c_str(), "c%dd%d", &c, &d);
  if (parsed >= 1) record.host = c;
  if (parsed >= 2) record.target = d;
}

void parse_ataraid_name(const std::string& name, device_record& record) {
  int d = 0;
  if (std::sscanf(after_first_slash(name).c_str(), "d%d", &d) == 1) record.target = d;
  record.host = record.bus = record.lun = 0;
}

void parse_ataraid_devfs(const std::string& path, device_record& record) {
  unsigned d = 0;
  if (std::sscanf(after_first_slash(path).c_str(), "ataraid/disc%u", &d) == 1)
    record.target = int32_t(d);
  record.host = record.bus = record.lun = 0;
}

bool read_ide_media(int interface, char letter, std::string& media) {
  char path[64];
  std::snprintf(path, sizeof path, "/proc/ide/ide%c/hd%c/media", char('0' + interface), letter);
  std::ifstream file(Processor::SystemPath(path), std::ios::binary);
  if (!file) return false;
  char text[80] = {};
  file.read(text, 79);
  media.assign(text, size_t(file.gcount()));
  return true;
}

std::string devfs_ide_path(const std::string& name) {
  device_record address;
  parse_ide_name(name, address);
  std::string path = "ide/host0/bus0/target0/lun0/";
  path[9] = char(path[9] + address.host);
  path[14] = char(path[14] + address.bus);
  path[22] = char(path[22] + address.target);
  path = device_prefix() + path;
  const int index = name.size() >= 3 ? name[2] - 'a' : 0;
  std::string media;
  if (read_ide_media(index / 2, char('a' + index), media)) {
    if (media == "cdrom\n") path += "cd";
    if (media == "disk\n") path += "disc";
  }
  return path;
}

bool classify_device(device_record& record) {
  const bool devfs = devfs_mode() == 1;
  const std::string name = name_of_path(record.device_path);
  if (is_ide_major(record.major)) {
    if (devfs)
      parse_devfs_address(record.device_path, record);
    else
      parse_ide_name(name, record);
    record.bus_kind = kBusIde;
    const int32_t index = ide_drive_index(record.major, record.minor);
    std::string media;
    if (!read_ide_media(index / 2, char('a' + index), media)) return false;
    if (media == "cdrom\n") record.flags |= kDeviceRemovable | kDeviceCdrom;
    return true;
  }
  if (record.major == kSoftwareRaidMajor) return true;
  if (is_scsi_disk_major(record.major)) {
    record.bus_kind = kBusScsi;
    scsi_address(record.device_path, record);
    return true;
  }
  if (is_array_controller_major(record.major)) {
    if (devfs)
      parse_devfs_address(record.device_path, record);
    else
      parse_controller_name(name, record);
    record.bus_kind = kBusArrayController;
    return true;
  }
  if (record.major == kAtaRaidMajor) {
    if (devfs)
      parse_ataraid_devfs(record.device_path, record);
    else
      parse_ataraid_name(name, record);
    record.bus_kind = kBusArrayController;
    return true;
  }
  return false;
}

bool scsi_inquiry(const std::string& path, uint8_t (&reply)[36]) {
  const int fd = ::open(Processor::SystemPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  // The generic SCSI request: input length, output length, then the command, where the reply
  // comes back.
  uint8_t request[104] = {};
  const uint32_t lengths[2] = {0, 36};
  std::memcpy(request, lengths, sizeof lengths);
  const uint8_t inquiry[6] = {0x12, 0, 0, 0, 36, 0};
  std::memcpy(request + 8, inquiry, sizeof inquiry);
  const bool answered = ::ioctl(fd, kScsiSendCommand, request) == 0;
  ::close(fd);
  if (answered) std::memcpy(reply, request + 8, sizeof reply);
  return answered;
}

bool is_absent_removable(const std::string& path) {
  uint8_t reply[36];
  if (!scsi_inquiry(path, reply)) return false;
  const bool removable = reply[1] & 0x80;
  const bool response_format = (reply[3] & 0x0F) > 1;
  const bool nothing_connected = (reply[0] >> 5) == 1;
  return removable && response_format && nothing_connected;
}

namespace {

std::string devfs_short_name(const device_record& record) {
  std::string name;
  switch (record.bus_kind) {
    case kBusScsi:
      name = "scsi";
      break;
    case kBusIde:
      name = std::string("hd") + char('a' + ide_drive_index(record.major, record.minor));
      break;
    case kBusFirewire:
      name = "firewire";
      break;
    case kBusUsb:
      name = "usb";
      break;
    case kBusArrayController:
      name = "raid";
      break;
    default:
      if (record.major == kSoftwareRaidMajor) return "md" + std::to_string(record.minor);
      name = "unknown";
  }
  if (record.bus_kind != kBusIde) name += std::to_string(record.host + record.bus + record.target);
  const size_t part = record.device_path.rfind("/part");
  if (part != std::string::npos) {
    if (record.bus_kind != kBusIde) name += 'p';
    name += record.device_path.substr(part + 5);
  }
  return name;
}

}  // namespace

void build_short_names(device_map& map) {
  for (auto& [key, record] : map) {
    record.short_name =
        devfs_mode() == 1 ? devfs_short_name(record) : name_of_path(record.device_path);
  }
}
