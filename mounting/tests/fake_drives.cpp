#include "mounting/tests/fake_drives.h"

#include <linux/cdrom.h>
#include <scsi/scsi_ioctl.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/system_root.h"
#include "mounting/device_calls.h"

namespace mtest {
namespace {

FakeDrives* active = nullptr;
device_calls saved{};

}  // namespace

FakeDrives::FakeDrives() {
  active = this;
  saved = SetDeviceCalls({Ioctl, Mount, Umount});
  floppy.size = 2880;
  floppy.sect = 18;
  floppy.head = 2;
  floppy.track = 80;
  std::filesystem::create_directories(Processor::SystemPath("/proc"));
  WriteTable({});
}

FakeDrives::~FakeDrives() {
  SetDeviceCalls(saved);
  active = nullptr;
}

std::vector<std::string> FakeDrives::Table() const {
  std::ifstream file(Processor::SystemPath("/proc/mounts"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

void FakeDrives::WriteTable(const std::vector<std::string>& lines) const {
  std::ofstream file(Processor::SystemPath("/proc/mounts"), std::ios::trunc);
  for (const std::string& line : lines) file << line << '\n';
}

bool FakeDrives::TakeChange() {
  ++media_queries;
  if (pending_changes == 0) return false;
  --pending_changes;
  return true;
}

int FakeDrives::Ioctl(int fd, unsigned long request, void* argument) {
  FakeDrives& self = *active;
  switch (request) {
    case CDROM_MEDIA_CHANGED:
      return self.TakeChange() ? 1 : 0;
    case FDPOLLDRVSTAT:
      static_cast<floppy_drive_struct*>(argument)->flags = self.TakeChange() ? FD_DISK_CHANGED : 0;
      return 0;
    case FDGETPRM:
      *static_cast<floppy_struct*>(argument) = self.floppy;
      return 0;
    case FDSETPRM:
      self.floppy = *static_cast<const floppy_struct*>(argument);
      ++self.geometry_sets;
      return 0;
    case SCSI_IOCTL_DOORUNLOCK:
      ++self.door_unlocks;
      return 0;
    case CDROM_CLEAR_OPTIONS:
      self.cleared_options = reinterpret_cast<long>(argument);
      return 0;
    default:
      return KernelDeviceCalls().ioctl(fd, request, argument);
  }
}

int FakeDrives::Mount(const char* source, const char* target, const char* type, unsigned long flags,
                      const void* data) {
  FakeDrives& self = *active;
  self.mounts.push_back({source, target, type, flags, data ? static_cast<const char*>(data) : ""});
  if (self.refused_types.count(type)) {
    errno = ENODEV;
    return -1;
  }
  std::vector<std::string> lines = self.Table();
  std::ostringstream line;
  line << source << ' ' << target << ' ' << type << " ro 0 0";
  lines.push_back(line.str());
  self.WriteTable(lines);
  if (self.on_mount) self.on_mount(self.mounts.back());
  return 0;
}

int FakeDrives::Umount(const char* target) {
  FakeDrives& self = *active;
  self.unmounts.push_back(target);
  if (self.busy) {
    errno = EBUSY;
    return -1;
  }
  std::vector<std::string> lines = self.Table();
  const std::string marker = std::string(" ") + target + " ";
  const auto before = lines.size();
  std::erase_if(lines, [&](const std::string& line) { return line.find(marker) != line.npos; });
  if (lines.size() == before) {
    errno = EINVAL;
    return -1;
  }
  self.WriteTable(lines);
  return 0;
}

}  // namespace mtest
