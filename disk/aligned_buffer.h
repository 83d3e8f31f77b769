#pragma once
// Transfer buffers aligned to a sector size, as devices opened for direct I/O need them.

#include <cstdint>
#include <cstdlib>
#include <memory>

struct aligned_free {
  void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using aligned_bytes = std::unique_ptr<uint8_t, aligned_free>;

// Null when the memory cannot be had.
inline aligned_bytes make_aligned_buffer(uint32_t bytes, uint32_t alignment) {
  void* memory = nullptr;
  size_t align = alignment < sizeof(void*) ? sizeof(void*) : alignment;
  if (posix_memalign(&memory, align, bytes ? bytes : 1) != 0) return nullptr;
  return aligned_bytes(static_cast<uint8_t*>(memory));
}
