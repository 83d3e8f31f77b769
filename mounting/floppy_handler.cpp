#include <fcntl.h>
#include <linux/fd.h>
#include <unistd.h>

#include <cstring>

#include "core/device_guard.h"
#include "core/system_root.h"
#include "mounting/device_calls.h"
#include "mounting/floppy_geometry.h"
#include "mounting/generic_handler.h"

FileSystemDriver* LinuxMountManager::FloppyHandler::OpenFileSystem(uint32_t first, uint32_t count,
                                                                   uint8_t* boot) {
  FileSystemDriver* found = GenericHandler::OpenFileSystem(first, count, boot);
  if (found) SetGeometry(boot);
  return found;
}

bool LinuxMountManager::FloppyHandler::MediaChanged() {
  floppy_drive_struct state{};
  return DeviceCalls().ioctl(open_fd(), FDPOLLDRVSTAT, &state) == 0 &&
         (state.flags & FD_DISK_CHANGED) != 0;
}

void LinuxMountManager::FloppyHandler::SetGeometry(const uint8_t* boot) {
  floppy_struct current{};
  floppy_struct updated{};
  if (!FloppyParametersFromBoot(boot, updated)) return;
  if (DeviceCalls().ioctl(open_fd(), FDGETPRM, &current) != 0) return;
  updated = current;
  FloppyParametersFromBoot(boot, updated);
  if (std::memcmp(&updated, &current, sizeof current) == 0) return;
  // Setting the geometry needs the device itself, not a raw binding of it.
  const int device = Processor::GuardedOpen(Processor::SystemPath(openPath).c_str(),
                                            O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (device < 0) return;
  DeviceCalls().ioctl(device, FDSETPRM, &updated);
  ::close(device);
}
