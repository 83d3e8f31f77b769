#include "wizards/safehold/manage_wizard_callback.h"

#include "disk/disk_lookup.h"
#include "disk/holder.h"
#include "disk/stddisk.h"
#include "disk/vol_handler.h"

FXVManageWizardCallback::FXVManageWizardCallback(FXVDaApp* application)
    : FXVDaCallback(application) {}

FXVManageWizardCallback::~FXVManageWizardCallback() { LeaveCallbackStack(); }

int FXVManageWizardCallback::OnLockFailed(int partition, int lockFlags, intptr_t users) {
  // A holder that names its users is someone else's: the user decides.
  if (users == 0 && wizards::releaseVolumesOfDisk(partition)) return GoOnUnlocked;
  return FXVDaCallback::OnLockFailed(partition, lockFlags, users);
}

namespace wizards {

namespace {

void dropFileSystems(stddisk& disk) {
  for (holder* each = disk.partitions.first; each != nullptr; each = each->next)
    if (each->volume != nullptr) each->volume->drop_file_system();
}

}  // namespace

bool releaseVolumesOfDisk(int32_t partition) {
  holder* node = partition_by_handle(partition);
  if (node == nullptr || node->disk == nullptr) return false;
  dropFileSystems(*node->disk);
  return node->volume == nullptr || node->volume->try_lock();
}

bool releaseVolumesOnDisk(int32_t disk) {
  stddisk* found = da_disk_by_handle(disk);
  if (found == nullptr) return false;
  dropFileSystems(*found);
  return true;
}

}  // namespace wizards
