#pragma once

#include <cstddef>

namespace resizer {

// A growable block of bytes for records assembled piece by piece. Owns its memory; the
// content survives growth. No locking.
class ByteBuffer {
 public:
  ByteBuffer() = default;
  ByteBuffer(const ByteBuffer&) = delete;
  ByteBuffer& operator=(const ByteBuffer&) = delete;
  ByteBuffer(ByteBuffer&& other) noexcept;
  ByteBuffer& operator=(ByteBuffer&& other) noexcept;
  ~ByteBuffer();

  // Makes room for `needed` bytes of which `used` are taken: when the capacity is short it
  // grows to the larger of the need and twice the used bytes, so appending stays linear.
  // Throws "Not enough memory" and then leaves the buffer as it was.
  static void Reserve(ByteBuffer& buffer, std::size_t used, std::size_t needed);

  unsigned char* Data() { return data_; }
  const unsigned char* Data() const { return data_; }
  std::size_t Capacity() const { return capacity_; }

 private:
  unsigned char* data_ = nullptr;
  std::size_t capacity_ = 0;
};

// The processors' name for ByteBuffer::Reserve.
inline void GrowBuffer(ByteBuffer& buffer, std::size_t used, std::size_t needed) {
  ByteBuffer::Reserve(buffer, used, needed);
}

}  // namespace resizer
