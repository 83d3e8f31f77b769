#include "disk/range_volume.h"

#include "disk/stddisk.h"

uint64_t range_volume::get_device_id() { return disk_ ? 1 : 0; }

bool range_volume::device_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                             uint32_t& done) {
  done = 0;
  if (!disk_ || uint64_t(first) + count > uint64_t(last_sector) + 1) return false;
  return disk_->device_op(op, base_sector + first, buffer, count, done);
}
