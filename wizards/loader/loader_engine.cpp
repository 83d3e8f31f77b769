#include "wizards/loader/loader_engine.h"

#include "disk/da_ids.h"
#include "disk/volume_root.h"
#include "fsdrivers/volume_openers.h"
#include "operations/engine_seam.h"
#include "wizards/loader/loader_boot_sector.h"

namespace wizards {

int engineCommand(int code, intptr_t value) { return DaProcessor::Engine().Command(code, value); }

intptr_t engineQuery(int id) { return DaProcessor::Engine().Query(id); }

int32_t findPartition(const std::function<bool(int32_t handle)>& test) {
  engineCommand(da_cmd::kListComputerFilter, engineQuery(da_qry::kCurrentComputer));
  engineCommand(da_cmd::kListDiskFilter, 0);
  engineCommand(da_cmd::kSelectPartitionByNumber, 0);
  for (;;) {
    engineCommand(da_cmd::kNextViewNode, 0);
    if (engineQuery(da_qry::kCurrentPartition) == 0) return 0;
    int32_t handle = int32_t(engineQuery(da_qry::kPartitionHandle));
    if (test(handle)) return handle;
  }
}

bool isFatPartition() {
  if (engineQuery(da_qry::kIsPartition) == 0) return false;
  intptr_t kind = engineQuery(da_qry::kFsType);
  return kind == kFsKindFat16 || kind == kFsKindFat32;
}

std::unique_ptr<rio_dir> openFatRoot(int32_t handle) {
  return OpenVolumeRoot(fsdrivers::OpenFatVolume, handle);
}

}  // namespace wizards
