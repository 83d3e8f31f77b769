#include "wizards/loader/boot_side.h"

#include <algorithm>

#include "disk/aligned_buffer.h"
#include "disk/da_ids.h"
#include "disk/holder.h"
#include "disk/mbr_hook.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"
#include "wizards/loader/loader_boot_sector.h"
#include "wizards/loader/loader_engine.h"
#include "wizards/loader/recovery_loader.h"

namespace wizards {

namespace {

constexpr uint32_t kTransferAlignment = 512;

// Holds the safehold partition's edit lock from a successful lock to the end of the scope.
class PartitionLock {
 public:
  explicit PartitionLock(int32_t handle) : handle_(handle) {
    engineCommand(da_cmd::kSelectPartitionByHandle, handle_);
    locked_ = engineCommand(da_cmd::kLockVolume, 1) != 0;
  }
  ~PartitionLock() {
    if (!locked_) return;
    engineCommand(da_cmd::kSelectPartitionByHandle, handle_);
    engineCommand(da_cmd::kLockVolume, 0);
  }
  PartitionLock(const PartitionLock&) = delete;
  PartitionLock& operator=(const PartitionLock&) = delete;
  bool locked() const { return locked_; }

 private:
  int32_t handle_;
  bool locked_ = false;
};

// No cached file-system state of the safehold may outlive the rewrite of its boot sector.
void dropVolumeDriver() {
  auto* partition = reinterpret_cast<holder*>(engineQuery(da_qry::kCurrentPartition));
  if (partition && partition->volume) partition->volume->drop_file_system();
}

// 0, or the slot of the failure.
int rewriteBootSector(const SafeholdFacts& safehold) {
  stddisk& disk = *safehold.disk;
  uint32_t bytes = std::max(disk.sector_size, kTransferAlignment);
  aligned_bytes sector = make_aligned_buffer(bytes, kTransferAlignment);
  uint32_t done = 0;
  if (!sector || !disk.sector_op(kSectorRead, safehold.start, sector.get(), 1, done)) {
    return kBootSectorUnreadableText;
  }
  engineCommand(da_cmd::kSelectPartitionByHandle, safehold.handle);
  int fsKind = int(engineQuery(da_qry::kFsType));
  if (!patchLoaderBootSector(sector.get(), disk.sector_size, fsKind)) {
    return kBootSectorUnreadableText;
  }
  if (!disk.sector_op(kSectorWrite, safehold.start, sector.get(), 1, done)) {
    return kBootSideWriteFailedText;
  }
  return 0;
}

int setHook(const SafeholdFacts& safehold, stddisk& firstBiosDisk) {
  if (!lock_mbr_hook_table(firstBiosDisk)) return kBootSideWriteFailedText;
  mbr_hook_record record;
  record.start_sector = safehold.start;
  record.bios_drive = safehold.biosDrive;
  set_mbr_hook(firstBiosDisk, record, 0);
  return unlock_mbr_hook_table(firstBiosDisk) ? 0 : kBootSideWriteFailedText;
}

}  // namespace

int installBootSide(const SafeholdFacts& safehold, stddisk& firstBiosDisk) {
  PartitionLock lock(safehold.handle);
  if (!lock.locked()) return kBootSideWriteFailedText;
  dropVolumeDriver();
  if (int failed = rewriteBootSector(safehold)) return failed;
  if (isRecoveryLoaderInstalled()) return 0;
  return setHook(safehold, firstBiosDisk);
}

}  // namespace wizards
