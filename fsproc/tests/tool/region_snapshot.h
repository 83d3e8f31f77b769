#pragma once
// A read-only snapshot view of a region of a disk image, for the queries that want a snapshot
// device: the region shows as a whole device from sector 0, it can always be read where it lies,
// nothing is ever urgent and it carries no stamp. Used on one thread.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "disk/snapshot_volume.h"

namespace fsproc_tool {

class RegionSnapshot : public snapshot_volume {
 public:
  // Sectors start to start + count - 1 of disk; count is at least 1.
  RegionSnapshot(simpledisk& disk, uint32_t start, uint32_t count);

  // Reads only; a null buffer asks whether the range can be served.
  bool sector_op(int32_t op, uint32_t first, void* buffer, uint32_t count,
                 uint32_t& done) override;
  bool last_failure_was_read_error() override { return true; }
  bool start_snapshot(uint32_t, uint32_t, uint32_t, uint32_t, const uint32_t*) override {
    return true;
  }
  bool next_unit_to_preserve(uint32_t& unit) override;
  bool take_snapshot(uint64_t& stamp) override;
  bool readable_in_place() override { return true; }
  bool has_stamp() override { return false; }
  uint32_t sectors_per_unit() override { return 1; }
  uint32_t transfer_capacity() override { return kTransferCapacity; }
  void* allocate_transfer_buffer(size_t bytes) override;

 private:
  static constexpr uint32_t kTransferCapacity = 4u << 20;

  struct FreeAligned {
    void operator()(void* buffer) const { std::free(buffer); }
  };

  simpledisk& disk_;
  uint32_t start_;
  std::unique_ptr<void, FreeAligned> buffer_;
};

}  // namespace fsproc_tool
