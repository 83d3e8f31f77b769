#include "mounting/cdrom_handler.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "core/device_guard.h"
#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "files/working_directory.h"
#include "mounting/device_calls.h"

namespace {

constexpr unsigned long kClearedOptions = CDO_AUTO_CLOSE | CDO_LOCK;

}  // namespace

static_assert(LinuxMountManager::CDROMHandler::kMountFlags ==
                  (0xC0ED0000ul | MS_SILENT | MS_RDONLY | MS_NOSUID | MS_NODEV | MS_NOEXEC),
              "the disc mount flags");

LinuxMountManager::CDROMHandler::~CDROMHandler() {
  ScopedMutex locked(lock);
  if (state != 0 && Unmount()) state = 0;
  if (fd != -1) ::close(fd);
  fd = -1;
  if (state == 0 && !mountPoint.empty()) ::rmdir(mountPoint.c_str());
}

std::unique_ptr<rio_dir> LinuxMountManager::CDROMHandler::OpenDirectory(
    const std::u16string& drive_path) {
  ScopedMutex locked(lock);
  if (state == 1 && MediaChanged()) state = 2;
  if (state == 2) {
    if (!Unmount()) return nullptr;
    state = 0;
  }
  if (state == 0) {
    if (!Mount()) return nullptr;
    state = 1;
  }
  std::u16string full;
  for (unsigned char byte : mountPoint) full.push_back(byte);
  for (char16_t unit : drive_path) full.push_back(unit == u'\\' ? u'/' : unit);
  std::unique_ptr<i_dir> directory = GetWorkingDirectory().open_dir(full.c_str());
  return std::unique_ptr<rio_dir>(dynamic_cast<rio_dir*>(directory.release()));
}

bool LinuxMountManager::CDROMHandler::Unmount() {
  if (DeviceCalls().umount(mountPoint.c_str()) == 0) return true;
  return errno == ENOENT || errno == EINVAL;
}

bool LinuxMountManager::CDROMHandler::Mount() {
  if (mountPoint.empty()) {
    std::string pattern = Processor::SystemPath("/mnt/cd_XXXXXX");
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!::mkdtemp(name.data())) return false;
    mountPoint = name.data();
  }
  const std::string device = Processor::SystemPath(path);
  if (fd == -1) {
    fd = Processor::GuardedOpen(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      fd = -1;
      return false;
    }
    DeviceCalls().ioctl(fd, CDROM_CLEAR_OPTIONS, reinterpret_cast<void*>(kClearedOptions));
  }
  for (const char* type : {"udf", "iso9660"}) {
    if (DeviceCalls().mount(device.c_str(), mountPoint.c_str(), type, kMountFlags, "utf8") == 0) {
      return true;
    }
  }
  return false;
}

bool LinuxMountManager::CDROMHandler::MediaChanged() {
  return DeviceCalls().ioctl(fd, CDROM_MEDIA_CHANGED, reinterpret_cast<void*>(CDSL_CURRENT)) > 0;
}
