#pragma once
// FXVManageWizardCallback: the engine callback the safehold management wizard keeps on top of the
// stack while it queues and commits. A lock question about a partition first lets go of the
// program's own file-system drivers on that partition's disk, which the safehold's rewrite would
// leave stale anyway; when the volume is then free the engine goes on without asking, otherwise
// the application's lock dialog asks the user as usual.

#include <cstdint>

#include "diskadmin/da_callback.h"

class FXVManageWizardCallback : public FXVDaCallback {
 public:
  // The engine's answer: go on without the lock and do not ask again.
  static constexpr int GoOnUnlocked = 4;

  explicit FXVManageWizardCallback(FXVDaApp* application);
  ~FXVManageWizardCallback() override;

  int OnLockFailed(int partition, int lockFlags, intptr_t users) override;
};

namespace wizards {

// Tells the volume handler of every partition on the disk of the partition to drop its
// file-system driver; then whether the partition's volume can be taken. False when the partition
// is unknown. Engine data: the engine's thread, or a thread it waits for.
bool releaseVolumesOfDisk(int32_t partition);
// Tells the volume handler of every partition on the disk to drop its file-system driver; false
// when the disk is unknown. The same threads.
bool releaseVolumesOnDisk(int32_t disk);

}  // namespace wizards
