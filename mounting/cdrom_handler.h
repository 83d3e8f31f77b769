#pragma once
// A CD/DVD drive: its disc is mounted by the kernel (UDF, else ISO 9660) on a directory of its own
// under /mnt when a path under the letter is opened, and mounted afresh on the same directory
// after the disc was exchanged. Paths are then served by the local directories.

#include <cstdint>
#include <memory>
#include <string>

#include "core/mutex.h"
#include "mounting/linux_mount_manager.h"

class LinuxMountManager::CDROMHandler : public MountManager::DriveHandler {
 public:
  // Read-only, silent, and no programs, devices or set-user-id files from a disc.
  static constexpr unsigned long kMountFlags = 0xC0ED8001ul | 0x2 | 0x4 | 0x8;

  explicit CDROMHandler(std::string device_path) : path(std::move(device_path)) {}
  // Unmounts the disc and removes the mount point; a disc that stays mounted keeps it.
  ~CDROMHandler() override;

  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& drive_path) override;
  int32_t Kind() override { return dk_cdrom; }

  const std::string& device_path() const { return path; }
  // The host path of the mount point, empty until first made.
  const std::string& mount_point() const { return mountPoint; }
  int32_t mount_state() const { return state; }

 private:
  // True when the disc is no longer mounted.
  bool Unmount();
  // Mounts the disc on the mount point, making it first; false when it cannot be mounted.
  bool Mount();
  bool MediaChanged();

  std::string path;
  std::string mountPoint;
  int32_t state = 0;  // 0 not mounted, 1 mounted, 2 mounted but the medium has changed
  int32_t fd = -1;
  Mutex lock;
};
