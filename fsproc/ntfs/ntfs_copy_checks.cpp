#include "fsproc/ntfs/ntfs_copy_checks.h"

#include <atomic>

namespace resizer {

namespace {

std::atomic<CopyPlanSeam> installed{nullptr};

}  // namespace

CopyPlanSeam SetCopyPlanSeam(CopyPlanSeam seam) { return installed.exchange(seam); }

uint64_t Checked(CopyPlanValue value, uint64_t number) {
  if (CopyPlanSeam seam = installed.load(std::memory_order_relaxed)) seam(value, number);
  return number;
}

}  // namespace resizer
