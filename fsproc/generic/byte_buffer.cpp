#include "fsproc/generic/byte_buffer.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "fsproc/generic/memory_guard.h"

namespace resizer {

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
  if (&other != this) {
    std::free(data_);
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
  }
  return *this;
}

ByteBuffer::~ByteBuffer() { std::free(data_); }

void ByteBuffer::Reserve(ByteBuffer& buffer, std::size_t used, std::size_t needed) {
  if (needed <= buffer.capacity_) return;
  const std::size_t doubled = used > SIZE_MAX / 2 ? SIZE_MAX : used * 2;
  const std::size_t capacity = std::max(needed, doubled);
  void* grown = std::realloc(buffer.data_, capacity);
  if (!grown) ThrowNotEnoughMemory();
  buffer.data_ = static_cast<unsigned char*>(grown);
  buffer.capacity_ = capacity;
}

}  // namespace resizer
