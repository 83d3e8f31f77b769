#include "disk/mount_vol_handler.h"

#include <cstdio>

#include "core/log.h"
#include "core/scoped_mutex.h"
#include "disk/stddisk.h"
#include "files/fs_dir_reference.h"
#include "files/fs_probe.h"

namespace {

using Processor::kLogModuleFiles;
constexpr uint16_t kLogDriverLeft = 109;
constexpr uint32_t kVolumeUseFlags = 4;

}  // namespace

MountManager::VolHandler::VolHandler() : vol_handler(0) {}

MountManager::VolHandler::~VolHandler() {
  Detach();
  ScopedMutex locked(lock_);
  if (driver_) detached_drivers_.push_back(driver_);
  driver_ = nullptr;
  for (FileSystemDriver* driver : detached_drivers_) {
    if (driver->Uses() == 0) {
      delete driver;
    } else {
      Processor::LogSink8(Processor::kLogError, kLogModuleFiles, kLogDriverLeft,
                          "volume handler destroyed while its file system is in use", 0, 0);
    }
  }
}

uint64_t MountManager::VolHandler::get_device_id() {
  ScopedMutex io(io_lock_);
  return disk_ ? 1 : 0;
}

int32_t MountManager::VolHandler::get_number() { return int32_t(system_word); }

bool MountManager::VolHandler::device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                                         uint32_t& done) {
  ScopedMutex io(io_lock_);
  if (!disk_) {
    done = 0;
    return false;
  }
  if (op == kSectorWrite) ++write_count_;
  return disk_->device_op(op, first + first_sector_, buffer, count, done);
}

bool MountManager::VolHandler::transfer_sectors(int32_t op, uint32_t first, void* buffer,
                                                uint32_t count, uint32_t& done) {
  return sector_op(op, first, buffer, count, done);
}

bool MountManager::VolHandler::make_durable() {
  ScopedMutex io(io_lock_);
  return disk_ && disk_->flush();
}

bool MountManager::VolHandler::bind_region(stddisk* disk, uint32_t start, uint32_t size,
                                           uint8_t letter) {
  Attach(disk, start, size, char16_t(letter));
  return true;
}

int32_t MountManager::VolHandler::drop_file_system() {
  Detach();
  return 1;
}

uint32_t MountManager::VolHandler::get_use_flags() { return kVolumeUseFlags; }

bool MountManager::VolHandler::try_lock() { return TryClose(); }

void MountManager::VolHandler::apply_letter(uint8_t letter, bool*) { SetLetter(char16_t(letter)); }

int32_t MountManager::VolHandler::close_users() {
  ReleaseDriver();
  return 1;
}

void MountManager::VolHandler::on_unlocked() { Reopen(); }

void MountManager::VolHandler::Attach(smart_op_disk* disk, uint32_t first, uint32_t count,
                                      char16_t letter) {
  ScopedMutex locked(lock_);
  Detach();
  if (!MountManager::Instance()) return;
  {
    ScopedMutex io(io_lock_);
    disk_ = disk;
    first_sector_ = first;
  }
  sector_size = disk->sector_size;
  sectors_per_track = disk->sectors_per_track;
  highest_head = disk->highest_head;
  last_sector = count - 1;
  cylinders = sectors_per_track ? (count - 1) / (highest_head + 1u) / sectors_per_track : 0;
  // The I/O-error question names the disk and the absolute sector.
  base_sector = first;
  error_id = uint32_t(disk->get_error_id());
  MountManager::TakeLetter(this, letter_, letter);
  closed_ = false;
}

void MountManager::VolHandler::Detach() {
  ScopedMutex locked(lock_);
  if (!disk_) return;
  if (driver_) {
    // Users still working through the driver keep it; their transfers now fail.
    if (driver_->Uses() == 0) {
      delete driver_;
    } else {
      detached_drivers_.push_back(driver_);
    }
    driver_ = nullptr;
  }
  closed_ = true;
  MountManager::TakeLetter(this, letter_, 0);
  ScopedMutex io(io_lock_);
  disk_ = nullptr;
  first_sector_ = 0;
}

bool MountManager::VolHandler::TryClose() {
  ScopedMutex locked(lock_);
  DeleteUnusedDetached();
  if (!closed_) closed_ = !driver_ || driver_->FlushIfUnused();
  return closed_;
}

void MountManager::VolHandler::SetLetter(char16_t letter) {
  ScopedMutex locked(lock_);
  if (disk_) MountManager::TakeLetter(this, letter_, letter);
}

void MountManager::VolHandler::ReleaseDriver() {
  ScopedMutex locked(lock_);
  DeleteUnusedDetached();
  if (closed_ && driver_ && driver_->Uses() == 0) {
    delete driver_;
    driver_ = nullptr;
  }
}

void MountManager::VolHandler::Reopen() {
  ScopedMutex locked(lock_);
  if (disk_) closed_ = false;
}

int32_t MountManager::VolHandler::FlushDriver() {
  ScopedMutex locked(lock_);
  if (!driver_ || closed_) return fe_none;
  // The operation lock first: the write-back must not meet a driver call halfway.
  ScopedMutex operation(driver_->operation_lock);
  ScopedMutex cache(driver_->cache_lock);
  try {
    driver_->Flush();
    return fe_none;
  } catch (file_error code) {
    return code;
  }
}

FileSystemDriver* MountManager::VolHandler::OpenFileSystemDriver(uint32_t first, uint32_t count,
                                                                 const uint8_t* boot) {
  return ::OpenFileSystemDriver(this, first, count, boot);
}

std::unique_ptr<rio_dir> MountManager::VolHandler::OpenDirectory(const std::u16string& path) {
  ScopedMutex locked(lock_);
  if (closed_) return nullptr;
  DeleteUnusedDetached();
  if (!driver_) {
    // A drive answers only whether it opened; a volume that cannot be read is tried again on the
    // next open.
    try {
      driver_ = OpenFileSystemDriver(0, last_sector + 1, nullptr);
    } catch (file_error) {
      return nullptr;
    }
    if (!driver_) return nullptr;
    driver_->partition_identity = uint32_t(owner_handle);
  }
  return FileSystemDriver::MakeDirReference(driver_, path);
}

void MountManager::VolHandler::DeleteUnusedDetached() {
  std::erase_if(detached_drivers_, [this](FileSystemDriver* driver) {
    if (driver->Uses() != 0) return false;
    delete driver;
    return true;
  });
}
