#include "fsproc/tests/tool/region_snapshot.h"

namespace fsproc_tool {

RegionSnapshot::RegionSnapshot(simpledisk& disk, uint32_t start, uint32_t count)
    : disk_(disk), start_(start) {
  sector_size = disk.sector_size;
  last_sector = count - 1;
  sectors_per_track = disk.sectors_per_track;
  highest_head = disk.highest_head;
  cylinders = disk.cylinders;
}

bool RegionSnapshot::sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                               uint32_t& done) {
  done = 0;
  if (op != kSectorRead) return false;
  if (first > last_sector || count > last_sector - first + 1) return false;
  if (!buffer) {
    done = count;
    return true;
  }
  return disk_.sector_op(kSectorRead, start_ + first, buffer, count, done);
}

bool RegionSnapshot::next_unit_to_preserve(uint32_t& unit) {
  unit = kNoUnit;
  return true;
}

bool RegionSnapshot::take_snapshot(uint64_t& stamp) {
  stamp = 0;
  return true;
}

void* RegionSnapshot::allocate_transfer_buffer(size_t bytes) {
  buffer_.reset();
  const size_t alignment = sector_size ? sector_size : 512;
  const size_t rounded = (bytes + alignment - 1) / alignment * alignment;
  buffer_.reset(std::aligned_alloc(alignment, rounded ? rounded : alignment));
  return buffer_.get();
}

}  // namespace fsproc_tool
