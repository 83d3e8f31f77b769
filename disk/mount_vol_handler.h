#pragma once
// The mount manager's volume handler: the volume handle of one partition. It forwards sector I/O
// to the partition's disk with the partition's offset, counts writes, opens the partition's file
// system on demand through the probe chain and holds the partition's drive letter. The engine
// reaches it through the vol_handler slots, the file-system driver through volume_device and the
// computer directory through DriveHandler.
//
// Locks: the handler lock serialises attachment, letters and the driver's life; transfers take an
// innermost I/O lock of their own, because the driver's I/O runs under its operation lock while
// TryClose and FlushDriver take the handler lock before the driver's locks.

#include <memory>
#include <string>
#include <vector>

#include "core/mutex.h"
#include "disk/vol_handler.h"
#include "files/fs_driver.h"
#include "files/mount_manager.h"
#include "files/volume_device.h"

class smart_op_disk;

class MountManager::VolHandler : public vol_handler,
                                 public MountManager::DriveHandler,
                                 public volume_device {
 public:
  VolHandler();
  // Detaches; a driver still in use then is left to its users (and logged).
  ~VolHandler() override;

  // The engine's slots.
  uint64_t get_device_id() override;  // non-zero while attached
  int32_t get_number() override;      // the system word
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;
  bool bind_region(stddisk* disk, uint32_t start, uint32_t size, uint8_t letter) override;
  int32_t drop_file_system() override;
  uint32_t get_use_flags() override;
  bool try_lock() override;
  void apply_letter(uint8_t letter, bool* changed) override;
  int32_t close_users() override;
  void on_unlocked() override;

  // The drive's side.
  std::unique_ptr<rio_dir> OpenDirectory(const std::u16string& path) override;
  int32_t Kind() override { return dk_local; }
  // Where a path on the drive lives ("GSYP"): the system word when one was given, else the handle
  // of the partition the volume belongs to, as the volume's file system answers it.
  uint32_t GetSystemWord() override {
    return system_word != 0 ? system_word : uint32_t(owner_handle);
  }
  int32_t Dismount() override { return FlushDriver(); }
  // The partition bound to the handler owns it: unmounting lets go of disk, driver and letter.
  void Release() override { Detach(); }

  // The driver's side: the partition's sectors through the engine's robust transfer.
  bool transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                        uint32_t& done) override;
  uint32_t volume_sector_size() override { return sector_size; }
  uint32_t volume_sector_count() override { return last_sector + 1; }
  bool make_durable() override;

  void Attach(smart_op_disk* disk, uint32_t first, uint32_t count, char16_t letter);
  // Gives up disk and letter. A driver in use is kept until its users are gone.
  void Detach();
  // True once closed: nothing of the volume is open and its file system is written back.
  bool TryClose();
  void SetLetter(char16_t letter);
  // Destroys the driver of a closed handler.
  void ReleaseDriver();
  void Reopen();
  // Writes the driver's dirty blocks; the file_error code of the write-back.
  int32_t FlushDriver();
  FileSystemDriver* OpenFileSystemDriver(uint32_t first, uint32_t count, const uint8_t* boot);

  // The letter held, or null.
  const char16_t* GetLetter() const { return letter_ ? &letter_ : nullptr; }
  uint64_t GetWriteCount() const { return write_count_; }
  bool closed() const { return closed_; }
  FileSystemDriver* driver() const { return driver_; }

  uint32_t system_word = 0;

 private:
  // Deletes the drivers of earlier attachments whose users have all gone.
  void DeleteUnusedDetached();

  Mutex lock_;
  Mutex io_lock_;
  FileSystemDriver* driver_ = nullptr;
  std::vector<FileSystemDriver*> detached_drivers_;
  bool closed_ = true;
  char16_t letter_ = 0;
  uint64_t write_count_ = 0;
  smart_op_disk* disk_ = nullptr;
  uint32_t first_sector_ = 0;
};

// The process's mount manager over the disk engine: its handlers are VolHandlers.
class DiskMountManager : public MountManager {
 public:
  vol_handler* CreateVolHandler() override { return new VolHandler; }
};
