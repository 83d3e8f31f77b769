#include "operations/da_operation.h"

#include "operations/engine_seam.h"

namespace DaProcessor {

void Operation::Discard() {
  Engine().Command(da_cmd::kFinishPending, 0);
  Engine().Command(da_cmd::kLockVolume, 0);
  Engine().Command(da_cmd::kLockDiskRoot, 0);
}

}  // namespace DaProcessor
