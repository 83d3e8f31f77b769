#pragma once
// A volume over a range of a disk, made for a file-system driver that mounts the range itself:
// its transfers go to the disk with the range's first sector added, through the volume's
// per-sector fallback. It counts as attached while it has a disk. Used by its one owner.

#include "disk/vol_handler.h"

class range_volume : public vol_handler {
 public:
  explicit range_volume(stddisk* disk) : disk_(disk) {}

  uint64_t get_device_id() override;
  bool device_op(int32_t op, uint32_t first, void* buffer, uint32_t count, uint32_t& done) override;

 private:
  stddisk* disk_;
};
