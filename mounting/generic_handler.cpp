#include "mounting/generic_handler.h"

#include <linux/fs.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "core/device_guard.h"
#include "core/log.h"
#include "core/scoped_mutex.h"
#include "core/system_root.h"
#include "disk/raw_binding.h"
#include "files/fs_dir_reference.h"
#include "files/fs_probe.h"
#include "mounting/device_calls.h"

namespace {

using Processor::kLogModuleFiles;
constexpr uint16_t kLogDriverLeft = 109;
constexpr uint32_t kDefaultSectorSize = 512;
constexpr uint32_t kLargestSectorSize = 32768;

int OpenSystemPath(const std::string& path, int flags) {
  return Processor::GuardedOpen(Processor::SystemPath(path).c_str(), flags | O_CLOEXEC);
}

// The logical sector size the device reports, 512 when it reports none that makes sense.
uint32_t LogicalSectorSize(int fd) {
  int size = 0;
  if (DeviceCalls().ioctl(fd, BLKSSZGET, &size) != 0) return kDefaultSectorSize;
  if (size < int(kDefaultSectorSize) || size > int(kLargestSectorSize)) return kDefaultSectorSize;
  return uint32_t(size);
}

// A sector buffer aligned to the sector size, as reads through a raw binding need.
class AlignedSector {
 public:
  explicit AlignedSector(uint32_t size) : storage_(new uint8_t[2 * size - 1]) {
    auto address = reinterpret_cast<uintptr_t>(storage_.get());
    data_ = storage_.get() + (size - address % size) % size;
  }
  uint8_t* data() { return data_; }

 private:
  std::unique_ptr<uint8_t[]> storage_;
  uint8_t* data_;
};

}  // namespace

LinuxMountManager::GenericHandler::GenericHandler(std::string device_path)
    : path(std::move(device_path)) {
  sector_size = kDefaultSectorSize;
  last_sector = kWholeDeviceWord;
}

LinuxMountManager::GenericHandler::~GenericHandler() {
  Close();
  if (rawBinding != -2) raw_device_unbind(rawBinding);
}

void LinuxMountManager::GenericHandler::Close() {
  ScopedMutex locked(lock);
  if (!DropDriver()) {
    // Deleting it would pull the volume from under its users; they keep it.
    Processor::LogSink8(Processor::kLogError, kLogModuleFiles, kLogDriverLeft,
                        "device handler destroyed while its file system is in use", 0, 0);
    driver = nullptr;
  }
  ScopedMutex io(ioLock);
  if (fd != -1) ::close(fd);
  fd = -1;
}

std::unique_ptr<rio_dir> LinuxMountManager::GenericHandler::OpenDirectory(
    const std::u16string& drive_path) {
  ScopedMutex locked(lock);
  {
    ScopedMutex io(ioLock);
    CloseIfChanged();
    if (fd == -1) {
      if (!DropDriver()) return nullptr;
      writable = false;
      if (rawBinding == -2) rawBinding = raw_device_bind(path);
      if (!OpenDevice()) return nullptr;
    }
  }
  if (!driver) MountDriver();
  if (!driver) return nullptr;
  return FileSystemDriver::MakeDirReference(driver, drive_path);
}

int32_t LinuxMountManager::GenericHandler::Dismount() {
  ScopedMutex locked(lock);
  return driver ? driver->FlushLocked() : fe_none;
}

FileSystemDriver* LinuxMountManager::GenericHandler::OpenFileSystem(uint32_t first, uint32_t count,
                                                                    uint8_t* boot) {
  return ::OpenFileSystemDriver(this, first, count, boot);
}

bool LinuxMountManager::GenericHandler::TransferSectors(int32_t op, uint32_t sector, void* buffer,
                                                        uint32_t count, uint32_t& done) {
  ScopedMutex io(ioLock);
  done = 0;
  if (fd == -1 || (op != kSectorRead && op != kSectorWrite)) return false;
  if (MediaChanged()) {
    ::close(fd);
    fd = -1;
    return false;
  }
  if (op == kSectorWrite && !writable) {
    const int read_write = OpenSystemPath(path, O_RDWR);
    if (read_write < 0) return false;
    ::close(fd);
    fd = read_write;
    writable = true;
  }
  const off_t at = off_t(sector) * sector_size;
  const size_t bytes = size_t(count) * sector_size;
  ssize_t moved =
      op == kSectorRead ? ::pread(fd, buffer, bytes, at) : ::pwrite(fd, buffer, bytes, at);
  if (moved < 0) moved = 0;
  done = uint32_t(size_t(moved) / sector_size);
  return done == count;
}

bool LinuxMountManager::GenericHandler::flush() {
  ScopedMutex io(ioLock);
  return fd == -1 || !writable || ::fsync(fd) == 0;
}

void LinuxMountManager::GenericHandler::CloseIfChanged() {
  if (fd != -1 && MediaChanged()) {
    ::close(fd);
    fd = -1;
  }
}

bool LinuxMountManager::GenericHandler::OpenDevice() {
  fd = OpenSystemPath(path, O_RDONLY);
  if (fd < 0) {
    fd = -1;
    return false;
  }
  AfterOpen();
  sector_size = LogicalSectorSize(fd);
  return true;
}

bool LinuxMountManager::GenericHandler::DropDriver() {
  if (!driver) return true;
  if (driver->Uses() != 0) return false;
  delete driver;
  driver = nullptr;
  return true;
}

void LinuxMountManager::GenericHandler::MountDriver() {
  AlignedSector boot(sector_size);
  uint32_t done = 0;
  if (!TransferSectors(kSectorRead, 0, boot.data(), 1, done)) return;
  // A drive answers only whether it opened; a medium that cannot be read is tried again on the
  // next open.
  try {
    driver = OpenFileSystem(0, kWholeDeviceWord + 1, boot.data());
  } catch (file_error) {
    driver = nullptr;
  }
}
