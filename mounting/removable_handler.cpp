#include <linux/cdrom.h>
#include <scsi/scsi_ioctl.h>

#include "core/byte_order.h"
#include "files/partition_entry.h"
#include "mounting/device_calls.h"
#include "mounting/generic_handler.h"

namespace {

constexpr size_t kEntryStart = 8;
constexpr size_t kEntryCount = 12;

}  // namespace

FileSystemDriver* LinuxMountManager::RemovableHandler::OpenFileSystem(uint32_t first,
                                                                      uint32_t count,
                                                                      uint8_t* boot) {
  if (FileSystemDriver* whole = GenericHandler::OpenFileSystem(first, count, boot)) return whole;
  if (const uint8_t* primary = FindPartitionEntry(boot, false)) {
    return OpenPartition(primary, 0, boot);
  }
  const uint8_t* extended = FindPartitionEntry(boot, true);
  if (!extended) return nullptr;
  const uint32_t extended_start = Processor::LoadLe<uint32_t>(extended + kEntryStart);
  uint32_t done = 0;
  if (!TransferSectors(kSectorRead, extended_start, boot, 1, done)) return nullptr;
  const uint8_t* logical = FindPartitionEntry(boot, false);
  return logical ? OpenPartition(logical, extended_start, boot) : nullptr;
}

FileSystemDriver* LinuxMountManager::RemovableHandler::OpenPartition(const uint8_t* entry,
                                                                     uint32_t base, uint8_t* boot) {
  // The entry lies in boot, which the read below overwrites.
  const uint32_t start = base + Processor::LoadLe<uint32_t>(entry + kEntryStart);
  const uint32_t count = Processor::LoadLe<uint32_t>(entry + kEntryCount);
  uint32_t done = 0;
  if (!TransferSectors(kSectorRead, start, boot, 1, done)) return nullptr;
  return GenericHandler::OpenFileSystem(start, count, boot);
}

bool LinuxMountManager::RemovableHandler::MediaChanged() {
  return DeviceCalls().ioctl(open_fd(), CDROM_MEDIA_CHANGED,
                             reinterpret_cast<void*>(CDSL_CURRENT)) > 0;
}

void LinuxMountManager::RemovableHandler::AfterOpen() {
  DeviceCalls().ioctl(open_fd(), SCSI_IOCTL_DOORUNLOCK, nullptr);
}
