#pragma once
// Bytes at an address aligned to the sector size, as raw block devices need for the buffers they
// transfer. A sector size that is not a power of two gets the allocator's largest fundamental
// alignment. A failed allocation throws "Not enough memory" through the engine's handler.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <new>

namespace resizer {

class AlignedSectors {
 public:
  AlignedSectors(uint32_t sectorSize, size_t bytes)
      : alignment_(std::has_single_bit(sectorSize) ? sectorSize : alignof(std::max_align_t)),
        data_(static_cast<uint8_t*>(::operator new(bytes, std::align_val_t(alignment_)))),
        size_(bytes) {}
  ~AlignedSectors() { ::operator delete(data_, std::align_val_t(alignment_)); }
  AlignedSectors(const AlignedSectors&) = delete;
  AlignedSectors& operator=(const AlignedSectors&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  size_t alignment_;
  uint8_t* data_;
  size_t size_;
};

}  // namespace resizer
