#include "mounting/recorder_devices.h"

#include <unistd.h>

#include <cstring>

#include "core/system_root.h"
#include "mounting/cdrom_handler.h"
#include "mounting/linux_mount_manager.h"

namespace {

constexpr size_t kLinkCapacity = 1023;
// "dev=" and the path must fit the record's device field with its NUL.
constexpr size_t kLongestGenericPath = 51;
constexpr const char* kParent = "../";

std::optional<std::string> ReadLink(const std::string& path) {
  char target[kLinkCapacity];
  const ssize_t length = ::readlink(Processor::SystemPath(path).c_str(), target, sizeof target);
  if (length < 0) return std::nullopt;
  return std::string(target, size_t(length));
}

backupmedia::RecorderInfo ListedDevice(const std::string& generic, char16_t letter) {
  backupmedia::RecorderInfo record{};
  record.kind = backupmedia::kListedDevice;
  const std::string argument = "dev=" + generic;
  std::memcpy(record.device.data(), argument.c_str(), argument.size() + 1);
  record.drivePath[0] = letter;
  record.drivePath[1] = u':';
  record.drivePath[2] = u'\\';
  record.noDrivePath = 1;
  return record;
}

}  // namespace

std::optional<std::string> GenericDeviceOfLink(const std::string& device_path,
                                               std::string link_target) {
  if (link_target.empty() || link_target[0] == '/') return std::nullopt;
  size_t position = device_path.rfind('/');
  if (position == std::string::npos) return std::nullopt;
  while (link_target.compare(0, 3, kParent) == 0) {
    link_target.erase(0, 3);
    if (position == 0) return std::nullopt;
    position = device_path.rfind('/', position - 1);
    if (position == std::string::npos || position == 0) return std::nullopt;
  }
  const size_t last = link_target.rfind('/');
  const std::string directory = last == std::string::npos ? "" : link_target.substr(0, last + 1);
  return device_path.substr(0, position + 1) + directory + "generic";
}

void LinuxMountManager::ListRecorderDevices(backupmedia::RecorderList& list) {
  for (int letter = 0; letter < kLetters; ++letter) {
    const char16_t name = char16_t(u'A' + letter);
    auto* drive = dynamic_cast<CDROMHandler*>(HandlerOf(name));
    if (!drive || drive->Kind() != dk_cdrom) continue;
    std::optional<std::string> target = ReadLink(drive->device_path());
    if (!target) continue;
    std::optional<std::string> generic = GenericDeviceOfLink(drive->device_path(), *target);
    if (!generic || generic->size() > kLongestGenericPath) continue;
    if (::access(Processor::SystemPath(*generic).c_str(), R_OK | W_OK) != 0) continue;
    list.push_back(ListedDevice(*generic, name));
  }
}
