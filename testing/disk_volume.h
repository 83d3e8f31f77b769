#pragma once
// A volume_device over a range of a disk's sectors, for tests of the file-system framework that do
// not need the mount manager. Transfers go through the disk's own sector operation (with its
// error handling) and are counted; an optional lock serialises them like a volume handler does.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "disk/simpledisk.h"
#include "files/volume_device.h"

namespace vtest {

class DiskVolume : public volume_device {
 public:
  DiskVolume(simpledisk& disk, uint32_t first, uint32_t count)
      : disk_(disk), first_(first), count_(count) {}

  bool transfer_sectors(int32_t op, uint32_t first, void* buffer, uint32_t count,
                        uint32_t& done) override {
    std::lock_guard<std::mutex> locked(lock_);
    (op == kVolumeWrite ? writes_ : reads_).fetch_add(1);
    if (uint64_t(first) + count > count_) {
      done = 0;
      return false;
    }
    return disk_.sector_op(op, first_ + first, buffer, count, done);
  }
  uint32_t volume_sector_size() override { return disk_.sector_size; }
  uint32_t volume_sector_count() override { return count_; }

  uint64_t reads() const { return reads_.load(); }
  uint64_t writes() const { return writes_.load(); }

 private:
  simpledisk& disk_;
  uint32_t first_;
  uint32_t count_;
  std::mutex lock_;
  std::atomic<uint64_t> reads_{0};
  std::atomic<uint64_t> writes_{0};
};

}  // namespace vtest
