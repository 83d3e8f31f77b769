#include "imaging/backup/snapshot_emulation.h"

#include <cstddef>
#include <new>

#include "disk/snapshot_volume.h"
#include "fsproc/generic/aligned_sectors.h"
#include "fsproc/generic/error.h"

namespace resizer::detail {

namespace {

const char kOnlyRead[] = "\001Internal error: only read is supported";

constexpr uint32_t kSectorsPerTrack = 63;
constexpr uint32_t kHeads = 16;
// Sectors are numbered in 32 bits.
constexpr uint64_t kSectorLimit = uint64_t(1) << 32;

class SnapshotEmulation : public snapshot_volume {
 public:
  SnapshotEmulation(simpledisk& disk, uint32_t startSector, uint32_t sectorCount)
      : disk_(disk), start_(startSector), count_(sectorCount) {
    sector_size = disk.sector_size;
    last_sector = sectorCount - 1;
    sectors_per_track = kSectorsPerTrack;
    highest_head = kHeads - 1;
    cylinders = sectorCount / (kSectorsPerTrack * kHeads);
  }

  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override {
    done = 0;
    if (op != kSectorRead) throw Error(kOnlyRead);
    // The region's neighbours are no part of the snapshot, and first + count must not wrap.
    if (uint64_t(first) + count > count_ || uint64_t(start_) + first + count > kSectorLimit)
      return false;
    if (!buffer) {
      done = count;
      return true;
    }
    return disk_.sector_op(kSectorRead, start_ + first, buffer, count, done) && done == count;
  }

  bool last_failure_was_read_error() override { return true; }
  bool start_snapshot(uint32_t, uint32_t, uint32_t, uint32_t, const uint32_t*) override {
    return true;
  }
  bool next_unit_to_preserve(uint32_t& unit) override {
    unit = kNoUnit;
    return true;
  }
  bool take_snapshot(uint64_t& stamp) override {
    stamp = 0;
    return true;
  }
  bool readable_in_place() override { return true; }
  bool has_stamp() override { return true; }
  uint32_t sectors_per_unit() override { return 1; }
  uint32_t transfer_capacity() override { return 0xFFFFFFFF; }

  void* allocate_transfer_buffer(size_t bytes) override {
    buffer_.reset();
    try {
      buffer_ = std::make_unique<AlignedSectors>(sector_size, bytes);
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
    return buffer_->data();
  }

 private:
  simpledisk& disk_;
  uint32_t start_;
  uint32_t count_;
  std::unique_ptr<AlignedSectors> buffer_;
};

}  // namespace

std::unique_ptr<snapshot_volume> CreateSnapshotEmulation(simpledisk& disk, uint32_t startSector,
                                                         uint32_t sectorCount) {
  return std::make_unique<SnapshotEmulation>(disk, startSector, sectorCount);
}

}  // namespace resizer::detail
