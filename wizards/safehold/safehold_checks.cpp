#include "wizards/safehold/safehold_checks.h"

#include "disk/da_ids.h"
#include "operations/backup_place.h"
#include "operations/engine_seam.h"

namespace wizards {

using DaProcessor::Engine;

bool hasAnyDisk() { return Engine().Query(da_qry::kDiskCount) != 0; }

bool hasUsableDisk() {
  Engine().Command(da_cmd::kSelectDisk, 0);
  for (;;) {
    Engine().Command(da_cmd::kNextDisk, 0);
    if (Engine().Query(da_qry::kCurrentDisk) == 0) return false;
    if (Engine().Query(da_qry::kIsVolumeDisk) == 0 && Engine().Query(da_qry::kProbeType) == 0)
      return true;
  }
}

bool partitionDiskHasBiosNumber(uint32_t partition) {
  Engine().Command(da_cmd::kSelectPartitionByHandle, partition);
  return Engine().Query(da_qry::kBiosNumberKnown) != 0;
}

uint32_t findSafeholdPartition() {
  std::unique_ptr<DaProcessor::BackupPlace> place = DaProcessor::FirstBackupPlace();
  if (!place) return 0;
  DaProcessor::SelectPlacePartition(*place);
  return uint32_t(Engine().Query(da_qry::kPartitionHandle));
}

}  // namespace wizards
