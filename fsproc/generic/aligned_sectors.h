#pragma once
// Bytes at an address aligned as raw block devices need for the buffers they transfer: to the
// sector size rounded up to a power of two, and never less than the allocator's fundamental
// alignment. The bytes start undefined unless zero-filled is asked for. A failed allocation
// throws "Not enough memory" (NotEnoughMemory, a std::bad_alloc as well).

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>

#include "fsproc/generic/memory_guard.h"

namespace resizer {

class AlignedSectors {
 public:
  enum class Fill { kUndefined, kZeros };

  AlignedSectors(uint32_t sectorSize, size_t bytes, Fill fill = Fill::kUndefined)
      : alignment_(AlignmentFor(sectorSize)), size_(bytes) {
    data_ = static_cast<uint8_t*>(::operator new(bytes, alignment_, std::nothrow));
    if (!data_) ThrowNotEnoughMemory();
    if (fill == Fill::kZeros) std::memset(data_, 0, bytes);
  }
  ~AlignedSectors() { ::operator delete(data_, alignment_); }
  AlignedSectors(const AlignedSectors&) = delete;
  AlignedSectors& operator=(const AlignedSectors&) = delete;

  uint8_t* data() { return data_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  // Rounded in 64 bits: any 32-bit sector size has a power of two above it there.
  static std::align_val_t AlignmentFor(uint32_t sectorSize) {
    const uint64_t rounded = std::bit_ceil(uint64_t{sectorSize});
    return std::align_val_t(std::max<uint64_t>(rounded, alignof(std::max_align_t)));
  }

  std::align_val_t alignment_;
  size_t size_;
  uint8_t* data_ = nullptr;
};

}  // namespace resizer
