#pragma once
// The drives on whole block devices: floppy drives and removable SCSI disks. The handler is
// itself the device the file-system drivers read through; the device is opened read-only when a
// path under the letter is first opened, reopened read-write at the first write, and closed when
// the drive reports a changed medium, so that the next open mounts afresh.
//
// Locks: the handler lock serialises mounting, dismounting and the driver's life; transfers take
// an innermost I/O lock of their own, because the driver's I/O runs under the driver's locks
// while Dismount takes the handler lock before them.

#include <cstdint>
#include <memory>
#include <string>

#include "core/mutex.h"
#include "disk/simpledisk.h"
#include "files/fs_driver.h"
#include "files/volume_device.h"
#include "mounting/linux_mount_manager.h"

class LinuxMountManager::GenericHandler : public MountManager::DriveHandler,
                                          public simpledisk,
                                          public volume_device {
 public:
  // The whole device: the open code passes this plus one as its sector count.
  static constexpr uint32_t kWholeDeviceWord = 0xFFFFFFFE;

  explicit GenericHandler(std::string device_path);
  // Releases the raw binding; the concrete handler has closed the device.
  ~GenericHandler() override;

  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& drive_path) override;
  // Writes the driver's dirty blocks.
  int32_t Dismount() override;

  // The driver of the file system on sectors first .. first + count - 1, or null. boot holds the
  // device's first sector and may be reused as a sector buffer.
  virtual FileSystemDriver* OpenFileSystem(uint32_t first, uint32_t count, uint8_t* boot);
  // Whether the drive reports a changed medium; asked on the open device.
  virtual bool MediaChanged() = 0;
  // Called once the device is opened.
  virtual void AfterOpen() {}
  // Reads (2) or writes (3) count sectors at sector; done receives the sectors moved.
  virtual bool TransferSectors(int32_t op, uint32_t sector, void* buffer, uint32_t count,
                               uint32_t& done);

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    return TransferSectors(op, first, buffer, count, done);
  }
  bool flush() override;
  bool transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                        uint32_t& done) override {
    return TransferSectors(op, first, buffer, count, done);
  }
  uint32_t volume_sector_size() override { return sector_size; }
  uint32_t volume_sector_count() override { return last_sector + 1; }

  const std::string& device_path() const { return path; }
  FileSystemDriver* mounted_driver() const { return driver; }

 protected:
  // The open descriptor, -1 when closed; read under the I/O lock.
  int open_fd() const { return fd; }
  // Destroys the driver and closes the device. The driver writes its dirty blocks back through
  // the handler's media test, so the concrete handlers close in their own destructors.
  void Close();

 private:
  // Closes the descriptor when the medium changed; under the I/O lock.
  void CloseIfChanged();
  // Opens the device read-only; false when it cannot be opened.
  bool OpenDevice();
  // Destroys the driver unless it has users; false when it has.
  bool DropDriver();
  // Mounts the file system found from the device's first sector.
  void MountDriver();

  int fd = -1;
  std::string path;
  FileSystemDriver* driver = nullptr;
  int32_t rawBinding = -2;
  Mutex lock;
  Mutex ioLock;
  bool writable = false;
};

class LinuxMountManager::RemovableHandler : public LinuxMountManager::GenericHandler {
 public:
  using GenericHandler::GenericHandler;
  ~RemovableHandler() override { Close(); }

  int32_t Kind() override { return dk_removable_scsi; }
  // The whole device's file system, else the first primary partition's, else the first logical
  // partition's of the first extended one.
  FileSystemDriver* OpenFileSystem(uint32_t first, uint32_t count, uint8_t* boot) override;
  bool MediaChanged() override;
  // Unlocks the door, so the medium can be taken out while it is not in use.
  void AfterOpen() override;

 private:
  FileSystemDriver* OpenPartition(const uint8_t* entry, uint32_t base, uint8_t* boot);
};

class LinuxMountManager::FloppyHandler : public LinuxMountManager::GenericHandler {
 public:
  explicit FloppyHandler(const std::string& device_path)
      : GenericHandler(device_path), openPath(device_path) {}
  ~FloppyHandler() override { Close(); }

  int32_t Kind() override { return dk_floppy; }
  // The whole device's file system; the drive's geometry is then set from its boot sector.
  FileSystemDriver* OpenFileSystem(uint32_t first, uint32_t count, uint8_t* boot) override;
  bool MediaChanged() override;

 private:
  void SetGeometry(const uint8_t* boot);

  // The device itself, also when the handler reads through a raw binding.
  std::string openPath;
};
